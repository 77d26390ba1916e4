// The listening test window: pool sizes, questions, answers, readings on the program clock.
#include "exercises/frmChoose.h"
#include "exercises/ExerciseFixture.h"
#include "frame/clsMusic.h"
#include "platform/lvButtons_H.h"
#include "support/BoxSeen.h"
#include "support/RefusedWrites.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>

namespace {
struct ChooseFixture : ExerciseFixture {
    QPointer<frmChoose> open()
    {
        mdlForms::registerForm(QStringLiteral("frmChoose"), [] { return new frmChoose; });
        auto *w = static_cast<frmChoose *>(mdlForms::form(QStringLiteral("frmChoose")));
        QObject::connect(w, &ChildWindowFrame::promptShown, [this](const QString &t) { prompts << t; });
        gCurrentForm = w;
        w->show();
        return w;
    }
    static void choose(QComboBox *c, const QString &text)
    {
        c->setCurrentIndex(c->findText(text));
        emit c->activated(c->currentIndex());
    }
};
}

TEST(frmChoose, PoolSizesDecideWhetherQuestionsCanBeAsked)
{
    struct Case {
        int sentences;
        bool asks;
    };
    for (const Case c : { Case { 0, false }, Case { 1, false }, Case { 3, false }, Case { 4, true } }) {
        SCOPED_TRACE(c.sentences);
        ChooseFixture f;
        f.keepSentences(1, 1, c.sentences);
        QPointer<frmChoose> w = f.open();
        EXPECT_EQ(w->lblSum->text(), QStringLiteral("共 %1 句").arg(c.sentences));
        for (lvButtons_H *b : { w->cmdStart, w->cmdAnswer, w->cmdRepeat, w->cmdStop })
            EXPECT_EQ(b->isEnabled(), c.asks);
        if (!c.asks) {
            EXPECT_EQ(w->lblPrompt->text(), frmChoose::kTooFew);
            continue;
        }
        // In a pool of four every row is a choice, and the first question stands at once.
        ASSERT_TRUE(w->question());
        QStringList shown;
        for (QLabel *l : w->lblAnswer)
            shown << l->text();
        for (int id = 1; id <= 4; ++id)
            EXPECT_TRUE(shown.contains(mdlEncrypt::DecodeField(w->pool()[id - 1].contentCn)));
        EXPECT_EQ(w->lblPrompt->text(), frmChoose::kLookFirst);
        EXPECT_TRUE(w->lblBNext->text().startsWith("选出当前句[第1册,第1课]"));
        EXPECT_EQ(w->lblCaption->text(), "Orbelin学习机·Tarvessa英语 - 选择(第1册·Lesson 1)");
    }
}

TEST(frmChoose, BookRangeWithATypedListAndNextModeWithoutAnySentenceAfterAnother)
{
    ChooseFixture f;
    for (int lesson = 1; lesson <= 4; ++lesson)
        f.keepSentences(1, lesson, 1);
    QPointer<frmChoose> w = f.open();
    w->txtLesson->setText(QStringLiteral("1, 2,2,x,3,4,99"));
    QTest::mouseClick(w->lblText[0], Qt::LeftButton); // the range "book" rebuilds the pool
    EXPECT_TRUE(w->chkText[0]->isChecked());
    EXPECT_FALSE(w->chkText[1]->isChecked());
    EXPECT_EQ(w->txtLesson->text(), "1,2,2,0,3,4,99");
    EXPECT_EQ(w->lblSum->text(), "共 4 句");
    EXPECT_EQ(w->lblCaption->text(), "Orbelin学习机·Tarvessa英语 - 选择(第1册·选定课文：1,2,2,0,3,4,99)");

    QTest::mouseClick(w->lblNext[1], Qt::LeftButton);
    EXPECT_FALSE(w->chkNext[0]->isChecked());
    QTest::mouseClick(w->cmdStart, Qt::LeftButton);
    EXPECT_FALSE(w->question());
    EXPECT_EQ(w->lblPrompt->text(), frmChoose::kNoNextPair);
    EXPECT_FALSE(w->cmdAnswer->isEnabled());
    for (QLabel *l : w->lblAnswer)
        EXPECT_FALSE(l->isEnabled());
    EXPECT_FALSE(w->cmdRepeat->isEnabled());
    EXPECT_FALSE(w->cmdStop->isEnabled());
    // Back in current-sentence mode the same pool gives questions again, which can be read again
    // and stopped like any other.
    QTest::mouseClick(w->lblNext[0], Qt::LeftButton);
    QTest::mouseClick(w->cmdStart, Qt::LeftButton);
    EXPECT_TRUE(w->question());
    for (lvButtons_H *b : { w->cmdAnswer, w->cmdRepeat, w->cmdStop })
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    // An empty list is the whole book.
    w->txtLesson->clear();
    QTest::mouseClick(w->cmdLesson, Qt::LeftButton);
    EXPECT_EQ(w->txtLesson->text(), "");
    const int bookRows
        = gContentDb.scalar("SELECT COUNT(*) FROM Content WHERE BookID = 1").value_or(0).toInt();
    EXPECT_EQ(w->lblSum->text(), QStringLiteral("共 %1 句").arg(bookRows));
    EXPECT_EQ(w->lblCaption->text(), "Orbelin学习机·Tarvessa英语 - 选择(第1册·全册课文)");
}

TEST(frmChoose, AnswersCountOnceAndTheRateFollows)
{
    ChooseFixture f;
    QPointer<frmChoose> w = f.open();
    ASSERT_TRUE(w->question());
    const int right = w->rightPosition();
    QTest::mouseClick(w->lblAnswer[right], Qt::LeftButton);
    EXPECT_EQ(w->lblNum[0]->text(), "1");
    EXPECT_EQ(w->lblNum[1]->text(), "1");
    EXPECT_EQ(w->lblNum[3]->text(), "100%");
    EXPECT_TRUE(w->imgAnswer[8 + right]->isVisible());
    EXPECT_TRUE(w->lblQuestion->isVisible());
    // Clicking again, or the letter key, does not count the question twice.
    QTest::mouseClick(w->lblAnswer[right], Qt::LeftButton);
    QTest::keyClick(w, Qt::Key('A' + right));
    EXPECT_EQ(w->lblNum[0]->text(), "1");

    // Alt+C asks the next question without choosing C; then a wrong letter key.
    QTest::keyClick(w, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(w->lblNum[0]->text(), "1");
    ASSERT_TRUE(w->question());
    const int wrong = (w->rightPosition() + 1) % 4;
    QTest::keyClick(w, Qt::Key('A' + wrong));
    EXPECT_EQ(w->lblNum[2]->text(), "1");
    EXPECT_EQ(w->lblNum[3]->text(), "50%");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w->lblAnswer[i]->isEnabled(), i == w->rightPosition());
    QTest::keyClick(w, Qt::Key_F10);
    QTest::keyClick(w, Qt::Key('A' + (w->rightPosition() + 1) % 4));
    EXPECT_EQ(w->lblNum[3]->text(), "33.33%");

    // With the automatic advance the next question comes after the chosen seconds.
    f.choose(w->cmbSecond, "2");
    QTest::keyClick(w, Qt::Key_F10);
    QTest::keyClick(w, Qt::Key('A' + w->rightPosition()));
    EXPECT_EQ(w->lblPrompt->text(), frmChoose::kWaitNext);
    f.clock.advance(1900);
    EXPECT_EQ(w->lblPrompt->text(), frmChoose::kWaitNext);
    f.clock.advance(100);
    EXPECT_EQ(w->lblPrompt->text(), frmChoose::kLookFirst);
}

TEST(frmChoose, ReadingsCountPausesAndStop)
{
    ChooseFixture f;
    f.shortLesson(1, 1);
    QPointer<frmChoose> w = f.open();
    ASSERT_TRUE(w->player()->HasAudio());
    f.choose(w->cmbReadTimes, "3");
    f.choose(w->cmbSpace, "2");
    f.prompts.clear();
    QTest::mouseClick(w->cmdRepeat, Qt::LeftButton);
    const QString second = QStringLiteral("请根据您听到的英语句子，作出正确的选择。稍后朗读第2遍。");
    const QString third = QStringLiteral("请根据您听到的英语句子，作出正确的选择。稍后朗读第3遍。");
    ASSERT_TRUE(f.runUntil([&] { return f.prompts.contains(second); }));
    // The pause: no reading until cmbSpace seconds have passed.
    f.prompts.clear();
    f.clock.advance(1900);
    EXPECT_TRUE(f.prompts.isEmpty());
    ASSERT_TRUE(f.runUntil([&] { return f.prompts.contains(frmChoose::kReadOver); }));
    EXPECT_EQ(
        f.prompts, QStringList({ frmChoose::kReading, third, frmChoose::kReading, frmChoose::kReadOver }));
    EXPECT_EQ(w->lblReadTimes->text(), "0");

    // One reading: the end at once, no pause.
    f.choose(w->cmbReadTimes, "1");
    f.prompts.clear();
    QTest::keyClick(w, Qt::Key_F9);
    ASSERT_TRUE(f.runUntil([&] { return f.prompts.contains(frmChoose::kReadOver); }));
    EXPECT_EQ(f.prompts, QStringList({ frmChoose::kReading, frmChoose::kReadOver }));

    // Stop during a reading: nothing more is read and the answer is shown.
    f.choose(w->cmbReadTimes, "5");
    QTest::keyClick(w, Qt::Key_F9);
    ASSERT_EQ(w->player()->State(), 1);
    QTest::keyClick(w, Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(w->lblPrompt->text(), frmChoose::kUserStop);
    EXPECT_EQ(w->player()->State(), 0);
    EXPECT_FALSE(w->cmdAnswer->isEnabled());
    EXPECT_TRUE(w->imgAnswer[8 + w->rightPosition()]->isVisible());
    f.prompts.clear();
    f.runUntil([] { return false; }, 10000);
    EXPECT_TRUE(f.prompts.isEmpty());
}

// An answer, given while the sentence plays or in the pause before its next reading, ends the
// readings: nothing more is read, the speaker rests and the status line no longer speaks of a
// reading.
TEST(frmChoose, AnAnswerDuringTheReadingsEndsThem)
{
    const QString second = QStringLiteral("请根据您听到的英语句子，作出正确的选择。稍后朗读第2遍。");
    for (const bool inThePause : { false, true }) {
        SCOPED_TRACE(inThePause ? "in the pause" : "while the sentence plays");
        ChooseFixture f;
        f.shortLesson(1, 1, 20);
        QPointer<frmChoose> w = f.open();
        ASSERT_TRUE(w->player()->HasAudio());
        // The question's own readings, which start shortly after it stands.
        f.choose(w->cmbReadTimes, "3");
        f.choose(w->cmbSpace, "2");
        if (inThePause)
            ASSERT_TRUE(f.runUntil([&] { return f.prompts.contains(second); }));
        else
            ASSERT_TRUE(f.runUntil([&] { return w->player()->State() == 1 && w->imgSound[0]->isHidden(); }));
        QTest::mouseClick(w->lblAnswer[w->rightPosition()], Qt::LeftButton);
        ASSERT_EQ(w->lblNum[0]->text(), "1");
        EXPECT_EQ(w->player()->State(), 0);
        EXPECT_EQ(w->lblReadTimes->text(), "0");
        EXPECT_EQ(w->lblPrompt->text(), frmChoose::kReadOver);
        EXPECT_FALSE(w->imgSound[0]->isHidden());
        EXPECT_TRUE(w->imgSound[1]->isHidden());
        f.prompts.clear();
        f.runUntil([] { return false; }, 10000);
        EXPECT_TRUE(f.prompts.isEmpty()) << f.prompts.join(",").toStdString();
        EXPECT_EQ(w->player()->State(), 0);
        EXPECT_FALSE(w->imgSound[0]->isHidden());
    }
}

TEST(frmChoose, ALessonWithoutAudioSaysSo)
{
    ChooseFixture f;
    QFile::remove(f.installation.file("sound/1/1.snd"));
    QPointer<frmChoose> w = f.open();
    f.clock.advance(400);
    EXPECT_EQ(w->lblPrompt->text(), frmChoose::kNoAudio);
    EXPECT_EQ(w->lblReadTimes->text(), "0");
}

TEST(frmChoose, OptionsOutsideTheirListsAreIgnoredAndTheChoicesAreSaved)
{
    ChooseFixture f;
    gCourseDb.execute(
        QStringLiteral("UPDATE RecUser SET ChkText = 7, ChkTo = -1, ChkDisplay = 5, CmbSecond = 99, "
                       "chkNext = 2 WHERE UserName = ?"),
        { gUserName });
    mdlDataBase::WriteOptionItem("frmChoosecmbReadTimes", "abc");
    mdlDataBase::WriteOptionItem("frmChoosetxtLesson", "2,x");
    QPointer<frmChoose> w = f.open();
    EXPECT_EQ(w->cmbReadTimes->currentText(), "90");
    EXPECT_EQ(w->cmbSpace->currentText(), "3");
    EXPECT_EQ(w->cmbSecond->currentText(), "0");
    EXPECT_TRUE(w->chkText[1]->isChecked());
    EXPECT_TRUE(w->chkTo[0]->isChecked());
    EXPECT_TRUE(w->chkNext[0]->isChecked());
    EXPECT_EQ(w->txtLesson->text(), "2,0");

    QTest::mouseClick(w->lblTo[1], Qt::LeftButton);
    QTest::mouseClick(w->lblDisplay, Qt::LeftButton);
    f.choose(w->cmbSecond, "5");
    f.choose(w->cmbReadTimes, "7");
    QTest::keyClick(w, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_EQ(gCurrentForm.data(), &f.main);
    EXPECT_EQ(mdlDataBase::ReadOptionItem("frmChoosecmbReadTimes", ""), "7");
    Recordset rs;
    ASSERT_TRUE(rs.open(gCourseDb, "SELECT * FROM RecUser WHERE UserName = ?", { gUserName }));
    EXPECT_EQ(rs.integer("ChkText"), 1);
    EXPECT_EQ(rs.integer("ChkTo"), 1);
    EXPECT_EQ(rs.integer("ChkDisplay"), 1);
    EXPECT_EQ(rs.integer("CmbSecond"), 5);
    EXPECT_EQ(rs.integer("chkNext"), 0);
}

// With the learner database read only (for everyone, root included) the window's choices cannot be
// kept when it closes: the learner is told once, over the main window, and the rows stay as they were.
TEST(frmChoose, ChoicesThatCannotBeSavedAreToldOnceTheWindowHasClosed)
{
    ChooseFixture f;
    mdlDataBase::CloseDatabases();
    RefusedWrites readOnly(f.installation.file(QStringLiteral("Memory/Course.dat")));
    ASSERT_TRUE(readOnly.isActive());
    ASSERT_TRUE(mdlDataBase::OpenDatabases());
    mdlDataBase::OpenOptionItems(gUserName);
    QPointer<frmChoose> w = f.open();
    f.choose(w->cmbReadTimes, "7");
    BoxAnswerer answerer;
    QTest::keyClick(w, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !answerer.texts.isEmpty(); }, 2000));
    QTest::qWait(50);
    EXPECT_EQ(answerer.texts, QStringList { "各窗口的设置没能保存：磁盘已满，或程序文件夹不能写入。" });
    EXPECT_EQ(gCurrentForm.data(), &f.main);
    EXPECT_EQ(mdlDataBase::ReadOptionItem("frmChoosecmbReadTimes", "none"), "none");
    mdlDataBase::CloseDatabases();
}

TEST(frmChoose, ReviewLessonWinsOverTheNormalListsAndAltSpaceMaximises)
{
    ChooseFixture f;
    f.txtReviewDate->setText("2026-01-05 10:00:00");
    f.cmbReviewBook->addItem("第二册", 2);
    f.cmbReviewLesson->addItem("Lesson 3: review", 3);
    QPointer<frmChoose> w = f.open();
    const int rows = gContentDb.scalar("SELECT COUNT(*) FROM Content WHERE BookID = 2 AND LessonID = 3")
                         .value_or(0)
                         .toInt();
    ASSERT_GE(rows, 4);
    EXPECT_EQ(w->lblSum->text(), QStringLiteral("共 %1 句").arg(rows));
    EXPECT_EQ(w->lblCaption->text(), "Orbelin学习机·Tarvessa英语 - 选择(第二册·Lesson 3: review)");
    EXPECT_TRUE(w->lblBNext->text().endsWith("[第2册,第3课]"));

    QTest::keyClick(w, Qt::Key_Space, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->isMaximized());
    QTest::keyClick(w, Qt::Key_Space, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->isMaximized());
}

TEST(frmChoose, QuestionLabelInTheCaptionTakesTheLearnersColourAndLeavesTheTitleItsRoom)
{
    ChooseFixture f;
    f.keepSentences(1, 1, 4);
    QPointer<frmChoose> w = f.open();
    ASSERT_TRUE(w->question());
    // The label's colour comes from the colour menu like every other one of the window.
    const Controls::VbColour chosen = 0x0080FF;
    ASSERT_TRUE(Controls::setForeColour(w->lblBNext, chosen));
    EXPECT_TRUE(paintsIn(w->lblBNext, *Controls::toQColor(chosen)));
    // The title ends where the label's text begins, not where a fixed-width box would begin.
    const int textLeft = w->lblBNext->geometry().right()
        - w->lblBNext->fontMetrics().horizontalAdvance(w->lblBNext->text());
    EXPECT_GE(w->lblCaption->geometry().right(), textLeft - 20);
    EXPECT_LT(w->lblCaption->geometry().right(), w->lblBNext->x());
}

// Rebuilding the pool starts no question and leaves the one on show as it was: it reads its own
// sentence again, and it can still be answered and is counted.
TEST(frmChoose, TheQuestionOnShowCanStillBeAnsweredAfterThePoolIsRebuilt)
{
    ChooseFixture f;
    QPointer<frmChoose> w = f.open();
    ASSERT_TRUE(w->question());
    const int right = w->rightPosition();
    const QString shown = w->lblAnswer[right]->text();
    const ChoosePool::Row asked = w->pool()[w->question()->questionRow - 1];
    w->txtLesson->setText(QStringLiteral("2"));
    QTest::mouseClick(w->lblText[0], Qt::LeftButton); // another pool: the book's lesson 2
    ASSERT_TRUE(w->cmdStart->isEnabled());
    ASSERT_EQ(w->pool().first().lessonId, 2);
    ASSERT_EQ(w->lblAnswer[right]->text(), shown);
    QTest::mouseClick(w->cmdRepeat, Qt::LeftButton);
    EXPECT_EQ(w->txtStart->text(), QString::number(ChoosePool::LeadingNumber(mdlEncrypt::DecodeField(asked.startNum))));
    EXPECT_EQ(w->txtEnd->text(), QString::number(ChoosePool::LeadingNumber(mdlEncrypt::DecodeField(asked.endNum))));
    QTest::mouseClick(w->lblAnswer[right], Qt::LeftButton);
    EXPECT_EQ(w->lblNum[0]->text(), "1");
    EXPECT_EQ(w->lblNum[1]->text(), "1");
    EXPECT_TRUE(w->imgAnswer[8 + right]->isVisible());
}

TEST(frmChoose, AQuestionWhoseEndMarkLiesPastTheAudioStillCountsItsReadings)
{
    // The last sentence's end mark, as marks are rounded to tenths, may lie past the end of the
    // lesson audio: the reading ends with the file, and the next reading must still come.
    ChooseFixture f;
    f.endMarksPastTheAudio();
    QPointer<frmChoose> w = f.open();
    ASSERT_TRUE(w->player()->HasAudio());
    f.choose(w->cmbReadTimes, "2");
    f.choose(w->cmbSpace, "1");
    f.prompts.clear();
    QTest::mouseClick(w->cmdRepeat, Qt::LeftButton);
    EXPECT_TRUE(f.runUntil([&] { return f.prompts.contains(frmChoose::kReadOver); }))
        << f.prompts.join(",").toStdString();
    EXPECT_EQ(w->lblReadTimes->text(), "0");
}

// The letters choose an answer whenever Alt is not held: a capital typed with Shift is the same
// letter.
TEST(frmChoose, ALetterWithShiftStillChoosesItsAnswer)
{
    ChooseFixture f;
    QPointer<frmChoose> w = f.open();
    activate(w);
    ASSERT_TRUE(w->question());
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : w.data();
    const int right = w->rightPosition();
    QTest::keyClick(target, Qt::Key('A' + right), Qt::ShiftModifier);
    EXPECT_EQ(w->lblNum[0]->text(), "1");
    EXPECT_EQ(w->lblNum[1]->text(), "1");
}

// A greyed answer is no longer clickable: a click on it leaves the readings still to come.
TEST(frmChoose, AClickOnAGreyedAnswerLeavesTheReadingsRunning)
{
    ChooseFixture f;
    f.shortLesson(1, 1);
    QPointer<frmChoose> w = f.open();
    activate(w);
    ASSERT_TRUE(w->question());
    f.choose(w->cmbReadTimes, "3");
    f.choose(w->cmbSpace, "2");
    QTest::mouseClick(w->cmdRepeat, Qt::LeftButton);
    const QString second = QStringLiteral("请根据您听到的英语句子，作出正确的选择。稍后朗读第2遍。");
    ASSERT_TRUE(f.runUntil([&] { return f.prompts.contains(second); }));
    QTest::keyClick(w, Qt::Key_F11); // the answer is shown: the other answers are greyed
    const int greyed = (w->rightPosition() + 1) % 4;
    ASSERT_FALSE(w->lblAnswer[greyed]->isEnabled());
    QTest::mouseClick(w->lblAnswer[greyed], Qt::LeftButton);
    EXPECT_EQ(w->lblNum[0]->text(), "0");
    EXPECT_TRUE(w->tmrReadContent.isEnabled());
    f.prompts.clear();
    EXPECT_TRUE(f.runUntil([&] { return f.prompts.contains(frmChoose::kReading); }, 5000));
}
