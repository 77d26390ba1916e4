#pragma once
#include <QString>

// A word's recorded pronunciation, WordSound\<word>.snd of the program folder, with its first 208
// bytes enciphered (key 1), and the temporary deciphered copy that is played.
namespace WordRecording {
// The recording of the word: the file spelt as the word is, else one whose name differs from it
// only in letter case. "" when there is none, or when the word could name anything but a file of
// the folder (it holds a separator or a control character, or is "." or "..").
QString SourceFile(const QString &word);
// True when the word has a recording that can be played (longer than its enciphered head).
bool Exists(const QString &word);
// Deciphers the word's recording into target, replacing what was there. False when the word has
// no playable recording (missing, empty, 208 bytes or shorter) or the copy cannot be written;
// target is then removed, so a copy of another word is never played in its place.
bool Decipher(const QString &word, const QString &target);
// The temporary copies: DataPath + gWordTempStem + ".snd" (dictionary) and + "c.snd" (word book).
QString DictionaryTempFile();
QString WordBookTempFile();
}
