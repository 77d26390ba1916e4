/*
 * Builds a set of skins in a temporary folder and checks it by decoding the pictures again. The
 * names and backgrounds to look for come from SkinMaker's own lists, and makeSkins has to run
 * first because the later checks read the files it wrote.
 */
#include "SkinMaker.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QImage readPicture(const QString &path)
{
    QImageReader reader(path);
    // The .res ending names no image format, so the reader has to go by the bytes; a failed read
    // gives a null image, which the test looks for.
    reader.setDecideFormatFromContent(true);
    return reader.read();
}
}

// Every skin folder holds readable pictures in distinct colours, one skin lacks Window1.res, the
// background pictures include a JPEG and a GIF, and the program folder carries the default look.
TEST(SkinMaker, MakesSkinsBackgroundsAndTheCurrentSkin)
{
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(SkinMaker::makeSkins(dir.path(), &error)) << error.toStdString();
    const QDir skins(dir.filePath(QStringLiteral("Skin")));
    const QStringList names = SkinMaker::skinNames();
    ASSERT_GE(names.size(), 4);
    EXPECT_EQ(names.first(), QStringLiteral("Default"));
    QSet<QRgb> captionColours;
    int withoutRestore = 0;
    for (const QString &name : names) {
        const QDir skin(skins.filePath(name));
        for (const char *file : { "Beauty.res", "Caption.res", "Window0.res", "Window2.res", "Window3.res" })
            EXPECT_FALSE(readPicture(skin.filePath(QLatin1String(file))).isNull())
                << name.toStdString() << file;
        if (!skin.exists(QStringLiteral("Window1.res")))
            ++withoutRestore;
        // One pixel stands for the whole caption; two skins with the same colour there would merge
        // in the set and leave it smaller than the list of names.
        captionColours << readPicture(skin.filePath(QStringLiteral("Caption.res"))).pixel(10, 12);
    }
    EXPECT_EQ(withoutRestore, 1);
    EXPECT_EQ(captionColours.size(), names.size());
    for (const QString &bg : SkinMaker::backgroundNames())
        EXPECT_FALSE(readPicture(skins.filePath(bg)).isNull()) << bg.toStdString();
    EXPECT_EQ(QImageReader(skins.filePath(QStringLiteral("星点.gif"))).format(), QByteArray("gif"));
    // Compares decoded pixels, so the two files may differ in name and format.
    EXPECT_EQ(readPicture(dir.filePath(QStringLiteral("Beauty.res"))),
        readPicture(skins.filePath(QStringLiteral("Default.jpg"))));
    EXPECT_EQ(readPicture(dir.filePath(QStringLiteral("Window3.res"))),
        readPicture(skins.filePath(QStringLiteral("Default/Window3.res"))));
}
