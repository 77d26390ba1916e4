// The main study window with a lesson at work, driven with real clicks and keys on a copy of the
// demo installation: stepping, display boxes, dictation with the word book, review stop.
#include "frame/clsMusic.h"
#include "frame/frmDialog.h"
#include "frame/frmMenu.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlEncrypt.h"
#include "frame/mdlForms.h"
#include "frame/mdlFunctionSound.h"
#include "frame/mdlMain.h"
#include "platform/Clock.h"
#include "platform/EffectPlayer.h"
#include "platform/lvButtons_H.h"
#include "study/ThreeStateBox.h"
#include "study/frmTarvessa.h"
#include "support/MediaFiles.h"
#include "study/MainWindowFixture.h"
#include "support/TestInstallation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QTextBlock>
#include <QTextEdit>
#include <QInputMethodEvent>
#include <gtest/gtest.h>

#include <functional>

namespace {
class StudyWindowLesson : public ::testing::Test {
protected:
    ManualClock clock;
    TestInstallation installation;
    frmTarvessa *w = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(installation.isValid());
        Clock::setCurrent(&clock);
        ASSERT_TRUE(mdlDataBase::OpenDatabases());
        gUserName = QStringLiteral("Anna");
        gReviewMode = 0;
    }
    void TearDown() override
    {
        delete w;
        StopBalloon();
        mdlDataBase::CloseDatabases();
        Clock::setCurrent(nullptr);
        gUserName.clear();
    }
    // Opens the window on book 1, lesson 1.
    void openWindow()
    {
        w = new frmTarvessa;
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        w->cmbBook->setCurrentIndex(0);
        emit w->cmbBook->activated(0);
        ASSERT_TRUE(w->cmdStart->isEnabled());
    }
    void click(QWidget *button, Qt::MouseButton which = Qt::LeftButton)
    {
        QTest::mouseClick(button, which, {}, button->rect().center());
    }
    void type(const QString &text) { QTest::keyClicks(w->rtbInput, text); }
    void enter() { QTest::keyClick(w->rtbInput, Qt::Key_Return); }
    QString status() const { return w->lblPrompt->text(); }
    // "word ErrTimes Book Lesson Number" of Anna's word-book rows.
    QStringList words()
    {
        Recordset rs;
        rs.open(
            gNewWordDb, QStringLiteral("SELECT * FROM OurWord WHERE User = ? ORDER BY PID"), { gUserName });
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(rs.text(QStringLiteral("NewWord")))
                       .arg(rs.integer(QStringLiteral("ErrTimes")))
                       .arg(rs.integer(QStringLiteral("Book")))
                       .arg(rs.integer(QStringLiteral("Lesson")))
                       .arg(rs.integer(QStringLiteral("Number")));
        return out;
    }
    QTextCharFormat formatAt(int i) const
    {
        QTextCursor at(w->rtbInput->document());
        at.setPosition(i + 1);
        return at.charFormat();
    }
};
}

TEST_F(StudyWindowLesson, StartNextAndPreviousWalkThroughTheLesson)
{
    openWindow();
    click(w->cmdStart);
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("1/9"));
    EXPECT_EQ(w->txtContentID->text(), QStringLiteral("1"));
    EXPECT_EQ(w->lblReview->text(), QStringLiteral("正在学习"));
    EXPECT_EQ(
        w->txtEnglish->toPlainText(), QStringLiteral("Excuse me, is this the stop for the number 12 bus?"));
    EXPECT_EQ(w->rtbChinese->toPlainText(),
        QStringLiteral("打扰一下，这是12路公共汽车的车站吗？\nExcuse me 常用来礼貌地引起陌生人的注意。"));
    EXPECT_FALSE(w->cmdPrevious->isEnabled());
    EXPECT_TRUE(w->cmdNext->isEnabled());
    EXPECT_EQ(status(), QStringLiteral("正在朗读英语原文。"));

    click(w->cmdNext);
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("2/9"));
    // Without a note the translation stands alone.
    EXPECT_EQ(w->rtbChinese->toPlainText(), QStringLiteral("是的。它每十分钟来一趟。"));
    EXPECT_TRUE(w->cmdPrevious->isEnabled());
    click(w->cmdPrevious);
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("1/9"));
    EXPECT_FALSE(w->cmdPrevious->isEnabled());
    // Previous on the first sentence (from the keyboard, say) stays there.
    w->cmdPrevious_Click();
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("1/9"));
    EXPECT_FALSE(w->txtEnglish->toPlainText().isEmpty());

    // Start in the middle goes back to the first sentence with the boxes set afresh.
    click(w->cmdNext);
    click(w->cmdNext);
    ThreeStateBox::setValue(w->chkEnglish, 0);
    click(w->cmdStart);
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("1/9"));
    EXPECT_EQ(ThreeStateBox::value(w->chkEnglish), 2);
    EXPECT_FALSE(w->txtEnglish->toPlainText().isEmpty());

    // Next on the last sentence completes the lesson and leaves none open.
    for (int i = 1; i < 9; ++i)
        click(w->cmdNext);
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("9/9"));
    EXPECT_TRUE(w->cmdNext->isEnabled());
    click(w->cmdNext);
    EXPECT_TRUE(status().startsWith(QStringLiteral("恭喜你完成 ")));
    EXPECT_TRUE(w->txtEnglish->toPlainText().isEmpty());
    EXPECT_FALSE(w->cmdStart->isEnabled());
    type(QStringLiteral("abc"));
    EXPECT_TRUE(w->rtbInput->toPlainText().isEmpty());
}

TEST_F(StudyWindowLesson, TypingIsRefusedWithoutAnOpenLessonAndMissingAudioIsReported)
{
    ASSERT_TRUE(QFile::remove(installation.file(QStringLiteral("sound/1/1.snd"))));
    openWindow();
    type(QStringLiteral("Hello"));
    enter();
    EXPECT_TRUE(w->rtbInput->toPlainText().isEmpty());
    EXPECT_TRUE(words().isEmpty());

    click(w->cmdStart);
    EXPECT_EQ(status(), QStringLiteral("没找到语音文件。"));
    // The attention icon lies over the normal one.
    const QObjectList stack = w->picState->children();
    EXPECT_GT(stack.indexOf(w->imgPrompt[1]), stack.indexOf(w->imgPrompt[0]));
    EXPECT_FALSE(w->tmrTimer->isEnabled());
}

TEST_F(StudyWindowLesson, EnterMarksErrorsFeedsTheWordBookAndARightSentenceMovesOn)
{
    openWindow();
    ThreeStateBox::setValue(w->chkErrRead, 0);
    click(w->cmdStart);
    const QString before = status();
    // Enter on an empty box: the balloon asks for a sentence, nothing else changes.
    enter();
    EXPECT_EQ(frmDialog::form()->shownText(), QStringLiteral("您没有输入句子。请输入您听到的句子。"));
    EXPECT_EQ(status(), before);

    type(QStringLiteral("excuse me, is this the stop for the number 12 bus?"));
    enter();
    EXPECT_EQ(status(), QStringLiteral("有错误！"));
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("1/9"));
    EXPECT_EQ(formatAt(0).foreground().color(), QColor(0, 0, 255));
    EXPECT_TRUE(formatAt(0).fontUnderline());
    EXPECT_EQ(formatAt(1).foreground().color(), QColor(0, 0, 0));
    EXPECT_EQ(w->rtbInput->textCursor().position(), 0);
    EXPECT_EQ(words(), QStringList { QStringLiteral("Excuse 1 1 1 1") });
    EXPECT_EQ(frmDialog::form()->shownText(), QStringLiteral("拼写有错误,1个单词已经被加入生词本。"));
    EXPECT_TRUE(w->txtDebugNewWord->toPlainText().contains(QStringLiteral("new:Excuse,1,1,1| ")));
    EXPECT_TRUE(w->cmdNewWord->isEnabled());

    // The right sentence: on to the next, a box at 1 is cleared, a box at 2 keeps its text.
    w->rtbInput->clear();
    ThreeStateBox::setValue(w->chkEnglish, 1);
    type(QStringLiteral("Excuse me, is this the stop for the number 12 bus?"));
    enter();
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("2/9"));
    EXPECT_EQ(ThreeStateBox::value(w->chkEnglish), 0);
    EXPECT_TRUE(w->txtEnglish->isHidden());
    EXPECT_EQ(ThreeStateBox::value(w->chkChinese), 2);
    EXPECT_EQ(w->rtbChinese->toPlainText(), QStringLiteral("是的。它每十分钟来一趟。"));
    EXPECT_TRUE(w->rtbInput->toPlainText().isEmpty());
    EXPECT_EQ(words().size(), 1);

    // Sentence 7 has a free-standing dash: words after it still reach the word book.
    for (int i = 2; i < 7; ++i)
        click(w->cmdNext);
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("7/9"));
    type(QStringLiteral("Here it comes - rite on tme!"));
    enter();
    EXPECT_EQ(words(),
        (QStringList { QStringLiteral("Excuse 1 1 1 1"), QStringLiteral("right 1 1 1 7"),
            QStringLiteral("time 1 1 1 7") }));
    // Missed again: the same rows, one more error each.
    w->rtbInput->clear();
    type(QStringLiteral("Here it comes -  rite on tme!"));
    enter();
    EXPECT_EQ(
        words().mid(1), (QStringList { QStringLiteral("right 2 1 1 7"), QStringLiteral("time 2 1 1 7") }));
    EXPECT_EQ(frmDialog::form()->shownText(), QStringLiteral("拼写有错误,2个曾经拼写错误的单词再次错误。"));

    // With re-reading chosen a wrong answer reads the sentence again, all readings anew.
    ThreeStateBox::setValue(w->chkErrRead, 1);
    click(w->cmdReadStop);
    EXPECT_EQ(w->lblReadTimes->text(), QStringLiteral("0"));
    enter();
    EXPECT_EQ(w->lblReadTimes->text(), QStringLiteral("3"));
    EXPECT_EQ(status(), QStringLiteral("正在朗读英语原文。"));

    // Typing sounds when chosen, and a wrong answer the error sound.
    EffectPlayer &effects = mdlFunction::UiSoundDevice();
    const auto played = [&](const char *file) {
        return !effects.isPlaying()
            || effects.currentFile().endsWith(QLatin1String(file), Qt::CaseInsensitive);
    };
    w->rtbInput->clear();
    ThreeStateBox::setValue(w->chkType, 1);
    int started = effects.started();
    type(QStringLiteral("H"));
    EXPECT_EQ(effects.started(), started + 1);
    EXPECT_TRUE(played("type.wav"));
    enter();
    EXPECT_EQ(effects.started(), started + 2);
    EXPECT_TRUE(played("Error.wav"));
    ThreeStateBox::setValue(w->chkType, 0);
    started = effects.started();
    type(QStringLiteral("e"));
    EXPECT_EQ(effects.started(), started);
}

TEST_F(StudyWindowLesson, CheckBoxesShowAndHideTheTexts)
{
    openWindow();
    click(w->cmdStart);
    // A click on a box at 2 clears it and hides its text; another shows it for this sentence.
    click(w->chkChinese);
    EXPECT_EQ(ThreeStateBox::value(w->chkChinese), 0);
    EXPECT_TRUE(w->rtbChinese->isHidden());
    EXPECT_TRUE(w->rtbChinese->toPlainText().isEmpty());
    click(w->chkChinese);
    EXPECT_EQ(ThreeStateBox::value(w->chkChinese), 1);
    EXPECT_TRUE(w->rtbChinese->toPlainText().startsWith(QStringLiteral("打扰一下")));
    // The right button keeps it shown.
    click(w->chkChinese, Qt::RightButton);
    EXPECT_EQ(ThreeStateBox::value(w->chkChinese), 2);
    EXPECT_EQ(w->chkChinese->checkState(), Qt::PartiallyChecked);
    // Hidden English stays empty when moving on.
    click(w->chkEnglish);
    click(w->cmdNext);
    EXPECT_TRUE(w->txtEnglish->toPlainText().isEmpty());
    click(w->chkEnglish, Qt::RightButton);
    EXPECT_EQ(w->txtEnglish->toPlainText(), QStringLiteral("Yes, it is. It comes every ten minutes."));
}

TEST_F(StudyWindowLesson, StopLeavesAReview)
{
    openWindow();
    w->cmbReviewBook->addItem(w->cmbBook->itemText(0), 1);
    w->cmbReviewLesson->addItem(w->cmbLesson->itemText(1), 2);
    w->txtReviewDate->setText(QStringLiteral("2026-01-05 09:00:00"));
    w->txtReviewNum->setText(QStringLiteral("4"));
    w->Review();
    click(w->cmdStart);
    EXPECT_EQ(w->lblReview->text(), QStringLiteral("第4次复习"));
    EXPECT_EQ(ThreeStateBox::value(w->chkChinese), 0);
    EXPECT_EQ(ThreeStateBox::value(w->chkEnglish), 0);
    EXPECT_TRUE(w->rtbChinese->isHidden());
    EXPECT_EQ(w->txtContentID->text(), QStringLiteral("1"));
    // A word missed in a review belongs to the lesson under review.
    type(QStringLiteral("x"));
    enter();
    ASSERT_FALSE(words().isEmpty());
    EXPECT_TRUE(words().first().endsWith(QStringLiteral(" 1 2 1")));

    int checks = 0;
    QObject::connect(w->tmrReview, &Timer::timeout, [&] { ++checks; });
    ASSERT_TRUE(w->cmdStop->isEnabled());
    click(w->cmdStop);
    EXPECT_TRUE(w->txtReviewDate->text().isEmpty());
    EXPECT_TRUE(w->txtReviewNum->text().isEmpty());
    EXPECT_FALSE(w->cmbBook->isHidden());
    EXPECT_FALSE(w->cmdStop->isEnabled());
    EXPECT_EQ(checks, 1);
    type(QStringLiteral("abc"));
    EXPECT_TRUE(w->rtbInput->toPlainText().isEmpty());
}

TEST_F(StudyWindowLesson, ReadsTheLessonAudioWithTheSliders)
{
    openWindow();
    click(w->cmdStart);
    EXPECT_EQ(status(), QStringLiteral("正在朗读英语原文。"));
    EXPECT_EQ(w->LessonPlayer->State(), 1);
    EXPECT_EQ(w->lblReadTimes->text(), QStringLiteral("3"));
    EXPECT_TRUE(w->tmrTimer->isEnabled());
    EXPECT_TRUE(w->cmdRepeat->isEnabled());

    w->Speed->setValue(60);
    w->Volume->setValue(2000);
    w->Balance->setValue(-4000);
    EXPECT_DOUBLE_EQ(w->LessonPlayer->Speed(), 1.2);
    EXPECT_EQ(w->LessonPlayer->Volume(), -2000);
    EXPECT_EQ(w->LessonPlayer->Balance(), -4000);

    click(w->cmdReadStop);
    EXPECT_EQ(status(), QStringLiteral("朗读被终止"));
    EXPECT_EQ(w->lblReadTimes->text(), QStringLiteral("0"));
    EXPECT_EQ(w->LessonPlayer->State(), 0);
    clock.advance(100);
    EXPECT_FALSE(w->tmrTimer->isEnabled());
    EXPECT_TRUE(w->imgSound[1]->isVisible());

    click(w->cmdRepeat);
    EXPECT_EQ(w->lblReadTimes->text(), QStringLiteral("3"));
    EXPECT_EQ(w->LessonPlayer->State(), 1);
}

// What the learner sees after a wrong answer: blue wrong letters and red extra ones in the input
// box. The picture is kept under build/screenshots.
TEST_F(StudyWindowLesson, MarkedErrorsAreVisibleInTheInputBox)
{
    openWindow();
    ThreeStateBox::setValue(w->chkErrRead, 0);
    click(w->cmdStart);
    click(w->cmdNext);
    click(w->cmdNext);
    type(QStringLiteral("Oh, god. I dont want to be lat for work. Really!"));
    enter();
    ASSERT_EQ(status(), QStringLiteral("有错误！"));
    QApplication::processEvents();
    const QImage input = w->rtbInput->viewport()->grab().toImage();
    int blue = 0, red = 0;
    for (int y = 0; y < input.height(); ++y)
        for (int x = 0; x < input.width(); ++x) {
            const QColor c = input.pixelColor(x, y);
            blue += c.blue() > 200 && c.red() < 80 && c.green() < 80;
            red += c.red() > 200 && c.blue() < 80 && c.green() < 80;
        }
    EXPECT_GT(blue, 20);
    EXPECT_GT(red, 5);
    const QString folder = QStringLiteral(TARVESSA_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    w->grab().save(folder + QStringLiteral("/frmTarvessa-dictation.png"));
    // On a real display, the whole screen with the balloon over the window.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QTest::qWait(300);
        w->screen()->grabWindow(0).save(folder + QStringLiteral("/frmTarvessa-dictation-screen.png"));
    }
}

namespace {
// A stand-in for the dictionary window: what the main window asks of it is recorded.
class FakeDictionary : public QWidget {
    Q_OBJECT
public:
    QStringList lookedUp;
    Q_INVOKABLE void DockInto(QWidget *host)
    {
        setParent(host);
        resize(200, 120);
        move(host->width() - width(), host->height() - height());
    }
    Q_INVOKABLE void LookUp(const QString &word) { lookedUp << word; }
    Q_INVOKABLE void HandBack() { }
};
bool gFakeDictionary = false;

// Opens the main window (by `open`) with a fake dictionary docked in it, and gives the fake.
FakeDictionary *withFakeDictionary(const std::function<void()> &open)
{
    mdlForms::registerForm(QStringLiteral("frmWord"),
        []() -> QWidget * { return gFakeDictionary ? new FakeDictionary : nullptr; });
    gFakeDictionary = true;
    open();
    gFakeDictionary = false;
    return qobject_cast<FakeDictionary *>(mdlForms::loaded(QStringLiteral("frmWord")));
}
}

TEST_F(StudyWindowLesson, SelectedEnglishWordsGoToTheDictionary)
{
    FakeDictionary *dictionary = withFakeDictionary([this] { openWindow(); });
    ASSERT_NE(dictionary, nullptr);
    click(w->cmdStart);
    dictionary->lookedUp.clear();

    // Blanks around a selected word are left out; a plain click looks nothing up.
    QTextCursor selection(w->txtEnglish->document());
    selection.setPosition(10);
    selection.setPosition(14, QTextCursor::KeepAnchor);
    w->txtEnglish->setTextCursor(selection);
    EXPECT_EQ(dictionary->lookedUp, QStringList { QStringLiteral("is") });
    QTextCursor at(w->txtEnglish->document());
    at.setPosition(2);
    QTest::mouseClick(w->txtEnglish->viewport(), Qt::LeftButton, {}, w->txtEnglish->cursorRect(at).center());
    EXPECT_EQ(dictionary->lookedUp.size(), 1);
    // A double click selects a word: the dictionary looks it up.
    QTest::mouseDClick(w->txtEnglish->viewport(), Qt::LeftButton, {}, w->txtEnglish->cursorRect(at).center());
    EXPECT_EQ(dictionary->lookedUp.last(), QStringLiteral("Excuse"));

    // Releasing a button over the English text brings the hidden dictionary to the bottom-right corner.
    dictionary->hide();
    QTest::mouseClick(w->txtEnglish->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(dictionary->isHidden());
    EXPECT_EQ(dictionary->geometry().bottomRight(), w->rect().bottomRight());
    // The right button does the same and opens the colour and font menu for the English text.
    dictionary->hide();
    bool menuShown = false;
    QTimer::singleShot(0, [&] {
        menuShown = frmMenu::instance()->mnuColour->isVisible();
        frmMenu::instance()->mnuColour->hide();
    });
    QTest::mouseClick(w->txtEnglish->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(menuShown);
    EXPECT_FALSE(dictionary->isHidden());
    EXPECT_EQ(gPopupTarget, w->txtEnglish);
    mdlForms::unload(QStringLiteral("frmWord"));
}

// Selecting a stretch of blanks between two words gives the dictionary the bare (empty)
// selection: the entry of the word looked up before does not stay as if it were the blank's.
TEST_F(StudyWindowLesson, ASelectionOfBlanksEmptiesTheDictionaryLookup)
{
    FakeDictionary *dictionary = withFakeDictionary([this] { openWindow(); });
    ASSERT_NE(dictionary, nullptr);
    click(w->cmdStart);
    // "Excuse me, ...": select "Excuse", then only the blank after it.
    QTextCursor word(w->txtEnglish->document());
    word.setPosition(0);
    word.setPosition(6, QTextCursor::KeepAnchor);
    w->txtEnglish->setTextCursor(word);
    ASSERT_EQ(dictionary->lookedUp.last(), QStringLiteral("Excuse"));
    const qsizetype before = dictionary->lookedUp.size();
    QTextCursor blank(w->txtEnglish->document());
    blank.setPosition(6);
    blank.setPosition(7, QTextCursor::KeepAnchor);
    w->txtEnglish->setTextCursor(blank);
    ASSERT_EQ(w->txtEnglish->textCursor().selectedText(), QStringLiteral(" "));
    ASSERT_EQ(dictionary->lookedUp.size(), before + 1);
    EXPECT_EQ(dictionary->lookedUp.last(), QString());
    mdlForms::unload(QStringLiteral("frmWord"));
}

#include "StudyWindowLessonTest.moc"

// Back from the sentence editor the same sentence is current and shows its edited texts; back
// from a window that only asks for the lesson to be read again the texts are not redrawn.
TEST_F(StudyWindowLesson, ReturningFromTheEditorKeepsTheSentenceAndShowsItsNewTexts)
{
    mdlForms::registerForm(QStringLiteral("frmPrefect"), [] {
        auto *editor = new QWidget;
        editor->setObjectName(QStringLiteral("frmPrefect"));
        return editor;
    });
    openWindow();
    click(w->cmdStart);
    click(w->cmdNext);
    click(w->cmdNext);
    ASSERT_EQ(w->lblPosition->text(), QStringLiteral("3/9"));
    const QString id = w->txtContentID->text();

    click(w->cmdPrefect);
    EXPECT_FALSE(w->isVisible());
    ASSERT_TRUE(gContentDb.execute(QStringLiteral("UPDATE Content SET ContentEn = ? WHERE ContentID = ?"),
        { mdlEncrypt::EncodeField(QStringLiteral("An edited sentence.")), id.toInt() }));
    mdlForms::unload(QStringLiteral("frmPrefect"));
    w->show();
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("3/9"));
    EXPECT_EQ(w->txtContentID->text(), id);
    EXPECT_EQ(w->txtEnglish->toPlainText(), QStringLiteral("An edited sentence."));
    click(w->cmdNext);
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("4/9"));
}

// Chinese punctuation and characters reach the box through the input method, not as key presses:
// they too are refused without an open lesson, and sound like any other typed character.
TEST_F(StudyWindowLesson, CharactersFromTheInputMethodAreTypingToo)
{
    openWindow();
    w->rtbInput->setFocus();
    const auto commit = [&](const QString &text) {
        QInputMethodEvent ime;
        ime.setCommitString(text);
        QApplication::sendEvent(w->rtbInput, &ime);
    };
    commit(QStringLiteral("，。"));
    EXPECT_TRUE(w->rtbInput->toPlainText().isEmpty());

    click(w->cmdStart);
    ThreeStateBox::setValue(w->chkType, 1);
    EffectPlayer &effects = mdlFunction::UiSoundDevice();
    const int started = effects.started();
    commit(QStringLiteral("，"));
    EXPECT_EQ(w->rtbInput->toPlainText(), QStringLiteral("，"));
    EXPECT_EQ(effects.started(), started + 1);
}

// A wrong first letter leaves the caret before it; the next sentence typed into the emptied box
// must not come out blue and bold, as if it had already been found wrong.
TEST_F(StudyWindowLesson, TheNextSentenceIsNotTypedInTheMarkOfAWrongLetter)
{
    openWindow();
    ThreeStateBox::setValue(w->chkErrRead, 0);
    click(w->cmdStart);
    type(QStringLiteral("excuse me"));
    enter();
    ASSERT_EQ(w->rtbInput->textCursor().position(), 0);
    ASSERT_EQ(formatAt(0).foreground().color(), QColor(0, 0, 255));
    click(w->cmdNext);
    ASSERT_EQ(w->lblPosition->text(), QStringLiteral("2/9"));
    type(QStringLiteral("Yes"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(formatAt(i).foreground().color().name().toStdString(), "#0000ff") << i;
        EXPECT_LE(formatAt(i).fontWeight(), QFont::Normal) << i;
    }
}

// The three sliders of the debug frame stand upright with their minimum at the top: full volume,
// the left channel and the slowest speed are up. A click above the thumb moves it up, towards the
// minimum: the volume goes up, the balance to the left, the speed down.
TEST_F(StudyWindowLesson, DebugSlidersHaveTheirMinimumAtTheTop)
{
    openWindow();
    click(w->cmdStart);
    w->fraDebug->show();
    const struct {
        QSlider *slider;
        int start;
        const char *name;
    } cases[] = { { w->Volume, 5000, "Volume" }, { w->Balance, 0, "Balance" }, { w->Speed, 50, "Speed" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.slider->setValue(c.start);
        QTest::mouseClick(c.slider, Qt::LeftButton, {}, QPoint(c.slider->width() / 2, 3));
        EXPECT_LT(c.slider->value(), c.start);
    }
    // So the click at the top of the volume slider made the reading louder, not quieter.
    EXPECT_GT(w->LessonPlayer->Volume(), -5000);
    EXPECT_LT(w->LessonPlayer->Speed(), 1.0);
}
