// The review list and the sentence editor, opened from the main window's command bar on a copy of
// the demo installation, driven with real clicks and keys.
#include "frame/frmDialog.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlEncrypt.h"
#include "frame/mdlForms.h"
#include "frame/mdlMain.h"
#include "platform/Clock.h"
#include "platform/lvButtons_H.h"
#include "study/ThreeStateBox.h"
#include "study/frmPrefect.h"
#include "study/frmReview.h"
#include "study/frmTarvessa.h"
#include "study/MainWindowFixture.h"
#include "support/TestInstallation.h"
#include "wordbook/frmWord.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QResizeEvent>
#include <gtest/gtest.h>

namespace {
class ReviewListAndEditor : public MainWindowFixture {
protected:
    ReviewListAndEditor()
        : MainWindowFixture(QDateTime(QDate(2026, 3, 2), QTime(9, 30, 20)))
    {
    }

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        mdlForms::registerForm(QStringLiteral("frmReview"), [] { return new frmReview; });
        mdlForms::registerForm(QStringLiteral("frmPrefect"), [] { return new frmPrefect; });
        gUserName = QStringLiteral("O'Brien");
        gReviewMode = 1;
    }
    void row(const QString &user, int book, int lesson, const QString &date, int num)
    {
        ASSERT_TRUE(gCourseDb.execute(QStringLiteral("INSERT INTO RecStudy VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                      {user, QStringLiteral("册%1").arg(book), book,
                                       QStringLiteral("Lesson Name %1").arg(lesson), lesson, date, num}));
    }
    frmReview *openList()
    {
        w->tmrReview_Timer();
        w->cmdReview->setEnabled(true);
        click(w->cmdReview);
        return qobject_cast<frmReview *>(mdlForms::loaded(QStringLiteral("frmReview")));
    }
    // A double-click on a row as the learner makes it: a click, then the double-click.
    static void doubleClick(QListWidget *list, int row)
    {
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    static QStringList texts(const QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The stored texts of a sentence, decoded; "(null)" for a Null note.
    QStringList storedSentence(int book, int lesson, int content)
    {
        Recordset rs;
        rs.open(gContentDb,
                QStringLiteral("SELECT ContentEn, ContentCn, PromptCn FROM Content WHERE BookID=? AND LessonID=? AND "
                               "ContentID=?"),
                {book, lesson, content});
        if (rs.eof())
            return {};
        const QVariant note = rs.value(QStringLiteral("PromptCn"));
        return {mdlEncrypt::DecodeField(rs.text(QStringLiteral("ContentEn"))),
                mdlEncrypt::DecodeField(rs.text(QStringLiteral("ContentCn"))),
                note.isNull() || !note.isValid() ? QStringLiteral("(null)") : mdlEncrypt::DecodeField(note.toString())};
    }
    frmPrefect *openEditor()
    {
        EXPECT_TRUE(w->cmdPrefect->isEnabled());
        click(w->cmdPrefect);
        return qobject_cast<frmPrefect *>(mdlForms::loaded(QStringLiteral("frmPrefect")));
    }
};
}

TEST_F(ReviewListAndEditor, ALearnerWithoutScheduleSeesThreeEmptyLists)
{
    openWindow();
    frmReview *list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(gCurrentForm, list);
    EXPECT_EQ(list->lblCaption->text(), QStringLiteral("Orbelin学习机·Tarvessa英语 - 复习(依据'艾滨濠斯记忆曲线')"));
    EXPECT_EQ(list->lblReview->text(), QStringLiteral("↓需要复习的课程，双击开始复习↓ - 共0课↓"));
    EXPECT_EQ(list->lblWait->text(), QStringLiteral("↓尚未到复习时间的课程↓ - 共0课↓"));
    EXPECT_EQ(list->lblOver->text(), QStringLiteral("↓已经复习完毕的课程↓ - 共0课↓"));
    for (QListWidget *l : {list->lstReview, list->lstWait, list->lstOver}) {
        EXPECT_EQ(l->count(), 1);
        EXPECT_EQ(l->currentRow(), 0);
    }
    EXPECT_EQ(list->lstReview->item(0)->text(), QStringLiteral(" 预计日期  次数       课本        课文"));
    QTest::keyClick(list->lstReview, Qt::Key_Return);
    doubleClick(list->lstReview, 0);
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(w->isReviewing());
    click(list->picWindowState[3]);
    settle();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(gCurrentForm, w);
}

// Rows go to the list their date and number say, in book and lesson order, only the learner's own;
// a double-click on the second due row starts that lesson's review in the main window.
TEST_F(ReviewListAndEditor, RowsInTheirListsAndADueLessonStarted)
{
    row(QStringLiteral("O'Brien"), 1, 3, QStringLiteral("2026-03-02 09:30:21"), 2); // one second ahead
    row(QStringLiteral("O'Brien"), 2, 1, QStringLiteral("2026-02-01 08:00:00"), 7);
    row(QStringLiteral("O'Brien"), 1, 2, QStringLiteral("2026-03-02 09:30:20"), 0); // this second
    row(QStringLiteral("O'Brien"), 1, 1, QStringLiteral("2026-03-01 22:00:00"), 4);
    row(QStringLiteral("Anna"), 1, 4, QStringLiteral("2026-03-01 22:00:00"), 1);
    openWindow();
    frmReview *list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(texts(list->lstReview), (QStringList{QStringLiteral(" 预计日期  次数       课本        课文"),
                                                   QStringLiteral("2026-03-01   4  册1  1: Lesson Name 1"),
                                                   QStringLiteral("2026-03-02   0  册1  2: Lesson Name 2")}));
    EXPECT_EQ(texts(list->lstWait).mid(1), QStringList{QStringLiteral("2026-03-02   2  册1  3: Lesson Name 3")});
    EXPECT_EQ(texts(list->lstOver).mid(1), QStringList{QStringLiteral("2026-02-01   7  册2  1: Lesson Name 1")});
    EXPECT_TRUE(list->lblReview->text().endsWith(QStringLiteral(" - 共2课↓")));

    // Choosing a waiting or finished row does nothing.
    doubleClick(list->lstWait, 1);
    EXPECT_TRUE(list->isVisible());

    doubleClick(list->lstReview, 2);
    settle();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(gCurrentForm, w);
    EXPECT_TRUE(w->isReviewing());
    EXPECT_EQ(w->cmbReviewBook->itemText(0), QStringLiteral("册1"));
    EXPECT_EQ(w->cmbReviewBook->itemData(0).toInt(), 1);
    EXPECT_EQ(w->cmbReviewLesson->itemText(0), QStringLiteral("Lesson 2: Lesson Name 2"));
    EXPECT_EQ(w->cmbReviewLesson->itemData(0).toInt(), 2);
    EXPECT_EQ(w->txtReviewDate->text(), QStringLiteral("2026-03-02 09:30:20"));
    EXPECT_EQ(w->txtReviewNum->text(), QStringLiteral("1"));
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("0/0"));
    EXPECT_TRUE(w->cmdStart->isEnabled());
}

// A lesson of the schedule that the course no longer holds is not started: a balloon says why.
TEST_F(ReviewListAndEditor, AReviewOfALessonNoLongerInTheCourseIsNotStarted)
{
    row(QStringLiteral("O'Brien"), 9, 9, QStringLiteral("2026-03-01 22:00:00"), 1);
    openWindow();
    frmReview *list = openList();
    ASSERT_NE(list, nullptr);
    list->lstReview->setCurrentRow(1);
    QTest::keyClick(list->lstReview, Qt::Key_Return);
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(w->isReviewing());
    EXPECT_EQ(frmDialog::form()->shownText(), QStringLiteral("课程中已经没有这一课了，无法复习。"));
}

// The corrected texts are stored enciphered, decode back exactly (apostrophes, Chinese punctuation,
// 2,000 characters, an empty note), characters outside the Chinese code page become "?", the main
// window shows the new text when it gets the screen back, and so does a new connection.
TEST_F(ReviewListAndEditor, EditorRoundTrip)
{
    gReviewMode = 0;
    openWindow();
    w->cmbBook->setCurrentIndex(0);
    emit w->cmbBook->activated(0);
    click(w->cmdStart);
    click(w->cmdNext);
    ASSERT_EQ(w->lblPosition->text(), QStringLiteral("2/9"));
    const QStringList before = storedSentence(1, 1, 2);
    ASSERT_EQ(before.size(), 3);

    frmPrefect *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(gCurrentForm, editor);
    EXPECT_EQ(editor->lblCaption->text(), QStringLiteral("Orbelin学习机·Tarvessa英语 - 修改句子"));
    EXPECT_EQ(editor->rtbContent[0]->toPlainText(), before[0]);
    EXPECT_EQ(editor->rtbContent[1]->toPlainText(), before[1]);
    EXPECT_EQ(editor->rtbContent[2]->toPlainText(), before[2] == QLatin1String("(null)") ? QString() : before[2]);

    const QString english = QStringLiteral("It's Tom's 'bus', isn't it? \xF0\x9F\x98\x80");
    const QString chinese = QStringLiteral("“是的”，它每十分钟来一趟！（对吗？）");
    const QString note = QString(2000, QChar(u'学'));
    // The English text typed (the character outside the code page pasted), the others pasted.
    editor->rtbContent[0]->selectAll();
    editor->rtbContent[0]->textCursor().removeSelectedText();
    QTest::keyClicks(editor->rtbContent[0], QStringLiteral("It's Tom's 'bus', isn't it? "));
    editor->rtbContent[0]->insertPlainText(QStringLiteral("\xF0\x9F\x98\x80"));
    EXPECT_EQ(editor->rtbContent[0]->toPlainText(), english);
    editor->rtbContent[1]->setPlainText(chinese);
    editor->rtbContent[2]->setPlainText(note);
    EXPECT_EQ(editor->lblPrompt->text(), QStringLiteral("准备"));
    click(editor->cmdPrefect);
    EXPECT_EQ(editor->lblPrompt->text(), QStringLiteral("O'Brien 同学，已经按你的修改进行了保存，请关闭本窗体继续学习。"));
    const QString englishStored = QStringLiteral("It's Tom's 'bus', isn't it? ") + mdlEncrypt::HexToText(
                                      mdlEncrypt::TextToHex(QStringLiteral("\xF0\x9F\x98\x80")));
    EXPECT_TRUE(englishStored.endsWith(QLatin1Char('?')));
    EXPECT_EQ(storedSentence(1, 1, 2), (QStringList{englishStored, chinese, note}));

    // The main window shows the corrected sentence at once on getting the screen back.
    ThreeStateBox::setValue(w->chkEnglish, 2);
    click(editor->picWindowState[3]);
    settle();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(gCurrentForm, w);
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("2/9"));
    EXPECT_EQ(w->txtEnglish->toPlainText(), englishStored);

    // Saved again with an empty note: stored as an enciphered empty text, no longer Null.
    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->rtbContent[0]->toPlainText(), englishStored);
    editor->rtbContent[2]->clear();
    click(editor->cmdPrefect);
    click(editor->picWindowState[3]);
    settle();
    mdlDataBase::CloseDatabases();
    ASSERT_TRUE(mdlDataBase::OpenDatabases());
    EXPECT_EQ(storedSentence(1, 1, 2), (QStringList{englishStored, chinese, QString()}));
}

// A sentence that cannot be found or stored is never reported as saved: nothing is written, the
// status line says so, and the main window keeps the old text.
TEST_F(ReviewListAndEditor, EditorNeverReportsAFailedWriteAsSaved)
{
    gReviewMode = 0;
    openWindow();
    w->cmbBook->setCurrentIndex(0);
    emit w->cmbBook->activated(0);
    click(w->cmdStart);
    const QStringList before = storedSentence(1, 1, 1);

    // The row goes while the editor is open.
    frmPrefect *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    Recordset keep;
    ASSERT_TRUE(gContentDb.execute(QStringLiteral("CREATE TEMP TABLE kept AS SELECT * FROM Content WHERE BookID=1 "
                                                  "AND LessonID=1 AND ContentID=1")));
    ASSERT_TRUE(gContentDb.execute(
        QStringLiteral("DELETE FROM Content WHERE BookID=1 AND LessonID=1 AND ContentID=1")));
    editor->rtbContent[0]->setPlainText(QStringLiteral("Changed."));
    click(editor->cmdPrefect);
    EXPECT_EQ(editor->lblPrompt->text(), QStringLiteral("保存没有成功，这一句没有改动。"));
    EXPECT_TRUE(storedSentence(1, 1, 1).isEmpty());
    ASSERT_TRUE(gContentDb.execute(QStringLiteral("INSERT INTO Content SELECT * FROM kept")));
    click(editor->picWindowState[3]);
    settle();
    EXPECT_EQ(storedSentence(1, 1, 1), before);
    EXPECT_EQ(w->txtEnglish->toPlainText(), before[0]);

    // A sentence number the lesson does not hold opens an editor that cannot save.
    w->txtContentID->setText(QStringLiteral("99"));
    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->lblPrompt->text(), QStringLiteral("没有找到这一句，无法修改。"));
    EXPECT_FALSE(editor->cmdPrefect->isEnabled());
    EXPECT_TRUE(editor->rtbContent[0]->toPlainText().isEmpty());
}

// In the review state the editor edits the sentence of the lesson under review.
TEST_F(ReviewListAndEditor, EditorInAReviewEditsTheReviewLesson)
{
    row(QStringLiteral("O'Brien"), 2, 1, QStringLiteral("2026-03-01 22:00:00"), 1);
    openWindow();
    w->cmbBook->setCurrentIndex(0);
    emit w->cmbBook->activated(0);
    frmReview *list = openList();
    ASSERT_NE(list, nullptr);
    list->lstReview->setCurrentRow(1);
    QTest::keyClick(list->lstReview, Qt::Key_Return);
    settle();
    ASSERT_TRUE(w->isReviewing());
    click(w->cmdStart);
    frmPrefect *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->rtbContent[0]->toPlainText(), storedSentence(2, 1, 1).value(0));
    EXPECT_NE(editor->rtbContent[0]->toPlainText(), storedSentence(1, 1, 1).value(0));
}

// Pictures of the review list and the editor for a look on a real X server: run with
// TARVESSA_SHOTS=<folder> and QT_QPA_PLATFORM=xcb; skipped otherwise.
TEST_F(ReviewListAndEditor, PicturesOnAnXServer)
{
    const QString folder = qEnvironmentVariable("TARVESSA_SHOTS");
    if (folder.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "no X server picture asked for";
    row(QStringLiteral("O'Brien"), 1, 1, QStringLiteral("2026-03-01 22:00:00"), 4);
    row(QStringLiteral("O'Brien"), 1, 2, QStringLiteral("2026-03-02 09:10:00"), 0);
    row(QStringLiteral("O'Brien"), 2, 3, QStringLiteral("2026-03-03 00:00:00"), 5);
    row(QStringLiteral("O'Brien"), 2, 1, QStringLiteral("2026-02-01 08:00:00"), 7);
    openWindow();
    const auto shoot = [&](QWidget *window, const QString &name) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QTest::qWait(300);
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                        .save(folder + QLatin1Char('/') + name));
    };
    frmReview *list = openList();
    ASSERT_NE(list, nullptr);
    list->lstReview->setCurrentRow(1);
    shoot(list, QStringLiteral("frmReview.png"));
    QTest::keyClick(list->lstReview, Qt::Key_Return);
    settle();
    click(w->cmdStart);
    frmPrefect *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    shoot(editor, QStringLiteral("frmPrefect.png"));
}

// A word selected in the English box is looked up in the dictionary, which lives in the editor while
// it is open and goes back into the main window when it closes.
TEST_F(ReviewListAndEditor, EditorLooksUpTheSelectedEnglishWord)
{
    mdlForms::registerForm(QStringLiteral("frmWord"), [] { return new frmWord; });
    gReviewMode = 0;
    openWindow();
    w->cmbBook->setCurrentIndex(0);
    emit w->cmbBook->activated(0);
    click(w->cmdStart);
    frmPrefect *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    auto *dictionary = qobject_cast<frmWord *>(mdlForms::loaded(QStringLiteral("frmWord")));
    ASSERT_NE(dictionary, nullptr);
    EXPECT_EQ(dictionary->parentWidget(), editor);
    QTextCursor cursor(editor->rtbContent[0]->document());
    cursor.setPosition(0);
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 7); // "Excuse "
    editor->rtbContent[0]->setTextCursor(cursor);
    EXPECT_EQ(dictionary->lblWord->text(), QStringLiteral("Excuse"));
    editor->rtbContent[1]->selectAll(); // the Chinese selection is not looked up
    EXPECT_EQ(dictionary->lblWord->text(), QStringLiteral("Excuse"));
    // Wherever the dictionary came from, it never covers the save button.
    for (const QPoint at : { QPoint(editor->width() + 50, editor->height() + 50),
             QPoint(editor->width() - dictionary->width(), editor->height() - dictionary->height()) }) {
        dictionary->move(at);
        QResizeEvent resized(editor->size(), editor->size());
        QCoreApplication::sendEvent(editor, &resized);
        const QRect save(editor->cmdPrefect->mapTo(editor, QPoint(0, 0)), editor->cmdPrefect->size());
        EXPECT_FALSE(dictionary->geometry().intersects(save));
        EXPECT_TRUE(editor->rect().contains(dictionary->geometry()));
    }
    click(editor->picWindowState[3]);
    settle();
    EXPECT_EQ(dictionary->parentWidget(), w);
}

// The review list sets the dragging flag by its own size when it is first sized: opened from a
// maximised main window, the list (shown at its normal size) drags by its client area.
TEST_F(ReviewListAndEditor, ReviewListOpenedFromAMaximisedMainWindowDrags)
{
    openWindow();
    click(w->picWindowState[2]);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->isMaximized());
    ASSERT_FALSE(gWindowDraggable);
    frmReview *list = openList();
    ASSERT_NE(list, nullptr);
    QCoreApplication::processEvents();
    ASSERT_FALSE(list->isMaximized());
    EXPECT_TRUE(gWindowDraggable);
    // Pressed on the list's own face and moved, the list follows the mouse.
    const QPoint before = list->pos();
    const QPoint at(list->width() / 2, 3);
    QTest::mousePress(list, Qt::LeftButton, {}, at);
    QTest::mouseMove(list, at + QPoint(30, 20));
    QTest::mouseRelease(list, Qt::LeftButton, {}, at + QPoint(30, 20));
    EXPECT_EQ(list->pos() - before, QPoint(30, 20));
}
