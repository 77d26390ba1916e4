#include "frame/mdlCRC16.h"

#include "frame/mdlEncrypt.h"

namespace {
// Part of the learning-record file format: files written by one installation are read by another.
constexpr quint16 kPolynomial = 0xA5A5;
constexpr quint16 kStart = 0xFFFF;
}

namespace mdlCRC16 {

QString Crc16Hex(const QString &hex)
{
    const QByteArray bytes = mdlEncrypt::HexToBytes(hex);
    if (bytes.isEmpty())
        return QString();
    quint16 r = kStart;
    for (const char c : bytes) {
        r ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 1) ? quint16((r >> 1) ^ kPolynomial) : quint16(r >> 1);
    }
    return QStringLiteral("%1").arg(r, 4, 16, QLatin1Char('0')).toUpper();
}

}
