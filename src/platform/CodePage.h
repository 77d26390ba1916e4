#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Text in the Chinese code page 936 (GBK): one byte for a character below 0x81, two bytes (lead byte
// first) for the others.
namespace CodePage {
// The code page bytes of text; a character the code page cannot represent becomes "?".
QByteArray fromUnicode(QStringView text);
// The text of code page bytes. A byte from 0x81 on always takes the next byte with it as one
// character; a pair that is no character becomes "?", a lead byte without its trail byte is dropped.
QString toUnicode(QByteArrayView bytes);
}
