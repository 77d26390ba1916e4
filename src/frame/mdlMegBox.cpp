/*
 * Shows a message window and holds its caller in a nested event loop until an answer comes, and
 * keeps a list of failed saves to tell later. MegBox parses the button markup, runs the loop and
 * returns what is left in gMsgBoxResult, while g_waiting turns away a second call. NoteNotSaved
 * adds to the list and queues a telling, which lets an open box end before it goes through MegBox
 * itself.
 */
#include "frame/mdlMegBox.h"

#include "frame/frmHelp.h"
#include "frame/frmMsgBox.h"
#include "frame/mdlForms.h"
#include "frame/mdlMain.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <cmath>
#include <utility>

namespace mdlMegBox {

namespace {
// The number at the start of a text: an optional sign and the digits that follow; none gives 0.
int leadingNumber(const QString &text)
{
    int i = 0;
    bool negative = false;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    qint64 value = 0;
    // The bound keeps the value at 9999999 or less, so the conversion to int cannot overflow;
    // further digits are ignored.
    while (i < text.size() && text.at(i).isDigit() && value < 1000000)
        value = value * 10 + text.at(i++).digitValue();
    return int(negative ? -value : value);
}

void ensureRegistered()
{
    if (!mdlForms::isRegistered(QStringLiteral("frmMsgBox")))
        mdlForms::registerForm(QStringLiteral("frmMsgBox"), [] { return new frmMsgBox; });
    if (!mdlForms::isRegistered(QStringLiteral("frmHelp")))
        mdlForms::registerForm(QStringLiteral("frmHelp"), [] { return new frmHelp; });
}

bool g_waiting = false;
QPointer<QWidget> g_waitingBox;
QStringList g_notSaved;
bool g_notSavedScheduled = false;

// Tells what NoteNotSaved kept once the event loop is free; a message that waits then is let end first.
void scheduleNotSaved()
{
    // One queued call serves all the notes made before it runs.
    if (g_notSavedScheduled)
        return;
    g_notSavedScheduled = true;
    QMetaObject::invokeMethod(
        qApp,
        [] {
            // Cleared first, so that a note made while the message is open can queue another
            // telling.
            g_notSavedScheduled = false;
            if (QWidget *box = WaitingBox()) {
                // The list stays untouched here. The end of the box queues the whole check again,
                // since yet another box may be open by then.
                QObject::connect(box, &QObject::destroyed, qApp, [] { scheduleNotSaved(); });
                return;
            }
            const QStringList what = TakeNotedNotSaved();
            if (!what.isEmpty())
                TellNotSaved(gCurrentForm.data(), what);
        },
        Qt::QueuedConnection);
}
}

ButtonMarkup ParseButtons(const QString &markup)
{
    ButtonMarkup result;
    const qsizetype at = markup.indexOf(u'@');
    const qsizetype hash = markup.indexOf(u'#');
    int defaultIndex = -1;
    if (at >= 0 && hash > at)
        defaultIndex = leadingNumber(markup.mid(at + 1, hash - at - 1));

    QString rest = markup;
    // With "^确定&^取消&@0#" the first pass takes 确定 and leaves "^取消&@0#"; the second takes 取消 and
    // leaves "@0#", which has no caret and ends the loop.
    while (rest.contains(u'^')) {
        const qsizetype caret = rest.indexOf(u'^');
        const qsizetype amp = rest.indexOf(u'&');
        if (amp < 0)
            break; // a "^" without a later "&" names no button
        // A "&" in front of the caret closes no label, so the text up to it is only cut away.
        if (amp > caret)
            result.labels << rest.mid(caret + 1, amp - caret - 1);
        rest = rest.mid(amp + 1);
    }
    if (result.labels.isEmpty())
        result.labels << QStringLiteral("确定");
    const int last = int(result.labels.size()) - 1;
    // With two buttons, 0 and 1 are kept, while -1 (no default found) and 5 both become 1.
    result.defaultIndex = (defaultIndex < 0 || defaultIndex > last) ? last : defaultIndex;
    return result;
}

QList<int> ButtonLefts(int count, int firstLeft, int buttonWidth, int panelWidth)
{
    QList<int> lefts;
    constexpr int gap = 200;
    for (int i = 0; i < count; ++i)
        lefts << firstLeft + i * (buttonWidth + gap);
    if (lefts.isEmpty())
        return lefts;
    // Half the difference between the row's two outer margins. Two buttons of 1000 from 0 in a
    // panel of 4000 start at 0 and 1200; the shift is (0 + 1200 + 1000 - 4000) / 2 = -900, which
    // moves them to 900 and 2100 and leaves 900 free on both sides.
    const double shift = std::nearbyint((lefts.first() + lefts.last() + buttonWidth - panelWidth) / 2.0);
    for (int &left : lefts)
        left -= int(shift);
    return lefts;
}

int MegBox(QWidget *Owner, const QString &Text, const QString &Buttons, const QString &Caption, bool UseLarge)
{
    // Returns before gMsgBoxResult is touched, because that still belongs to the box that waits.
    if (g_waiting)
        return -1;
    ensureRegistered();
    const QString name = UseLarge ? QStringLiteral("frmHelp") : QStringLiteral("frmMsgBox");
    // The owner may be destroyed while the loop runs; the pointer is then null and the steps after
    // the loop pass it over.
    QPointer<QWidget> owner(Owner);
    // Every box starts from a newly loaded window: one button, the countdown from its beginning.
    mdlForms::unload(name);
    QPointer<MsgBoxWindow> box = qobject_cast<MsgBoxWindow *>(mdlForms::form(name));
    if (!box)
        return -1;

    box->setCaptionText(Caption);
    box->setMessageText(Text);
    box->setButtons(ParseButtons(Buttons));

    gMsgBoxResult = -2;
    gCurrentForm = box.data();
    if (owner)
        owner->setEnabled(false);

    g_waiting = true;
    g_waitingBox = box.data();
    QEventLoop loop;
    QObject::connect(box.data(), &MsgBoxWindow::answered, &loop, &QEventLoop::quit);
    QObject::connect(box.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    box->showBox();
    // A quit that comes before exec is lost, so an answer given or a window destroyed during
    // showBox must keep the loop from starting, or it would wait for a signal that has already
    // passed.
    if (box && gMsgBoxResult == -2)
        loop.exec();
    g_waiting = false;
    g_waitingBox.clear();
    // Still -2 means that the window went away without an answer.
    if (gMsgBoxResult == -2)
        gMsgBoxResult = -1;

    mdlForms::unload(name);
    gCurrentForm = owner.data();
    if (owner)
        owner->setEnabled(true);
    return gMsgBoxResult;
}

QWidget *WaitingBox()
{
    return g_waitingBox.data();
}

QString NotSavedText(const QStringList &what)
{
    QStringList named;
    for (const QString &thing : what)
        if (!named.contains(thing))
            named << thing;
    return named.join(QStringLiteral("、")) + QStringLiteral("没能保存：") + kWriteRefusedReason;
}

void TellNotSaved(QWidget *owner, const QStringList &what)
{
    MegBox(owner, NotSavedText(what), QStringLiteral("^确定&"), mdlMain::AppTitle);
}

void NoteNotSaved(const QString &what)
{
    if (!g_notSaved.contains(what))
        g_notSaved << what;
    scheduleNotSaved();
}

QStringList TakeNotedNotSaved()
{
    return std::exchange(g_notSaved, {});
}

}
