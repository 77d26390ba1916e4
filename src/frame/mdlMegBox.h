#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

// The program's own message box. Every question and error message goes through MegBox: it shows
// frmMsgBox (or the large frmHelp), lets the learner press one of the buttons described by a
// markup such as "^确定&^取消&@0#" and returns the index of the pressed button.
namespace mdlMegBox {

// The buttons of a markup: each label between "^" and "&", in order, and the default button,
// named by "@" + index + "#". Without a valid default (no default part, "#" before "@", an index
// beyond the last button or below 0) the last button is the default. A markup without any button
// gives the one button "确定".
struct ButtonMarkup {
    QStringList labels;
    int defaultIndex = 0;
};
ButtonMarkup ParseButtons(const QString &markup);

// The left edges, in twips, of a row of equal buttons: 200 twips apart, the row centred in a
// panel of the given width (halves of a twip go to the even neighbour).
QList<int> ButtonLefts(int count, int firstLeft, int buttonWidth, int panelWidth);

// Shows the message and waits, with the event loop running, until a button is pressed, the box is
// closed (-1), or the default button presses itself after ten seconds (frmMsgBox only). Owner, when
// given, is disabled meanwhile and becomes gCurrentForm afterwards. The result is also left in
// gMsgBoxResult. Only one box is open at a time: a call while another box waits returns -1 at once.
int MegBox(QWidget *Owner, const QString &Text, const QString &Buttons, const QString &Caption,
           bool UseLarge = false);

// The message window that waits for an answer now; nullptr when none does.
QWidget *WaitingBox();

// Why a write of the learner's study failed, as the learner is told it.
inline const QString kWriteRefusedReason = QStringLiteral("磁盘已满，或程序文件夹不能写入。");
// "<what>没能保存：" and the reason; several things are named together, each once.
QString NotSavedText(const QStringList &what);
// Tells in the message box (one button, the program's title) what could not be saved, and returns
// once the learner has answered.
void TellNotSaved(QWidget *owner, const QStringList &what);
// Keeps what could not be saved, to be told as soon as the event loop is free and no other message
// waits; what is kept meanwhile is told in one message.
void NoteNotSaved(const QString &what);
// What is kept and not yet told; it will not be told later.
QStringList TakeNotedNotSaved();

}
