// Fonts named by windows and the settings file draw Chinese text with an installed face.
#include "platform/Fonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

TEST(Fonts, NamedFontsResolveToInstalledFacesThatHoldChinese)
{
    Fonts::install();
    // Windows font names, Chinese and Latin, each of which must have at least one substitute.
    const char *names[] = {"宋体", "新宋体", "黑体", "楷体_GB2312", "Tahoma", "MS Sans Serif", "SimSun"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        const QString family = QString::fromUtf8(name);
        EXPECT_FALSE(Fonts::substitutes(family).isEmpty());
        const QFont f = Fonts::font(family, 12);
        const QFontMetrics fm(f);
        // Each character here fits one UTF-16 unit, so a single QChar is a whole code point for
        // inFontUcs4.
        for (QChar c : QStringLiteral("确定取消学习"))
            EXPECT_TRUE(fm.inFontUcs4(c.unicode())) << "glyph missing";
        EXPECT_DOUBLE_EQ(f.pointSizeF(), 12.0);
        // QFontInfo reports the face actually matched, while f.family() only repeats the name
        // asked for, so a fallback outside the substitute list shows up here.
        EXPECT_TRUE(Fonts::substitutes(family).contains(QFontInfo(f).family())) << QFontInfo(f).family().toStdString();
    }
    EXPECT_TRUE(Fonts::substitutes(QStringLiteral("No Such Face")).isEmpty());
    EXPECT_TRUE(QFontMetrics(QApplication::font()).inFontUcs4(U'准'));
}
