#include "frame/frmSkin.h"
#include "SkinTestWindow.h"
#include "frame/mdlForms.h"
#include "frame/mdlFunctionSkin.h"
#include "frame/mdlIniFile.h"
#include "frame/mdlMain.h"
#include "platform/lvButtons_H.h"
#include "support/TestInstallation.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTest>

#include <gtest/gtest.h>

namespace {
QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
QImage image(const QPixmap &p)
{
    return p.toImage().convertToFormat(QImage::Format_RGB32);
}
QImage fileImage(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}
void clickItem(QListWidget *list, const QString &text, Qt::MouseButton button = Qt::LeftButton)
{
    const auto items = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    const QRect r = list->visualItemRect(items.first());
    QTest::mouseClick(list->viewport(), button, {}, r.center());
}
QString shotFolder()
{
    const QString dir = QStringLiteral(TARVESSA_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    return dir;
}
}

// The chooser lists the skins and background pictures of the installation, dresses itself, and a
// click on a skin copies its pictures into the program folder; a skin without Window1.res leaves the
// restore button of the skin before.
TEST(SkinChooser, ListsAndAppliesSkins)
{
    TestInstallation inst;
    ASSERT_TRUE(inst.isValid());
    QFile::remove(mdlIniFile::IniFilePath());
    frmSkin w;
    w.show();
    QStringList skins;
    for (int i = 0; i < w.lstSkin->count(); ++i)
        skins << w.lstSkin->item(i)->text();
    EXPECT_TRUE(skins.contains("Default") && skins.contains(QStringLiteral("青竹"))
        && skins.contains(QStringLiteral("墨夜")));
    QStringList pictures;
    for (int i = 0; i < w.filPicture->count(); ++i)
        pictures << w.filPicture->item(i)->text();
    EXPECT_TRUE(pictures.contains("Default.jpg") && pictures.contains(QStringLiteral("星点.gif")));
    EXPECT_EQ(w.lblCaption->text(), mdlMain::AppTitle + QStringLiteral(" - 心情中心"));
    EXPECT_EQ(w.lblCaption->palette().color(QPalette::WindowText), QColor(0, 0, 0xC0));
    EXPECT_EQ(image(w.picWindowState[3]->picture()), fileImage(inst.file("Window3.res")));
    w.grab().save(shotFolder() + "/frmSkin-default.png");

    clickItem(w.lstSkin, QStringLiteral("青竹"));
    const QString green = inst.file(QStringLiteral("Skin/青竹/"));
    EXPECT_EQ(bytes(inst.file("Window1.res")), bytes(green + "Window1.res"));
    EXPECT_EQ(image(w.imgCaption->picture()), fileImage(green + "Caption.res"));
    clickItem(w.lstSkin, QStringLiteral("墨夜"));
    const QString night = inst.file(QStringLiteral("Skin/墨夜/"));
    EXPECT_EQ(bytes(inst.file("Window0.res")), bytes(night + "Window0.res"));
    EXPECT_EQ(bytes(inst.file("Window1.res")), bytes(green + "Window1.res"));
    EXPECT_EQ(image(w.picWindowState[0]->picture()), fileImage(night + "Window0.res"));
    EXPECT_EQ(
        w.picSound->drawing().pixelColor(5, 5).rgb(), fileImage(night + "Beauty.res").pixelColor(5, 5).rgb());
    w.grab().save(shotFolder() + "/frmSkin-night.png");

    // A background picture alone goes over Beauty.res.
    clickItem(w.filPicture, QStringLiteral("星点.gif"));
    EXPECT_EQ(bytes(inst.file("Beauty.res")), bytes(inst.file(QStringLiteral("Skin/星点.gif"))));
    EXPECT_EQ(image(w.imgBack->picture()), fileImage(inst.file(QStringLiteral("Skin/星点.gif"))));

    // The right button over a skin name opens the colour menu for the list and chooses nothing.
    const QByteArray window0 = bytes(inst.file("Window0.res"));
    whenOpen([](QWidget *open) {
        if (!qobject_cast<QMenu *>(open))
            return false;
        open->close();
        return true;
    });
    clickItem(w.lstSkin, QStringLiteral("Default"), Qt::RightButton);
    EXPECT_EQ(gPopupTarget, w.lstSkin);
    EXPECT_EQ(bytes(inst.file("Window0.res")), window0);
    w.close();
}

// The caption colour chosen here reaches COLOURfrmSkin when the chooser closes, colours the caption
// label of other windows from their next load, and closing re-dresses and shows the main window.
// The default look then leaves only the four grey boxes in the settings file.
TEST(SkinChooser, CaptionColourDefaultLookAndClosing)
{
    TestInstallation inst;
    ASSERT_TRUE(inst.isValid());
    SkinTestWindow main(QStringLiteral("frmTarvessa"));
    QWidget *mainForm = main.form.get();
    mdlForms::registerForm(QStringLiteral("frmTarvessa"), [mainForm] { return mainForm; });
    ASSERT_EQ(mdlForms::form(QStringLiteral("frmTarvessa")), mainForm);
    {
        frmSkin w;
        w.show();
        clickItem(w.lstSkin, QStringLiteral("暮霞"));
        whenOpen([](QWidget *open) {
            auto *dialog = qobject_cast<QColorDialog *>(open);
            if (!dialog)
                return false;
            dialog->setCurrentColor(QColor(0x80, 0x20, 0x10));
            dialog->accept();
            return true;
        });
        QTest::mouseClick(w.cmdCaption, Qt::LeftButton);
        EXPECT_EQ(w.lblCaption->palette().color(QPalette::WindowText), QColor(0x80, 0x20, 0x10));
        QTest::mouseClick(w.picWindowState[1], Qt::LeftButton); // only for show
        EXPECT_TRUE(w.isVisible());
        QTest::mouseClick(w.picWindowState[3], Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(mdlIniFile::ReadIniInt("COLOURfrmSkin", "lblCaption_FONT", -1), 0x102080);
    EXPECT_EQ(gCurrentForm, mainForm);
    EXPECT_TRUE(mainForm->isVisible());
    EXPECT_EQ(image(main.picWindowState[0]->picture()),
        fileImage(inst.file(QStringLiteral("Skin/暮霞/Window0.res"))));
    EXPECT_EQ(main.lblCaption->palette().color(QPalette::WindowText), QColor(0x80, 0x20, 0x10));

    {
        frmSkin w;
        w.show();
        QTest::mouseClick(w.cmdDefault, Qt::LeftButton);
        EXPECT_EQ(w.lblCaption->palette().color(QPalette::WindowText), QColor(0, 0, 0xC0));
        QFile f(mdlIniFile::IniFilePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(),
            QByteArray("[COLOURfrmTarvessa]\r\nrtbChinese_BACK=11447982?\r\ntxtEnglish_BACK=11447982?\r\n"
                       "[COLOURfrmSound]\r\ntxtContentEn_BACK=11447982?\r\ntxtContentCn_BACK=11447982?\r\n"));
        EXPECT_EQ(bytes(inst.file("Window0.res")), bytes(inst.file("Skin/Default/Window0.res")));
        EXPECT_EQ(bytes(inst.file("Beauty.res")), bytes(inst.file("Skin/Default.jpg")));
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    }
    mdlForms::registerForm(QStringLiteral("frmTarvessa"), [] { return nullptr; });
    main.form.release();
    mdlForms::unload(QStringLiteral("frmTarvessa"));
}

// The caption shows the hide, maximise and close buttons side by side; the restore button lies
// under the maximise button (the chooser is never maximised), so only one of the two is seen.
TEST(SkinChooser, TheCaptionShowsRestoreOrMaximiseNotBoth)
{
    TestInstallation inst;
    ASSERT_TRUE(inst.isValid());
    frmSkin w;
    w.show();
    QList<QWidget *> seen;
    const int y = w.picWindowState[3]->geometry().center().y();
    for (int x = 0; x < w.width(); ++x)
        if (QWidget *c = w.childAt(x, y);
            c && c->objectName() == QLatin1String("picWindowState") && !seen.contains(c))
            seen << c;
    EXPECT_EQ(seen, QList<QWidget *>({ w.picWindowState[0], w.picWindowState[2], w.picWindowState[3] }));
    EXPECT_EQ(w.picWindowState[1]->geometry(), w.picWindowState[2]->geometry());
}

// What a learner sees of a skinned window in each skin (artefacts under build/screenshots).
TEST(SkinChooser, ScreenshotsOfASkinnedWindow)
{
    TestInstallation inst;
    ASSERT_TRUE(inst.isValid());
    for (const QString &skin : { QStringLiteral("Default"), QStringLiteral("青竹") }) {
        for (const QString &name : QDir(inst.file("Skin/" + skin)).entryList({ "*.res" })) {
            QFile::remove(inst.file(name));
            QFile::copy(inst.file("Skin/" + skin + "/" + name), inst.file(name));
        }
        SkinTestWindow w;
        w.lblInfo->setText(QStringLiteral("说明文字"));
        w.lstItems->addItems({ QStringLiteral("第一课"), QStringLiteral("第二课") });
        w.lsvContent->setHeaderHidden(true);
        w.lsvContent->setRootIsDecorated(false);
        for (const char *t : { "Excuse me!", "Yes?", "Is this your handbag?", "Pardon?" })
            new QTreeWidgetItem(w.lsvContent, { QLatin1String(t) });
        w.form->show();
        mdlIniFile::ApplyIniLook(w.form.get());
        w.picLsvBg->setFillColour(0xF5E6D8);
        w.picLsvBg->setForeColour(0xFFFFFF);
        mdlFunction::ApplySkin(w.form.get());
        mdlFunction::TileSkinPictures(w.form.get(), 0);
        const QImage shot = w.form->grab().toImage();
        shot.save(shotFolder() + "/skinned-window-" + (skin == "Default" ? "default" : "green") + ".png");
        // The list view's first and second rows show the band colours.
        const QPoint inList = w.lsvContent->viewport()->mapTo(w.form.get(), QPoint(0, 0));
        const int right = w.lsvContent->viewport()->width() - 3;
        const QRect row0 = w.lsvContent->visualItemRect(w.lsvContent->topLevelItem(0));
        const QRect row1 = w.lsvContent->visualItemRect(w.lsvContent->topLevelItem(1));
        EXPECT_EQ(shot.pixelColor(inList + QPoint(right, row0.center().y())), QColor(0xD8, 0xE6, 0xF5));
        EXPECT_EQ(shot.pixelColor(inList + QPoint(right, row1.center().y())), QColor(Qt::white));
    }
}

// Without a skin folder both lists are empty and the window still works; the default look then
// keeps the current pictures and still resets the settings file.
TEST(SkinChooser, MissingSkinFolder)
{
    TempProgramFolder folder;
    folder.picture("Window0.res", Qt::green, QSize(20, 20));
    mdlIniFile::WriteIniValue("COLOURfrmTest", "lblInfo_FONT", "255");
    frmSkin w;
    w.show();
    EXPECT_EQ(w.lstSkin->count(), 0);
    EXPECT_EQ(w.filPicture->count(), 0);
    EXPECT_EQ(image(w.picWindowState[0]->picture()).pixelColor(3, 3), QColor(Qt::green));
    QTest::mouseClick(w.cmdDefault, Qt::LeftButton);
    EXPECT_EQ(mdlIniFile::ReadIniInt("COLOURfrmTest", "lblInfo_FONT", -1), -1);
    EXPECT_EQ(mdlIniFile::ReadIniInt("COLOURfrmSound", "txtContentCn_BACK", -1), 11447982);
    EXPECT_EQ(image(w.picWindowState[0]->picture()).pixelColor(3, 3), QColor(Qt::green));
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

// A skin or a background picture chosen with the arrow keys is put on as a clicked one is: the
// list's click comes with every change of its chosen item, by mouse or by keyboard.
TEST(SkinChooser, ArrowKeysChooseSkinsAndPicturesAsClicksDo)
{
    TestInstallation inst;
    ASSERT_TRUE(inst.isValid());
    frmSkin w;
    w.show();
    struct Case {
        QListWidget *list;
        QString (*copied)(const TestInstallation &, const QString &chosen);
        const char *target;
    };
    const Case cases[] = {
        { w.lstSkin,
            [](const TestInstallation &i, const QString &chosen) {
                return i.file(QStringLiteral("Skin/") + chosen + QStringLiteral("/Window0.res"));
            },
            "Window0.res" },
        { w.filPicture,
            [](const TestInstallation &i, const QString &chosen) {
                return i.file(QStringLiteral("Skin/") + chosen);
            },
            "Beauty.res" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        ASSERT_GE(c.list->count(), 2);
        clickItem(c.list, c.list->item(0)->text());
        ASSERT_TRUE(bytes(inst.file(c.target)) == bytes(c.copied(inst, c.list->item(0)->text())));
        c.list->setFocus();
        QTest::keyClick(c.list, Qt::Key_Down);
        ASSERT_EQ(c.list->currentRow(), 1);
        const QString chosen = c.list->item(1)->text();
        ASSERT_FALSE(bytes(c.copied(inst, c.list->item(0)->text())) == bytes(c.copied(inst, chosen)));
        EXPECT_TRUE(bytes(inst.file(c.target)) == bytes(c.copied(inst, chosen)))
            << c.target << " does not hold what " << chosen.toStdString() << " brings";
    }
    w.close();
}


// The skin or picture the list shows as chosen is the one the program folder wears, however the
// mouse moved the choice: a left press dragged from one name to another chooses where it is released,
// and the middle button chooses nothing.
TEST(SkinChooser, TheHighlightedSkinIsTheOneWornAfterAnyMouseUse)
{
    TestInstallation inst;
    ASSERT_TRUE(inst.isValid());
    frmSkin w;
    w.show();
    struct Case {
        const char *what;
        QListWidget *list;
        Qt::MouseButton button;
        bool drag;
        QString (*source)(const QString &chosen);
        const char *target;
    };
    auto skinFile = [](const QString &chosen) { return QStringLiteral("Skin/") + chosen + QStringLiteral("/Window0.res"); };
    auto pictureFile = [](const QString &chosen) { return QStringLiteral("Skin/") + chosen; };
    const Case cases[] = {
        { "skin, left button dragged to the next name", w.lstSkin, Qt::LeftButton, true, skinFile, "Window0.res" },
        { "skin, middle button", w.lstSkin, Qt::MiddleButton, false, skinFile, "Window0.res" },
        { "picture, left button dragged to the next name", w.filPicture, Qt::LeftButton, true, pictureFile,
            "Beauty.res" },
        { "picture, middle button", w.filPicture, Qt::MiddleButton, false, pictureFile, "Beauty.res" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GE(c.list->count(), 2);
        clickItem(c.list, c.list->item(0)->text());
        ASSERT_TRUE(bytes(inst.file(c.target)) == bytes(inst.file(c.source(c.list->item(0)->text()))));
        const QPoint first = c.list->visualItemRect(c.list->item(0)).center();
        const QPoint second = c.list->visualItemRect(c.list->item(1)).center();
        if (c.drag) {
            QTest::mousePress(c.list->viewport(), c.button, {}, first);
            QTest::mouseMove(c.list->viewport(), second);
            QTest::mouseRelease(c.list->viewport(), c.button, {}, second);
        } else {
            QTest::mouseClick(c.list->viewport(), c.button, {}, second);
        }
        ASSERT_NE(c.list->currentItem(), nullptr);
        const QString shown = c.list->currentItem()->text();
        EXPECT_TRUE(bytes(inst.file(c.target)) == bytes(inst.file(c.source(shown))))
            << "the list shows " << shown.toStdString() << " as chosen, but " << c.target
            << " holds what " << c.list->item(0)->text().toStdString() << " brought";
    }
    w.close();
}

// Moving the keyboard focus with Tab into the list of background pictures chooses nothing: the
// background the learner wears stays.
TEST(SkinChooser, TabbingIntoThePictureListKeepsTheBackground)
{
    TestInstallation inst;
    ASSERT_TRUE(inst.isValid());
    const QString worn = inst.file(QStringLiteral("Skin/星点.gif"));
    QFile::remove(inst.file("Beauty.res"));
    ASSERT_TRUE(QFile::copy(worn, inst.file("Beauty.res")));
    frmSkin w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.lstSkin->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), w.lstSkin);
    // The key goes down where the focus is and comes up where the Tab has put it.
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w.filPicture);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(bytes(inst.file("Beauty.res")) == bytes(worn))
        << "Beauty.res now holds " << (w.filPicture->currentItem() ? w.filPicture->currentItem()->text().toStdString() : "?");
    w.close();
}
