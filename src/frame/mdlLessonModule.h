#pragma once
#include <QString>

class QWidget;

// The lesson windows (study, exercises, word book, search), with sound, video and printing, live in
// a module of their own beside the program, tarvessa-lessons.so: the program starts without
// loading GStreamer's and the printing libraries, and loads the module once the log-on window is
// on the screen, or earlier when something of it is wanted first.
namespace mdlLessonModule {
// Loads the module and lets it register its windows; tried once. False when it could not be
// loaded (a program built with the lesson code linked in, as the tests are, has none to load).
bool Load();
// Loads the module as soon as the window has been painted for the first time.
void LoadAfterFirstPaint(QWidget *window);

// The log-on window's sound effects, played by the module's effect device.
using SoundPlayer = void (*)(const QString &name);
void SetLogOnSoundPlayer(SoundPlayer player);
}
