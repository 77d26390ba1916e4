#include "frame/mdlEncrypt.h"

#include "platform/AppPath.h"
#include "platform/CodePage.h"
#include "platform/HexDigits.h"
#include "platform/InstallationSettings.h"
#include "platform/TripleDESVB.h"

#include <QFile>
#include <QSaveFile>
#include <QVarLengthArray>

#include <mutex>

namespace {

constexpr qsizetype kPieceDigits = 256;
constexpr qsizetype kResultSlack = 16;
constexpr qint64 kMediaHeaderBytes = 208;
constexpr qint64 kCopyBlock = 1 << 20;

inline int digitOf(char16_t c)
{
    return c < 256 ? HexDigits::Value[c] : -1;
}

// The byte of a pair of digits: the value of its leading valid digits, 0 when there is none.
inline unsigned pairValue(char16_t high, char16_t low)
{
    const int hi = digitOf(high);
    const int lo = digitOf(low);
    if (hi >= 0 && lo >= 0) [[likely]]
        return unsigned((hi << 4) | lo);
    return hi < 0 ? 0u : unsigned(hi);
}

// Bytes of hexadecimal text into out (room for size / 2 bytes); returns the count.
qsizetype parseHexInto(QStringView hex, char *out)
{
    const qsizetype count = hex.size() / 2;
    const char16_t *p = hex.utf16();
    for (qsizetype i = 0; i < count; ++i)
        out[i] = static_cast<char>(pairValue(p[2 * i], p[2 * i + 1]));
    return count;
}

// Two upper-case digits a byte, written to dst (room for 2 * count units).
void writeHex(const unsigned char *bytes, qsizetype count, char16_t *dst)
{
    for (qsizetype i = 0; i < count; ++i) {
        dst[2 * i] = HexDigits::Upper[bytes[i] >> 4];
        dst[2 * i + 1] = HexDigits::Upper[bytes[i] & 0x0F];
    }
}

QString formatHex(const char *bytes, qsizetype count)
{
    QString out(2 * count, Qt::Uninitialized);
    writeHex(reinterpret_cast<const unsigned char *>(bytes), count, reinterpret_cast<char16_t *>(out.data()));
    return out;
}

// The key as the cipher takes it: zero-terminated single-byte text; a character beyond Latin-1
// becomes a non-digit so the cipher refuses the key rather than reading its low byte.
using KeyText = QVarLengthArray<char, 64>;

KeyText narrowKey(const QString &key)
{
    KeyText k(key.size() + 1);
    const char16_t *p = QStringView(key).utf16();
    for (qsizetype i = 0; i < key.size(); ++i)
        k[i] = p[i] < 256 ? static_cast<char>(p[i]) : '?';
    k[key.size()] = '\0';
    return k;
}

// Bytes of a piece of digits (an even count), false at any character that is not a digit.
bool parseDigits(QStringView piece, unsigned char *out)
{
    const char16_t *p = piece.utf16();
    int bad = 0;
    for (qsizetype i = 0; i < piece.size() / 2; ++i) {
        const int hi = digitOf(p[2 * i]);
        const int lo = digitOf(p[2 * i + 1]);
        bad |= hi | lo;
        out[i] = static_cast<unsigned char>(((hi & 0x0F) << 4) | (lo & 0x0F));
    }
    return bad >= 0;
}

// One cipher call on a piece of at most 256 digits, its result appended to out as upper-case
// digits. A malformed piece adds nothing. Deciphering with strip drops the padding bytes (00 and
// 80) at the end.
void appendPiece(QString &out, int mode, const char *key, QStringView piece, bool strip)
{
    if (piece.isEmpty() || piece.size() > kPieceDigits || piece.size() % 2 != 0 || (mode != 0 && mode != 1))
        return;
    unsigned char data[kPieceDigits / 2 + kResultSlack];
    if (!parseDigits(piece, data))
        return;
    int n = TripleDESBytes(static_cast<uint8_t>(mode), key, data, int(piece.size() / 2));
    if (n <= 0)
        return;
    if (strip && mode == 0)
        while (n >= 1 && (data[n - 1] == 0x00 || data[n - 1] == 0x80))
            --n;
    const qsizetype at = out.size();
    out.resize(at + 2 * n);
    writeHex(data, n, reinterpret_cast<char16_t *>(out.data()) + at);
}

QString cipherChunk(int mode, const QString &key, const QString &hex, bool strip)
{
    QString out;
    if (hex.isEmpty() || hex.size() > kPieceDigits)
        return out;
    appendPiece(out, mode, narrowKey(key).constData(), hex, strip);
    return out;
}

QString cipherPieces(int mode, const QString &key, const QString &hex, bool strip)
{
    QString out;
    if (hex.isEmpty())
        return out;
    const qsizetype pieces = (hex.size() + kPieceDigits - 1) / kPieceDigits;
    out.reserve(hex.size() + pieces * kResultSlack);
    const KeyText k = narrowKey(key);
    const QStringView all(hex);
    for (qsizetype at = 0; at < hex.size(); at += kPieceDigits)
        appendPiece(out, mode, k.constData(), all.mid(at, kPieceDigits), strip);
    return out;
}

struct KeyCache {
    std::mutex lock;
    bool filled = false;
    unsigned folderGeneration = 0;
    QString keys[2];
};

KeyCache &keyCache()
{
    static KeyCache c;
    return c;
}

}

namespace mdlEncrypt {

QByteArray HexToBytes(const QString &hex)
{
    QByteArray out(hex.size() / 2, Qt::Uninitialized);
    parseHexInto(hex, out.data());
    return out;
}

QString BytesToHex(const QByteArray &bytes)
{
    return formatHex(bytes.constData(), bytes.size());
}

QString GetCipherKey(int keyNumber)
{
    if (keyNumber != 0 && keyNumber != 1)
        return QString();
    const unsigned generation = AppPath::generation();
    KeyCache &c = keyCache();
    std::lock_guard guard(c.lock);
    if (!c.filled || c.folderGeneration != generation) {
        const QString section = QStringLiteral("Cipher");
        const QString common = InstallationSettings::value(section, QStringLiteral("Common"));
        c.keys[0] = CipherHex(1, common, InstallationSettings::value(section, QStringLiteral("Key0")));
        c.keys[1] = CipherHex(1, common, InstallationSettings::value(section, QStringLiteral("Key1")));
        c.folderGeneration = generation;
        c.filled = true;
    }
    return c.keys[keyNumber];
}

void ForgetCipherKeys()
{
    KeyCache &c = keyCache();
    std::lock_guard guard(c.lock);
    c.filled = false;
}

QString CipherHexChunk(int mode, const QString &key, const QString &hex)
{
    return cipherChunk(mode, key, hex, true);
}

QString CipherHexNoPadChunk(int mode, const QString &key, const QString &hex)
{
    return cipherChunk(mode, key, hex, false);
}

QString CipherHex(int mode, const QString &key, const QString &hex)
{
    return cipherPieces(mode, key, hex, true);
}

QString CipherHexNoPad(int mode, const QString &key, const QString &hex)
{
    return cipherPieces(mode, key, hex, false);
}

QString HexToText(const QString &hex)
{
    // Most fields are English text or numbers: bytes below 0x80 are their own characters. Any
    // other byte hands the whole field to the code page, which pairs every byte from 0x81 on with
    // the byte after it, exactly as stored text is read back.
    const qsizetype n = hex.size() / 2;
    QVarLengthArray<char, 1024> bytes(n);
    const char16_t *p = QStringView(hex).utf16();
    unsigned seen = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned byte = pairValue(p[2 * i], p[2 * i + 1]);
        bytes[i] = static_cast<char>(byte);
        seen |= byte;
    }
    if (seen < 0x80)
        return QString::fromLatin1(bytes.constData(), n);
    return CodePage::toUnicode(QByteArrayView(bytes.constData(), n));
}

QString TextToHex(const QString &text)
{
    const QByteArray bytes = CodePage::fromUnicode(text);
    return formatHex(bytes.constData(), bytes.size());
}

bool DecryptFile(int mode, const QString &key, const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.exists() || !in.open(QIODevice::ReadOnly) || in.size() <= kMediaHeaderBytes)
        return false;
    const QByteArray header = in.read(kMediaHeaderBytes);
    if (header.size() != kMediaHeaderBytes)
        return false;
    const QByteArray converted = HexToBytes(CipherHexNoPad(mode, key, BytesToHex(header)));
    if (converted.size() != kMediaHeaderBytes)
        return false;

    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(converted) != converted.size())
        return false;
    while (!in.atEnd()) {
        const QByteArray block = in.read(kCopyBlock);
        if (block.isEmpty() || out.write(block) != block.size()) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

QString DecodeField(const QString &storedHex)
{
    return HexToText(CipherHex(0, GetCipherKey(0), storedHex));
}

QString EncodeField(const QString &text)
{
    return CipherHex(1, GetCipherKey(0), TextToHex(text));
}

}
