#pragma once
#include "CourseModel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The course's media, made at build time from Debian tools: lesson audio (which also fills in the
// sentence marks of the course), word recordings and the sound effects. Speech comes from
// espeak-ng, MP3 from lame, effects from sox, run side by side to keep the build quick.
namespace MediaMaker {
// sound/<BookID>/<LessonID>.snd: every sentence spoken, joined with short pauses, as MP3 with its
// first 208 bytes enciphered with key 0; every sentence's startTenths and endTenths set to where
// it sounds in that file.
bool makeLessonAudio(Course &course, const QString &outFolder, QString *error);
// WordSound/<word>.snd for every dictionary word with a recording: wave audio with its first 208
// bytes enciphered with key 1.
bool makeWordSounds(const Course &course, const QString &outFolder, QString *error);
// Sound/<name>.wav for every effect the windows play.
bool makeEffects(const QString &outFolder, QString *error);

// The effects made by makeEffects.
QStringList effectNames();
// The first 208 bytes of data enciphered with the key of keyNumber; empty when data is shorter.
QByteArray encipherHeader(const QByteArray &data, int keyNumber);
}
