// The word book: lists by book and lesson, the spelling check and its counters in OurWord, the
// options, keys and docking, and the readings on the program clock.
#include "wordbook/WordBook.h"
#include "exercises/ExerciseFixture.h"
#include "frame/frmDialog.h"
#include "frame/mdlFunctionSound.h"
#include "platform/EffectPlayer.h"
#include "platform/lvButtons_H.h"
#include "support/BoxSeen.h"
#include "support/RefusedWrites.h"
#include "wordbook/WordRecording.h"
#include "wordbook/frmNewWord.h"
#include "wordbook/frmWord.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPointer>
#include <QSignalSpy>
#include <QTextEdit>

namespace {
struct WordBookFixture : ExerciseFixture {
    WordBookFixture()
    {
        mdlForms::registerForm(QStringLiteral("frmWord"), [] { return new frmWord; });
        mdlForms::registerForm(QStringLiteral("frmNewWord"), [] { return new frmNewWord; });
        gNewWordDb.execute(QStringLiteral("DELETE FROM OurWord"));
    }
    // A word-book row of the learner; a null newBool stores Null.
    qint64 add(const QString &word, QVariant newBool, int book, int lesson, int number, qint64 err = 1,
        qint64 right = 0, qint64 times = 0, const QString &user = QString())
    {
        gNewWordDb.execute(
            QStringLiteral("INSERT INTO OurWord (User, NewWord, NewBool, Times, RightTimes, ErrTimes, "
                           "Book, Lesson, Number) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            { user.isEmpty() ? gUserName : user, word, newBool, times, right, err, book, lesson, number });
        return gNewWordDb.lastInsertRowId();
    }
    WordBook::Row row(qint64 pid) { return WordBook::ReadRow(gNewWordDb, pid).value_or(WordBook::Row {}); }
    QPointer<frmNewWord> open(int finishedBook = 0, int finishedLesson = 0)
    {
        main.setProperty("FinishedBookID", finishedBook);
        main.setProperty("FinishedLessonID", finishedLesson);
        auto *w = static_cast<frmNewWord *>(mdlForms::form(QStringLiteral("frmNewWord")));
        QObject::connect(w, &ChildWindowFrame::promptShown, [this](const QString &t) { prompts << t; });
        gCurrentForm = w;
        w->show();
        return w;
    }
    static QStringList entries(const QListWidget *list)
    {
        QStringList s;
        for (int i = 0; i < list->count(); ++i)
            s << list->item(i)->text() + u'|' + list->item(i)->data(Qt::UserRole).toString();
        return s;
    }
    static QStringList entries(const QComboBox *combo)
    {
        QStringList s;
        for (int i = 0; i < combo->count(); ++i)
            s << combo->itemText(i) + u'|' + combo->itemData(i).toString();
        return s;
    }
    // Whether the tip balloon stands just above the control, its left edge at the control's.
    static bool balloonAbove(const QWidget *control)
    {
        const QRect balloon = frmDialog::form()->geometry();
        const QPoint at = control->mapToGlobal(QPoint(0, 0));
        return frmDialog::form()->isVisible() && balloon.left() == at.x() && balloon.bottom() < at.y()
            && at.y() - balloon.bottom() <= 8;
    }
    // Lets windows that closed go away.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static void spell(frmNewWord *w, const QString &typed)
    {
        QTest::keyClicks(w->rtbKeyWord, typed);
        QTest::keyClick(w->rtbKeyWord, Qt::Key_Return);
    }
};
}

// Books and lessons in ascending order, lessons the course lacks left out, new words plainly,
// mastered ones behind a blank, and the lesson finished last chosen first.
TEST(frmNewWord, ListsBooksLessonsAndWords)
{
    WordBookFixture f;
    f.add(QStringLiteral("Saturday"), 1, 2, 1, 1);
    f.add(QStringLiteral("don^t"), 1, 1, 1, 3);
    f.add(QStringLiteral("work"), 0, 1, 1, 3, 1, 3, 4);
    f.add(QStringLiteral("late"), QVariant(), 1, 1, 3);
    f.add(QStringLiteral("ghost"), 1, 1, 99, 1);
    f.add(QStringLiteral("minutes"), 0, 1, 2, 2);
    f.add(QStringLiteral("bus"), 1, 1, 1, 1, 1, 0, 0, QStringLiteral("somebody else"));

    QPointer<frmNewWord> w = f.open();
    EXPECT_EQ(f.entries(w->cmbBook), QStringList({ "Tarvessa英语第1册|1", "Tarvessa英语第2册|2" }));
    EXPECT_EQ(w->cmbBook->currentIndex(), 0);
    ASSERT_EQ(w->cmbLesson->count(), 2);
    EXPECT_TRUE(w->cmbLesson->itemText(0).startsWith("Lesson 1: At the Bus Stop 在公共汽车站"));
    EXPECT_EQ(w->cmbLesson->itemData(1).toInt(), 2);
    EXPECT_EQ(f.entries(w->lstWord), QStringList({ "don't|0", " work|1", " late|1" }));
    EXPECT_EQ(w->lstWord->currentRow(), 0);
    EXPECT_FALSE(w->chkDisplayWord->isChecked());
    EXPECT_FALSE(w->lstWord->isVisible());
    EXPECT_EQ(w->lblNewWN->text(), "本课现有1个生词");
    EXPECT_EQ(w->rtbEnglish->toPlainText(), "Oh, good. I ***** want to be late for work.");
    EXPECT_EQ(w->rtbChinese->toPlainText(), "噢，太好了。我上班可不想迟到。");

    // Next and previous new word stop at the ends with their balloon texts, over their buttons.
    w->cmdNextWord_Click();
    EXPECT_EQ(frmDialog::form()->shownText(), frmNewWord::kNoNextWord);
    EXPECT_TRUE(f.balloonAbove(w->cmdNextWord));
    w->cmdPreWord_Click();
    EXPECT_EQ(frmDialog::form()->shownText(), frmNewWord::kNoPreWord);
    EXPECT_TRUE(f.balloonAbove(w->cmdPreWord));
    EXPECT_EQ(w->lstWord->currentRow(), 0);
    w->Unload();
    f.settle();

    // Finished book 2, lesson 1: book 2 first; book 1 then preselects its lesson 1 too.
    w = f.open(2, 1);
    EXPECT_EQ(w->cmbBook->currentData().toInt(), 2);
    EXPECT_EQ(f.entries(w->lstWord), QStringList({ "Saturday|0" }));
    w->cmbBook->setCurrentIndex(0);
    EXPECT_EQ(w->cmbLesson->currentData().toInt(), 1);
    // A lesson whose words are all mastered shows its list.
    w->cmbLesson->setCurrentIndex(1);
    EXPECT_EQ(f.entries(w->lstWord), QStringList({ " minutes|1" }));
    EXPECT_TRUE(w->chkDisplayWord->isChecked());
    EXPECT_TRUE(w->lstWord->isVisible());
    EXPECT_EQ(w->lstWord->currentRow(), 0);
    EXPECT_EQ(w->lblNewWN->text(), "本课现有0个生词");
}

// A learner without word-book rows gets empty lists and a window that still works.
TEST(frmNewWord, EmptyWordBookShowsNothing)
{
    WordBookFixture f;
    f.add(QStringLiteral("bus"), 1, 1, 1, 1, 1, 0, 0, QStringLiteral("somebody else"));
    QPointer<frmNewWord> w = f.open();
    EXPECT_EQ(w->cmbBook->count(), 0);
    EXPECT_EQ(w->cmbLesson->count(), 0);
    EXPECT_EQ(w->lstWord->count(), 0);
    f.spell(w, QStringLiteral("bus"));
    w->cmdNextWord_Click();
    w->cmdPreWord_Click();
    QTest::keyClick(w, Qt::Key_F1);
    EXPECT_TRUE(w->lstWord->isVisible());
    EXPECT_EQ(f.row(1).times, 0);
}

// Spelling by real keys: a wrong spelling counts an error, right ones count until RightTimes
// exceeds twice ErrTimes and the word is mastered; the last new word ends the lesson.
TEST(frmNewWord, SpellingCountsAndMastersWords)
{
    WordBookFixture f;
    const qint64 dont = f.add(QStringLiteral("don^t"), 1, 1, 1, 3);
    const qint64 work = f.add(QStringLiteral("work"), 1, 1, 1, 3);
    QPointer<frmNewWord> w = f.open();
    ASSERT_EQ(w->selectedWord(), "don't");

    // An empty box: the balloon over it asks for a word and nothing is counted.
    QTest::keyClick(w->rtbKeyWord, Qt::Key_Return);
    EXPECT_EQ(frmDialog::form()->shownText(), frmNewWord::kNoInput);
    EXPECT_TRUE(f.balloonAbove(w->rtbKeyWord));
    EXPECT_EQ(f.row(dont).times, 0);

    // Wrong (letter case counts): one more error, the text stays selected for the next try.
    f.spell(w, QStringLiteral("Don't"));
    EXPECT_EQ(w->lblPrompt->text(), frmNewWord::kWrong);
    EXPECT_EQ(w->rtbKeyWord->selectedText(), "Don't");
    WordBook::Row r = f.row(dont);
    EXPECT_EQ(std::tuple(r.times, r.rightTimes, r.errTimes, r.isNew), std::tuple(1, 0, 2, true));
    EXPECT_EQ(w->lblErrN->text(), "2");
    EXPECT_EQ(w->selectedWord(), "don't");

    // Right: the next new word comes; work masters on its third right spelling (3 > 2 x 1), the
    // only new word left stays selected meanwhile.
    QTest::keyClick(w->rtbKeyWord, Qt::Key_Backspace);
    f.spell(w, QStringLiteral("don't"));
    r = f.row(dont);
    EXPECT_EQ(std::tuple(r.times, r.rightTimes, r.errTimes, r.isNew), std::tuple(2, 1, 2, true));
    EXPECT_EQ(w->selectedWord(), "work");
    EXPECT_EQ(w->lblPrompt->text(), frmNewWord::kRight);
    EXPECT_TRUE(w->rtbKeyWord->text().isEmpty());
    for (int i = 1; i <= 3; ++i) {
        f.spell(w, QStringLiteral("work"));
        r = f.row(work);
        EXPECT_EQ(r.rightTimes, i);
        EXPECT_EQ(r.isNew, i < 3);
        // After the first two, don't is still new and follows (and work follows it back).
        if (i < 3) {
            EXPECT_EQ(w->selectedWord(), "don't");
            f.spell(w, QStringLiteral("don't"));
            EXPECT_EQ(w->selectedWord(), "work");
        }
    }
    EXPECT_EQ(f.entries(w->lstWord)[1], " work|1");
    EXPECT_EQ(w->lblNewWN->text(), "本课现有1个生词");
    // don't: 3 right against 2 errors; two more right spellings master it (5 > 4) and end the lesson.
    ASSERT_EQ(w->selectedWord(), "don't");
    f.spell(w, QStringLiteral("don't"));
    EXPECT_EQ(w->selectedWord(), "don't");
    EXPECT_TRUE(f.row(dont).isNew);
    f.spell(w, QStringLiteral("don't"));
    r = f.row(dont);
    EXPECT_EQ(std::tuple(r.rightTimes, r.errTimes, r.isNew), std::tuple(5, 2, false));
    EXPECT_EQ(f.prompts.last(), frmNewWord::kLessonDone);
    EXPECT_FALSE(w->rtbKeyWord->isEnabled());
    EXPECT_EQ(w->lblNewWN->text(), "本课现有0个生词");

    // By hand: the new-word box makes the word new again without touching its counters.
    w->lstWord->setCurrentRow(1);
    EXPECT_TRUE(w->rtbKeyWord->isEnabled());
    QTest::mouseClick(w->chkNewBool, Qt::LeftButton, {}, QPoint(4, 4));
    r = f.row(work);
    EXPECT_EQ(std::tuple(r.isNew, r.rightTimes, r.times), std::tuple(true, 3, 3));
    EXPECT_EQ(f.entries(w->lstWord)[1], "work|0");
}

// Counters at their largest values stay there; Null values count as 0.
TEST(WordBook, CountersStopAtTheirLargest)
{
    WordBookFixture f;
    const qint64 full = f.add(
        QStringLiteral("work"), 1, 1, 1, 3, WordBook::CounterMax, WordBook::CounterMax, WordBook::CounterMax);
    const qint64 empty = f.add(QStringLiteral("late"), 1, 1, 1, 3);
    gNewWordDb.execute(
        QStringLiteral("UPDATE OurWord SET Times = NULL, RightTimes = NULL, ErrTimes = NULL WHERE PID = ?"),
        { empty });
    WordBook::Row r = f.row(full);
    ASSERT_TRUE(WordBook::CountSpelling(gNewWordDb, r, false));
    ASSERT_TRUE(WordBook::CountSpelling(gNewWordDb, r, true));
    r = f.row(full);
    EXPECT_EQ(std::tuple(r.times, r.rightTimes, r.errTimes, r.isNew),
        std::tuple(WordBook::CounterMax, WordBook::CounterMax, WordBook::CounterMax, true));
    r = f.row(empty);
    EXPECT_EQ(std::tuple(r.times, r.rightTimes, r.errTimes), std::tuple(0, 0, 0));
    ASSERT_TRUE(WordBook::CountSpelling(gNewWordDb, r, true));
    r = f.row(empty);
    EXPECT_EQ(std::tuple(r.times, r.rightTimes, r.errTimes, r.isNew), std::tuple(1, 1, 0, false));
}

// Masking: exact and case-sensitive in the sentence, four spellings in the meaning.
TEST(WordBook, MasksTheWord)
{
    EXPECT_EQ(WordBook::Mask("The hen", "he"), "T** **n");
    EXPECT_EQ(WordBook::Mask("He is here", "he"), "He is **re");
    EXPECT_EQ(WordBook::MaskMeaning("Glad GLAD glad", "glad"), "**** **** ****");
    EXPECT_EQ(WordBook::MaskMeaning("IPod iPod ipod IPOD", "iPod"), "**** **** **** ****");
    EXPECT_EQ(WordBook::ShownWord(WordBook::StoredWord("it's")), "it's");
    EXPECT_EQ(WordBook::StoredWord("it's"), "it^s");
}

// Options: the defaults on first use, a pane hidden at once and remembered; the keys; the
// dictionary docked while the window is open and given back with the main window when it closes.
TEST(frmNewWord, OptionsKeysAndDocking)
{
    WordBookFixture f;
    f.add(QStringLiteral("dragon"), 1, 1, 1, 1); // no recording
    QPointer<frmNewWord> w = f.open();
    for (QCheckBox *b :
        { w->chkChinese, w->chkEnglish, w->chkOther, w->chkType, w->chkErrRead, w->chkAutoReadW })
        EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
    EXPECT_EQ(w->cmbReadWTimes->currentText(), "6");
    EXPECT_EQ(w->cmbSpace->currentText(), "2");
    EXPECT_EQ(w->cmbReadTimes->currentText(), "3");
    EXPECT_EQ(w->cmbReadWTimes->count(), 28);
    EXPECT_EQ(w->cmbSpace->count(), 24);
    EXPECT_EQ(w->tmrReadWord.interval(), 2000);
    EXPECT_TRUE(w->rtbMean->isVisible());

    auto *dictionary = static_cast<frmWord *>(mdlForms::loaded(QStringLiteral("frmWord")));
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(dictionary->parentWidget(), w.data());
    EXPECT_TRUE(dictionary->InWordBook);
    EXPECT_EQ(dictionary->lblWord->text(), "dragon");
    EXPECT_TRUE(w->rtbMean->toPlainText().startsWith("******\n龙"));
    EXPECT_EQ(w->lblPhonetic->text(), "/ ˈdrægən /");

    // A word selected in the sentence is looked up, and the dictionary shows it; choosing a word
    // to practise hides it again.
    EXPECT_TRUE(dictionary->isHidden());
    QTextCursor cursor = w->rtbEnglish->document()->find(QStringLiteral("bus"));
    w->rtbEnglish->setTextCursor(cursor);
    EXPECT_EQ(dictionary->lblWord->text(), "bus");
    EXPECT_TRUE(dictionary->lblMean->text().startsWith("bus\n"));
    EXPECT_TRUE(dictionary->isVisible());
    w->lstWord_Click();
    EXPECT_TRUE(dictionary->isHidden());

    QTest::mouseClick(w->chkOther, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(w->rtbMean->isVisible());
    QTest::keyClick(w, Qt::Key_F1);
    EXPECT_TRUE(w->lstWord->isVisible());
    QTest::keyClick(w, Qt::Key_F1);
    EXPECT_FALSE(w->lstWord->isVisible());
    // No recording: F8 does nothing, the sentence reading was started instead.
    EXPECT_FALSE(w->cmdReadWord->isEnabled());
    QTest::keyClick(w, Qt::Key_F8);
    EXPECT_EQ(w->wordPlayer()->started(), 0);

    QTest::keyClick(w, Qt::Key_F4, Qt::AltModifier);
    f.settle();
    EXPECT_FALSE(w);
    EXPECT_EQ(mdlDataBase::ReadOptionItem("frmNewWordchkOther", "?"), "0");
    EXPECT_EQ(mdlDataBase::ReadOptionItem("frmNewWordcmbReadTimes", "?"), "3");
    EXPECT_EQ(dictionary->parentWidget(), &f.main);
    EXPECT_FALSE(dictionary->InWordBook);
    EXPECT_EQ(gCurrentForm, &f.main);

    w = f.open();
    EXPECT_FALSE(w->chkOther->isChecked());
    EXPECT_FALSE(w->rtbMean->isVisible());
}

namespace {
// From a stopped window: the word's sentence read again, three times back to back (the window's
// setting), then "准备".
void expectSentenceReadThreeTimes(WordBookFixture &f, frmNewWord *w)
{
    w->cmdStop_Click();
    w->cmdStopWord_Click();
    f.prompts.clear();
    w->cmdRepeat_Click();
    ASSERT_TRUE(f.runUntil([&] { return w->lblReadCTimes->text() == "1" && !w->tmrTimer.isEnabled(); }))
        << f.prompts.join(",").toStdString();
    EXPECT_EQ(f.prompts,
        QStringList({ "正在朗读英语原文，正在朗读第1遍。", "正在朗读英语原文，正在朗读第2遍。",
            "正在朗读英语原文，正在朗读第3遍。", "准备" }));
}
}

// Readings on the program clock: the sentence three times back to back, the word twice with its
// pause; stopping in the middle starts again at the first reading.
TEST(frmNewWord, ReadsTheSentenceAndTheWord)
{
    WordBookFixture f;
    f.shortLesson(1, 1);
    f.add(QStringLiteral("work"), 1, 1, 1, 3);
    QPointer<frmNewWord> w = f.open();
    expectSentenceReadThreeTimes(f, w);

    f.prompts.clear();
    w->cmbReadWTimes->setCurrentText("2");
    w->cmbSpace->setCurrentText("1");
    const QString temp = WordRecording::WordBookTempFile();
    EXPECT_TRUE(w->cmdReadWord->isEnabled());
    const int before = w->wordPlayer()->started();
    QTest::keyClick(w, Qt::Key_F8);
    EXPECT_TRUE(QFile::exists(temp));
    ASSERT_TRUE(f.runUntil([&] { return f.prompts.size() >= 3; }, 300000))
        << f.prompts.join(",").toStdString();
    EXPECT_EQ(f.prompts,
        QStringList({ "正在朗读英语单词，正在朗读第1遍。", "正在朗读英语单词，正在朗读第2遍。", "准备" }));
    EXPECT_EQ(w->wordPlayer()->started() - before, 2);
    EXPECT_EQ(w->lblReadTimes->text(), "1");

    QTest::keyClick(w, Qt::Key_F8);
    w->cmdStopWord_Click();
    EXPECT_EQ(w->lblReadTimes->text(), "1");
    EXPECT_FALSE(w->tmrReadWord.isEnabled());
    w->Unload();
    EXPECT_FALSE(QFile::exists(temp));
}

TEST(frmNewWord, ASentenceWhoseEndMarkLiesPastTheAudioIsStillReadTheChosenTimes)
{
    // The last sentence of a lesson may end, by its mark, after the lesson audio has ended: the
    // reading ends with the file and the next one follows.
    WordBookFixture f;
    f.keepSentences(1, 1, 3);
    f.shortLesson(1, 1);
    // The audio lasts 1.4 s; the third sentence now ends at 3.0 s.
    gContentDb.execute(
        QStringLiteral("UPDATE Content SET EndNum = ? WHERE BookID = 1 AND LessonID = 1 AND ContentID = 3"),
        { mdlEncrypt::EncodeField(QStringLiteral("30")) });
    f.add(QStringLiteral("work"), 1, 1, 1, 3);
    QPointer<frmNewWord> w = f.open();
    expectSentenceReadThreeTimes(f, w);
}

// A right spelling whose counters cannot be written leaves the word as the word book holds it:
// a word renewed by dictation after it had been mastered (5 right, 2 errors, new again) is not
// shown as mastered when its row was not stored.
TEST(frmNewWord, ARightSpellingThatIsNotStoredDoesNotMasterTheWord)
{
    // With the word book read only (for everyone, root included): a right spelling, a wrong one and
    // the new-word box each leave the row as it was, say so, and neither praise nor sound.
    enum class Act { Right, Wrong, NewBox };
    for (const Act act : { Act::Right, Act::Wrong, Act::NewBox }) {
        SCOPED_TRACE(int(act));
        WordBookFixture f;
        const qint64 pid = f.add(QStringLiteral("again"), 1, 1, 1, 3, 2, 5, 7);
        mdlDataBase::CloseDatabases();
        RefusedWrites readOnly(f.installation.file(QStringLiteral("Memory/NewWord.dat")));
        ASSERT_TRUE(readOnly.isActive());
        ASSERT_TRUE(mdlDataBase::OpenDatabases());
        mdlDataBase::OpenOptionItems(gUserName);
        QPointer<frmNewWord> w = f.open();
        ASSERT_EQ(w->selectedWord(), "again");
        BoxAnswerer answerer;
        EffectPlayer &effects = mdlFunction::UiSoundDevice();
        switch (act) {
        case Act::Right:
            f.spell(w, QStringLiteral("again"));
            EXPECT_FALSE(effects.currentFile().contains(QLatin1String("WordRight"))
                || effects.currentFile().contains(QLatin1String("WordOver")));
            break;
        case Act::Wrong:
            f.spell(w, QStringLiteral("agian"));
            EXPECT_EQ(w->lblErrN->text(), "2");
            break;
        case Act::NewBox:
            QTest::mouseClick(w->chkNewBool, Qt::LeftButton, {}, QPoint(4, 4));
            EXPECT_TRUE(w->chkNewBool->isChecked());
            break;
        }
        const QString what = act == Act::NewBox ? QStringLiteral("单词“again”的生词状态")
                                                : QStringLiteral("单词“again”的练习记录");
        EXPECT_EQ(answerer.texts,
            QStringList { what + QStringLiteral("没能保存：磁盘已满，或程序文件夹不能写入。") });
        EXPECT_FALSE(f.prompts.contains(frmNewWord::kRight));
        const WordBook::Row r = f.row(pid);
        EXPECT_EQ(std::tuple(r.times, r.rightTimes, r.errTimes, r.isNew), std::tuple(7, 5, 2, true));
        EXPECT_EQ(f.entries(w->lstWord), QStringList { "again|0" });
        EXPECT_EQ(w->lblNewWN->text(), "本课现有1个生词");
        EXPECT_TRUE(w->rtbKeyWord->isEnabled());
        w->close();
        f.settle();
        mdlDataBase::CloseDatabases();
    }
}

// The window's keys are named by key code alone: F1, F8 and F9 act also while Shift or Ctrl is
// held, as the learner may still hold Shift from a capital letter typed into the spelling box.
TEST(frmNewWord, HotKeysActWhateverShiftStateIsHeld)
{
    WordBookFixture f;
    f.shortLesson(1, 1);
    f.add(QStringLiteral("work"), 1, 1, 1, 3);
    QPointer<frmNewWord> w = f.open();
    activate(w);
    ASSERT_TRUE(w->cmdReadWord->isEnabled());
    for (const Qt::KeyboardModifier shift : { Qt::ShiftModifier, Qt::ControlModifier }) {
        SCOPED_TRACE(int(shift));
        const bool listShown = w->lstWord->isVisible();
        QTest::keyClick(w->rtbKeyWord, Qt::Key_F1, shift);
        EXPECT_NE(w->lstWord->isVisible(), listShown);

        w->cmdStopWord_Click();
        const int started = w->wordPlayer()->started();
        QTest::keyClick(w->rtbKeyWord, Qt::Key_F8, shift);
        EXPECT_EQ(w->wordPlayer()->started(), started + 1);

        w->cmdStop_Click();
        QTest::keyClick(w->rtbKeyWord, Qt::Key_F9, shift);
        EXPECT_EQ(w->lblReadCTimes->text(), "1");
    }
}
