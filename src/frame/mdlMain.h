#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

// Start-up, and the program-wide state that every window shares.
namespace mdlMain {
// The application title, shown in captions and the task bar.
inline const QString AppTitle = QStringLiteral("Orbelin学习机·Tarvessa英语");
// The default name stems of the temporary deciphered audio files, and the letters of new ones.
inline const QString DefaultLessonTempStem = QStringLiteral("tmpascf");
inline const QString DefaultWordTempStem = QStringLiteral("tmpecwhc");
inline const QString TempStemAlphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz123456789");

// Runs start-up: the single-instance test, the fonts, version text, temporary file stems, title,
// databases (opened on worker threads meanwhile) and the log-on window, which names a database
// file that did not open. Returns false when another copy runs for the same program folder: that
// copy has been asked to bring its window forward, no database was opened, and this one ends.
bool Main();
// Takes this program folder's lock, before the application object exists: false when another copy
// runs for the folder. Main() then makes this copy the one later copies reach.
bool LockProgramFolder();

// "Major.Minor.Revision" with the revision written with at least two digits.
QString VersionText(int major, int minor, int revision);
// Deletes the temporary copies of the default stems in dataPath, then sets gWordTempStem and
// gLessonTempStem, each to its default, or to six random characters while files of that stem
// are still there.
void ChooseTempStems(const QString &dataPath);
// stem, or random stems in turn until no normal file stem + suffix exists in dataPath (tested only).
QString FreeTempStem(const QString &dataPath, const QString &stem, const QStringList &suffixes);
}

// The learner logged on; every learner query selects on it.
inline QString gUserName;
// 1 smart review, 0 free study, chosen at log-on.
inline int gReviewMode = 0;
// The window the main window opened last, or the main window itself.
inline QPointer<QWidget> gCurrentForm;
// The control on which the right mouse button was released last (the colour and font menu acts on it).
inline QPointer<QWidget> gPopupTarget;
// True while the main window unloads at the end of the program: a window that closes meanwhile
// does not bring it back.
inline bool gMainWindowEnding = false;
// One flag for all windows: false while the window resized last is maximised.
inline bool gWindowDraggable = true;
// -2 while a message box waits, the pressed button's 0-based index, -1 when closed without a button.
inline int gMsgBoxResult = -2;
// "Major.Minor.Revision" with the revision written with at least two digits (2.1.05).
inline QString gVersionText;
// Name stems of the temporary deciphered audio files in the data folder.
inline QString gLessonTempStem = QStringLiteral("tmpascf");
inline QString gWordTempStem = QStringLiteral("tmpecwhc");
// Results of the background fetch; empty when it did not complete.
inline QString gNoticeText;
inline QString gWebVersion;
inline QString gLocalVersionPadded;
