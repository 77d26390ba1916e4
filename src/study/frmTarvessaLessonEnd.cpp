// The end of a lesson: what the window does when the last sentence of a studied lesson or of a
// review has passed, with the review schedule's steps (entering the lesson into the schedule,
// moving a review along it, the new-word tip).
#include "study/frmTarvessa.h"

#include "frame/clsMusic.h"
#include "frame/frmDialog.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlFunctionSound.h"
#include "frame/mdlMain.h"
#include "frame/mdlMegBox.h"
#include "platform/Controls.h"
#include "platform/lvButtons_H.h"
#include "study/StudyTexts.h"
#include "study/mdlReviewSchedule.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
const QString kNewWordTipHead = QStringLiteral("在课文[");
const QString kNewWordTipStudy = QStringLiteral("]的学习中，");
const QString kNewWordTipReview = QStringLiteral("]的复习中，");
const QString kNewWordTipTail = QStringLiteral("一共产生了%N个生词，建议您使用“单词”功能进行学习。");

int comboItemData(const QComboBox *combo, int index)
{
    if (index < 0 || index >= combo->count())
        return 0;
    return combo->itemData(index).toInt();
}
}

void frmTarvessa::NewWordTip(bool afterReview)
{
    if (CountNewWords() <= 0)
        return;
    const QComboBox *book = afterReview ? cmbReviewBook : cmbBook;
    const QComboBox *lesson = afterReview ? cmbReviewLesson : cmbLesson;
    FinishedBookID = comboItemData(book, book->currentIndex());
    FinishedLessonID = comboItemData(lesson, lesson->currentIndex());
    QString tail = kNewWordTipTail;
    tail.replace(QStringLiteral("%N"), QString::number(CountNewWords()));
    frmDialog::form()->showTip(cmdNewWord,
        kNewWordTipHead + lesson->currentText() + (afterReview ? kNewWordTipReview : kNewWordTipStudy)
            + QStringLiteral("\r\n") + tail);
    tmrFlash->setEnabled(true);
}

void frmTarvessa::mStudyOver()
{
    NewWordTip(false);
    const QString lessonText = cmbLesson->currentText();
    bool saved = true;
    if (gReviewMode == 1) {
        const int colon = lessonText.indexOf(QStringLiteral(": "));
        saved = mdlReviewSchedule::AddLesson(gCourseDb, gUserName, cmbBook->currentText(),
            comboItemData(cmbBook, cmbBook->currentIndex()),
            colon >= 0 ? lessonText.mid(colon + 2) : lessonText,
            comboItemData(cmbLesson, cmbLesson->currentIndex()), Clock::current().now());
    }
    LessonPlayer->StopPlaying();
    if (saved)
        ShowPrompt(QStringLiteral("恭喜你完成 ") + lessonText + QStringLiteral(" 的课程。"), 0);
    else
        ShowPrompt(mdlMegBox::NotSavedText({ StudyTexts::LessonRecord(lessonText) }), 1);
    ClearContent();
    CloseLesson();
    DisableButtons();
    if (gReviewMode != 0)
        cmbBook_Click();
    if (saved)
        mdlFunction::PlayUiSound(QStringLiteral("Finish"));
    else
        mdlMegBox::TellNotSaved(this, { StudyTexts::LessonRecord(lessonText) });
}

void frmTarvessa::mReviewOver()
{
    NewWordTip(true);
    const QDateTime now = Clock::current().now();
    if (const auto next = mdlReviewSchedule::NextDue(txtReviewNum->text(), now))
        txtReviewDate->setText(mdlReviewSchedule::DateText(*next));
    // The row moves along only with a readable date and review number: a broken value keeps the row
    // as it was rather than storing something that no longer reads back.
    bool numberOk = false;
    const int reviewNum = txtReviewNum->text().trimmed().toInt(&numberOk);
    const auto reviewDate = mdlReviewSchedule::ParseDate(txtReviewDate->text());
    bool saved = true;
    if (numberOk && reviewDate)
        saved = mdlReviewSchedule::AdvanceLesson(gCourseDb, gUserName, comboItemData(cmbReviewBook, 0),
            comboItemData(cmbReviewLesson, 0), *reviewDate, reviewNum);
    LessonPlayer->StopPlaying();
    const QString record = StudyTexts::ReviewRecord(cmbReviewLesson->currentText(), txtReviewNum->text());
    if (saved)
        ShowPrompt(QStringLiteral("恭喜你完成 ") + cmbReviewLesson->currentText() + QStringLiteral(" 第")
                + txtReviewNum->text() + QStringLiteral("次复习。"),
            0);
    else
        ShowPrompt(mdlMegBox::NotSavedText({ record }), 1);
    ClearContent();
    CloseLesson();
    cmdStop_Click();
    if (saved)
        mdlFunction::PlayUiSound(QStringLiteral("Finish"));
    else
        mdlMegBox::TellNotSaved(this, { record });
}

// ---------------------------------------------------------------------------------------------
// Reminders

void frmTarvessa::tmrReview_Timer()
{
    // The first check comes 3 s after load, every later one a minute after the one before.
    if (tmrReview->interval() != 60000)
        tmrReview->setInterval(60000);
    if (gReviewMode == 0) {
        cmdReview->setEnabled(false);
        return;
    }
    const bool due = !mdlReviewSchedule::DueEntries(gCourseDb, gUserName, Clock::current().now()).isEmpty();
    if (!due) {
        cmdReview->setEnabled(false);
        return;
    }
    // The reminder comes once until the due list empties, also while the about panel or a message
    // box disables what holds the button.
    if (Controls::ownEnabled(cmdReview))
        return;
    tmrFlashReView->setEnabled(true);
    frmDialog::form()->showTip(cmdReview, QStringLiteral("有需要复习的课程了。"), true);
    cmdReview->setEnabled(true);
}

namespace {
const QColor kFlashGreen(0, 255, 0);
const QColor kButtonGrey(224, 224, 224);

void flashTick(lvButtons_H *button, Timer *timer, int &counter, int limit)
{
    ++counter;
    if (button->backColor() == kFlashGreen) {
        button->setBackColor(kButtonGrey);
        if (counter > limit) {
            counter = 0;
            timer->setEnabled(false);
        }
    } else {
        button->setBackColor(kFlashGreen);
    }
}
}

void frmTarvessa::tmrFlash_Timer()
{
    flashTick(cmdNewWord, tmrFlash, mFlashCount, 50);
}

void frmTarvessa::tmrFlashReView_Timer()
{
    flashTick(cmdReview, tmrFlashReView, mFlashReViewCount, 30);
}
