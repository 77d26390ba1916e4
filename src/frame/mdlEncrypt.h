#pragma once
#include <QByteArray>
#include <QString>

// Stored course content: hexadecimal text, text of code page 936, the cipher keys, the piecewise
// cipher calls and the deciphering of a media file's first 208 bytes.
namespace mdlEncrypt {
// The bytes of hexadecimal text (any case). An odd last digit is dropped; a pair that is not a
// hexadecimal number gives the value of its leading digits (0 when there is none).
QByteArray HexToBytes(const QString &hex);
// Two upper-case digits per byte.
QString BytesToHex(const QByteArray &bytes);
// Key 0 (course content, lesson audio) and 1 (dictionary, word sounds, videos); "" for any other.
// Built from the [Cipher] texts of installation.ini once per program folder.
QString GetCipherKey(int keyNumber);
// Forgets the built keys, for a program that rewrites installation.ini of the folder it runs in.
void ForgetCipherKeys();
// One cipher call (mode 0 decipher, 1 encipher) on at most 256 digits; "" for an empty or longer
// text or when the cipher refuses it. Deciphering removes every trailing 00 and 80 byte.
QString CipherHexChunk(int mode, const QString &key, const QString &hex);
// The same without removing anything.
QString CipherHexNoPadChunk(int mode, const QString &key, const QString &hex);
// Any length, one cipher call per 256 digits from the start; a text is deciphered in the pieces it
// was enciphered in.
QString CipherHex(int mode, const QString &key, const QString &hex);
QString CipherHexNoPad(int mode, const QString &key, const QString &hex);
// Hexadecimal text of code page 936 bytes to text and back; a lead byte without its trail byte is
// dropped, a character the code page lacks becomes "?".
QString HexToText(const QString &hex);
QString TextToHex(const QString &text);
// Writes target anew: the first 208 bytes of source run through the cipher (mode 0 deciphers,
// 1 enciphers), the rest copied unchanged. False, and target untouched, when source is missing,
// 208 bytes or shorter, the cipher refuses the key, or reading or writing fails.
bool DecryptFile(int mode, const QString &key, const QString &source, const QString &target);
// Reads one stored field of the content database back into its text (key 0).
QString DecodeField(const QString &storedHex);
// The stored form of a text for the content database (key 0).
QString EncodeField(const QString &text);
}
