#pragma once
#include <QString>

#include <functional>

class QObject;

// The lesson windows (study, exercises, word book, search), with sound, video, printing and the
// web, live in a module of their own beside the program, tarvessa-lessons.so: the program starts
// without loading GStreamer, Qt Network and the printing libraries, and loads the module once the
// log-on window is on the screen, or earlier when something of it is wanted first.
namespace mdlLessonModule {
// Loads the module and lets it register its windows; tried once. False when it could not be
// loaded (a program built with the lesson code linked in, as the tests are, has none to load).
bool Load();
// Runs the function once the module is loaded (at once when it is), unless the context object has
// gone by then; never when the module cannot be loaded.
void WhenLoaded(QObject *context, std::function<void()> function);

// The log-on window's sound effects, played by the module's effect device.
using SoundPlayer = void (*)(const QString &name);
void SetLogOnSoundPlayer(SoundPlayer player);
// The log-on window's fetch of the notice and the version page (logon/WebFetch.h), made by the
// module; MakeWebFetch gives nullptr while there is none to make.
using WebFetchMaker = QObject *(*)(QObject *parent);
void SetWebFetchMaker(WebFetchMaker maker);
QObject *MakeWebFetch(QObject *parent);
}
