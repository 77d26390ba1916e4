#include "CipherInstallation.h"

#include "frame/mdlEncrypt.h"

#include <QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace mdlEncrypt;

namespace {
const QString kKey = QStringLiteral("0123456789ABCDEFFEDCBA9876543210");

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// 130 bytes 00 01 .. 81: two pieces of 256 and 4 digits.
QString countingHex(int bytes)
{
    QByteArray b;
    for (int i = 0; i < bytes; ++i)
        b.append(char(i));
    return BytesToHex(b);
}
}

TEST(mdlEncrypt, HexAndBytes)
{
    EXPECT_EQ(BytesToHex(QByteArray("\x00\x0A\xFF", 3)), QStringLiteral("000AFF"));
    struct Case {
        QString hex;
        QByteArray bytes;
    };
    const Case cases[] = {
        { QStringLiteral("000AFF"), QByteArray("\x00\x0A\xFF", 3) },
        { QStringLiteral("000aff"), QByteArray("\x00\x0A\xFF", 3) }, // any case
        { QStringLiteral("41A"), QByteArray("\x41") }, // odd last digit dropped
        { QStringLiteral("4G"), QByteArray("\x04") }, // leading valid digit only
        { QStringLiteral("G4"), QByteArray("\x00", 1) }, // no valid leading digit
        { QStringLiteral("中文"), QByteArray("\x00", 1) },
        { QString(), QByteArray() },
    };
    for (const auto &c : cases)
        EXPECT_EQ(HexToBytes(c.hex), c.bytes) << c.hex.toStdString();
}

TEST(mdlEncrypt, TextAndHex)
{
    EXPECT_EQ(TextToHex(QStringLiteral("A中")), QStringLiteral("41D6D0"));
    EXPECT_EQ(TextToHex(QStringLiteral("a\n")), QStringLiteral("610A"));
    EXPECT_EQ(TextToHex(QStringLiteral("x") + QChar(0x05D0)), QStringLiteral("783F")); // no code: "?"
    EXPECT_EQ(TextToHex(QString()), QString());
    struct Case {
        QString hex, text;
    };
    const Case cases[] = {
        { QStringLiteral("41D6D0"), QStringLiteral("A中") },
        { QStringLiteral("41d6d0"), QStringLiteral("A中") },
        { QStringLiteral("41D6"), QStringLiteral("A") }, // lead byte without trail byte dropped
        { QStringLiteral("414"), QStringLiteral("A") }, // odd last digit dropped
        { QString(), QString() },
    };
    for (const auto &c : cases)
        EXPECT_EQ(HexToText(c.hex), c.text) << c.hex.toStdString();
}

// Cipher results computed with the command line (see TripleDESVBTest for the command): the piece
// 00 01 .. 7F, and the piece 80 81 padded 80 81 80 00 00 00 00 00, each from a zero IV.
TEST(mdlEncrypt, PiecesAreSeparateCipherCalls)
{
    const QString piece1 = QStringLiteral(
        "52C5C0705D9089E1FD2F0CF61DD3BC0AC0A3E54B8860076A1EC9453C5A31BF0F1ABB884757D616C7686DCD1FCEACCCE7"
        "39C814F15F1EFD14B9504DC8301AEEF8A215C5AE5FBDC6EC2E0D10233F76987CD1FE76DA697EDD5703F4807DD56CC8"
        "8788BAB7911CB44A096E448817CD6D959573B7D57C4DE368B9545EF3AF1C04B77C");
    const QString piece2 = QStringLiteral("B5F7BB4B93DEA77C");
    const QString plain = countingHex(130);
    ASSERT_EQ(plain.size(), 260);
    const QString enciphered = CipherHex(1, kKey, plain);
    EXPECT_EQ(enciphered, piece1 + piece2);
    EXPECT_EQ(CipherHexNoPad(1, kKey, plain), piece1 + piece2);
    // Deciphering in the same pieces, 256 digits, then 16: the padding goes.
    EXPECT_EQ(CipherHex(0, kKey, enciphered), plain);
    EXPECT_EQ(CipherHexNoPad(0, kKey, enciphered), plain + QStringLiteral("800000000000"));
    // Exactly 256 digits are one piece; 257 digits are two, of 256 and 1 (which the cipher refuses).
    EXPECT_EQ(CipherHex(1, kKey, plain.left(256)), piece1);
    EXPECT_EQ(CipherHex(1, kKey, plain.left(257)), piece1);
    EXPECT_EQ(CipherHexChunk(1, kKey, plain.left(256)), piece1);
    EXPECT_EQ(CipherHexChunk(1, kKey, plain.left(258)), QString()); // a chunk longer than 256
}

TEST(mdlEncrypt, DecipherRemovesTrailingZeroAndEightyBytes)
{
    struct Case {
        QString plain, back;
    };
    const Case cases[] = {
        { QStringLiteral("41D6D0"), QStringLiteral("41D6D0") },
        { QStringLiteral("4100"), QStringLiteral("41") },
        { QStringLiteral("418000"), QStringLiteral("41") },
        { QStringLiteral("41800041"), QStringLiteral("41800041") }, // only trailing ones
        { QStringLiteral("0080"), QString() },
        { QStringLiteral("00112233445566778899AABBCCDDEE80"),
            QStringLiteral("00112233445566778899AABBCCDDEE") },
    };
    for (const auto &c : cases) {
        const QString enciphered = CipherHexChunk(1, kKey, c.plain);
        EXPECT_EQ(CipherHexChunk(0, kKey, enciphered), c.back) << c.plain.toStdString();
        EXPECT_EQ(CipherHexChunk(0, kKey, enciphered.toLower()), c.back) << c.plain.toStdString();
    }
}

// Bad input gives the empty text (a piece the cipher refuses adds nothing), never a crash.
TEST(mdlEncrypt, BadInputGivesEmptyText)
{
    struct Case {
        int mode;
        QString key, hex;
    };
    const Case cases[] = {
        { 1, kKey, QString() },
        { 0, kKey, QString() },
        { 1, kKey, QStringLiteral("414") }, // odd length
        { 1, kKey, QStringLiteral("41ZZ") }, // not hexadecimal
        { 1, kKey, QStringLiteral("41中") },
        { 0, kKey, QStringLiteral("DD2AFAD6D1BEAF3") }, // a block short of a digit
        { 0, kKey, QStringLiteral("DD2AFAD6") }, // half a block
        { 1, QString(), QStringLiteral("4142") }, // the key of an unknown key number
        { 1, kKey.left(31), QStringLiteral("4142") },
        { 1, kKey + QStringLiteral("00"), QStringLiteral("4142") },
        { 2, kKey, QStringLiteral("4142") },
        { -1, kKey, QStringLiteral("4142") },
        { 257, kKey, QStringLiteral("4142") },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CipherHex(c.mode, c.key, c.hex), QString()) << c.mode << " " << c.hex.toStdString();
        EXPECT_EQ(CipherHexNoPadChunk(c.mode, c.key, c.hex), QString())
            << c.mode << " " << c.hex.toStdString();
    }
}

TEST(mdlEncrypt, KeysComeFromTheInstallation)
{
    {
        CipherInstallation install;
        EXPECT_EQ(GetCipherKey(0), QLatin1String(CipherInstallation::kBuiltKey0));
        EXPECT_EQ(GetCipherKey(1), QLatin1String(CipherInstallation::kBuiltKey1));
        for (int other : { -1, 2, 3, 1000 })
            EXPECT_EQ(GetCipherKey(other), QString()) << other;
        // "Hello" under key 0 (padded 48656C6C6F800000), computed with the command line.
        EXPECT_EQ(EncodeField(QStringLiteral("Hello")), QStringLiteral("DD2AFAD6D1BEAF33"));
        EXPECT_EQ(DecodeField(QStringLiteral("DD2AFAD6D1BEAF33")), QStringLiteral("Hello"));
        EXPECT_EQ(DecodeField(QString()), QString());
        EXPECT_EQ(EncodeField(QString()), QString());
    }
    {
        // Another installation, other keys: nothing of the first one is kept.
        CipherInstallation other(QByteArray("[Cipher]\nCommon=FFEEDDCCBBAA99887766554433221100\nKey0=")
            + CipherInstallation::kKey0 + "\nKey1=" + CipherInstallation::kKey1 + "\n");
        EXPECT_NE(GetCipherKey(0), QLatin1String(CipherInstallation::kBuiltKey0));
        EXPECT_EQ(GetCipherKey(0).size(), 32);
        EXPECT_NE(DecodeField(QStringLiteral("DD2AFAD6D1BEAF33")), QStringLiteral("Hello"));
    }
    {
        // No cipher texts at all: empty keys, fields decode to nothing.
        CipherInstallation empty(QByteArray("[Other]\nX=1\n"));
        EXPECT_EQ(GetCipherKey(0), QString());
        EXPECT_EQ(DecodeField(QStringLiteral("DD2AFAD6D1BEAF33")), QString());
    }
}

// Sentences of every length come back as they were written, across piece boundaries.
TEST(mdlEncrypt, FieldsRoundTrip)
{
    CipherInstallation install;
    const QString word = QStringLiteral("Tom 说: \"It's a fine day,\" 天气很好。");
    for (int repeat = 0; repeat <= 12; ++repeat) {
        QString text;
        for (int i = 0; i < repeat; ++i)
            text += word;
        text += QStringLiteral("End");
        const QString stored = EncodeField(text);
        EXPECT_EQ(stored, stored.toUpper());
        EXPECT_EQ(DecodeField(stored), text) << repeat;
        EXPECT_EQ(DecodeField(stored.toLower()), text) << repeat;
    }
    // Sentence marks are stored the same way and read back as numbers.
    EXPECT_EQ(DecodeField(EncodeField(QStringLiteral("1234"))).toInt(), 1234);
}

TEST(mdlEncrypt, DecryptFileDeciphersTheHeaderOnly)
{
    CipherInstallation install;
    const QString key = GetCipherKey(0);
    QByteArray plain;
    for (int i = 0; i < 5000; ++i)
        plain.append(char((i * 7) % 256));
    const QString plainFile = install.file(QStringLiteral("plain.wav"));
    const QString sealed = install.file(QStringLiteral("sealed.snd"));
    const QString opened = install.file(QStringLiteral("opened.wav"));
    ASSERT_TRUE(writeAll(plainFile, plain));

    ASSERT_TRUE(DecryptFile(1, key, plainFile, sealed));
    const QByteArray sealedBytes = readAll(sealed);
    ASSERT_EQ(sealedBytes.size(), plain.size());
    EXPECT_NE(sealedBytes.left(208), plain.left(208));
    EXPECT_EQ(sealedBytes.mid(208), plain.mid(208));
    // The header is two pieces, 256 and 160 digits, each from a zero IV.
    const QString headerHex = BytesToHex(plain.left(208));
    EXPECT_EQ(BytesToHex(sealedBytes.left(208)),
        CipherHexNoPadChunk(1, key, headerHex.left(256)) + CipherHexNoPadChunk(1, key, headerHex.mid(256)));

    ASSERT_TRUE(DecryptFile(0, key, sealed, opened));
    EXPECT_EQ(readAll(opened), plain);
}

TEST(mdlEncrypt, DecryptFileEdgeCases)
{
    CipherInstallation install;
    const QString key = GetCipherKey(1);
    const QString target = install.file(QStringLiteral("target.wav"));

    // Missing source: false, nothing written.
    EXPECT_FALSE(DecryptFile(0, key, install.file(QStringLiteral("missing.snd")), target));
    EXPECT_FALSE(QFile::exists(target));

    // 208 bytes or fewer are refused.
    for (int size : { 0, 1, 207, 208 }) {
        const QString small = install.file(QStringLiteral("small.snd"));
        ASSERT_TRUE(writeAll(small, QByteArray(size, 'x')));
        EXPECT_FALSE(DecryptFile(0, key, small, target)) << size;
        EXPECT_FALSE(QFile::exists(target)) << size;
    }

    // 209 bytes give 209 bytes; a shorter second source leaves no tail of the first.
    const QString longer = install.file(QStringLiteral("long.snd"));
    const QString shorter = install.file(QStringLiteral("short.snd"));
    ASSERT_TRUE(writeAll(longer, QByteArray(4000, 'L')));
    ASSERT_TRUE(writeAll(shorter, QByteArray(209, 'S')));
    ASSERT_TRUE(DecryptFile(0, key, longer, target));
    EXPECT_EQ(QFile(target).size(), 4000);
    ASSERT_TRUE(DecryptFile(0, key, shorter, target));
    EXPECT_EQ(QFile(target).size(), 209);
    EXPECT_EQ(readAll(target).right(1), QByteArray("S"));

    // A key the cipher refuses (an unknown key number) writes nothing and keeps the old copy.
    EXPECT_FALSE(DecryptFile(0, GetCipherKey(5), longer, target));
    EXPECT_EQ(QFile(target).size(), 209);

    // A target that cannot be written.
    EXPECT_FALSE(DecryptFile(0, key, longer, install.file(QStringLiteral("no/such/folder/t.wav"))));
}

// Decoding from worker threads (a search over the whole course may split its work) gives the same
// texts: every thread has its own cipher context and conversions, the keys are built once.
TEST(mdlEncrypt, DecodesFromSeveralThreads)
{
    CipherInstallation install;
    QStringList texts, stored;
    for (int i = 0; i < 200; ++i) {
        texts << QStringLiteral("Sentence %1 第%1句").arg(i).repeated(1 + i % 9);
        stored << EncodeField(texts.last());
    }
    ForgetCipherKeys();
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            for (int round = 0; round < 5; ++round)
                for (int i = 0; i < stored.size(); ++i)
                    if (DecodeField(stored[i]) != texts[i])
                        ++wrong;
        });
    for (auto &w : workers)
        w.join();
    EXPECT_EQ(wrong.load(), 0);
}
