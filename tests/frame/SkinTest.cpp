#include "SkinTestWindow.h"
#include "frame/mdlFunctionSkin.h"

#include <gtest/gtest.h>

namespace {
QColor pixel(const QPixmap &p, int x = 0, int y = 0)
{
    return p.toImage().pixelColor(x, y);
}

void writeSkin(const TempProgramFolder &folder, bool withWindow2 = true)
{
    folder.picture("Beauty.res", Qt::red, QSize(16, 16), "JPG");
    folder.picture("Caption.res", Qt::blue, QSize(40, 20));
    const QColor buttons[4] = { Qt::green, Qt::yellow, Qt::cyan, Qt::magenta };
    for (int i = 0; i < 4; ++i)
        if (i != 2 || withWindow2)
            folder.picture(
                QStringLiteral("Window%1.res").arg(i), buttons[i], QSize(16, 16), i == 3 ? "BMP" : "PNG");
}
}

// The skin pictures reach the named controls; a missing file or control leaves the designed picture.
TEST(Skins, ApplySkinLoadsThePicturesIntoTheNamedControls)
{
    TempProgramFolder folder;
    writeSkin(folder, false);
    SkinTestWindow w(QStringLiteral("frmTest"), false);
    // A window may also name its array elements "name(index)".
    auto *restore = w.make<QLabel>("picWindowState(1)");
    folder.picture("Window1.res", Qt::darkBlue, QSize(16, 16));
    mdlFunction::ApplySkin(w.form.get());
    EXPECT_EQ(pixel(restore->pixmap()), QColor(Qt::darkBlue));
    EXPECT_EQ(Controls::controlKey(restore), QStringLiteral("picWindowState_1"));
    EXPECT_GT(pixel(w.imgBack->picture()).red(), 240);
    EXPECT_LT(pixel(w.imgBack->picture()).green(), 20);
    EXPECT_EQ(pixel(w.imgCaption->picture()), QColor(Qt::blue));
    EXPECT_EQ(w.imgCaption->picture().size(), QSize(40, 20));
    EXPECT_EQ(pixel(w.picWindowState[0]->picture()), QColor(Qt::green));
    EXPECT_EQ(pixel(w.picWindowState[2]->picture()), QColor(Qt::gray)); // no Window2.res: as designed
    EXPECT_EQ(pixel(w.picWindowState[3]->picture()), QColor(Qt::magenta));
}

// Empty files, files that are no picture and a missing skin leave every picture as it was.
TEST(Skins, BadSkinFilesChangeNothing)
{
    TempProgramFolder folder;
    folder.text("Beauty.res", "");
    folder.text("Caption.res", "this is not a picture");
    folder.text("Window0.res", QByteArray("\x89PNG\r\n\x1a\n broken", 16));
    SkinTestWindow w;
    w.imgCaption->setPicture(solid(Qt::black));
    mdlFunction::ApplySkin(w.form.get());
    EXPECT_FALSE(w.imgBack->hasPicture());
    EXPECT_EQ(pixel(w.imgCaption->picture()), QColor(Qt::black));
    EXPECT_EQ(pixel(w.picWindowState[0]->picture()), QColor(Qt::gray));
    // Nothing to tile with: the panels and the face stay unpainted, and nothing hangs.
    w.imgCaption->setPicture(QPixmap());
    mdlFunction::TileSkinPictures(w.form.get(), 0);
    EXPECT_TRUE(w.picMain->drawing().isNull());
    EXPECT_EQ(FormSurface::find(w.form.get()), nullptr);
}

// Mode 1 tiles the caption over the top strip only, any other mode over the whole face; the panels
// with autoRedraw get the background tile, picLsvBg and the other boxes keep their own painting.
TEST(Skins, TileSkinPicturesPaintsFaceAndPanels)
{
    TempProgramFolder folder;
    writeSkin(folder);
    for (int mode : { 1, 0, 2 }) {
        SkinTestWindow w;
        mdlFunction::ApplySkin(w.form.get());
        w.picLsvBg->paintPicture(solid(Qt::darkGreen, QSize(30, 30)), 0, 0);
        mdlFunction::TileSkinPictures(w.form.get(), mode);
        const QImage face = FormSurface::find(w.form.get())->drawing();
        ASSERT_EQ(face.size(), QSize(300, 200));
        EXPECT_EQ(face.pixelColor(299, 19), QColor(Qt::blue)) << mode; // the last partial tile of the row
        const QColor low = face.pixelColor(150, 199);
        if (mode == 1)
            EXPECT_EQ(low.alpha(), 0) << mode;
        else
            EXPECT_EQ(low, QColor(Qt::blue)) << mode;
        // What the learner sees: the face shows between the controls.
        const QImage shown = w.form->grab().toImage();
        EXPECT_EQ(shown.pixelColor(150, 10), QColor(Qt::blue));
        const QImage panel = w.picMain->rendered();
        EXPECT_GT(panel.pixelColor(99, 49).red(), 240) << mode;
        EXPECT_GT(panel.pixelColor(0, 0).red(), 240) << mode;
        EXPECT_EQ(w.picLsvBg->rendered().pixelColor(5, 5), QColor(Qt::darkGreen));
        EXPECT_TRUE(w.picPlain->drawing().isNull());
        EXPECT_EQ(pixel(w.picWindowState[2]->picture()), QColor(Qt::cyan));
    }
}

// The skin read ahead at start-up serves the first window; a file changed since then is read anew,
// and the pictures read ahead are taken once.
TEST(Skins, PicturesReadAheadServeTheFirstWindowUnlessTheFileChanged)
{
    TempProgramFolder folder;
    writeSkin(folder);
    mdlFunction::PrepareSkinFiles();
    // Replaced after it was read ahead: another size and colour.
    folder.picture("Caption.res", Qt::darkRed, QSize(24, 12));
    SkinTestWindow first;
    mdlFunction::ApplySkin(first.form.get());
    EXPECT_EQ(pixel(first.picWindowState[0]->picture()), QColor(Qt::green));
    EXPECT_EQ(pixel(first.imgCaption->picture()), QColor(Qt::darkRed));
    EXPECT_EQ(first.imgCaption->picture().size(), QSize(24, 12));
    // A later window reads the files as they are now.
    folder.picture("Window0.res", Qt::darkCyan, QSize(16, 16));
    SkinTestWindow second;
    mdlFunction::ApplySkin(second.form.get());
    EXPECT_EQ(pixel(second.picWindowState[0]->picture()), QColor(Qt::darkCyan));
}
