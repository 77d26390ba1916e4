// The command bar of the main window: the buttons that hand the screen over to another window and
// take it back when that window closes, the about panel, the docked dictionary, the volume tool,
// the status-line chrome of the buttons, and the keyboard shortcuts of the window.
#include "study/frmTarvessa.h"

#include "frame/clsMusic.h"
#include "frame/frmMenu.h"
#include "frame/mdlForms.h"
#include "frame/mdlFunctionSound.h"
#include "frame/mdlMain.h"
#include "platform/Controls.h"
#include "platform/InstallationSettings.h"
#include "platform/PictureBox.h"
#include "platform/lvButtons_H.h"
#include "study/CourseNavigation.h"
#include "study/ThreeStateBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>

namespace {
// Goes back into the status line when the pointer leaves a button, so that a tip does not outlast
// the hover.
const QString kIdlePrompt = QStringLiteral("准备");
// The colour cmdNewWord and cmdReview get back on a click, once their timers are disabled.
const QColor kButtonGrey(224, 224, 224);

// Holds a pointer to member rather than a widget, so a row only names a button; the loops in
// connectCommandBar resolve it against this window with this->*.
struct ButtonTip {
    lvButtons_H *frmTarvessa::*button;
    const char *tip;
};
}

// Call it once, after the buttons exist: each connect here adds a further connection, so a second
// call would make one click run its handler twice.
void frmTarvessa::connectCommandBar()
{
    // Buttons whose tool tip goes into the status line while the pointer moves over them.
    const ButtonTip statusTips[] = {
        {&frmTarvessa::cmdStart, "开始学习或是复习指定的这一课"},
        {&frmTarvessa::cmdPrevious, "回到上一句"},
        {&frmTarvessa::cmdNext, "跳过当前这一句"},
        {&frmTarvessa::cmdRepeat, "热键：F9，重读当前这一句，其他界面中所有的重读按钮的热键都是F9"},
        {&frmTarvessa::cmdReadStop, "停止当前朗读"},
        {&frmTarvessa::cmdStop, "停止当前复习，转为学习状态"},
        {&frmTarvessa::cmdReview, "只在智能模式下有效，显示需要复习的课程"},
        {&frmTarvessa::cmdPrefect, "修改当前这一句的课文和注释"},
    };
    // Buttons whose tool tip only the platform shows.
    const ButtonTip plainTips[] = {
        {&frmTarvessa::cmdChoose, "学过的课程究竟掌握了多少？打乱课文顺序又能听懂多少？来这里检查一下吧！"},
        {&frmTarvessa::cmdConverse, "用逆向法听写录音，什么地方听不懂，写不出都是具体的。很快就能检验出基础英语知识的扎实程度，"
                                    "从而找到真正的出发点。"},
        {&frmTarvessa::cmdKnowledge, "通过视频的方式展示100多个知识要点，涵盖了英语学习中常用的语言点和知识点。"},
        {&frmTarvessa::cmdSearch, "根据输入的关键词，搜索出全部包含关键词的课文原句。"},
        {&frmTarvessa::cmdSound, "在开始学习之前，听听课文、看看视频讲解是很好的学习方法。使用复读机检查一下你的发音和原音有"
                                 "多大差别。循序渐进，期待完美！"},
        {&frmTarvessa::cmdNewWord, "在本界面的学习过程中，Orbelin主动检查相对学习者陌生或是容易拼错的单词，为学习者制作自己的"
                                   "单词本。使您在学习的过程中自然而然的增加了单词量。"},
        {&frmTarvessa::cmdSkin, "所有界面的文字、按钮和显示框中的文字颜色和背景颜色都可以根据自己的喜好进行更改。让每次学习的"
                                "时候都能有一个好心情。"},
        {&frmTarvessa::cmdRict, "显示或隐藏真人发音的词典窗口"},
    };
    // The tables are local and gone when this method returns, so the lambdas capture the tip and
    // the button by value.
    for (const ButtonTip &t : statusTips) {
        lvButtons_H *b = this->*(t.button);
        const QString tip = QString::fromUtf8(t.tip);
        b->setToolTip(tip);
        connect(b, &lvButtons_H::MouseMove, this, [this, tip] { ShowPrompt(tip, 0); });
        // On entering, cmdStart alone shows its tip at once; the other buttons wait for the first
        // MouseMove. Leaving restores the idle text for all of them.
        connect(b, &lvButtons_H::MouseOnButton, this, [this, b, tip](bool entered) {
            if (!entered)
                ShowPrompt(kIdlePrompt, 0);
            else if (b == cmdStart)
                ShowPrompt(tip, 0);
        });
    }
    for (const ButtonTip &t : plainTips)
        (this->*(t.button))->setToolTip(QString::fromUtf8(t.tip));
    // cmdAbout gets no tip from either table, yet leaving it still resets the status line.
    connect(cmdAbout, &lvButtons_H::MouseOnButton, this, [this](bool entered) {
        if (!entered)
            ShowPrompt(kIdlePrompt, 0);
    });

    for (QWidget *w : std::initializer_list<QWidget *>{
             cmdStart, cmdPrevious, cmdNext, cmdRepeat, cmdReadStop, cmdStop, cmdReview, cmdPrefect, cmdAbout,
             cmdChoose, cmdConverse, cmdKnowledge, cmdSearch, cmdSound, lblChinese, lblEnglish, lblErrRead,
             lblInput, lblPosition, lblPrompt, lblRead, lblReview, lblSpace, lblType})
        mdlMenu::OfferColourMenu(w);

    connect(cmdAbout, &lvButtons_H::Click, this, &frmTarvessa::cmdAbout_Click);
    connect(cmdRict, &lvButtons_H::Click, this, &frmTarvessa::cmdRict_Click);
    connect(cmdVolume, &lvButtons_H::Click, this, &frmTarvessa::cmdVolume_Click);
    connect(cmdChoose, &lvButtons_H::Click, this, [this] { ShowChildWindow(QStringLiteral("frmChoose")); });
    connect(cmdConverse, &lvButtons_H::Click, this,
            [this] { ShowChildWindow(QStringLiteral("frmConverse"), ChildStep::CaptionAddition); });
    connect(cmdKnowledge, &lvButtons_H::Click, this, [this] { ShowChildWindow(QStringLiteral("frmGame")); });
    // The timer is stopped with the click, so none of its later ticks can follow the grey set
    // here. Both steps come before ShowChildWindow and therefore take effect even when that opens
    // nothing. cmdReview below works the same way.
    connect(cmdNewWord, &lvButtons_H::Click, this, [this] {
        tmrFlash->setEnabled(false);
        cmdNewWord->setBackColor(kButtonGrey);
        ShowChildWindow(QStringLiteral("frmNewWord"));
    });
    connect(cmdPrefect, &lvButtons_H::Click, this,
            [this] { ShowChildWindow(QStringLiteral("frmPrefect"), ChildStep::Reshow); });
    connect(cmdReview, &lvButtons_H::Click, this, [this] {
        tmrFlashReView->setEnabled(false);
        cmdReview->setBackColor(kButtonGrey);
        ShowChildWindow(QStringLiteral("frmReview"));
    });
    connect(cmdSearch, &lvButtons_H::Click, this, [this] { ShowChildWindow(QStringLiteral("frmSearch")); });
    connect(cmdSkin, &lvButtons_H::Click, this, [this] { ShowChildWindow(QStringLiteral("frmSkin")); });
    connect(cmdSound, &lvButtons_H::Click, this,
            [this] { ShowChildWindow(QStringLiteral("frmSound"), ChildStep::CaptionAdditionRequery); });

    // Every key released in the window reaches the shortcuts before the control with the focus.
    qApp->installEventFilter(this);
}

// StopReading already sets the count in m_reading to 0. The label is written directly as well, so
// it shows 0 even if that change sends no remainingChanged signal.
void frmTarvessa::StopReadingForHandOver()
{
    tmrReadContent->setEnabled(false);
    StopReading();
    lblReadTimes->setText(QStringLiteral("0"));
}

QWidget *frmTarvessa::ShowChildWindow(const QString &name, ChildStep step)
{
    // A window this program does not hold opens nothing.
    if (!mdlForms::isRegistered(name))
        return nullptr;
    // Sound stops before the window is fetched. An unregistered name has returned by now and left
    // the reading alone, while a null form further down returns with the reading stopped and this
    // window still on screen.
    StopReadingForHandOver();
    LessonPlayer->StopPlaying();
    mdlFunction::PlayUiSound(QStringLiteral("Button"));
    if (step == ChildStep::Reshow)
        mblnReshow = true;
    QWidget *child = mdlForms::form(name);
    if (!child)
        return nullptr;
    // hide() delivers its event before it returns, so both fields are set first and whatever
    // handles that event already finds the child recorded.
    gCurrentForm = child;
    m_childShown = true;
    hide();
    // Adds the lesson on screen to the child's caption: a label "Listen" with lesson "Unit 3"
    // becomes "Listen(Unit 3)". A child without an lblCaption opens unchanged.
    if (step == ChildStep::CaptionAddition || step == ChildStep::CaptionAdditionRequery) {
        if (auto *caption = child->findChild<QLabel *>(QStringLiteral("lblCaption"))) {
            const QComboBox *lesson = isReviewing() ? cmbReviewLesson : cmbLesson;
            caption->setText(caption->text() + QLatin1Char('(') + lesson->currentText() + QLatin1Char(')'));
        }
        if (step == ChildStep::CaptionAdditionRequery)
            mblnRequery = true;
    }
    child->show();
    child->raise();
    child->activateWindow();
    return child;
}

void frmTarvessa::ChildWindowClosed()
{
    // Takes back the flag set by ShowChildWindow, before Form_Activate runs below.
    m_childShown = false;
    // A window that played its own sounds through the lesson player leaves it holding them: the
    // player gets the lesson's audio back, so Start reads the lesson again.
    const int book = lessonBookId();
    const int lesson = lessonLessonId();
    // A review works on the first entry of its combo, so having one is enough; in study mode a
    // lesson must be selected, as the index is -1 otherwise. The ids are tested too, because a
    // combo entry without a usable number yields 0.
    const bool lessonAtHand = isReviewing() ? cmbReviewLesson->count() > 0 : cmbLesson->currentIndex() >= 0;
    if (lessonAtHand && book > 0 && lesson > 0) {
        const QString audio = CourseNavigation::LessonAudioFile(book, lesson);
        if (LessonPlayer->FileName() != audio)
            setLessonFile(audio);
    }
    Form_Activate();
}

// The panel lives inside this window, so nothing is hidden or handed over as in ShowChildWindow;
// Esc closes it again through Form_KeyUp.
void frmTarvessa::cmdAbout_Click()
{
    if (m_dictionary)
        m_dictionary->hide();
    StopReadingForHandOver();
    LessonPlayer->StopPlaying();
    mdlFunction::PlayUiSound(QStringLiteral("Button"));
    AboutShow(true);
}

void frmTarvessa::cmdRict_Click()
{
    mdlFunction::PlayUiSound(QStringLiteral("Button"));
    if (m_dictionary)
        m_dictionary->setVisible(!m_dictionary->isVisible());
}

void frmTarvessa::cmdVolume_Click()
{
    // The volume tool named by the installation, started directly with its own arguments.
    QStringList command = QProcess::splitCommand(InstallationSettings::value(QStringLiteral("Tools"),
                                                                             QStringLiteral("Volume")));
    // splitCommand honours quotes: "C:/My Tools/vol.exe" in quotes followed by /a gives that path
    // as the program and /a as its one argument. An empty setting gives an empty list, from which
    // takeFirst must not take, and counts as a failed start.
    bool started = false;
    if (!command.isEmpty()) {
        const QString program = command.takeFirst();
        started = QProcess::startDetached(program, command);
    }
    if (started) {
        mdlFunction::PlayUiSound(QStringLiteral("Button"));
    } else {
        mdlFunction::PlayUiSound(QStringLiteral("Error"));
        // A failed start disables the button, and nothing in this method enables it again.
        cmdVolume->setEnabled(false);
    }
}

// ---------------------------------------------------------------------------------------------
// Keyboard

namespace {
// The key as the window's key handling numbers it (letters A to Z 65 to 90, Space 32, Esc 27, F4 115,
// F9 to F11 120 to 122); 0 for keys it does not know.
int keyCodeOf(int key)
{
    // Qt numbers these letters 65 to 90 itself, so they pass unchanged. Escape and the function
    // keys have large Qt values and need the table below.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    switch (key) {
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_F4:
        return 115;
    case Qt::Key_F9:
        return 120;
    case Qt::Key_F10:
        return 121;
    case Qt::Key_F11:
        return 122;
    }
    return 0;
}

}

// Returns true when the key was used. The order matters: the two exact combinations come first,
// then Esc, then the function keys are rewritten as Alt shortcuts, and only after that is
// everything without Alt (shift 4) turned away.
bool frmTarvessa::Form_KeyUp(int keyCode, int shift)
{
    // Alt+F4 is left unused here so that the platform can close the window.
    if (keyCode == 115 && shift == 4)
        return false;
    // V with shift 7 toggles the debug frame, while V with Alt alone reaches cmdReview below. This
    // test has to precede the shift != 4 exit.
    if (keyCode == 86 && shift == 7) {
        fraDebug->move(0, 0);
        fraDebug->setVisible(!fraDebug->isVisible());
        if (fraDebug->isVisible())
            fraDebug->raise();
        return true;
    }
    bool used = false;
    if (keyCode == 27 && picAbout->isVisible()) {
        mdlFunction::PlayUiSound(QStringLiteral("Button"));
        AboutShow(false);
        used = true;
    }
    // The function keys borrow the letter shortcuts whatever modifiers are held: F9 becomes 82 (R,
    // repeat), F10 becomes 69 (E, English text) and F11 becomes 67 (C, Chinese text).
    if (keyCode == 120 || keyCode == 121 || keyCode == 122) {
        shift = 4;
        keyCode = keyCode == 120 ? 82 : keyCode == 121 ? 69 : 67;
    }
    if (shift != 4)
        return used;
    // Answers true even when the button is disabled: the shortcut is used up without a click and
    // does not travel on to the focused control.
    const auto run = [](lvButtons_H *button) {
        if (Controls::ownEnabled(button))
            emit button->Click();
        return true;
    };
    // The box's click handling runs with the change of its value.
    const auto cycle = [](QCheckBox *box) {
        // Steps 0, 1, 2 and back to 0, so Alt+E on a hidden English text shows it, a second press
        // keeps it shown at 2, and a third hides it.
        const int value = ThreeStateBox::value(box);
        ThreeStateBox::setValue(box, value == 2 ? 0 : value + 1);
    };
    // The codes are capital letters, for example 83 is S, so Alt+S clicks cmdStart. A letter
    // without a case falls through and returns used.
    switch (keyCode) {
    case 65: return run(cmdAbout);
    case 66: return run(cmdReadStop);
    case 67:
        cycle(chkChinese);
        return true;
    case 68: return run(cmdConverse);
    case 69:
        cycle(chkEnglish);
        return true;
    case 70: return run(cmdSearch);
    case 73: return run(cmdRict);
    case 75: return run(cmdKnowledge);
    case 76: return run(cmdChoose);
    case 77: return run(cmdSound);
    case 78: return run(cmdNext);
    case 80: return run(cmdPrevious);
    case 82: return run(cmdRepeat);
    case 83: return run(cmdStart);
    case 84: return run(cmdStop);
    case 85: return run(cmdPrefect);
    case 86: return run(cmdReview);
    case 87: return run(cmdNewWord);
    case 32:
        picWindowState_Click(isMaximized() ? 1 : 2);
        return true;
    }
    return used;
}

// The filter sits on qApp and so sees the events of every object, including other windows and
// objects that are no widgets. The cast and the window test let all of those pass untouched.
bool frmTarvessa::previewKey(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyRelease && event->type() != QEvent::KeyPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this || !isVisible())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const int code = keyCodeOf(key->key());
    if (code == 0)
        return false;
    const int shift = lvButtons_H::shiftCode(key->modifiers());
    if (event->type() == QEvent::KeyPress) {
        // The press of a shortcut is the shortcut's: Alt+S must not type an "s" into the input box.
        const bool function = code >= 120;
        // Claims Alt with any known key but F4, F9 to F11 with any modifiers, and the debug
        // combination. Alt+S (83, shift 4) is claimed, whereas a plain S (83, shift 0) goes on to
        // the input box. The action itself waits for the release.
        return (shift == 4 && code != 115) || function || (shift == 7 && code == 86);
    }
    // A held key also sends repeated releases. They are swallowed, so holding Alt+N moves on by
    // one sentence, at the real release.
    if (key->isAutoRepeat())
        return true;
    return Form_KeyUp(code, shift);
}
