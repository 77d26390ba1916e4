#pragma once
// A copy of the demo installation with its databases open, a learner logged on, a stand-in for
// the main window's lesson lists, short sentence marks and generated lesson audio.
#include "frame/mdlDataBase.h"
#include "frame/mdlEncrypt.h"
#include "frame/mdlForms.h"
#include "frame/mdlMain.h"
#include "platform/AppPath.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "support/MediaFiles.h"
#include "support/TestInstallation.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// Whether some pixel of the control as drawn has (nearly) the colour.
inline bool paintsIn(QWidget *control, const QColor &colour)
{
    const QImage image = control->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                    + std::abs(c.blue() - colour.blue())
                < 30)
                return true;
        }
    return false;
}

struct ExerciseFixture {
    TestInstallation installation;
    ManualClock clock;
    QWidget main;
    QComboBox *cmbBook, *cmbLesson, *cmbReviewBook, *cmbReviewLesson;
    QLineEdit *txtReviewDate;
    QStringList prompts;

    ExerciseFixture()
    {
        Clock::setCurrent(&clock);
        EXPECT_TRUE(mdlDataBase::OpenDatabases());
        gUserName = QStringLiteral("learner");
        gCourseDb.execute(QStringLiteral("INSERT INTO RecUser (UserName) VALUES (?)"), { gUserName });
        mdlDataBase::OpenOptionItems(gUserName);
        main.setObjectName(QStringLiteral("frmTarvessa"));
        const auto combo = [this](const char *name) {
            auto *c = new QComboBox(&main);
            c->setObjectName(QLatin1String(name));
            return c;
        };
        cmbBook = combo("cmbBook");
        cmbLesson = combo("cmbLesson");
        cmbReviewBook = combo("cmbReviewBook");
        cmbReviewLesson = combo("cmbReviewLesson");
        txtReviewDate = new QLineEdit(&main);
        txtReviewDate->setObjectName(QStringLiteral("txtReviewDate"));
        mdlForms::registerForm(QStringLiteral("frmTarvessa"), [this] { return &main; });
        mdlForms::form(QStringLiteral("frmTarvessa"));
        setLesson(1, 1);
    }
    ~ExerciseFixture()
    {
        for (const QString &name : mdlForms::loadedNames())
            if (name != QLatin1String("frmTarvessa"))
                mdlForms::unload(name);
        mdlDataBase::CloseDatabases();
        Clock::setCurrent(nullptr);
    }

    void setLesson(int book, int lesson)
    {
        cmbBook->clear();
        cmbBook->addItem(QStringLiteral("第%1册").arg(book), book);
        cmbLesson->clear();
        cmbLesson->addItem(QStringLiteral("Lesson %1").arg(lesson), lesson);
    }
    // Leaves the lesson its first count sentences.
    void keepSentences(int book, int lesson, int count)
    {
        gContentDb.execute(
            QStringLiteral("DELETE FROM Content WHERE BookID = ? AND LessonID = ? AND ContentID > ?"),
            { book, lesson, count });
    }
    void setSentence(int book, int lesson, int id, const QString &en)
    {
        gContentDb.execute(
            QStringLiteral(
                "UPDATE Content SET ContentEn = ? WHERE BookID = ? AND LessonID = ? AND ContentID = ?"),
            { mdlEncrypt::EncodeField(en), book, lesson, id });
    }
    // Every sentence of the lesson gets tenths tenths of audio, one after another from the start,
    // and the lesson an enciphered audio file long enough for them.
    void shortLesson(int book, int lesson, int tenths = 3)
    {
        const int count
            = gContentDb
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM Content WHERE BookID = ? AND LessonID = ?"),
                      { book, lesson })
                  .value_or(0)
                  .toInt();
        for (int id = 1; id <= count; ++id) {
            const int start = (id - 1) * tenths;
            gContentDb.execute(
                QStringLiteral("UPDATE Content SET StartNum = ?, EndNum = ? WHERE BookID = ? AND "
                               "LessonID = ? AND ContentID = ?"),
                { mdlEncrypt::EncodeField(QString::number(start)),
                    mdlEncrypt::EncodeField(QString::number(start + tenths)), book, lesson, id });
        }
        const QString wave = installation.file(QStringLiteral("tone.wav"));
        ASSERT_TRUE(MediaFiles::writeTone(wave, count * tenths / 10.0 + 0.5, 440));
        QDir().mkpath(installation.file(QStringLiteral("sound/%1").arg(book)));
        ASSERT_TRUE(mdlEncrypt::DecryptFile(1, mdlEncrypt::GetCipherKey(0), wave,
            installation.file(QStringLiteral("sound/%1/%2.snd").arg(book).arg(lesson))));
    }
    // Lesson 1 of book 1 as four sentences on 1.7 s of audio, every one ending by its mark at 3.0 s:
    // past the end of the file, as the last sentence of a lesson may (marks are rounded to tenths).
    void endMarksPastTheAudio()
    {
        keepSentences(1, 1, 4);
        shortLesson(1, 1);
        gContentDb.execute(QStringLiteral("UPDATE Content SET EndNum = ? WHERE BookID = 1 AND LessonID = 1"),
            { mdlEncrypt::EncodeField(QStringLiteral("30")) });
    }
    // Moves the program clock on in steps of 100 ms, letting the player play meanwhile, until done
    // holds (false after limitMs of program time).
    template <typename F> bool runUntil(F done, int limitMs = 300000)
    {
        for (int t = 0; t < limitMs; t += 100) {
            if (done())
                return true;
            QTest::qWait(5);
            clock.advance(100);
        }
        return done();
    }
};

// The window shown and active, as the learner has it; keys go to the control with the focus.
inline void activate(QWidget *w)
{
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

