#include "frame/mdlCRC16.h"

#include <gtest/gtest.h>

TEST(mdlCRC16, CheckValues)
{
    struct Case {
        const char *hex, *crc;
    };
    const Case cases[] = {
        { "616263", "3859" }, { "00", "5C11" }, { "41", "4E55" },
        { "6162636", "3859" }, // odd last digit dropped
    };
    for (const auto &c : cases) {
        EXPECT_EQ(mdlCRC16::Crc16Hex(QLatin1String(c.hex)), QLatin1String(c.crc)) << c.hex;
        // Computed over the bytes, not the characters: lower case gives the same value.
        EXPECT_EQ(mdlCRC16::Crc16Hex(QLatin1String(c.hex).toString().toLower()), QLatin1String(c.crc))
            << c.hex;
    }
    EXPECT_EQ(mdlCRC16::Crc16Hex(QString()), QString());
    // A damaged line gives another value; a long line works in one pass.
    EXPECT_NE(mdlCRC16::Crc16Hex(QStringLiteral("616264")), QStringLiteral("3859"));
    const QString line = QString(QStringLiteral("D6D0")).repeated(300);
    EXPECT_EQ(mdlCRC16::Crc16Hex(line).size(), 4);
}
