#pragma once
#include <QString>
#include <QWidget>

// The install folder and the window shown last, kept in the registry so that a second copy of the
// program can bring the running copy's window forward.
//
// A window handle here is the program's own handle of the window (platform/WindowHandle.h) as
// decimal text. Only the running copy that wrote it turns it back into its window.
namespace mdlActiveForm {
// A closing window gives the screen back: window becomes the current window and is shown, unless
// the main window is ending the program.
void GiveScreenBack(QWidget *window);
// Writes EnPath: the program folder with exactly one trailing separator.
void SaveInstallPath();
// The EnPath text of a folder: the folder followed by "/" unless it already ends with one.
QString InstallPathText(const QString &folder);
// Writes FormHandle = the decimal handle, then FormState = the decimal state (1 for the log-on
// window, 0 for every other window).
void SaveFormHandle(qint64 hWnd, int State);
void SaveFormHandle(QWidget *window, int State);

// In a starting copy: asks the running copy to bring forward the window recorded last, as
// FormState says; the answer is not awaited beyond a short time and never reported.
void ActivatePrevInstance();
// The request ActivatePrevInstance sends, built from the registry values.
QByteArray ActivationRequest();
// In the running copy: carries out an activation request. State "1" shows the window restored;
// any other state shows it in its current state; both then raise and activate it. A handle other
// than the one this copy recorded last was written by a copy in another program folder: this copy
// then brings forward its own last recorded window, as recorded. Returns the window's name, or ""
// when the handle names none of this copy's windows.
QByteArray AnswerActivation(const QByteArray &request);
}
