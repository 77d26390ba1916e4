// The review schedule: its dates and intervals, the learner's lessons read from RecStudy with bad
// rows, and the whole schedule walked in the main window on the test clock, through the review list.
#include "frame/frmDialog.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlForms.h"
#include "frame/mdlMain.h"
#include "platform/Clock.h"
#include "platform/lvButtons_H.h"
#include "study/frmReview.h"
#include "study/frmTarvessa.h"
#include "study/mdlReviewSchedule.h"
#include "study/MainWindowFixture.h"
#include "support/TestInstallation.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace mdlReviewSchedule;

namespace {
QDateTime at(int day, int hour, int minute, int second = 0)
{
    // Days past the end of January run on into the following months.
    return QDateTime(QDate(2026, 1, 1).addDays(day - 1), QTime(hour, minute, second));
}
}

// The interval after each finished review, counted from the moment the review ended.
TEST(ReviewSchedule, NextDueFollowsTheIntervals)
{
    const QDateTime end = at(5, 23, 50, 7);
    struct Case {
        const char *number;
        std::optional<QDateTime> next;
    };
    const Case cases[] = {
        {"1", at(6, 0, 30, 7)},   {"2", at(6, 7, 50, 7)},  {"3", at(6, 14, 50, 7)},
        {"4", at(6, 0, 0)},       {"5", at(9, 0, 0)},      {"6", at(29, 0, 0)},
        {"7", std::nullopt},      {"0", std::nullopt},     {"8", std::nullopt},
        {"", std::nullopt},       {"x", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NextDue(QString::fromLatin1(c.number), end), c.next) << c.number;
    EXPECT_EQ(FirstDue(at(5, 10, 0)), at(5, 10, 20));
    EXPECT_EQ(DateText(at(6, 0, 0)), QStringLiteral("2026-01-06 00:00:00"));
}

TEST(ReviewSchedule, StoredDatesReadBackInEveryKnownForm)
{
    const QDateTime when = at(7, 8, 5, 9);
    for (const char *text : {"2026-01-07 08:05:09", "2026-01-07T08:05:09", "2026/1/7 8:05:09", " 2026-01-07 08:05:09 "})
        EXPECT_EQ(ParseDate(QString::fromLatin1(text)), when) << text;
    EXPECT_EQ(ParseDate(QStringLiteral("2026-01-07")), at(7, 0, 0));
    EXPECT_EQ(ParseDate(QVariant(when)), when);
    for (const QVariant &bad : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("morgen")),
                                QVariant(QStringLiteral("2026-13-45 99:00:00"))})
        EXPECT_FALSE(ParseDate(bad).has_value()) << bad.toString().toStdString();
}

class ScheduleRows : public ::testing::Test {
protected:
    TestInstallation installation;
    void SetUp() override
    {
        ASSERT_TRUE(installation.isValid());
        ASSERT_TRUE(mdlDataBase::OpenDatabases());
    }
    void TearDown() override { mdlDataBase::CloseDatabases(); }
    void row(const QString &user, int book, int lesson, const QVariant &date, const QVariant &num)
    {
        ASSERT_TRUE(gCourseDb.execute(QStringLiteral("INSERT INTO RecStudy (UserName, BookNameCn, BookID, LessonNameEn, "
                                                     "LessonID, ReviewDate, ReviewNum) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                      {user, QStringLiteral("册%1").arg(book), book,
                                       QStringLiteral("Name %1").arg(lesson), lesson, date, num}));
    }
};

// Bad rows never hide a lesson and never break the schedule: a broken date counts as due, a number
// above 7 as finished, a lesson stored twice is listed once and advanced once.
TEST_F(ScheduleRows, BadRowsAreClassifiedSoundly)
{
    const QDateTime now = at(10, 12, 0);
    row(QStringLiteral("Anna"), 2, 1, QStringLiteral("2026-01-10 12:00:01"), 3); // one second ahead: waiting
    row(QStringLiteral("Anna"), 1, 3, QVariant(), 1);                            // Null date: due
    row(QStringLiteral("Anna"), 1, 2, QStringLiteral("irgendwann"), 2);          // unreadable: due
    row(QStringLiteral("Anna"), 1, 1, QStringLiteral("2026-01-10 12:00:00"), 0); // this second: due
    row(QStringLiteral("Anna"), 1, 1, QStringLiteral("2026-01-01 12:00:00"), 5); // the same lesson again
    row(QStringLiteral("Anna"), 1, 4, QStringLiteral("2026-01-01 12:00:00"), 9); // above 7: finished
    row(QStringLiteral("Anna"), 2, 2, QStringLiteral("2025-12-01 00:00:00"), 7);
    row(QStringLiteral("O'Brien"), 1, 1, QStringLiteral("2026-01-01 00:00:00"), 0);

    const auto entries = ReadEntries(gCourseDb, QStringLiteral("Anna"));
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 6);
    const Lists lists = Classify(*entries, now);
    const auto ids = [](const QVector<Entry> &v) {
        QStringList out;
        for (const Entry &e : v)
            out << QStringLiteral("%1/%2:%3").arg(e.bookId).arg(e.lessonId).arg(e.reviewNum);
        return out.join(QLatin1Char(' '));
    };
    EXPECT_EQ(ids(lists.due), QStringLiteral("1/1:0 1/2:2 1/3:1"));
    EXPECT_EQ(ids(lists.waiting), QStringLiteral("2/1:3"));
    EXPECT_EQ(ids(lists.finished), QStringLiteral("1/4:9 2/2:7"));
    EXPECT_EQ(ListRowText(lists.due[0]), QStringLiteral("2026-01-10   0  册1  1: Name 1"));
    EXPECT_EQ(ListRowText(lists.due[2]), QStringLiteral("----------   1  册1  3: Name 3"));
    EXPECT_EQ(DueEntries(gCourseDb, QStringLiteral("O'Brien"), now).size(), 1);

    // The lesson stored twice moves along as one lesson: both rows take the same values.
    ASSERT_TRUE(AdvanceLesson(gCourseDb, QStringLiteral("Anna"), 1, 1, at(10, 12, 40), 1));
    const auto after = ReadEntries(gCourseDb, QStringLiteral("Anna"));
    EXPECT_EQ(after->size(), 6);
    EXPECT_EQ(gCourseDb.scalar(QStringLiteral("SELECT COUNT(*) FROM RecStudy WHERE UserName='Anna' AND BookID=1 "
                                              "AND LessonID=1 AND ReviewNum=1 AND ReviewDate='2026-01-10 12:40:00'"))
                  ->toInt(),
              2);
    EXPECT_EQ(DueEntries(gCourseDb, QStringLiteral("O'Brien"), now).size(), 1);
    EXPECT_FALSE(AdvanceLesson(gCourseDb, QStringLiteral("Anna"), 9, 9, at(10, 12, 40), 1));
}

TEST_F(ScheduleRows, NoRowsAndAClosedDatabaseGiveEmptyLists)
{
    EXPECT_TRUE(ReadEntries(gCourseDb, QStringLiteral("Anna"))->isEmpty());
    mdlDataBase::CloseDatabases();
    EXPECT_FALSE(ReadEntries(gCourseDb, QStringLiteral("Anna")).has_value());
    EXPECT_TRUE(DueEntries(gCourseDb, QStringLiteral("Anna"), at(10, 12, 0)).isEmpty());
    EXPECT_FALSE(AddLesson(gCourseDb, QStringLiteral("Anna"), QStringLiteral("b"), 1, QStringLiteral("l"), 1,
                           at(10, 12, 0)));
}

// ---------------------------------------------------------------------------------------------
// In the main window

namespace {
class ScheduleWindow : public MainWindowFixture {
protected:
    ScheduleWindow()
        : MainWindowFixture(at(5, 10, 0))
    {
    }

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        mdlForms::registerForm(QStringLiteral("frmReview"), [] { return new frmReview; });
        gUserName = QStringLiteral("Anna");
        gReviewMode = 1;
        gCurrentForm = nullptr;
    }
    // Opens the window with one lesson of Anna's due since a minute, past the first due check.
    void openWithADueReview()
    {
        ASSERT_TRUE(gCourseDb.execute(QStringLiteral("INSERT INTO RecStudy VALUES ('Anna', 'b', 1, 'l', 1, "
                                                     "'2026-01-05 09:59:00', 1)")));
        openWindow();
        clock.advance(3001);
    }
    // Reads the open lesson from Start to past its last sentence.
    void finishLesson()
    {
        click(w->cmdStart);
        for (int i = 0; i < 30 && w->cmdNext->isEnabled(); ++i)
            click(w->cmdNext);
    }
    // "ReviewDate ReviewNum" of Anna's row of book 1, lesson 1.
    QString stored(const QString &user = QStringLiteral("Anna"))
    {
        Recordset rs;
        rs.open(gCourseDb,
                QStringLiteral("SELECT ReviewDate, ReviewNum FROM RecStudy WHERE UserName=? AND BookID=1 AND LessonID=1"),
                {user});
        if (rs.eof())
            return QStringLiteral("(none)");
        return rs.text(QStringLiteral("ReviewDate")) + QLatin1Char(' ') + rs.text(QStringLiteral("ReviewNum"));
    }
    // Opens the review list from the review button and starts its first due lesson with Enter.
    void startFirstDueReview()
    {
        ASSERT_TRUE(w->cmdReview->isEnabled());
        click(w->cmdReview);
        auto *list = qobject_cast<frmReview *>(mdlForms::loaded(QStringLiteral("frmReview")));
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(gCurrentForm, list);
        list->lstReview->setCurrentRow(1);
        QTest::keyClick(list->lstReview, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(gCurrentForm, w);
        EXPECT_TRUE(w->isReviewing());
    }
};
}

// A lesson studied at 10:00 is due at 10:20; each review moves it on by its interval, and the seventh
// closes the schedule without changing the date. The reminder comes at the due time, not before.
TEST_F(ScheduleWindow, TheWholeScheduleWalkedOnTheClock)
{
    // Ben has the same lesson under review: Anna's reviews never touch his row.
    ASSERT_TRUE(gCourseDb.execute(QStringLiteral("INSERT INTO RecStudy VALUES ('Ben', 'b', 1, 'l', 1, "
                                                 "'2026-01-05 09:00:00', 2)")));
    openWindow();
    w->cmbBook->setCurrentIndex(0);
    emit w->cmbBook->activated(0);
    ASSERT_EQ(w->cmbLesson->itemData(w->cmbLesson->currentIndex()).toInt(), 1);
    const QString lessonText = w->cmbLesson->currentText();
    const int lessons = w->cmbLesson->count();

    // A wrong sentence leaves new words in the word book: the tip names the lesson at the end.
    click(w->cmdStart);
    QTest::keyClicks(w->rtbInput, QStringLiteral("nothing like it"));
    QTest::keyClick(w->rtbInput, Qt::Key_Return);
    finishLesson();
    EXPECT_EQ(stored(), QStringLiteral("2026-01-05 10:20:00 0"));
    EXPECT_EQ(w->cmbLesson->count(), lessons - 1); // the lesson left the study list
    EXPECT_EQ(w->lblPrompt->text(), QStringLiteral("恭喜你完成 ") + lessonText + QStringLiteral(" 的课程。"));
    EXPECT_EQ(w->FinishedBookID, 1);
    EXPECT_EQ(w->FinishedLessonID, 1);
    EXPECT_TRUE(w->tmrFlash->isEnabled());
    EXPECT_TRUE(frmDialog::form()->shownText().startsWith(QStringLiteral("在课文[") + lessonText
                                                          + QStringLiteral("]的学习中，")));

    // Not before its time: the minute checks (3 s past each minute) up to 10:19:03 find nothing.
    clock.advance(19 * 60 * 1000 + 3001);
    EXPECT_FALSE(w->cmdReview->isEnabled());
    EXPECT_FALSE(w->tmrFlash->isEnabled()); // the word-book flash ended by itself
    EXPECT_EQ(w->cmdNewWord->backColor(), QColor(224, 224, 224));
    clock.advance(60 * 1000);
    EXPECT_TRUE(w->cmdReview->isEnabled());
    EXPECT_TRUE(w->tmrFlashReView->isEnabled());
    EXPECT_EQ(frmDialog::form()->shownText(), QStringLiteral("有需要复习的课程了。"));
    // Once until the due list empties: later checks say nothing new.
    frmDialog::form()->hide();
    clock.advance(60 * 1000);
    EXPECT_FALSE(frmDialog::form()->isVisible());
    clock.advance(15 * 1000);
    EXPECT_FALSE(w->tmrFlashReView->isEnabled());

    struct Step {
        QDateTime end;
        const char *stored;
    };
    const Step steps[] = {
        {at(5, 10, 30), "2026-01-05 11:10:00 1"}, {at(5, 11, 10), "2026-01-05 19:10:00 2"},
        {at(5, 19, 10), "2026-01-06 10:10:00 3"}, {at(6, 23, 50), "2026-01-07 00:00:00 4"},
        {at(7, 0, 0), "2026-01-11 00:00:00 5"},   {at(11, 0, 0), "2026-02-04 00:00:00 6"},
        {at(5 + 31, 8, 0), "2026-02-04 00:00:00 7"},
    };
    int number = 1;
    for (const Step &step : steps) {
        clock.setNow(step.end);
        w->tmrReview_Timer();
        startFirstDueReview();
        EXPECT_EQ(w->txtReviewNum->text(), QString::number(number));
        finishLesson();
        EXPECT_EQ(stored(), QString::fromLatin1(step.stored)) << "review " << number;
        EXPECT_FALSE(w->isReviewing());
        ++number;
    }
    // Done: the lesson no longer counts as due, and Ben's row is as it was.
    clock.setNow(at(5 + 60, 8, 0));
    w->tmrReview_Timer();
    EXPECT_FALSE(w->cmdReview->isEnabled());
    EXPECT_EQ(stored(QStringLiteral("Ben")), QStringLiteral("2026-01-05 09:00:00 2"));
}

// In free study a finished lesson enters no schedule, and due rows bring no reminder.
TEST_F(ScheduleWindow, FreeStudyKeepsNoScheduleAndGivesNoReminder)
{
    gReviewMode = 0;
    ASSERT_TRUE(gCourseDb.execute(QStringLiteral("INSERT INTO RecStudy VALUES ('Anna', 'b', 2, 'l', 1, "
                                                 "'2026-01-01 09:00:00', 2)")));
    openWindow();
    w->cmbBook->setCurrentIndex(0);
    emit w->cmbBook->activated(0);
    const int lessons = w->cmbLesson->count();
    finishLesson();
    EXPECT_EQ(stored(), QStringLiteral("(none)"));
    EXPECT_EQ(w->cmbLesson->count(), lessons);
    clock.advance(5 * 60 * 1000);
    EXPECT_FALSE(w->cmdReview->isEnabled());
    EXPECT_FALSE(w->tmrFlashReView->isEnabled());
}

// The clock moved back behind a due date takes the reminder away again; moved on, it comes back.
TEST_F(ScheduleWindow, AClockMovedBackHidesAReviewUntilItsTimeComesAgain)
{
    ASSERT_NO_FATAL_FAILURE(openWithADueReview());
    EXPECT_TRUE(w->cmdReview->isEnabled());
    clock.setNow(at(5, 9, 0));
    clock.advance(60 * 1000);
    EXPECT_FALSE(w->cmdReview->isEnabled());
    clock.setNow(at(5, 10, 0));
    clock.advance(60 * 1000);
    EXPECT_TRUE(w->cmdReview->isEnabled());
}

// The reminder is given once until the due list empties, also while the about panel covers the
// command bar: the review button keeps its own enabled state there.
TEST_F(ScheduleWindow, TheReminderIsNotRepeatedWhileTheAboutPanelIsOpen)
{
    ASSERT_NO_FATAL_FAILURE(openWithADueReview());
    ASSERT_TRUE(w->cmdReview->isEnabled());
    ASSERT_EQ(frmDialog::form()->shownText(), QStringLiteral("有需要复习的课程了。"));
    clock.advance(15 * 1000); // the flashing has ended by itself
    ASSERT_FALSE(w->tmrFlashReView->isEnabled());
    frmDialog::form()->hide();

    click(w->cmdAbout);
    ASSERT_TRUE(w->picAbout->isVisible());
    clock.advance(46 * 1000); // just past the next minute's check
    EXPECT_FALSE(frmDialog::form()->isVisible());
    EXPECT_FALSE(w->tmrFlashReView->isEnabled());
}
