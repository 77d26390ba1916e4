// The main study window's lesson at work: stepping through the open lesson, reading each sentence
// aloud, showing its texts and checking the sentence the learner types.
#include "study/frmTarvessa.h"

#include "frame/clsMusic.h"
#include "frame/frmDialog.h"
#include "frame/frmMenu.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlEncrypt.h"
#include "frame/mdlForms.h"
#include "frame/mdlFunctionSound.h"
#include "frame/mdlMain.h"
#include "platform/EventHook.h"
#include "platform/lvButtons_H.h"
#include "study/DictationCheck.h"
#include "study/ReadingCycle.h"
#include "study/ThreeStateBox.h"
#include "wordbook/DictionaryDock.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTextEdit>

namespace {
// The placeholders are filled with book, then lesson. The order by ContentID decides which
// sentence is next or previous and the position shown, and the other columns are later read by
// name, so each must stay in the list.
const QString kOpenLessonSql
    = QStringLiteral("SELECT ContentID, ContentEn, ContentCn, PromptCn, StartNum, EndNum FROM Content "
                     "WHERE BookID = ? AND LessonID = ? ORDER BY ContentID");

const QString kStudying = QStringLiteral("正在学习");
const QString kNoContent = QStringLiteral("没有内容！");

// The number goes in as text: "2" gives 第2次复习.
QString reviewNotice(const QString &reviewNum)
{
    return QStringLiteral("第") + reviewNum + QStringLiteral("次复习");
}

// Gives 0 for no selection (index -1), for an index past the end and for data that is no number.
// Callers can therefore treat 0 as "no id", as ChildWindowClosed does.
int comboData(const QComboBox *combo, int index)
{
    return index < 0 || index >= combo->count() ? 0 : combo->itemData(index).toInt();
}

// Text that is empty, not a number or too large for an int gives the fallback: " 5 " gives 5,
// "abc" gives the fallback. Zero and negative numbers pass through as they are.
int numberIn(const QString &text, int fallback = 0)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : fallback;
}
}

// Needs the controls, LessonPlayer and m_reading to exist and the boxes to hold their loaded
// values. Like connectCommandBar it must run once, since a repeated connection would run each
// handler twice.
void frmTarvessa::connectLessonControls()
{
    connect(cmdStart, &lvButtons_H::Click, this, [this] { cmdStart_Click(); });
    connect(cmdNext, &lvButtons_H::Click, this, [this] { cmdNext_Click(); });
    connect(cmdPrevious, &lvButtons_H::Click, this, [this] { cmdPrevious_Click(); });
    connect(cmdRepeat, &lvButtons_H::Click, this, [this] { cmdRepeat_Click(); });
    connect(cmdReadStop, &lvButtons_H::Click, this, [this] { cmdReadStop_Click(); });

    connect(m_reading, &ReadingCycle::prompt, this,
        [this](const QString &text, int icon) { ShowPrompt(text, icon); });
    // The label follows the count kept by m_reading, so code that changes the count need not write
    // the label too.
    connect(m_reading, &ReadingCycle::remainingChanged, this,
        [this](int remaining) { lblReadTimes->setText(QString::number(remaining)); });
    connect(m_reading, &ReadingCycle::soundShown, this, [this](bool playing) {
        imgSound[0]->setVisible(playing);
        imgSound[1]->setVisible(!playing);
    });

    // An unreadable choice means one reading; for the pause below it means three seconds.
    const auto readTimesChosen
        = [this] { m_reading->setReadTimes(numberIn(cmbReadTimes->currentText(), 1)); };
    const auto spaceChosen = [this] { m_reading->setPauseSeconds(numberIn(cmbSpace->currentText(), 3)); };
    connect(cmbReadTimes, &QComboBox::currentTextChanged, this, readTimesChosen);
    connect(cmbSpace, &QComboBox::currentTextChanged, this, spaceChosen);
    // currentTextChanged reports changes only, so the values already in the combos are handed over
    // once by hand.
    readTimesChosen();
    spaceChosen();

    const auto steps = [](QSlider *s, int small, int large, int tick) {
        s->setSingleStep(small);
        s->setPageStep(large);
        s->setTickInterval(tick);
        s->setTickPosition(QSlider::TicksBothSides);
    };
    steps(Speed, 1, 1, 5);
    steps(Volume, 50, 2000, 1000);
    steps(Balance, 1000, 2000, 2000);
    // Slider position 50 is speed 1.0, 25 is 0.5 and 75 is 1.5. The divisor must stay a
    // floating-point number, or everything between multiples of 50 would be cut off.
    connect(Speed, &QSlider::valueChanged, this, [this](int v) { LessonPlayer->setSpeed(v / 50.0); });
    // The sign is turned: position 2000 sends -2000 and position 0 sends 0.
    connect(Volume, &QSlider::valueChanged, this, [this](int v) { LessonPlayer->setVolume(-v); });
    connect(Balance, &QSlider::valueChanged, this, [this](int v) { LessonPlayer->setBalance(v); });

    // The boxes were given their values at load: a box at 0 empties and hides its text as its click
    // does (without the click's sound). From here on a change shows or hides the text.
    const bool chinese = ThreeStateBox::value(chkChinese) != 0;
    const bool english = ThreeStateBox::value(chkEnglish) != 0;
    if (!chinese)
        rtbChinese->clear();
    if (!english)
        txtEnglish->clear();
    rtbChinese->setVisible(chinese);
    txtEnglish->setVisible(english);
    connect(chkChinese, &QCheckBox::stateChanged, this, [this] { chkChinese_Click(); });
    connect(chkEnglish, &QCheckBox::stateChanged, this, [this] { chkEnglish_Click(); });
    for (QCheckBox *box : { chkChinese, chkEnglish })
        EventHook::install(box, [box](QEvent *event) {
            if (event->type() == QEvent::MouseButtonRelease
                && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
                // Goes straight to 2 from any value. The text is then shown and stays shown,
                // because a right answer in rtbInput_KeyPress resets only boxes at 1.
                ThreeStateBox::setValue(box, 2);
                gPopupTarget = box;
                return true;
            }
            return false;
        });

    // The colour and font menu on the right button, before the window's own handlers of the boxes.
    mdlMenu::OfferColourMenu(txtEnglish);
    mdlMenu::OfferColourMenu(rtbInput);
    connect(txtEnglish, &QTextEdit::selectionChanged, this, [this] { txtEnglish_SelChange(); });
    // Mouse events of a text edit arrive at its viewport, so the hook sits there, while the key
    // hook below sits on the widget itself. Returning false leaves the release to the box.
    EventHook::install(txtEnglish->viewport(), [this](QEvent *event) {
        if (event->type() == QEvent::MouseButtonRelease)
            txtEnglish_MouseUp(static_cast<QMouseEvent *>(event)->button());
        return false;
    });
    // Beeps at keys that carry text. Ctrl+C carries a control character as its text, hence the
    // exception for Copy.
    EventHook::install(txtEnglish, [](QEvent *event) {
        if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->text().isEmpty()
            && !static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy))
            QApplication::beep();
        return false;
    });

    // Text composed with an input method arrives as InputMethod events instead of key presses, so
    // both roads are checked; without the first, Chinese or other composed input would bypass
    // lessonTakesTyping.
    EventHook::install(rtbInput, [this](QEvent *event) {
        if (event->type() == QEvent::InputMethod)
            return rtbInput_InputMethod(static_cast<const QInputMethodEvent *>(event));
        return event->type() == QEvent::KeyPress && rtbInput_KeyPress(static_cast<QKeyEvent *>(event));
    });
}

bool frmTarvessa::isReviewing() const
{
    // The review date field doubles as the mode switch: any text in it means review, and an empty
    // field means study.
    return !txtReviewDate->text().isEmpty();
}

int frmTarvessa::lessonBookId() const
{
    // isHidden tells whether the combo itself was hidden, not whether it can be seen. The answer
    // therefore stays right while the whole window is hidden behind a child, as in
    // ChildWindowClosed; isVisible would be false then. In review the first entry counts, whatever
    // is selected.
    return cmbBook->isHidden() ? comboData(cmbReviewBook, 0) : comboData(cmbBook, cmbBook->currentIndex());
}

int frmTarvessa::lessonLessonId() const
{
    return cmbBook->isHidden() ? comboData(cmbReviewLesson, 0)
                               : comboData(cmbLesson, cmbLesson->currentIndex());
}

bool frmTarvessa::hasSentence() const
{
    // True only on an actual row. isOpen comes first so that the other questions are not put to a
    // closed record set.
    return morsRecContent.isOpen() && morsRecContent.recordCount() > 0 && !morsRecContent.eof()
        && !morsRecContent.bof();
}

QString frmTarvessa::sentenceField(const QString &column) const
{
    // Off a row the text is empty, which CheckInput relies on after the last sentence. The column
    // holds encoded text, so readers of the sentence texts go through here and not straight to the
    // record set.
    if (!hasSentence())
        return QString();
    return mdlEncrypt::DecodeField(morsRecContent.text(column));
}

// ---------------------------------------------------------------------------------------------
// Stepping

void frmTarvessa::cmdStart_Click()
{
    mdlFunction::PlayUiSound(QStringLiteral("Button"));
    ClearContent();
    if (morsRecContent.isOpen())
        morsRecContent.close();
    const bool review = isReviewing();
    const int book = review ? comboData(cmbReviewBook, 0) : comboData(cmbBook, cmbBook->currentIndex());
    const int lesson
        = review ? comboData(cmbReviewLesson, 0) : comboData(cmbLesson, cmbLesson->currentIndex());
    morsRecContent.open(gContentDb, kOpenLessonSql, { book, lesson });
    // Opening and moving do not refresh the controls by themselves here, so this is called after
    // the open and again after each move. For a lesson without rows it does nothing.
    morsRecContent_MoveComplete();

    if (review) {
        // Reviews 1 to 3 show the Chinese text; from the fourth on both texts start hidden, so "3"
        // gives box value 2 and "4" gives 0. A missing number counts as 0 and thus as early. The
        // boxes are set before MoveContent because ShowContent fills only those not at 0.
        const bool early = numberIn(txtReviewNum->text()) <= 3;
        ThreeStateBox::setValue(chkChinese, early ? 2 : 0);
        ThreeStateBox::setValue(chkEnglish, 0);
        lblReview->setText(reviewNotice(txtReviewNum->text()));
    } else {
        ThreeStateBox::setValue(chkChinese, 2);
        ThreeStateBox::setValue(chkEnglish, 2);
        lblReview->setText(kStudying);
    }

    if (morsRecContent.isOpen() && morsRecContent.recordCount() > 0) {
        rtbInput->setFocus();
        MoveContent(false);
    } else {
        lblReview->setText(kNoContent);
    }
}

void frmTarvessa::MoveContent(bool stepBack)
{
    if (!morsRecContent.isOpen())
        return;
    emptyInput();
    // repaint draws at once instead of waiting for the event loop, so the emptied box is on screen
    // before the reading begins.
    rtbInput->repaint();
    // Reached when cmdNext_Click has moved past the last row: in a lesson of five, Next on 5/5
    // first runs the end-of-lesson step in morsRecContent_MoveComplete and then closes the record
    // set here. Any further Next returns at its isOpen test.
    if (morsRecContent.eof()) {
        morsRecContent.close();
        return;
    }
    if (stepBack) {
        morsRecContent.movePrevious();
        morsRecContent_MoveComplete();
    }
    ShowContent();
    // Each sentence starts with the full number of readings, whatever was left of the one before.
    // It has to precede ReadContent, which does not set the count.
    m_reading->setRemaining(numberIn(cmbReadTimes->currentText(), 1));
    lblReadTimes->repaint();
    ReadContent();
}

void frmTarvessa::cmdNext_Click()
{
    // The balloon belongs to the sentence being left, so it starts to fade before the step.
    if (frmDialog *balloon = frmDialog::form(); balloon && balloon->isVisible())
        balloon->StartFade();
    if (!morsRecContent.isOpen() || morsRecContent.eof())
        return;
    morsRecContent.moveNext();
    morsRecContent_MoveComplete();
    // The move has been made above, so false is passed; true would step back again.
    MoveContent(false);
}

void frmTarvessa::cmdPrevious_Click()
{
    // On the first sentence there is nothing before it to step back to.
    if (!hasSentence() || morsRecContent.absolutePosition() <= 1)
        return;
    MoveContent(true);
}

void frmTarvessa::morsRecContent_MoveComplete()
{
    if (!morsRecContent.isOpen() || morsRecContent.recordCount() == 0)
        return;
    // Past the last row there is no position or ContentID to show, so the end-of-lesson step for
    // the current mode runs instead of the updates below.
    if (morsRecContent.eof()) {
        if (isReviewing())
            mReviewOver();
        else
            mStudyOver();
        return;
    }
    // Positions count from 1: the third of twelve rows shows "3/12", and on row 1 the way back is
    // disabled.
    const int position = morsRecContent.absolutePosition();
    cmdPrevious->setEnabled(position != 1);
    cmdNext->setEnabled(true);
    lblPosition->setText(QStringLiteral("%1/%2").arg(position).arg(morsRecContent.recordCount()));
    txtContentID->setText(morsRecContent.text(QStringLiteral("ContentID")));
}

void frmTarvessa::cmdStop_Click()
{
    DisableButtons();
    ClearContent();
    LeaveReview();
    if (morsRecContent.isOpen())
        morsRecContent.close();
    // Raises the timer's signal by hand, so its handlers run now instead of at the next tick. It
    // comes last, when the review has been left and the record set is closed.
    emit tmrReview->timeout();
}

// ---------------------------------------------------------------------------------------------
// Reading aloud

void frmTarvessa::ReadContent()
{
    // Without a row nothing is read and the two buttons below stay as they are. The count of
    // readings is the caller's job; MoveContent and cmdRepeat_Click both set it first.
    if (!hasSentence())
        return;
    const int start = ReadingCycle::MarkValue(sentenceField(QStringLiteral("StartNum")));
    const int end = ReadingCycle::MarkValue(sentenceField(QStringLiteral("EndNum")));
    txtStart->setText(QString::number(start));
    txtEnd->setText(QString::number(end));
    m_reading->read(start, end);
    cmdRepeat->setEnabled(true);
    cmdPrefect->setEnabled(true);
}

void frmTarvessa::cmdRepeat_Click()
{
    // Refills the count, which an earlier reading may have used up: with 3 chosen, a repeat starts
    // again from 3.
    m_reading->setRemaining(numberIn(cmbReadTimes->currentText(), 1));
    ReadContent();
}

void frmTarvessa::cmdReadStop_Click()
{
    mdlFunction::PlayUiSound(QStringLiteral("Button"));
    m_reading->stopReading();
}

void frmTarvessa::StopReading()
{
    // Stops without the button sound of cmdReadStop_Click, so other code such as
    // StopReadingForHandOver can use it. The count drops to 0 last, leaving no reading
    // outstanding.
    tmrReadContent->setEnabled(false);
    LessonPlayer->StopPlaying();
    m_reading->setRemaining(0);
}

// ---------------------------------------------------------------------------------------------
// Showing the sentence

namespace {
// Puts the note on a line of its own, and adds no stray line break when there is none.
QString translationWithNote(const QString &translation, const QString &note)
{
    return note.isEmpty() ? translation : translation + QLatin1Char('\n') + note;
}
}

void frmTarvessa::ShowContent()
{
    if (!hasSentence())
        return;
    // A box at 0 is skipped: its click handler has already emptied and hidden the text, so nothing
    // of an earlier sentence remains in it.
    if (ThreeStateBox::value(chkChinese) != 0)
        rtbChinese->setPlainText(translationWithNote(
            sentenceField(QStringLiteral("ContentCn")), sentenceField(QStringLiteral("PromptCn"))));
    if (ThreeStateBox::value(chkEnglish) != 0)
        txtEnglish->setPlainText(sentenceField(QStringLiteral("ContentEn")));
}

void frmTarvessa::chkChinese_Click()
{
    mdlFunction::PlayUiSound(QStringLiteral("Check"));
    if (ThreeStateBox::value(chkChinese) == 0) {
        rtbChinese->clear();
        rtbChinese->hide();
        return;
    }
    rtbChinese->show();
    // While the box was at 0, ShowContent passed it over, so the text of the current row must be
    // fetched now. With no row the box appears as it is.
    if (hasSentence())
        rtbChinese->setPlainText(translationWithNote(
            sentenceField(QStringLiteral("ContentCn")), sentenceField(QStringLiteral("PromptCn"))));
}

void frmTarvessa::chkEnglish_Click()
{
    mdlFunction::PlayUiSound(QStringLiteral("Check"));
    if (ThreeStateBox::value(chkEnglish) == 0) {
        txtEnglish->clear();
        txtEnglish->hide();
        return;
    }
    txtEnglish->show();
    // Refilled for the same reason as the Chinese text.
    if (hasSentence())
        txtEnglish->setPlainText(sentenceField(QStringLiteral("ContentEn")));
}

void frmTarvessa::txtEnglish_SelChange()
{
    // A selection of blanks looks up nothing: the dictionary empties its entry.
    const QString selected = txtEnglish->textCursor().selectedText();
    // Dropping a selection also raises this signal, with nothing selected. Returning here keeps
    // the last entry in the dictionary.
    if (selected.isEmpty())
        return;
    DictionaryDock::LookUp(selected.trimmed());
}

void frmTarvessa::txtEnglish_MouseUp(Qt::MouseButton)
{
    QWidget *dictionary = m_dictionary ? m_dictionary.data() : DictionaryDock::dictionary();
    // Acts only on a dictionary that is a child of this window and hidden; one placed elsewhere is
    // left alone. It goes to the bottom right corner: a 300 by 200 dictionary in a 1000 by 700
    // window lands at (700, 500). A click without a selection opens it as well.
    if (dictionary && dictionary->isHidden() && dictionary->parentWidget() == this) {
        dictionary->move(width() - dictionary->width(), height() - dictionary->height());
        dictionary->show();
    }
}

// ---------------------------------------------------------------------------------------------
// Dictation

bool frmTarvessa::lessonTakesTyping()
{
    // Gate for both kinds of input: with no lesson open it beeps and the callers swallow the
    // input.
    if (!morsRecContent.isOpen() || morsRecContent.recordCount() == 0) {
        QApplication::beep();
        return false;
    }
    QTextCharFormat plain;
    plain.setFontUnderline(false);
    plain.setFontStrikeOut(false);
    // Merging touches only underline and strikeout, so new text does not inherit such marks from
    // its neighbours while the chosen font and colour survive.
    rtbInput->mergeCurrentCharFormat(plain);
    return true;
}

void frmTarvessa::emptyInput()
{
    rtbInput->clear();
    // Clearing the text can leave the last character format in force, so the format is reset too,
    // and the next sentence starts unmarked.
    rtbInput->setCurrentCharFormat(QTextCharFormat());
}

bool frmTarvessa::rtbInput_InputMethod(const QInputMethodEvent *event)
{
    // An empty commit string means the learner is still composing. Only text that is finally
    // committed is checked and sounded.
    if (event->commitString().isEmpty())
        return false;
    if (!lessonTakesTyping())
        return true;
    if (ThreeStateBox::value(chkType) == 1)
        mdlFunction::PlayUiSound(QStringLiteral("type"));
    return false;
}

bool frmTarvessa::rtbInput_KeyPress(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Arrow and modifier keys carry no text and pass freely, even with no lesson open. Backspace
    // is named separately so that it counts as typing whatever text it carries.
    const bool typing = enter || event->key() == Qt::Key_Backspace || !event->text().isEmpty();
    if (!typing)
        return false;
    if (!lessonTakesTyping())
        return true;
    if (!enter) {
        if (ThreeStateBox::value(chkType) == 1)
            mdlFunction::PlayUiSound(QStringLiteral("type"));
        return false;
    }
    // Enter is consumed on both paths, so no line break gets into the typed sentence. A wrong
    // answer stays on the sentence and, with chkErrRead at 1, reads it again.
    if (!CheckInput()) {
        mdlFunction::PlayUiSound(QStringLiteral("Error"));
        if (ThreeStateBox::value(chkErrRead) == 1)
            cmdRepeat_Click();
        return true;
    }
    cmdNext_Click();
    // Value 1 shows a text for one sentence only. After Alt+E has taken the box from 0 to 1, a
    // right answer moves on and sets it back to 0, which hides the text through chkEnglish_Click;
    // a box at 2 keeps showing. The step comes first, so the text it fills in is emptied again
    // here.
    if (ThreeStateBox::value(chkEnglish) == 1)
        ThreeStateBox::setValue(chkEnglish, 0);
    if (ThreeStateBox::value(chkChinese) == 1)
        ThreeStateBox::setValue(chkChinese, 0);
    return true;
}

bool frmTarvessa::CheckInput()
{
    const QString typed = rtbInput->toPlainText();
    // Empty input counts as wrong but returns before the marking and the word book, so it records
    // no missed words.
    if (typed.isEmpty()) {
        frmDialog::form()->showTip(rtbInput, DictationCheck::kEmptyInput);
        return false;
    }
    ShowPrompt(DictationCheck::kChecking, 1);
    // A sentence past the last row has no text: everything typed is extra.
    const DictationCheck::Result result
        = DictationCheck::Check(sentenceField(QStringLiteral("ContentEn")), typed);
    DictationCheck::MarkTypedText(rtbInput, result);
    ShowPrompt(result.right ? DictationCheck::kRight : DictationCheck::kWrong, 1);

    // Files the missed words under user, book, lesson and sentence, for right and wrong answers
    // alike; the number is 0 when no row is current.
    DictationCheck::WordPlace place;
    place.user = gUserName;
    place.book = lessonBookId();
    place.lesson = lessonLessonId();
    place.number = hasSentence() ? morsRecContent.integer(QStringLiteral("ContentID")) : 0;
    const DictationCheck::FeedResult fed
        = DictationCheck::FeedWordBook(gNewWordDb, place, result.missedWords);
    if (!fed.debugLog.isEmpty()) {
        // Moving the cursor to the end makes the log grow check by check, whereas CountNewWords
        // replaces it.
        txtDebugNewWord->moveCursor(QTextCursor::End);
        txtDebugNewWord->insertPlainText(fed.debugLog);
    }
    // Newly added words enable the button; words that were merely renewed do not.
    if (fed.added > 0)
        cmdNewWord->setEnabled(true);
    // A refusal by the word book takes precedence over the counts. If there is nothing to report,
    // a balloon still open from an earlier check is faded below so that it does not seem to belong
    // to this one.
    const QString message
        = fed.refused ? DictationCheck::kWordBookRefused : DictationCheck::ReportText(fed.added, fed.renewed);
    if (!message.isEmpty())
        frmDialog::form()->showTip(rtbInput, message);
    else if (frmDialog *balloon = frmDialog::form(); balloon->isVisible())
        balloon->StartFade();
    return result.right;
}

int frmTarvessa::CountNewWords()
{
    // Unlike lessonBookId and lessonLessonId, this follows the current selection of the review
    // combos rather than their first entry, and gives 0 when nothing is selected.
    const int book = cmbBook->isHidden() ? comboData(cmbReviewBook, cmbReviewBook->currentIndex())
                                         : comboData(cmbBook, cmbBook->currentIndex());
    const int lesson = cmbBook->isHidden() ? comboData(cmbReviewLesson, cmbReviewLesson->currentIndex())
                                           : comboData(cmbLesson, cmbLesson->currentIndex());
    QString log;
    const int count = DictationCheck::CountNewWords(gNewWordDb, gUserName, book, lesson, &log);
    txtDebugNewWord->setPlainText(log);
    return count;
}
