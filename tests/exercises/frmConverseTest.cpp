// The word dictation window: a lesson dictated with real key events, readings, options.
#include "exercises/frmConverse.h"
#include "exercises/ExerciseFixture.h"
#include "frame/clsMusic.h"
#include "frame/mdlFunctionSound.h"
#include "platform/EffectPlayer.h"
#include "platform/lvButtons_H.h"
#include "study/ThreeStateBox.h"
#include "wordbook/frmWord.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTextCursor>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

namespace {
struct ConverseFixture : ExerciseFixture {
    QPointer<frmConverse> open()
    {
        mdlForms::registerForm(QStringLiteral("frmConverse"), [] { return new frmConverse; });
        auto *w = static_cast<frmConverse *>(mdlForms::form(QStringLiteral("frmConverse")));
        QObject::connect(w, &ChildWindowFrame::promptShown, [this](const QString &t) { prompts << t; });
        gCurrentForm = w;
        w->show();
        return w;
    }
    QStringList sentences(int book, int lesson)
    {
        QStringList list;
        Recordset rs;
        rs.open(gContentDb,
            "SELECT ContentEn FROM Content WHERE BookID = ? AND LessonID = ? ORDER BY ContentID",
            { book, lesson });
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            list << mdlEncrypt::DecodeField(rs.text("ContentEn"));
        return list;
    }
    static void type(frmConverse *w, const QString &word)
    {
        QTest::keyClicks(w->rtbKeyWord, word);
        QTest::keyClick(w->rtbKeyWord, Qt::Key_Space);
    }
};
}

TEST(frmConverse, AWholeLessonDictatedToItsEnd)
{
    ConverseFixture f;
    QFile::remove(f.installation.file("sound/1/1.snd"));
    const QStringList sentences = f.sentences(1, 1);
    ASSERT_GE(sentences.size(), 3);
    QPointer<frmConverse> w = f.open();
    EXPECT_EQ(w->lblCaption->text(), "Orbelin学习机·Tarvessa英语 - 逆向听力");
    EXPECT_EQ(w->focusWidget(), w->rtbKeyWord);

    // Enter in the empty box opens the lesson.
    QTest::keyClick(w->rtbKeyWord, Qt::Key_Return);
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("1/%1").arg(sentences.size()));
    EXPECT_FALSE(w->cmdPrevious->isEnabled());
    EXPECT_TRUE(w->cmdNext->isEnabled());
    EXPECT_EQ(w->lblPrompt->text(), frmConverse::kNoAudio);
    EXPECT_EQ(w->rtbChinese->toPlainText().isEmpty(), false); // 中文 shown by default
    EXPECT_TRUE(w->rtbEnglish->toPlainText().isEmpty());

    // A word with its comma is a miss, and the typed text is selected for the next key.
    QTest::keyClicks(w->rtbKeyWord, "Excuse,");
    QTest::keyClick(w->rtbKeyWord, Qt::Key_Return);
    EXPECT_EQ(w->rtbKeyWord->selectedText(), "Excuse,");
    QTest::keyClick(w->rtbKeyWord, Qt::Key_Escape);
    EXPECT_TRUE(w->rtbKeyWord->text().isEmpty());

    for (int s = 0; s < sentences.size(); ++s) {
        SCOPED_TRACE(sentences[s].toStdString());
        EXPECT_EQ(w->lblPosition->text(), QStringLiteral("%1/%2").arg(s + 1).arg(sentences.size()));
        WordDictation words;
        words.BuildWordLists(sentences[s]);
        ASSERT_FALSE(words.lstWord.isEmpty());
        // In another case and from the last word back: the order does not matter.
        for (int i = int(words.lstWord.size()) - 1; i >= 0; --i) {
            if (i == 0 && s == 0) {
                EXPECT_FALSE(w->rtbInput->toPlainText().startsWith(words.lstWord[0]));
            }
            f.type(w, i % 2 ? words.lstWord[i].toLower() : words.lstWord[i].toUpper());
            if (i == 1 && s == 0) {
                // One word left: the line shows all the others spelled out.
                EXPECT_EQ(w->dictation().lstWord, QStringList({ words.lstWord[0] }));
                EXPECT_TRUE(w->rtbInput->toPlainText().contains(words.lstWord[1]));
            }
        }
    }
    EXPECT_EQ(w->lblPosition->text(), "0/0");
    EXPECT_EQ(w->lblPrompt->text(), frmConverse::kLessonOver);
    for (lvButtons_H *b : { w->cmdPrevious, w->cmdNext, w->cmdRepeat })
        EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(w->rtbInput->toPlainText().isEmpty());
    // After the end, Space and Enter are a miss like any other word; only Start opens the lesson
    // again from its first sentence.
    EffectPlayer &effects = mdlFunction::UiSoundDevice();
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Space }) {
        QTest::keyClicks(w->rtbKeyWord, "Excuse");
        QTest::keyClick(w->rtbKeyWord, key);
        EXPECT_EQ(w->lblPosition->text(), "0/0");
        EXPECT_EQ(w->lblPrompt->text(), frmConverse::kLessonOver);
        EXPECT_EQ(w->rtbKeyWord->selectedText(), "Excuse");
        EXPECT_EQ(QFileInfo(effects.currentFile()).baseName(), "WordError");
        EXPECT_TRUE(w->rtbInput->toPlainText().isEmpty());
        QTest::keyClick(w->rtbKeyWord, Qt::Key_Escape);
    }
    QTest::keyClick(w->rtbKeyWord, Qt::Key_Space);
    EXPECT_EQ(w->lblPosition->text(), "0/0") << "an empty box after the end is a miss too";
    QTest::mouseClick(w->cmdStart, Qt::LeftButton);
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("1/%1").arg(sentences.size()));
}

// The speaker shows the reading while the sentence plays and rests once nothing plays, also when
// the last word of the lesson is found in the middle of a reading.
TEST(frmConverse, TheSpeakerRestsWhenTheLessonEndsDuringAReading)
{
    ConverseFixture f;
    f.keepSentences(1, 1, 1);
    f.setSentence(1, 1, 1, QStringLiteral("Thank you."));
    f.shortLesson(1, 1, 20);
    QPointer<frmConverse> w = f.open();
    const auto playingShown = [&] { return w->imgSound[0]->isHidden() && !w->imgSound[1]->isHidden(); };
    EXPECT_FALSE(playingShown());
    QTest::keyClick(w, Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(f.runUntil(playingShown, 1000));
    ASSERT_EQ(w->player()->State(), 1);
    f.type(w, "Thank");
    f.type(w, "you");
    EXPECT_EQ(w->lblPrompt->text(), frmConverse::kLessonOver);
    EXPECT_EQ(w->player()->State(), 0);
    EXPECT_FALSE(playingShown());
    f.runUntil([] { return false; }, 1000);
    EXPECT_FALSE(playingShown());
    EXPECT_FALSE(w->imgSound[0]->isHidden());
}

TEST(frmConverse, CaseAndSentenceEdgeCases)
{
    ConverseFixture f;
    f.keepSentences(1, 1, 1);
    f.setSentence(1, 1, 1, QStringLiteral("The cat and the  dog's toy -- it's 3rd."));
    mdlDataBase::WriteOptionItem("frmConversechkUCase", "0");
    QPointer<frmConverse> w = f.open();
    EXPECT_FALSE(w->chkUCase->isChecked());
    QTest::keyClick(w, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(w->lblPosition->text(), "1/1");
    EXPECT_FALSE(w->cmdPrevious->isEnabled());
    // Blanks of the words' lengths; apostrophes, the free-standing dash, the digit and the stop show.
    EXPECT_EQ(w->rtbInput->toPlainText(),
        QString(20, u' ') + "'" + QString(6, u' ') + "--" + QString(3, u' ') + "'" + QString(2, u' ') + "3"
            + QString(2, u' ') + ".");
    f.type(w, "the");
    EXPECT_EQ(w->dictation().lstWord.first(), "The"); // "the" found the second one
    // Word lengths shown: blanks red and underlined, the found word blue, marks red without a line.
    const auto formatAt = [&](int position) {
        QTextCursor c(w->rtbInput->document());
        c.setPosition(position + 1);
        return c.charFormat();
    };
    EXPECT_TRUE(formatAt(0).fontUnderline());
    EXPECT_EQ(formatAt(0).foreground().color(), QColor(255, 0, 0));
    EXPECT_FALSE(formatAt(12).fontUnderline());
    EXPECT_EQ(formatAt(12).foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(w->rtbInput->toPlainText().mid(12, 3), "the");
    EXPECT_FALSE(formatAt(3).fontUnderline()); // the space after "The"
    EXPECT_EQ(formatAt(3).foreground().color(), QColor(255, 0, 0));
    f.type(w, "the");
    EXPECT_EQ(w->dictation().lstWord.first(), "The"); // nothing left to find for "the"
    for (const char *word : { "The", "cat", "and", "dog's", "toy", "it's", "3rd" })
        f.type(w, word);
    EXPECT_EQ(w->lblPosition->text(), "0/0");
    EXPECT_EQ(w->lblPrompt->text(), frmConverse::kLessonOver);
}

TEST(frmConverse, EmptyLessonAndReadingsOfASentence)
{
    {
        ConverseFixture f;
        f.keepSentences(1, 1, 0);
        QPointer<frmConverse> w = f.open();
        QTest::mouseClick(w->cmdStart, Qt::LeftButton);
        EXPECT_EQ(w->lblPrompt->text(), frmConverse::kNoContent);
        EXPECT_EQ(w->lblPosition->text(), "0/0");
    }
    ConverseFixture f;
    f.shortLesson(1, 1);
    mdlDataBase::WriteOptionItem("frmConversecmbReadTimes", "2");
    QPointer<frmConverse> w = f.open();
    EXPECT_EQ(w->cmbReadTimes->currentText(), "2");
    f.prompts.clear();
    QTest::keyClick(w, Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(f.runUntil([&] { return f.prompts.contains(frmConverse::kWriteAWord); }));
    EXPECT_EQ(f.prompts,
        QStringList({ frmConverse::kReading, frmConverse::kReading,
            QStringLiteral("正在朗读英语原文，正在朗读第2遍。"), frmConverse::kWriteAWord }));
    EXPECT_EQ(w->player()->State(), 0);
    // Stop during a reading.
    QTest::keyClick(w, Qt::Key_F9);
    EXPECT_EQ(w->player()->State(), 1);
    QTest::keyClick(w, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(w->lblPrompt->text(), frmConverse::kReadStopped);
    EXPECT_EQ(w->player()->State(), 0);
    EXPECT_EQ(w->lblReadTimes->text(), "0");
}

TEST(frmConverse, OptionsOutsideTheirValuesKeepTheDefaultsAndAreSaved)
{
    ConverseFixture f;
    mdlDataBase::WriteOptionItem("frmConversechkChinese", "7");
    mdlDataBase::WriteOptionItem("frmConversechkLength", "abc");
    mdlDataBase::WriteOptionItem("frmConversecmbReadTimes", "25");
    QPointer<frmConverse> w = f.open();
    EXPECT_TRUE(w->chkChinese->isChecked());
    EXPECT_TRUE(w->chkLength->isChecked());
    EXPECT_EQ(w->cmbReadTimes->currentText(), "90");
    EXPECT_FALSE(w->lstWord->isVisible());
    QTest::keyClick(w, Qt::Key_F1);
    EXPECT_TRUE(w->lstWord->isVisible());
    // Shift still held from a capital letter does not keep the key from acting.
    QTest::keyClick(w, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_FALSE(w->lstWord->isVisible());
    QTest::keyClick(w, Qt::Key_F1);
    EXPECT_TRUE(w->lstWord->isVisible());
    QTest::keyClick(w, Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(w->chkEnglish->isChecked());
    // Turning the word lengths off shows first letters.
    QTest::mouseClick(w->lblLength, Qt::LeftButton);
    EXPECT_FALSE(w->chkLength->isChecked());
    EXPECT_EQ(w->chkFirstChar->checkState(), Qt::Checked);
    QTest::keyClick(w, Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(gCurrentForm.data(), &f.main);
    EXPECT_EQ(mdlDataBase::ReadOptionItem("frmConversechkChinese", ""), "1");
    EXPECT_EQ(mdlDataBase::ReadOptionItem("frmConversechkEnglish", ""), "1");
    EXPECT_EQ(mdlDataBase::ReadOptionItem("frmConversechkLength", ""), "0");
    EXPECT_EQ(mdlDataBase::ReadOptionItem("frmConversechkFirstChar", ""), "1");
    EXPECT_EQ(mdlDataBase::ReadOptionItem("frmConversechkWord", ""), "1");
    EXPECT_EQ(mdlDataBase::ReadOptionItem("frmConversecmbReadTimes", ""), "90");
}

TEST(frmConverse, DocksTheDictionaryAndHandsItSelectedEnglishWords)
{
    ConverseFixture f;
    mdlForms::registerForm("frmWord", [] { return new frmWord; });
    auto *word = static_cast<frmWord *>(mdlForms::form("frmWord"));
    word->DockInto(&f.main);
    QPointer<frmConverse> w = f.open();
    EXPECT_EQ(word->parentWidget(), w.data());
    QTest::mouseClick(w->lblEnglish, Qt::LeftButton);
    QTest::keyClick(w, Qt::Key_S, Qt::AltModifier);
    ASSERT_FALSE(w->rtbEnglish->toPlainText().isEmpty());
    QTextCursor c(w->rtbEnglish->document());
    c.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    w->rtbEnglish->setTextCursor(c);
    EXPECT_EQ(word->lblWord->text(), c.selectedText().trimmed());
    EXPECT_FALSE(word->lblWord->text().isEmpty());
    w->Unload();
    EXPECT_EQ(word->parentWidget(), &f.main);
    // Later tests of the program find no dictionary.
    mdlForms::unload("frmWord");
    mdlForms::registerForm("frmWord", [] { return static_cast<QWidget *>(nullptr); });
}

TEST(frmConverse, TheLessonTheMainWindowAppendsToTheCaptionStays)
{
    ConverseFixture f;
    mdlForms::registerForm(QStringLiteral("frmConverse"), [] { return new frmConverse; });
    auto *w = static_cast<frmConverse *>(mdlForms::form(QStringLiteral("frmConverse")));
    w->lblCaption->setText(w->lblCaption->text() + "(Lesson 1)");
    w->show();
    EXPECT_EQ(w->lblCaption->text(), "Orbelin学习机·Tarvessa英语 - 逆向听力(Lesson 1)");
}

TEST(frmConverse, BlanksOfHiddenWordsStayInSightWhereTheLineWraps)
{
    ConverseFixture f;
    f.keepSentences(1, 1, 1);
    f.setSentence(1, 1, 1, QStringLiteral("Excuse me, is this the stop for the number twelve bus?"));
    QPointer<frmConverse> w = f.open();
    QTest::keyClick(w, Qt::Key_S, Qt::AltModifier);
    QTextDocument *doc = w->rtbInput->document();
    doc->setTextWidth(QFontMetrics(w->rtbInput->font()).horizontalAdvance(QString(20, u'M')));
    doc->documentLayout()->documentSize();
    const QTextLayout *layout = doc->firstBlock().layout();
    ASSERT_GT(layout->lineCount(), 1);
    // A line may end in the one space between two words, never in the blanks of a word.
    const QString text = doc->firstBlock().text();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const QString part = text.mid(line.textStart(), line.textLength());
        int trailing = 0;
        while (trailing < part.size() && part[part.size() - 1 - trailing] == u' ')
            ++trailing;
        EXPECT_LE(trailing, 1) << i << ": [" << part.toStdString() << "]";
    }
    EXPECT_FALSE(w->rtbInput->toPlainText().contains(QChar::Nbsp)); // the box's text reads as blanks
}

// The window's Alt keys run while the word box has the focus, and their letter (or blank) is not
// typed into the box.
TEST(frmConverse, AltKeysInTheWordBoxAreNotTypedIntoIt)
{
    ConverseFixture f;
    QPointer<frmConverse> w = f.open();
    activate(w);
    ASSERT_EQ(QApplication::focusWidget(), w->rtbKeyWord);
    for (Qt::Key key : { Qt::Key_S, Qt::Key_N, Qt::Key_P, Qt::Key_R, Qt::Key_B, Qt::Key_C, Qt::Key_E,
             Qt::Key_Space }) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        EXPECT_EQ(w->rtbKeyWord->text().toStdString(), "");
        w->rtbKeyWord->clear();
    }
    EXPECT_TRUE(w->isMaximized());
}

// A key held down runs its action once, when it is released, not at every repeat of the key.
TEST(frmConverse, AHeldKeyRunsOnceWhenItIsReleased)
{
    ConverseFixture f;
    const int count = int(f.sentences(1, 1).size());
    ASSERT_GE(count, 4);
    QPointer<frmConverse> w = f.open();
    activate(w);
    QWidget *box = QApplication::focusWidget();
    ASSERT_EQ(box, w->rtbKeyWord);
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(w->lblPosition->text(), QStringLiteral("1/%1").arg(count));
    // Alt+N held: the platform repeats the key with a release and a press each time.
    const auto send = [box](QEvent::Type type, bool repeat) {
        QKeyEvent e(type, Qt::Key_N, Qt::AltModifier, QString(), repeat);
        QApplication::sendEvent(box, &e);
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < 2; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("2/%1").arg(count));
}

// Space and Enter check the word also while Shift is still held (after a capital letter).
TEST(frmConverse, SpaceOrEnterWithShiftStillChecksTheWord)
{
    for (Qt::Key key : { Qt::Key_Space, Qt::Key_Return }) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        ConverseFixture f;
        f.keepSentences(1, 1, 1);
        f.setSentence(1, 1, 1, QStringLiteral("I am Tom."));
        QPointer<frmConverse> w = f.open();
        activate(w);
        QWidget *box = QApplication::focusWidget();
        ASSERT_EQ(box, w->rtbKeyWord);
        QTest::keyClick(box, Qt::Key_Return);
        ASSERT_EQ(w->lblPosition->text(), "1/1");
        QKeyEvent press(QEvent::KeyPress, Qt::Key_I, Qt::ShiftModifier, QStringLiteral("I"));
        QApplication::sendEvent(box, &press);
        ASSERT_EQ(w->rtbKeyWord->text(), "I");
        QTest::keyClick(box, key, Qt::ShiftModifier);
        EXPECT_EQ(w->dictation().lstWord, QStringList({ "am", "Tom" }));
        EXPECT_EQ(w->rtbKeyWord->text().toStdString(), "");
    }
}

// Once the word lengths were turned off and on again, the first-letter box is grey; a click on it
// (or on its label) turns the first letters off, and the next one on again, as any option box.
TEST(frmConverse, TheGreyFirstLetterBoxTurnsOffAndOnWithOneClickEach)
{
    ConverseFixture f;
    f.keepSentences(1, 1, 1);
    f.setSentence(1, 1, 1, QStringLiteral("I'm Tom."));
    QPointer<frmConverse> w = f.open();
    activate(w);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(w->lblPosition->text(), "1/1");
    const QString withoutFirst = QStringLiteral(" ' ") + " " + "   " + ".";
    const QString withFirst = QStringLiteral("I' ") + " " + "T  " + ".";
    ASSERT_EQ(w->rtbInput->toPlainText(), withoutFirst);
    QTest::mouseClick(w->lblLength, Qt::LeftButton);
    QTest::mouseClick(w->lblLength, Qt::LeftButton);
    ASSERT_EQ(w->chkFirstChar->checkState(), Qt::PartiallyChecked);
    ASSERT_EQ(w->rtbInput->toPlainText(), withFirst);
    for (QWidget *target : { static_cast<QWidget *>(w->lblFirstChar), static_cast<QWidget *>(w->chkFirstChar) }) {
        SCOPED_TRACE(target->objectName().toStdString());
        ThreeStateBox::setValue(w->chkFirstChar, 2);
        QTest::mouseClick(target, Qt::LeftButton);
        EXPECT_EQ(w->chkFirstChar->checkState(), Qt::Unchecked);
        EXPECT_EQ(w->rtbInput->toPlainText().toStdString(), withoutFirst.toStdString());
        QTest::mouseClick(target, Qt::LeftButton);
        EXPECT_EQ(w->chkFirstChar->checkState(), Qt::Checked);
        EXPECT_EQ(w->rtbInput->toPlainText().toStdString(), withFirst.toStdString());
    }
}

// The last sentence's end mark may lie past the end of the lesson audio: that reading ends with the
// file, the further readings still come, and then the learner is asked for a word.
TEST(frmConverse, ASentenceWhoseEndMarkLiesPastTheAudioStillGetsItsReadings)
{
    ConverseFixture f;
    f.endMarksPastTheAudio();
    mdlDataBase::WriteOptionItem("frmConversecmbReadTimes", "2");
    QPointer<frmConverse> w = f.open();
    activate(w);
    ASSERT_TRUE(w->player()->HasAudio());
    f.prompts.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(w->lblPosition->text(), "1/4");
    EXPECT_TRUE(f.runUntil([&] { return f.prompts.contains(frmConverse::kWriteAWord); }))
        << f.prompts.join(",").toStdString() << " state " << w->player()->State() << " at "
        << w->player()->Position();
    EXPECT_TRUE(f.prompts.contains(QStringLiteral("正在朗读英语原文，正在朗读第2遍。")));
    EXPECT_EQ(w->lblReadTimes->text(), "0");
}
