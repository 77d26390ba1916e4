// The main study window as the learner meets it after log-on, on a copy of the demo installation.
#include "study/frmTarvessa.h"
#include "frame/MsgBoxWindow.h"
#include "frame/clsMusic.h"
#include "frame/ctlDisplay.h"
#include "frame/frmDialog.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlForms.h"
#include "frame/mdlFunctionSound.h"
#include "frame/mdlMain.h"
#include "logon/frmLogOn.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/EffectPlayer.h"
#include "platform/PictureBox.h"
#include "platform/Registry.h"
#include "platform/cSysTray.h"
#include "platform/lvButtons_H.h"
#include "support/BoxSeen.h"
#include "support/RefusedWrites.h"
#include "support/TestInstallation.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {
// Receives the addresses the window asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Addresses gather here in the order they arrive, and nothing empties the list by itself: a
    // test that opens pages in several rounds clears it before each round.
    QList<QUrl> opened;
public slots:
    // The desktop services call this slot by its name, given as text in SetUp. It therefore has to
    // stay a slot of a Q_OBJECT class under exactly this name; renaming it here alone would still
    // compile, but no address would arrive.
    void open(const QUrl &url) { opened << url; }
};

// The test framework builds a new object of this class for each test, so the installation copy,
// the clock and the address list start fresh. The program's globals do not: SetUp resets those it
// needs, and TearDown detaches everything that points into the fixture before its members are
// destroyed.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, but TearDown still runs, so TearDown has
        // to cope with a setup that stopped half way.
        ASSERT_TRUE(inst.isValid());
        Registry::setFile(inst.file(QStringLiteral("registry.ini")));
        // The manual clock moves only when a test advances it, so waits of seconds or an hour pass
        // at once and end at an exact moment. It is installed before any window is made.
        Clock::setCurrent(&clock);
        ASSERT_TRUE(mdlDataBase::OpenDatabases());
        // Windows are made through these factories, by name. form() loads a window that is not
        // there yet, while loaded() only looks it up; logOn and the unloading tests depend on that
        // difference.
        mdlForms::registerForm(QStringLiteral("frmLogOn"), [] { return new frmLogOn; });
        mdlForms::registerForm(QStringLiteral("frmTarvessa"), [] { return new frmTarvessa; });
        // These globals outlive a test. A learner, announcement or published version left from the
        // previous test would change what the next main window shows as it loads.
        gUserName.clear();
        gReviewMode = 0;
        gCurrentForm = nullptr;
        gNoticeText.clear();
        gWebVersion.clear();
        // From here on, http addresses go to the catcher instead of starting a browser. The
        // handler keeps a pointer to a fixture member, so TearDown must remove it.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &urls, "open");
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        gUserName.clear(); // unloading without a learner asks nothing
        for (const QString &name : mdlForms::loadedNames())
            mdlForms::unload(name);
        // Deletions requested with deleteLater wait for an event loop, and none runs between
        // tests. They are carried out here, while the databases are still open, because a window
        // may write its options as it is destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mdlDataBase::CloseDatabases();
        // The clock is a member of the fixture and dies right after this function, so the program
        // must let go of its pointer first.
        Clock::setCurrent(nullptr);
        Registry::setFile(QString());
    }

    // Logs on through the log-on window; the main window it shows, or nullptr.
    frmTarvessa *logOn(const QString &name, bool smartReview = false)
    {
        auto *logon = qobject_cast<frmLogOn *>(mdlForms::form(QStringLiteral("frmLogOn")));
        if (!logon)
            return nullptr;
        logon->show();
        auto *names = logon->findChild<QComboBox *>(QStringLiteral("cmbUserName"));
        // The name box may already hold a learner. Selecting everything and pressing Delete
        // empties it, so that the typed name is not added to an old one; with an empty box the
        // same keys change nothing.
        names->lineEdit()->setFocus();
        names->lineEdit()->selectAll();
        QTest::keyClick(names->lineEdit(), Qt::Key_Delete);
        for (const QChar ch : name) {
            // The char form of keyClick covers ASCII only. A character such as 小 (code 23567, far
            // above 127) is sent as a key event that carries its text, much as an input method
            // would deliver it.
            if (ch.unicode() < 128)
                QTest::keyClick(names->lineEdit(), char(ch.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, names->lineEdit(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        // Element 0 is the free study mode and element 1 the smart review mode; the caption tests
        // see the mode that was chosen here.
        auto *plan = qobject_cast<QCheckBox *>(Controls::element(logon, QStringLiteral("chkStudyPlan"), smartReview ? 1 : 0));
        // A box that is already ticked is left alone. The click goes near the left edge at half
        // height because a check box reacts only on its mark and label, and the middle of a wide
        // one can miss both.
        if (plan && !plan->isChecked())
            QTest::mouseClick(plan, Qt::LeftButton, {}, QPoint(5, plan->height() / 2));
        QTest::mouseClick(logon->findChild<lvButtons_H *>(QStringLiteral("cmdLogOn")), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // loaded() is used here, not form(): form() would create the main window itself and hide a
        // log-on that failed. With loaded() a refused log-on gives nullptr, which the tests check
        // before they go on.
        auto *w = qobject_cast<frmTarvessa *>(mdlForms::loaded(QStringLiteral("frmTarvessa")));
        if (w) {
            // Waits until the window is really on the screen, as later clicks and visibility
            // checks need. A timeout is reported as a failure, but the window is still returned.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }

    // Presses a button of the next message box when it shows, noting what it said.
    void pressOnNextBox(BoxSeen *seen, int button)
    {
        // Must be called before the action that opens the box. That action blocks in the box's own
        // event loop, and this zero timer fires inside that loop. If the current form is then no
        // message box, nothing is pressed and the record stays unshown. The record is written
        // later, so it has to outlive the timer.
        QTimer::singleShot(0, [seen, button] {
            auto *box = qobject_cast<MsgBoxWindow *>(gCurrentForm.data());
            if (!box)
                return;
            seen->note(*box);
            // In the boxes of these tests, button 0 agrees and button 1 declines.
            QTest::mouseClick(box->buttons().at(button), Qt::LeftButton);
        });
    }

    // Chooses the item of a list as the learner does: with the arrow keys on the focused list.
    static void choose(QComboBox *list, int index)
    {
        // At most one of the two loops runs. From no choice (-1) to item 1 takes two Down keys, so
        // the window also handles item 0 on the way, as it would for a learner. The index must
        // exist in the list: at either end the keys no longer move the choice, and the loop would
        // not finish.
        list->setFocus();
        while (list->currentIndex() < index)
            QTest::keyClick(list, Qt::Key_Down);
        while (list->currentIndex() > index)
            QTest::keyClick(list, Qt::Key_Up);
    }

    // The values come back in the order of the SELECT, and callers pick them by position: 2 is
    // LogOnNum and 5 is cmbReadTimes. A learner without a row gives an empty list, whose value(2)
    // is an invalid variant, so a comparison fails instead of reading past the end.
    QVariantList recUser(const QString &name)
    {
        Recordset rs;
        EXPECT_TRUE(rs.open(gCourseDb,
                            QStringLiteral("SELECT BookID, LessonID, LogOnNum, ChineseChk, EnglishChk, cmbReadTimes, "
                                           "chkErrRead, chkType FROM RecUser WHERE UserName=?"),
                            {name}));
        QVariantList row;
        if (!rs.eof())
            for (const QString &f : rs.fieldNames())
                row << rs.value(f);
        return row;
    }

    // Declared first and so destroyed last: the folder outlives the other members.
    TestInstallation inst;
    // Every test starts at 09:30:20 on 2 March 2026. Reviews stored for 09:00:00 on that day are
    // therefore already due, by 30 minutes and 20 seconds.
    ManualClock clock{QDateTime(QDate(2026, 3, 2), QTime(9, 30, 20))};
    UrlCatcher urls;
};

// True only if each named button is enabled. The names are object names and must exist as
// lvButtons_H children of the window, since the lookup result is used directly.
bool enabled(frmTarvessa *w, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (!w->findChild<lvButtons_H *>(QLatin1String(n))->isEnabled())
            return false;
    return true;
}
// Not the opposite of enabled(): for a mixed group both give false. A test that needs a whole
// group switched off has to ask here.
bool disabled(frmTarvessa *w, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (w->findChild<lvButtons_H *>(QLatin1String(n))->isEnabled())
            return false;
    return true;
}
}

// Follows a learner without any stored row: first the state right after log-on with nothing
// chosen, then what choosing a book and a lesson changes, and last the running study time in the
// caption.
TEST_F(MainWindow, AfterLogOnListsTheBooksAndChoosingPreparesTheLesson)
{
    frmTarvessa *w = logOn(QStringLiteral("小明"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->size(), QSize(796, 522));
    EXPECT_EQ(w->cmbBook->count(), 2);
    EXPECT_EQ(w->cmbBook->itemText(1), QStringLiteral("日常英语 第二册"));
    // The item data holds the BookID, which is what the sound path is built from; the index only
    // says where the item stands. Here index 1 carries book 2.
    EXPECT_EQ(w->cmbBook->itemData(1).toInt(), 2);
    EXPECT_EQ(w->cmbBook->currentIndex(), -1); // a new learner has no last book
    EXPECT_EQ(w->cmbLesson->count(), 0);
    EXPECT_TRUE(disabled(w, {"cmdStart", "cmdSound", "cmdChoose", "cmdConverse", "cmdStop", "cmdReview"}));
    EXPECT_EQ(w->lblReview->text(), QStringLiteral("欢迎新同学 小明。"));
    EXPECT_EQ(w->lblPrompt->text(), QStringLiteral("准备"));
    EXPECT_EQ(w->lblVersion[2]->text(), QStringLiteral("数据版本：2026.12"));
    EXPECT_EQ(w->lblVersion[3]->text(), QStringLiteral("语音版本：2026.11"));
    EXPECT_EQ(w->lblVersion[1]->text(), QStringLiteral("程序版本：") + gVersionText);
    EXPECT_EQ(w->lblCaption->text(), QStringLiteral("Orbelin学习机·Tarvessa英语 V") + gVersionText
                                         + QStringLiteral("（[小明]已经在自由学习模式下学习了0小时0分钟)"));
    EXPECT_EQ(w->cmbReadTimes->count(), 28);
    EXPECT_EQ(w->cmbReadTimes->currentText(), QStringLiteral("3"));
    EXPECT_EQ(w->cmbSpace->count(), 24);
    EXPECT_TRUE(w->picState->isVisible());
    // The state bar is 28 high and sits at the lower edge, so its top is at 522 - 28 = 494.
    EXPECT_EQ(w->picState->geometry(), QRect(0, 522 - 28, 796, 28));
    EXPECT_FALSE(w->cmdNewWord->isEnabled()); // no word-book rows yet

    // Choosing a book also chooses its first lesson, so the lesson list, the audio file and the
    // start buttons are all ready without a second step.
    choose(w->cmbBook, 1);
    ASSERT_EQ(w->cmbLesson->count(), 4);
    EXPECT_EQ(w->cmbLesson->currentText(), QStringLiteral("Lesson 1: A Phone Call 一个电话"));
    EXPECT_EQ(w->cmbLesson->itemData(3).toInt(), 4);
    // The path is sound/BookID/LessonID.snd, compared relative to the installation copy because
    // that folder differs from run to run.
    EXPECT_EQ(QDir(inst.folder()).relativeFilePath(w->LessonPlayer->FileName()), QStringLiteral("sound/2/1.snd"));
    EXPECT_TRUE(enabled(w, {"cmdStart", "cmdSound", "cmdChoose", "cmdConverse"}));
    // Choosing a lesson only prepares it. The buttons that move within a lesson stay off until it
    // is started, and the position stays at 0/0.
    EXPECT_TRUE(disabled(w, {"cmdNext", "cmdPrevious", "cmdRepeat", "cmdPrefect", "cmdStop"}));
    EXPECT_EQ(w->lblReview->text(), QStringLiteral("可以开始学习了！"));
    EXPECT_EQ(w->rtbChinese->toPlainText(), QStringLiteral("可以开始学习了！"));
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("0/0"));

    choose(w->cmbLesson, 2);
    EXPECT_EQ(QDir(inst.folder()).relativeFilePath(w->LessonPlayer->FileName()), QStringLiteral("sound/2/3.snd"));

    // An hour and a minute later the caption's clock says so.
    clock.advance(61 * 60 * 1000);
    // 61 * 60 * 1000 = 3,660,000 ms is 61 minutes, shown as 1 hour and 1 minute. It checks both
    // the carry into hours and that the caption follows the clock while the window stands open.
    EXPECT_TRUE(w->lblCaption->text().endsWith(QStringLiteral("（[小明]已经在自由学习模式下学习了1小时1分钟)")));
}

TEST_F(MainWindow, SmartReviewLeavesScheduledLessonsOutAndBooksWithoutLessonsDisableLearning)
{
    // The stored book is selected at log-on, so this learner gets the lesson list without choosing
    // anything.
    gCourseDb.execute(QStringLiteral("INSERT INTO RecUser (UserName, BookID) VALUES ('阿兰', 1)"));
    // Book 1 has four lessons. With 2 and 4 already in the learner's RecStudy rows, smart review
    // is to offer only 1 and 3.
    for (int lesson : {2, 4})
        gCourseDb.execute(QStringLiteral("INSERT INTO RecStudy (UserName, BookID, LessonID) VALUES ('阿兰', 1, ?)"),
                          {lesson});
    // The same book and lesson 1, but another learner: if the filter forgot the user name, lesson
    // 1 would vanish from the list and the count below would be 1.
    gCourseDb.execute(QStringLiteral("INSERT INTO RecStudy (UserName, BookID, LessonID) VALUES ('别人', 1, 1)"));
    gContentDb.execute(QStringLiteral("INSERT INTO Book VALUES (3, '空白册')"));
    // A NULL Chinese name must leave the rest of the title whole. The text keeps the blank before
    // the absent name, so the expected item ends with a space.
    gContentDb.execute(QStringLiteral("UPDATE Lesson SET LessonNameCn=NULL WHERE BookId=1 AND LessonID=3"));

    frmTarvessa *w = logOn(QStringLiteral("阿兰"), true);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->lblCaption->text().contains(QStringLiteral("在智能复习模式下")));
    ASSERT_EQ(w->cmbBook->currentIndex(), 0); // the stored book
    ASSERT_EQ(w->cmbLesson->count(), 2);
    EXPECT_EQ(w->cmbLesson->itemText(0), QStringLiteral("Lesson 1: At the Bus Stop 在公共汽车站"));
    EXPECT_EQ(w->cmbLesson->itemText(1), QStringLiteral("Lesson 3: Breakfast Time "));

    // With a lesson under way: the book without lessons closes it, and no button of it is left.
    QTest::mouseClick(w->cmdStart, Qt::LeftButton);
    ASSERT_TRUE(w->cmdRepeat->isEnabled());
    // The keys pass book 2 on the way from index 0 to 2. Its lessons fill the list first, so the
    // check also shows that an empty book clears lessons listed a moment before.
    choose(w->cmbBook, 2);
    EXPECT_EQ(w->cmbLesson->count(), 0);
    EXPECT_TRUE(disabled(w, {"cmdStart", "cmdSound", "cmdChoose", "cmdConverse", "cmdRepeat", "cmdNext",
                             "cmdPrevious", "cmdPrefect"}));
    // No lesson is left, so no audio file may be left either; otherwise the player would still
    // hold the lesson of the book before.
    EXPECT_EQ(w->LessonPlayer->FileName(), QString());
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("0/0"));
}

TEST_F(MainWindow, ReviewTakesTheReviewListsAndStopGivesTheStudyLessonBack)
{
    // BookID 2 and LessonID 2 are restored at log-on, which puts the lesson list on index 1. That
    // is the study position which the end of the review has to bring back.
    gCourseDb.execute(QStringLiteral("INSERT INTO RecUser (UserName, BookID, LessonID) VALUES ('Ann', 2, 2)"));
    frmTarvessa *w = logOn(QStringLiteral("Ann"));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->cmbLesson->currentIndex(), 1);
    EXPECT_EQ(QDir(inst.folder()).relativeFilePath(w->LessonPlayer->FileName()), QStringLiteral("sound/2/2.snd"));

    // What the review list does before it calls Review.
    w->cmbReviewBook->addItem(QStringLiteral("日常英语 第一册"), 1);
    // The item data carries the LessonID, as in the study lists. Review() takes book 1 and lesson
    // 4 from the chosen review items, which leads to sound/1/4.snd.
    w->cmbReviewLesson->addItem(QStringLiteral("Lesson 4: The Lost Umbrella 丢失的雨伞"), 4);
    w->txtReviewDate->setText(QStringLiteral("2026-03-02 09:00:00"));
    w->txtReviewNum->setText(QStringLiteral("2"));
    w->Review();
    // The review lists stand in for the study lists during a review. The study lists are only
    // hidden and keep their choice, so stopping can return to it.
    EXPECT_FALSE(w->cmbBook->isVisible());
    EXPECT_TRUE(w->cmbReviewBook->isVisible());
    EXPECT_EQ(QDir(inst.folder()).relativeFilePath(w->LessonPlayer->FileName()), QStringLiteral("sound/1/4.snd"));
    EXPECT_TRUE(enabled(w, {"cmdStart", "cmdSound", "cmdChoose", "cmdConverse", "cmdStop"}));
    EXPECT_EQ(w->lblReview->text(), QString());

    // Stopping has to undo all of it: show the study lists, empty the review date, switch off its
    // own button and load the audio of the study lesson again. Without the last step the learner
    // would see lesson 2 of book 2 and hear the reviewed one.
    QTest::mouseClick(w->cmdStop, Qt::LeftButton);
    EXPECT_TRUE(w->cmbBook->isVisible());
    EXPECT_TRUE(w->txtReviewDate->text().isEmpty());
    EXPECT_FALSE(w->cmdStop->isEnabled());
    EXPECT_EQ(w->cmbLesson->currentIndex(), 1);
    EXPECT_EQ(QDir(inst.folder()).relativeFilePath(w->LessonPlayer->FileName()), QStringLiteral("sound/2/2.snd"));
}

TEST_F(MainWindow, BadStoredOptionsKeepTheDesignedValues)
{
    // Each value is unusable in its own way: a book that does not exist, NULLs, a check state of 5
    // or -1 outside 0 to 2, and 250 readings, which the list does not offer. Each must fall back
    // by itself, without spoiling the others.
    gCourseDb.execute(QStringLiteral(
        "INSERT INTO RecUser (UserName, BookID, LessonID, LogOnNum, ChineseChk, EnglishChk, "
        "cmbReadTimes, chkErrRead, chkType) VALUES ('Bo', 9, 9, NULL, 5, NULL, 250, -1, NULL)"));
    frmTarvessa *w = logOn(QStringLiteral("Bo"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cmbBook->currentIndex(), -1); // book 9 does not exist
    EXPECT_EQ(w->chkChinese->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(w->chkEnglish->checkState(), Qt::Checked);
    EXPECT_EQ(w->cmbReadTimes->currentText(), QStringLiteral("3"));
    EXPECT_EQ(w->chkErrRead->checkState(), Qt::Checked);
    EXPECT_EQ(w->chkType->checkState(), Qt::Checked);
    EXPECT_EQ(
        w->lblReview->text(), QStringLiteral("欢迎新同学 Bo。")); // no count stored: no run finished yet
}

// A new learner's runs, each ended with the close question: the first is welcomed, every later one
// is greeted by its own number, and the question names the run it ends; none is counted twice.
TEST_F(MainWindow, EachStudyRunIsGreetedAndEndedUnderItsOwnNumber)
{
    // One round per run: what the window says at log-on and what it asks at the end. Both must
    // carry the same number, although the count is stored only when the run ends.
    struct Run {
        const char *greeting;
        const char *question;
    };
    const Run runs[] = {
        { "欢迎新同学 Lin。", "Lin 同学，确定要结束你的第1次学习吗？" },
        { "Lin 同学你好，这是你第2次开始学习。", "Lin 同学，确定要结束你的第2次学习吗？" },
        { "Lin 同学你好，这是你第3次开始学习。", "Lin 同学，确定要结束你的第3次学习吗？" },
    };
    int finished = 0;
    for (const Run &run : runs) {
        SCOPED_TRACE(finished + 1);
        // The closed run leaves its learner in the global, so it is cleared for the next log-on to
        // start from nobody.
        gUserName.clear();
        frmTarvessa *w = logOn(QStringLiteral("Lin"));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->lblReview->text(), QString::fromUtf8(run.greeting));
        BoxSeen question;
        pressOnNextBox(&question, 0);
        // Becomes null when the window is deleted, which tells a window that has gone from one
        // that is only hidden.
        QPointer<frmTarvessa> alive(w);
        QTest::mouseClick(w->picWindowState[3], Qt::LeftButton);
        EXPECT_EQ(question.text, QString::fromUtf8(run.question));
        clock.advance(5000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(alive);
        // Unloading the main window closed the databases, so they are opened again both to read
        // the row and for the next round's log-on.
        ASSERT_TRUE(mdlDataBase::OpenDatabases());
        // The stored count grows by one per finished run: 1, then 2, then 3. The comparison is
        // between numbers, so it does not matter which integer type the database returns.
        EXPECT_EQ(recUser(QStringLiteral("Lin")).value(2), QVariant(++finished));
    }
}

TEST_F(MainWindow, ClosingAsksSavesTheOptionsAndReopeningRestoresThem)
{
    // Four finished runs are stored, so this one is the fifth: the greeting and the close question
    // both show the stored count plus one.
    gCourseDb.execute(QStringLiteral("INSERT INTO RecUser (UserName, LogOnNum) VALUES ('Kim', 4)"));
    frmTarvessa *w = logOn(QStringLiteral("Kim"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lblReview->text(), QStringLiteral("Kim 同学你好，这是你第5次开始学习。"));
    choose(w->cmbBook, 1);
    choose(w->cmbLesson, 3);
    // The item is looked up by its text, since the position of 7 in the list says nothing about
    // its value.
    choose(w->cmbReadTimes, w->cmbReadTimes->findText(QStringLiteral("7")));
    QTest::mouseClick(w->chkErrRead, Qt::LeftButton, {}, QPoint(5, w->chkErrRead->height() / 2));
    ASSERT_EQ(w->chkErrRead->checkState(), Qt::Unchecked);

    // Cancelled: nothing changes.
    BoxSeen cancelled;
    pressOnNextBox(&cancelled, 1);
    QTest::mouseClick(w->picWindowState[3], Qt::LeftButton);
    EXPECT_TRUE(cancelled.shown);
    EXPECT_EQ(cancelled.text, QStringLiteral("Kim 同学，确定要结束你的第5次学习吗？"));
    EXPECT_EQ(cancelled.caption, QStringLiteral("Orbelin学习机·Tarvessa英语"));
    EXPECT_EQ(cancelled.buttons.size(), 2);
    EXPECT_TRUE(w->isVisible());
    // The delayed unload starts only with the agreeing answer. A timer already running after a
    // cancel would close the window under the learner five seconds later.
    EXPECT_FALSE(w->tmrClose->isEnabled());

    // A temporary deciphered file left in the data folder goes with the window.
    QFile temp(inst.file(QStringLiteral("data/") + gLessonTempStem + QStringLiteral("c.tmp")));
    ASSERT_TRUE(temp.open(QIODevice::WriteOnly));
    temp.close();

    BoxSeen confirmed;
    pressOnNextBox(&confirmed, 0);
    QPointer<frmTarvessa> alive(w);
    QTest::mouseClick(w->picWindowState[3], Qt::LeftButton);
    ASSERT_TRUE(confirmed.shown);
    ASSERT_TRUE(alive);
    EXPECT_FALSE(w->isVisible()); // hidden at once, unloaded 5 seconds later
    EXPECT_TRUE(gContentDb.isOpen());
    // The two steps bracket the 5-second delay: at 4900 ms the window must still exist, and the
    // last 100 ms make it unload.
    clock.advance(4900);
    EXPECT_TRUE(alive);
    clock.advance(100);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    // The unload closes the databases as its last use of them, so reading the saved row below
    // needs them opened again.
    EXPECT_FALSE(gContentDb.isOpen());
    EXPECT_FALSE(QFile::exists(temp.fileName()));

    ASSERT_TRUE(mdlDataBase::OpenDatabases());
    // Book 2, lesson 4, run 5, then ChineseChk 2, EnglishChk 1, 7 readings, chkErrRead 0 and
    // chkType 1. The stored check numbers are not Qt's: here 1 means checked and 2 partially
    // checked, while Qt counts partially checked as 1 and checked as 2. A plain cast would swap
    // the two.
    EXPECT_EQ(recUser(QStringLiteral("Kim")), (QVariantList{2, 4, 5, 2, 1, 7, 0, 1}));

    gUserName.clear();
    w = logOn(QStringLiteral("Kim"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cmbBook->currentIndex(), 1);
    EXPECT_EQ(w->cmbLesson->currentIndex(), 3);
    EXPECT_EQ(QDir(inst.folder()).relativeFilePath(w->LessonPlayer->FileName()), QStringLiteral("sound/2/4.snd"));
    EXPECT_EQ(w->cmbReadTimes->currentText(), QStringLiteral("7"));
    EXPECT_EQ(w->chkErrRead->checkState(), Qt::Unchecked);
    EXPECT_EQ(w->lblReview->text(), QStringLiteral("Kim 同学你好，这是你第6次开始学习。"));
}

// The session ends (or a termination signal comes) while the close question is on the screen:
// the window unloads without waiting for the answer, keeps the options, and nothing is left over.
TEST_F(MainWindow, TheSessionEndingUnderTheCloseQuestionSavesAndUnloads)
{
    gCourseDb.execute(QStringLiteral("INSERT INTO RecUser (UserName, LogOnNum) VALUES ('Kim', 4)"));
    frmTarvessa *w = logOn(QStringLiteral("Kim"));
    ASSERT_NE(w, nullptr);
    choose(w->cmbReadTimes, w->cmbReadTimes->findText(QStringLiteral("7")));
    QPointer<frmTarvessa> alive(w);
    // Guarded pointers, because the box and the window may each be deleted while the click below
    // is still being handled.
    QPointer<QWidget> question;
    bool asked = false;
    // Runs inside the event loop of the close question, the only moment at which the box is open
    // and the click has not yet returned. It first notes that the question was really there, then
    // ends the window beneath it.
    QTimer::singleShot(0, [&] {
        question = gCurrentForm.data();
        asked = qobject_cast<MsgBoxWindow *>(question.data()) && question->isVisible();
        w->UnloadWithoutAsking();
    });
    QTest::mouseClick(w->picWindowState[3], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(question && question->isVisible());
    // The clock was not advanced, so the databases being closed already shows that this way out
    // skips the 5-second delay.
    EXPECT_FALSE(gContentDb.isOpen());
    w->UnloadWithoutAsking(); // a second request does nothing
    ASSERT_TRUE(mdlDataBase::OpenDatabases());
    EXPECT_EQ(recUser(QStringLiteral("Kim")).value(5), QVariant(7));
    if (alive)
        alive->close();
}

// The window manager closes the main window (Alt+F4 on it) while the close question is up: the
// question stays to be answered, and its answer is what counts.
TEST_F(MainWindow, AWindowManagerCloseUnderTheCloseQuestionLeavesTheQuestionToAnswer)
{
    gCourseDb.execute(QStringLiteral("INSERT INTO RecUser (UserName, LogOnNum) VALUES ('Kim', 4)"));
    frmTarvessa *w = logOn(QStringLiteral("Kim"));
    ASSERT_NE(w, nullptr);
    QPointer<frmTarvessa> alive(w);
    // Delivered as the window system delivers the window manager's close: a spontaneous event to
    // the window's surface, through the application (sendEvent would make it the program's own).
    const auto closeFromTheWindowManager = [&] {
        QCloseEvent close;
        // Qt marks events from the window system as spontaneous, and ordinary code cannot set that
        // mark; this helper of Qt Test can. Without it the close would look like one the program
        // made itself.
        QSpontaneKeyEvent::setSpontaneous(&close);
        qApp->notify(w->windowHandle(), &close);
        // An event left unaccepted means that the window refused to close.
        return !close.isAccepted();
    };
    // Cancelling comes first because agreeing ends the window: the second round needs the window
    // that the first one left open.
    for (const int answer : { 1, 0 }) {
        SCOPED_TRACE(answer);
        bool refused = false, stillAsked = false;
        BoxSeen seen;
        QTimer::singleShot(0, [&] {
            QPointer<MsgBoxWindow> question = qobject_cast<MsgBoxWindow *>(gCurrentForm.data());
            if (!question)
                return;
            refused = closeFromTheWindowManager();
            // The question must still be visible and current, and the surface of the main window
            // still shown. Closing the surface first would take the question's parent away from
            // beneath it.
            stillAsked = question && question->isVisible() && gCurrentForm == question && alive
                && alive->windowHandle() && alive->windowHandle()->isVisible();
            // If the close did remove the box, there is nothing left to press; the expectations
            // after the click then report it.
            if (question) {
                seen.note(*question);
                QTest::mouseClick(question->buttons().at(answer), Qt::LeftButton);
            }
        });
        QTest::mouseClick(w->picWindowState[3], Qt::LeftButton);
        EXPECT_TRUE(refused);
        EXPECT_TRUE(stillAsked);
        EXPECT_EQ(seen.text, QStringLiteral("Kim 同学，确定要结束你的第5次学习吗？"));
        ASSERT_TRUE(alive);
        EXPECT_TRUE(gContentDb.isOpen());
        EXPECT_EQ(w->isVisible(), answer == 1); // cancelled: the window stays; confirmed: it is hidden to end
    }
    clock.advance(5000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    ASSERT_TRUE(mdlDataBase::OpenDatabases());
    EXPECT_EQ(recUser(QStringLiteral("Kim")).value(2), QVariant(5)); // the run counted once
}

namespace {
// Every row of the learner's tables and of the word book, as text, table by table.
QStringList learnerRows()
{
    QStringList rows;
    // Each row becomes one line, the table name, a blank and then field=value pairs, in rowid
    // order so that two dumps can be compared line by line. A table that cannot be read gives a
    // line of its own, so it differs from an empty one.
    const auto dump = [&rows](Connection &db, const char *table) {
        Recordset rs;
        if (!rs.open(db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)))) {
            rows << QStringLiteral("%1 unreadable").arg(QLatin1String(table));
            return;
        }
        for (; !rs.eof(); rs.moveNext()) {
            QStringList values;
            for (const QString &f : rs.fieldNames())
                values << f + QLatin1Char('=') + rs.value(f).toString();
            rows << QLatin1String(table) + QLatin1Char(' ') + values.join(QLatin1Char(','));
        }
    };
    dump(gCourseDb, "RecUser");
    dump(gCourseDb, "RecStudy");
    dump(gCourseDb, "RecOption");
    // The word book is a database of its own, with its own connection and file, and so can refuse
    // writes separately from the learner's tables.
    dump(gNewWordDb, "OurWord");
    return rows;
}

// Builds the whole message from the part that names what was lost, so each expected text below
// differs only in that part.
QString notSaved(const QString &what)
{
    return what + QStringLiteral("没能保存：磁盘已满，或程序文件夹不能写入。");
}
}

// A learner studies with one of the files refusing writes (read only for everyone, root included),
// with the learner folder read only, or with the disk full or nearly full: each study write that
// fails is told (what was not saved, and why) in place of the congratulation and its sound, each
// write that is told was not made and each that is not told was, and every row of the databases
// that refused is afterwards as it was before.
TEST_F(MainWindow, StudyThatCannotBeSavedIsToldAndNothingIsLost)
{
    enum class Refusal { LearnerFile, WordBookFile, ContentFile, LearnerFolder, FullDisk, NearlyFullDisk };
    struct Case {
        // An empty value means that the case cannot say beforehand which write still fits. The
        // test then checks only that the messages and the stored rows agree.
        Refusal refusal;
        // Which database refuses; nothing where it depends on what still fits.
        std::optional<bool> learnerRefuses, wordBookRefuses;
    };
    // The content file refusing writes must disturb nothing, since no study record goes there:
    // both flags are false. The folder and the full disk stop both databases, as both files live
    // in it.
    const Case cases[] = {
        { Refusal::LearnerFile, true, false },
        { Refusal::WordBookFile, false, true },
        { Refusal::ContentFile, false, false },
        { Refusal::LearnerFolder, true, true },
        { Refusal::FullDisk, true, true },
        { Refusal::NearlyFullDisk, std::nullopt, std::nullopt },
    };
    const QString memory = inst.file(QStringLiteral("Memory"));
    const QString lesson1 = QStringLiteral("Lesson 1: At the Bus Stop 在公共汽车站");
    const QString review = QStringLiteral("Lesson 2: A New Neighbour 新邻居");
    const QString logOnRecord = notSaved(QStringLiteral("本次登录的时间和学习模式"));
    const QString lessonRecord = notSaved(lesson1 + QStringLiteral(" 的学习记录"));
    const QString reviewRecord = notSaved(review + QStringLiteral(" 第1次复习的记录"));
    const QString question = QStringLiteral("Kim 同学，确定要结束你的第1次学习吗？");
    const QString closingRecord = notSaved(QStringLiteral("本次学习的设置和学习次数、各窗口的设置"));
    const QString wordsRefused
        = QStringLiteral("拼写有错误，漏掉的单词没能加入生词本：磁盘已满，或程序文件夹不能写入。");
    // Stands in for a child window that saves an option while it is destroyed, so the closing of
    // each case has one more write that may be refused.
    mdlForms::registerForm(QStringLiteral("frmSound"), [] {
        auto *child = new QWidget;
        QObject::connect(child, &QObject::destroyed, [] {
            mdlDataBase::WriteOptionItem(QStringLiteral("frmSoundcmbReadTimes"), QStringLiteral("5"));
        });
        return child;
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.refusal));
        // The learner as the last run left him: one review of lesson 2 due, nothing in the word book.
        mdlDataBase::CloseDatabases();
        // Each case begins with fresh copies of both files, so rows written under one refusal
        // cannot answer for the next. The databases are closed meanwhile, because the files are
        // replaced under them.
        for (const QString &file : { QStringLiteral("Course.dat"), QStringLiteral("NewWord.dat") }) {
            QFile::remove(memory + QLatin1Char('/') + file);
            ASSERT_TRUE(QFile::copy(
                demoFolder() + QStringLiteral("/Memory/") + file, memory + QLatin1Char('/') + file));
        }
        ASSERT_TRUE(mdlDataBase::OpenDatabases());
        // The rows are prepared while writing still works, and the databases are closed again
        // before the refusal is set up.
        ASSERT_TRUE(gCourseDb.execute(
            QStringLiteral("INSERT INTO RecUser (UserName, chkStudyPlan) VALUES ('Kim', 1)")));
        // The last value is the number of reviews done, 0, and the time is half an hour before the
        // test's clock: the first review of lesson 2 is due. This row also keeps lesson 2 out of
        // the smart review's lesson list.
        ASSERT_TRUE(
            gCourseDb.execute(QStringLiteral("INSERT INTO RecStudy VALUES ('Kim', '日常英语 第一册', 1, 'A "
                                             "New Neighbour 新邻居', 2, '2026-03-02 09:00:00', 0)")));
        mdlDataBase::CloseDatabases();

        std::unique_ptr<SmallDisk> disk;
        std::unique_ptr<RefusedWrites> refused;
        switch (c.refusal) {
        case Refusal::LearnerFile:
            refused = std::make_unique<RefusedWrites>(memory + QStringLiteral("/Course.dat"));
            break;
        case Refusal::WordBookFile:
            refused = std::make_unique<RefusedWrites>(memory + QStringLiteral("/NewWord.dat"));
            break;
        case Refusal::ContentFile:
            refused = std::make_unique<RefusedWrites>(inst.file(QStringLiteral("data/tarvessa.ecp")));
            break;
        case Refusal::LearnerFolder:
            refused = std::make_unique<RefusedWrites>(memory);
            break;
        case Refusal::FullDisk:
        case Refusal::NearlyFullDisk:
            // The learner folder moves onto a small disk, which is then filled (up to 4 KB).
            disk = std::make_unique<SmallDisk>(512 * 1024);
            ASSERT_TRUE(disk->isMounted());
            for (const QString &file : { QStringLiteral("Course.dat"), QStringLiteral("NewWord.dat") })
                ASSERT_TRUE(QFile::rename(
                    memory + QLatin1Char('/') + file, disk->folder() + QLatin1Char('/') + file));
            ASSERT_TRUE(QDir(memory).removeRecursively());
            ASSERT_TRUE(QFile::link(disk->folder(), memory));
            // Zero leaves no room at all. 4096 bytes may let one write pass and stop a later one,
            // which is why that case has no fixed expectation.
            ASSERT_TRUE(disk->fillLeaving(c.refusal == Refusal::FullDisk ? 0 : 4096));
            break;
        }
        // A refusal that does not take hold would make the case pass for the wrong reason, so it
        // is checked before anything is studied.
        ASSERT_TRUE(!refused || refused->isActive());
        ASSERT_TRUE(mdlDataBase::OpenDatabases());
        // Taken after opening and before the log-on, which already tries to write. Later changes
        // are measured against this state.
        const QStringList before = learnerRows();

        // Answers the boxes of the whole run and collects their texts in order. It must exist
        // before the log-on, because a refused log-on record is told there already.
        BoxAnswerer answerer;
        gUserName.clear();
        frmTarvessa *w = logOn(QStringLiteral("Kim"), true);
        ASSERT_NE(w, nullptr);
        // Loads the child window without showing it, so it is still there when the program closes.
        ASSERT_NE(mdlForms::form(QStringLiteral("frmSound")), nullptr);
        EffectPlayer &effects = mdlFunction::UiSoundDevice();

        // A sentence typed wrong: its missed words go into the word book, or the balloon says they could not.
        choose(w->cmbBook, 0);
        choose(w->cmbLesson, 0);
        ASSERT_EQ(w->cmbLesson->currentText(), lesson1);
        QTest::mouseClick(w->cmdStart, Qt::LeftButton);
        // Two words are typed wrong, stap and bas, so a word book that accepts writes gets exactly
        // 2 rows and one that refuses gets none.
        QTest::keyClicks(w->rtbInput, QStringLiteral("Excuse me, is this the stap for the number 12 bas?"));
        QTest::keyClick(w->rtbInput, Qt::Key_Return);
        const bool wordsTold = frmDialog::form()->shownText() == wordsRefused;
        EXPECT_TRUE(wordsTold
            || frmDialog::form()->shownText() == QStringLiteral("拼写有错误,2个单词已经被加入生词本。"));
        // The word-book button follows the rows that exist, not the attempt: it comes on only if
        // the words really went in.
        EXPECT_EQ(w->cmdNewWord->isEnabled(), !wordsTold);

        // The end of the lesson: the congratulation and its sound only for a lesson that was saved.
        for (int i = 0; i < 30 && w->cmdNext->isEnabled(); ++i)
            QTest::mouseClick(w->cmdNext, Qt::LeftButton);
        // Read right after the last sentence, before the review can play a sound of its own.
        const bool finishSounds
            = effects.currentFile().endsWith(QLatin1String("Finish.wav"), Qt::CaseInsensitive);
        const bool lessonTold = w->lblPrompt->text() == lessonRecord;
        EXPECT_TRUE(lessonTold
            || w->lblPrompt->text() == QStringLiteral("恭喜你完成 ") + lesson1 + QStringLiteral(" 的课程。"));
        EXPECT_EQ(finishSounds, !lessonTold);

        // The review that is due, as the review list starts it, played to its end.
        w->cmbReviewBook->addItem(QStringLiteral("日常英语 第一册"), 1);
        w->cmbReviewLesson->addItem(review, 2);
        w->txtReviewDate->setText(QStringLiteral("2026-03-02 09:00:00"));
        w->txtReviewNum->setText(QStringLiteral("1"));
        w->Review();
        QTest::mouseClick(w->cmdStart, Qt::LeftButton);
        for (int i = 0; i < 30 && w->cmdNext->isEnabled(); ++i)
            QTest::mouseClick(w->cmdNext, Qt::LeftButton);
        // The review ends even if its record could not be saved; the learner is not held in it by
        // a refused write.
        EXPECT_FALSE(w->isReviewing());
        const bool reviewTold = w->lblPrompt->text() == reviewRecord;
        EXPECT_TRUE(reviewTold
            || w->lblPrompt->text()
                == QStringLiteral("恭喜你完成 ") + review + QStringLiteral(" 第1次复习。"));

        // Closing: the options and the count of the run, and the options of the window still loaded.
        QPointer<frmTarvessa> alive(w);
        QTest::mouseClick(w->picWindowState[3], Qt::LeftButton);
        clock.advance(5000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(alive);

        // What was told, and what was written.
        ASSERT_TRUE(mdlDataBase::OpenDatabases());
        const QStringList after = learnerRows();
        const auto value
            = [](const char *sql) { return gCourseDb.scalar(QLatin1String(sql)).value_or(QVariant()); };
        // The prepared row names no LastDate, so a value there can only come from this log-on.
        const bool logOnWritten = value("SELECT LastDate FROM RecUser WHERE UserName='Kim'").isValid();
        const bool lessonWritten
            = value("SELECT COUNT(*) FROM RecStudy WHERE UserName='Kim' AND LessonID=1").toInt() == 1;
        const bool reviewWritten
            = value("SELECT ReviewNum FROM RecStudy WHERE UserName='Kim' AND LessonID=2").toInt() == 1;
        const bool closingWritten = value("SELECT LogOnNum FROM RecUser WHERE UserName='Kim'").toInt() == 1;
        const int words
            = gNewWordDb.scalar(QStringLiteral("SELECT COUNT(*) FROM OurWord")).value_or(0).toInt();
        EXPECT_EQ(words, wordsTold ? 0 : 2);
        // Exactly one of the two must hold. Told and written would be a false alarm; neither told
        // nor written would be a silent loss.
        EXPECT_NE(lessonTold, lessonWritten);
        EXPECT_NE(reviewTold, reviewWritten);
        // The list expected is put together in the order the learner meets the boxes: log-on,
        // lesson, review, close question, closing. The question always appears. The refused word
        // book is missing here because it is told in the balloon and not in a box.
        QStringList told;
        if (!logOnWritten)
            told << logOnRecord;
        if (lessonTold)
            told << lessonRecord;
        if (reviewTold)
            told << reviewRecord;
        told << question;
        if (!closingWritten)
            told << closingRecord;
        EXPECT_EQ(answerer.texts, told) << answerer.texts.join(QLatin1Char('|')).toStdString();

        const auto tableRows = [](const QStringList &rows, const QString &table) {
            // The pattern is tied to the line start and ends with a blank, so it matches the whole
            // table name and not a field value that happens to contain it.
            return rows.filter(QRegularExpression(QLatin1Char('^') + table + QLatin1Char(' ')));
        };
        if (c.learnerRefuses) {
            // Two checks, because one would let a mixture pass: if only some of the four writes
            // went through, then neither "none" nor "all" is true, and one of the comparisons
            // fails.
            EXPECT_EQ(
                !logOnWritten && !lessonWritten && !reviewWritten && !closingWritten, *c.learnerRefuses);
            EXPECT_EQ(logOnWritten && lessonWritten && reviewWritten && closingWritten, !*c.learnerRefuses);
            for (const QString &table :
                { QStringLiteral("RecUser"), QStringLiteral("RecStudy"), QStringLiteral("RecOption") })
                if (*c.learnerRefuses)
                    EXPECT_EQ(tableRows(after, table), tableRows(before, table)) << table.toStdString();
        }
        if (c.wordBookRefuses)
            EXPECT_EQ(wordsTold, *c.wordBookRefuses);

        mdlDataBase::CloseDatabases();
        // The refusal is lifted only after the databases have let go of the files, and before the
        // next case removes and copies them.
        refused.reset();
        if (disk) {
            // The path is a link here, and removing it leaves the small disk's own folder alone. A
            // real folder must stand there again before the next case copies its files.
            QFile::remove(memory);
            QDir().mkpath(memory);
        }
    }
}

// A child window still loaded when the program ends (hidden with its caption button) saves its
// options as it unloads: the databases are still open then.
TEST_F(MainWindow, ClosingKeepsTheOptionsOfChildWindowsStillLoaded)
{
    mdlForms::registerForm(QStringLiteral("frmSound"), [] {
        auto *child = new QWidget;
        // Closing this child only hides it, as a caption button would. It is then destroyed by the
        // unloading alone, which is the moment the option is written.
        child->setAttribute(Qt::WA_DeleteOnClose, false);
        QObject::connect(child, &QObject::destroyed,
                         [] { mdlDataBase::WriteOptionItem(QStringLiteral("frmSoundcmbReadTimes"), QStringLiteral("5")); });
        return child;
    });
    frmTarvessa *w = logOn(QStringLiteral("Kim"));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(mdlForms::form(QStringLiteral("frmSound")), nullptr); // loaded, never shown
    BoxSeen confirmed;
    pressOnNextBox(&confirmed, 0);
    QPointer<frmTarvessa> alive(w);
    QTest::mouseClick(w->picWindowState[3], Qt::LeftButton);
    ASSERT_TRUE(confirmed.shown);
    clock.advance(5000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(alive);
    EXPECT_EQ(mdlForms::loaded(QStringLiteral("frmSound")), nullptr);

    ASSERT_TRUE(mdlDataBase::OpenDatabases());
    // Options are stored under the learner's name, so finding the row under Kim also shows that
    // the name was still set when the child window was unloaded.
    const auto value = gCourseDb.scalar(QStringLiteral("SELECT Value FROM RecOption WHERE UserName=? AND Items=?"),
                                        {QStringLiteral("Kim"), QStringLiteral("frmSoundcmbReadTimes")});
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->toString(), QStringLiteral("5"));
}

TEST_F(MainWindow, AboutPanelShowsVersionsAndOpensTheHomePage)
{
    frmTarvessa *w = logOn(QStringLiteral("Lu"));
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->cmdAbout, Qt::LeftButton);
    EXPECT_TRUE(w->picAbout->isVisible());
    // While the panel is open, the buttons behind it and the close button are switched off, so the
    // window cannot be ended from under it. Both must come back when the panel is clicked away.
    EXPECT_FALSE(w->picButton->isEnabled());
    EXPECT_FALSE(w->picWindowState[3]->isEnabled());
    // Centred in the window.
    EXPECT_EQ(w->picAbout->geometry().center(), w->rect().center());
    // Only one of the labels is a link. Clicking an ordinary version line first shows that it
    // opens nothing, so the single address counted below belongs to the other label.
    QTest::mouseClick(w->lblVersion[2], Qt::LeftButton);
    EXPECT_TRUE(urls.opened.isEmpty());
    QTest::mouseClick(w->lblVersion[7], Qt::LeftButton);
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened[0], QUrl(QStringLiteral("http://127.0.0.1:47391/")));
    QTest::mouseClick(w->imgAbout, Qt::LeftButton);
    EXPECT_FALSE(w->picAbout->isVisible());
    EXPECT_TRUE(w->picButton->isEnabled());
    EXPECT_TRUE(w->picWindowState[3]->isEnabled());
}

TEST_F(MainWindow, MaximiseAndRestoreLayOutThePanelsAgain)
{
    frmTarvessa *w = logOn(QStringLiteral("Max"));
    ASSERT_NE(w, nullptr);
    const int lessonWidth = w->cmbLesson->width();
    const int textWidth = w->rtbChinese->width();
    const int closeLeft = w->picWindowState[3]->x();
    w->resize(796 + 200, 522 + 90); // what maximising does to the window
    // Added width goes wholly to the lists and text boxes, while the close button keeps its size
    // and moves by the same 200 with the right edge.
    EXPECT_EQ(w->cmbLesson->width(), lessonWidth + 200);
    EXPECT_EQ(w->rtbChinese->width(), textWidth + 200);
    EXPECT_EQ(w->txtEnglish->width(), textWidth + 200);
    EXPECT_EQ(w->picWindowState[3]->x(), closeLeft + 200);
    EXPECT_EQ(w->picState->y() + w->picState->height(), 522 + 90);
    EXPECT_EQ(w->picChinese->height(), w->picEnglish->height());
    EXPECT_EQ(w->picInput->height(), w->picEnglish->height());
    // Three panels of equal height share the space above the state bar. The division can leave a
    // remainder, so a gap of one pixel is allowed.
    EXPECT_NEAR(w->picInput->y() + w->picInput->height(), w->picState->y(), 1);
}

TEST_F(MainWindow, CaptionButtonsMaximiseAndRestore)
{
    gCourseDb.execute(QStringLiteral("INSERT INTO RecUser (UserName) VALUES ('Cap')"));
    gNewWordDb.execute(QStringLiteral("INSERT INTO OurWord (User, NewWord, NewBool) VALUES ('Cap', 'bus', 0)"));
    frmTarvessa *w = logOn(QStringLiteral("Cap"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->cmdNewWord->isEnabled()); // one word-book row, new or not
    // Qt paints siblings in the order of the children list, the last on top, and raising a widget
    // moves it to the end. Comparing the two positions tells which button the learner sees and
    // clicks.
    const auto inFront = [w](int shown, int hidden) {
        const QObjectList order = w->children();
        return order.indexOf(w->picWindowState[shown]) > order.indexOf(w->picWindowState[hidden]);
    };
    EXPECT_TRUE(inFront(2, 1));
    // Pauses the ticker, so the check after maximising can tell a restarted ticker from one that
    // never stopped.
    QTest::mouseClick(w->dplPrompt, Qt::LeftButton);
    ASSERT_FALSE(w->dplPrompt->DispRun());

    QTest::mouseClick(w->picWindowState[2], Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->isMaximized());
    EXPECT_TRUE(inFront(1, 2));
    // A maximised window must not be dragged by its caption, and restoring has to allow it again.
    EXPECT_FALSE(gWindowDraggable);
    EXPECT_TRUE(w->dplPrompt->DispRun()); // a paused ticker runs again after the bar's resize

    QTest::mouseClick(w->picWindowState[1], Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->isMaximized());
    EXPECT_TRUE(inFront(2, 1));
    EXPECT_TRUE(gWindowDraggable);
}

TEST_F(MainWindow, TickerShowsTheAnnouncementAfterItsFirstPass)
{
    // Set before the log-on, as an announcement that has already arrived when the window loads.
    gNoticeText = QStringLiteral("新课程已经上线");
    frmTarvessa *w = logOn(QStringLiteral("Tick"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->dplPrompt->DispRun());
    EXPECT_NE(w->dplPrompt->msDisplay, gNoticeText);
    // The number of steps for one pass depends on the text, so the loop runs until the
    // announcement shows, at most 400 * 200 ms = 80 seconds of clock time. The expectation after
    // it fails if that was not enough.
    for (int i = 0; i < 400 && w->dplPrompt->msDisplay != gNoticeText; ++i)
        clock.advance(200);
    EXPECT_EQ(w->dplPrompt->msDisplay, gNoticeText);
    QTest::mouseClick(w->dplPrompt, Qt::LeftButton);
    EXPECT_FALSE(w->dplPrompt->DispRun());
}

TEST_F(MainWindow, ChoosingAnotherLessonClosesTheOpenOne)
{
    gCourseDb.execute(QStringLiteral("INSERT INTO RecUser (UserName, BookID, LessonID) VALUES ('Sam', 1, 1)"));
    frmTarvessa *w = logOn(QStringLiteral("Sam"));
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->cmdStart, Qt::LeftButton);
    ASSERT_NE(w->lblPosition->text(), QStringLiteral("0/0")); // the lesson is open on its first sentence
    // Shows that a lesson is really running; otherwise the checks for stopped timers below would
    // prove nothing.
    ASSERT_TRUE(w->tmrTimer->isEnabled());

    // Changing the lesson has to stop both timers and empty the sentence number as well as load
    // the new audio. A timer left running would step on through the lesson that was just closed.
    choose(w->cmbLesson, 1);
    EXPECT_EQ(QDir(inst.folder()).relativeFilePath(w->LessonPlayer->FileName()), QStringLiteral("sound/1/2.snd"));
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("0/0"));
    EXPECT_EQ(w->lblReadTimes->text(), QStringLiteral("0"));
    EXPECT_FALSE(w->tmrTimer->isEnabled());
    EXPECT_FALSE(w->tmrReadContent->isEnabled());
    EXPECT_EQ(w->txtContentID->text(), QString());
    EXPECT_TRUE(disabled(w, {"cmdNext", "cmdPrevious", "cmdRepeat"}));
    // Time going on plays nothing of the old lesson: the position stays.
    clock.advance(20000);
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("0/0"));

    // The same when the book changes under an open lesson.
    QTest::mouseClick(w->cmdStart, Qt::LeftButton);
    ASSERT_NE(w->lblPosition->text(), QStringLiteral("0/0"));
    // Book 2 brings its own list and its first lesson, so the audio becomes sound/2/1.snd even
    // though lesson 2 was open in book 1.
    choose(w->cmbBook, 1);
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("0/0"));
    EXPECT_FALSE(w->tmrTimer->isEnabled());
    EXPECT_EQ(QDir(inst.folder()).relativeFilePath(w->LessonPlayer->FileName()), QStringLiteral("sound/2/1.snd"));
}

TEST_F(MainWindow, MissingOrDamagedLessonAudioStillLetsTheLessonStart)
{
    ASSERT_TRUE(QFile::remove(inst.file(QStringLiteral("sound/1/2.snd"))));
    QFile damaged(inst.file(QStringLiteral("sound/1/3.snd")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file exists and can be opened, but its content is no lesson audio. This takes a
    // different way through the player than the file removed above.
    damaged.write(QByteArray(300, '\x5a'));
    damaged.close();
    gCourseDb.execute(QStringLiteral("INSERT INTO RecUser (UserName, BookID, LessonID) VALUES ('Dan', 1, 2)"));
    frmTarvessa *w = logOn(QStringLiteral("Dan"));
    ASSERT_NE(w, nullptr);
    // The stored lesson 2 already stands at index 1 after log-on, where choosing it again would
    // change nothing. Going to index 2 first makes both choices real changes: first the damaged
    // file, then the absent one.
    for (int lesson : {2, 1}) {
        choose(w->cmbLesson, lesson);
        EXPECT_TRUE(enabled(w, {"cmdStart", "cmdSound", "cmdChoose", "cmdConverse"}));
        EXPECT_EQ(w->lblReview->text(), QStringLiteral("可以开始学习了！"));
        QTest::mouseClick(w->cmdStart, Qt::LeftButton);
        // Fifteen seconds give the timers of the started lesson time to act on audio that cannot
        // play.
        clock.advance(15000);
        EXPECT_TRUE(w->isVisible());
    }
}

TEST_F(MainWindow, WithoutANotificationAreaMinimisingKeepsTheWindowReachable)
{
    // With a notification area the window may hide behind its tray icon. This test is about
    // desktops without one, where a hidden window could not be brought back.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "this desktop has a notification area";
    frmTarvessa *w = logOn(QStringLiteral("Mia"));
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->picWindowState[0], Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isMinimized());
}

TEST_F(MainWindow, MissingContentDatabaseGivesEmptyListsAndNoCrash)
{
    // The file is removed only once no connection holds it open.
    mdlDataBase::CloseDatabases();
    ASSERT_TRUE(QFile::remove(inst.file(QStringLiteral("data/tarvessa.ecp"))));
    EXPECT_FALSE(mdlDataBase::OpenDatabases());
    // The log-on window is passed over: the learner is set directly and the main window loaded by
    // name, so only its own handling of the absent content is tested.
    gUserName = QStringLiteral("Nobody");
    auto *w = qobject_cast<frmTarvessa *>(mdlForms::form(QStringLiteral("frmTarvessa")));
    ASSERT_NE(w, nullptr);
    w->show();
    EXPECT_EQ(w->cmbBook->count(), 0);
    EXPECT_EQ(w->cmbLesson->count(), 0);
    EXPECT_TRUE(disabled(w, {"cmdStart", "cmdSound", "cmdChoose", "cmdConverse", "cmdNewWord"}));
    EXPECT_EQ(w->lblVersion[2]->text(), QStringLiteral("数据版本："));
    EXPECT_EQ(w->lblReview->text(), QString());
}

TEST_F(MainWindow, NewerPublishedVersionOffersTheHomePage)
{
    struct Case {
        const char *web, *local;
        bool asked;
    };
    // The last part is padded to two digits, which makes the order right as text too: 2.0.10 comes
    // after 2.0.09, while 2.0.9 would come after 2.0.10. An empty published version means that
    // none is known, and nothing is asked.
    const Case cases[] = {{"2.0.10", "2.0.09", true}, {"2.0.09", "2.0.10", false}, {"", "2.0.10", false}};
    for (const auto &c : cases) {
        gWebVersion = QLatin1String(c.web);
        gLocalVersionPadded = QLatin1String(c.local);
        urls.opened.clear();
        BoxSeen seen;
        // Prepared before the window is loaded, since the question may come while form() is still
        // running.
        pressOnNextBox(&seen, 0);
        gUserName = QStringLiteral("Up");
        auto *w = mdlForms::form(QStringLiteral("frmTarvessa"));
        ASSERT_NE(w, nullptr);
        QCoreApplication::processEvents(); // a box not asked for leaves nothing pending
        EXPECT_EQ(seen.shown, c.asked) << c.web;
        if (c.asked) {
            EXPECT_EQ(seen.text, QStringLiteral("您现在使用的版本2.0.09，发现一个更新版本2.0.10，请访问主页之《免费下载》栏目。"));
            EXPECT_EQ(seen.caption, QStringLiteral("更新检查"));
            EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("是"), QStringLiteral("否")}));
            ASSERT_EQ(urls.opened.size(), 1);
        }
        // The name is cleared before the unload so that no question comes, and the databases are
        // opened again below because the unload closes them and the next case loads the window
        // anew.
        gUserName.clear();
        mdlForms::unload(QStringLiteral("frmTarvessa"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mdlDataBase::OpenDatabases();
    }
}

TEST_F(MainWindow, TrayIconBringsBackTheCurrentWindow)
{
    frmTarvessa *w = logOn(QStringLiteral("Tray"));
    ASSERT_NE(w, nullptr);
    w->hide();
    emit w->sysTarvessa->MouseUp(1, 0);
    EXPECT_TRUE(w->isVisible());

    // A window open in the main window's place is the one brought back.
    QWidget child;
    child.setObjectName(QStringLiteral("frmChoose"));
    // The tray icon acts on the global current form, so the check is that the child comes back and
    // the main window stays hidden.
    gCurrentForm = &child;
    w->hide();
    emit w->sysTarvessa->MouseUp(2, 0);
    EXPECT_TRUE(child.isVisible());
    EXPECT_FALSE(w->isVisible());
    // The child is a local object about to go out of scope; the global must not go on naming it.
    gCurrentForm = w;
}

TEST_F(MainWindow, TrayIconBringsBackAMinimisedWindowInTheStateItHadBefore)
{
    frmTarvessa *w = logOn(QStringLiteral("TrayMax"));
    ASSERT_NE(w, nullptr);
    // The video window's hide button minimises it; a maximised one comes back maximised.
    QWidget child;
    child.setObjectName(QStringLiteral("frmGame"));
    child.showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(child.isMaximized());
    // Minimising a maximised window keeps its maximised state underneath. Bringing it back must
    // only take the minimised state away: showing it as a normal window would pass the first check
    // below and fail the second.
    child.showMinimized();
    QCoreApplication::processEvents();
    gCurrentForm = &child;
    w->hide();
    emit w->sysTarvessa->MouseUp(1, 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(child.isMinimized());
    EXPECT_TRUE(child.isMaximized());
    gCurrentForm = w;
}

#include "frmTarvessaTest.moc"

TEST_F(MainWindow, StandsInTheMiddleOfTheScreenBeforeItIsFirstShown)
{
    // Moving a window while it is being mapped leaves it unsure of its place on some desktops
    // (its drop-down lists then open in the corner of the screen): it is placed beforehand.
    gUserName = QStringLiteral("小明");
    // Made directly, not through the form list, because the test needs the window before it is
    // shown. TearDown does not know of it, so the test deletes it itself.
    auto *w = new frmTarvessa;
    EXPECT_FALSE(w->isVisible());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Halving odd sizes rounds the centres, so up to 2 pixels are allowed, both directions added
    // together. The available area leaves out panels and task bars.
    EXPECT_LE((w->geometry().center() - area.center()).manhattanLength(), 2);
    const QPoint before = w->pos();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->pos(), before);
    // Cleared before the deletion for the same reason as in TearDown: a window that goes without a
    // learner asks nothing.
    gUserName.clear();
    delete w;
}

// The learner's display boxes come back at log-on as a change of their value: a box stored at 0
// empties and hides its text, so the ready notice of the last lesson is not kept behind it.
TEST_F(MainWindow, RestoredHiddenTextBoxesAreEmptiedAtLogOn)
{
    // Both display boxes are stored as 0, and book and lesson are stored too, so the ready notice
    // is due at log-on at the same time as the hiding.
    gCourseDb.execute(QStringLiteral("INSERT INTO RecUser (UserName, BookID, LessonID, ChineseChk, EnglishChk) "
                                     "VALUES ('Eve', 1, 2, 0, 0)"));
    frmTarvessa *w = logOn(QStringLiteral("Eve"));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->cmbLesson->currentIndex(), 1);
    EXPECT_EQ(w->chkChinese->checkState(), Qt::Unchecked);
    EXPECT_FALSE(w->rtbChinese->isVisible());
    // A hidden box could still hold text; reading it directly shows that it was emptied and not
    // merely covered.
    EXPECT_EQ(w->rtbChinese->toPlainText(), QString());
    // Ticking the box with no lesson open shows the box and leaves its text as it was: empty.
    QTest::mouseClick(w->chkChinese, Qt::LeftButton, {}, QPoint(5, w->chkChinese->height() / 2));
    EXPECT_TRUE(w->rtbChinese->isVisible());
    EXPECT_EQ(w->rtbChinese->toPlainText(), QString());
}
