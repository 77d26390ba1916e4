/*
 * Writes and reads ini files through PrivateProfile, then checks how Controls converts colour
 * values. Each PrivateProfile call names its file, so a write must be visible to the next read.
 * The two helpers go around PrivateProfile to the raw bytes, which lets the tests pin down
 * encoding and line ends.
 */
#include "platform/PrivateProfile.h"
#include "platform/Controls.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// ASSERT_TRUE needs a function returning void and, on failure, leaves only this helper, not the
// calling test.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}

// The first write creates the file; later writes replace in place or add at the end of the section.
TEST(PrivateProfile, WritesLikeTheSystemFunctions)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.ini"));
    EXPECT_EQ(PrivateProfile::getString("S", "k", "dflt", 256, file), QStringLiteral("dflt"));
    EXPECT_EQ(PrivateProfile::getInt("S", "k", 7, file), 7);
    ASSERT_TRUE(PrivateProfile::writeString("COLOURfrmA", "lbl_FONT", "12?", file));
    ASSERT_TRUE(PrivateProfile::writeString("FONTfrmA", "txt_NAME", QStringLiteral("宋体?"), file));
    // Sections match without regard to case: the key joins [COLOURfrmA], whose header keeps its
    // spelling, and lands ahead of [FONTfrmA].
    ASSERT_TRUE(PrivateProfile::writeString("colourfrma", "LBL_BACK", "5?", file));
    // Replaces the lbl_FONT line where it stands; the key takes the new spelling and 12? becomes
    // 13?.
    ASSERT_TRUE(PrivateProfile::writeString("COLOURfrmA", "lbl_font", "13?", file));
    // The four bytes are 宋体 at two bytes a character, where UTF-8 would need six.
    const QByteArray expected = "[COLOURfrmA]\r\nlbl_font=13?\r\nLBL_BACK=5?\r\n[FONTfrmA]\r\ntxt_NAME="
        + QByteArray("\xCB\xCE\xCC\xE5") + "?\r\n";
    EXPECT_EQ(readAll(file), expected);
    EXPECT_EQ(PrivateProfile::getString("fontfrma", "TXT_name", "", 256, file), QStringLiteral("宋体?"));
    // Folders on the way are not created, so the write reports failure.
    EXPECT_FALSE(PrivateProfile::writeString("S", "k", "v", dir.filePath("missing/folder/a.ini")));
}

// Reading: trimming, quotes, numbers with signs, empty and missing values, the byte limit.
TEST(PrivateProfile, ReadsValuesAndNumbers)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("b.ini"));
    const QByteArray longValue(300, 'x');
    writeAll(file,
        "; comment\n[S]\n  a =  -2147483640?  \nb=\"quoted\"\nc=abc?\nd=\ne=10.5?\nlong=" + longValue
            + "\nwide=" + QByteArray(253, 'y') + "\xCB\xCE\n[T]\na=other\n");
    struct Case {
        const char *key;
        int def;
        int expected;
    };
    // Reading stops at the first character that is no digit: 10.5? gives 10 and abc? gives 0. The
    // default serves for a missing key and also for an empty value, as with d.
    const Case ints[]
        = { { "a", 1, -2147483640 }, { "c", 1, 0 }, { "d", 9, 9 }, { "e", 1, 10 }, { "nokey", 4, 4 } };
    for (const auto &c : ints)
        EXPECT_EQ(PrivateProfile::getInt("s", c.key, c.def, file), c.expected) << c.key;
    EXPECT_EQ(PrivateProfile::getString("S", "b", "", 256, file), QStringLiteral("quoted"));
    EXPECT_EQ(PrivateProfile::getString("T", "a", "", 256, file), QStringLiteral("other"));
    // The size counts a terminator, so 255 leaves room for 254 of the 300 bytes. In the wide value
    // below, 253 letters leave one byte, too little for the two-byte character.
    EXPECT_EQ(PrivateProfile::getString("S", "long", "", 255, file).size(), 254);
    // A double-byte character that does not fit is left out whole.
    EXPECT_EQ(PrivateProfile::getString("S", "wide", "", 255, file), QString(253, QLatin1Char('y')));
}

// Colour values: plain colours are BGR; system colours follow the desktop palette; others are no colour.
TEST(Controls, ColourValues)
{
    EXPECT_EQ(*Controls::toQColor(0xAEAEAE), QColor(0xAE, 0xAE, 0xAE));
    // The highest of the three bytes is blue, so 0xC00000 is pure blue and not red.
    EXPECT_EQ(*Controls::toQColor(0xC00000), QColor(0, 0, 0xC0));
    EXPECT_EQ(Controls::fromQColor(QColor(1, 2, 3)), 0x030201);
    const QPalette pal = QApplication::palette();
    EXPECT_EQ(*Controls::toQColor(Controls::vbWindowText), pal.color(QPalette::Active, QPalette::Text));
    EXPECT_EQ(*Controls::toQColor(Controls::vbWindowBackground), pal.color(QPalette::Active, QPalette::Base));
    // Negative values have the top bit set, as system colours do, but these name no known one;
    // 0x1000000 is one past the largest plain colour, 0xFFFFFF.
    EXPECT_FALSE(Controls::toQColor(-5));
    EXPECT_FALSE(Controls::toQColor(qint32(0x800000FFu)));
    EXPECT_FALSE(Controls::toQColor(0x1000000));
}
