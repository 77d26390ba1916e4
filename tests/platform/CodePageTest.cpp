#include "platform/CodePage.h"

#include <gtest/gtest.h>

// Text to code page 936 bytes and back, with characters the code page lacks.
TEST(CodePage, ConvertsBothWays)
{
    struct Case {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        { QStringLiteral("A中"), QByteArray("\x41\xD6\xD0") },
        { QStringLiteral("Hello, 世界!"), QByteArray("Hello, \xCA\xC0\xBD\xE7!") },
        { QString(), QByteArray() },
        { QStringLiteral("€"), QByteArray("\x80") },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CodePage::fromUnicode(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(CodePage::toUnicode(c.bytes), c.text) << c.text.toStdString();
    }
}

TEST(CodePage, UnrepresentableCharactersBecomeQuestionMarks)
{
    // Hebrew alef, an emoji (a surrogate pair: one "?"), a lone surrogate.
    const QString text = QStringLiteral("a") + QChar(0x05D0) + QStringLiteral("b")
        + QString::fromUcs4(U"\U0001F600") + QChar(0xD800) + QStringLiteral("中");
    EXPECT_EQ(CodePage::fromUnicode(text), QByteArray("a?b??\xD6\xD0"));
    // A lone high surrogate at the very end.
    EXPECT_EQ(CodePage::fromUnicode(QStringLiteral("x") + QChar(0xD800)), QByteArray("x?"));
}

TEST(CodePage, BrokenBytesStayInStep)
{
    struct Case {
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        { QByteArray("\x41\xD6"), QStringLiteral("A") }, // lead byte without trail byte
        { QByteArray("\x81\x30\x41"), QStringLiteral("?A") }, // a pair that is no character
        { QByteArray("\xFF\xFF\xD6\xD0"), QStringLiteral("?中") },
        { QByteArray("a\0b", 3), QStringLiteral("a") + QChar(0) + QStringLiteral("b") },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CodePage::toUnicode(c.bytes), c.text) << c.bytes.toHex().toStdString();
}

// Every pair from a lead byte on reads the same through the pair table as through the converter
// itself; a byte 0x80 in front sends the whole text to the converter.
TEST(CodePage, PairTableReadsEveryPairAsTheConverterDoes)
{
    int differences = 0;
    for (int lead = 0x81; lead <= 0xFF; ++lead)
        for (int trail = 0; trail <= 0xFF; ++trail) {
            const QByteArray text = QByteArray("a") + char(lead) + char(trail) + "b";
            const QString viaConverter = CodePage::toUnicode(QByteArray("\x80") + text).mid(1);
            const QString viaTable = CodePage::toUnicode(text);
            if (viaTable != viaConverter && ++differences <= 5)
                ADD_FAILURE() << std::hex << lead << " " << trail;
        }
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(CodePage::toUnicode(QByteArray("\xD6\xD0\xCE\xC4")), QStringLiteral("中文"));
}
