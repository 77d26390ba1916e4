#pragma once
#include <QString>

class EffectPlayer;

// The sound effects of the program's windows: Sound/<name>.wav of the program folder, one at a
// time on each device, a new effect cutting off the one playing.
namespace mdlFunction {
// Plays an effect on the device of the main window and its child windows; "Button" also starts
// the fade of a showing tip balloon. An empty name only stops the effect playing.
void PlayUiSound(const QString &name);
// The same on the log-on window's own device, for effects before the main window exists.
void PlayUiSoundLogOn(const QString &name);
// The effect's file, found as a file system that ignores case would find it ("finish" finds
// Finish.wav); empty when there is none.
QString UiSoundFile(const QString &name);
// The two devices (tests look at what they play).
EffectPlayer &UiSoundDevice();
EffectPlayer &UiSoundLogOnDevice();
}
