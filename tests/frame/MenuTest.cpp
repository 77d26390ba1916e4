#include "SkinTestWindow.h"
#include "frame/frmMenu.h"
#include "frame/mdlIniFile.h"
#include "frame/mdlMain.h"
#include "platform/RowBands.h"

#include <QColorDialog>
#include <QFile>
#include <QFontDialog>
#include <QTest>

#include <gtest/gtest.h>

namespace {
using Items = frmMenu::Items;

// Right-clicks the control with real events and returns the items the menu showed (by caption);
// the item named `choose` is then chosen with the keyboard, otherwise the menu is closed. The
// separators the menu draws are counted into separatorsDrawn.
QStringList rightClick(QWidget *control, const QString &choose = {}, int *separatorsDrawn = nullptr)
{
    QStringList shown;
    whenOpen([&shown, choose, separatorsDrawn](QWidget *open) {
        auto *menu = qobject_cast<QMenu *>(open);
        if (!menu)
            return false;
        for (QAction *a : menu->actions())
            if (a->isVisible() && !a->isSeparator())
                shown << a->text();
            else if (separatorsDrawn && a->isSeparator() && !menu->actionGeometry(a).isEmpty())
                ++*separatorsDrawn;
        QAction *pick = nullptr;
        for (QAction *a : menu->actions())
            if (a->isVisible() && !a->isSeparator() && !choose.isEmpty() && a->text() == choose)
                pick = a;
        if (pick) {
            menu->setActiveAction(pick);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
        return true;
    });
    QWidget *at = control;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
        at = area->viewport();
    QTest::mouseClick(at, Qt::RightButton, {}, QPoint(3, 3));
    return shown;
}

// Answers the colour dialog that opens next with `colour`, or cancels it.
void answerColour(std::optional<QColor> colour)
{
    whenOpen([colour](QWidget *open) {
        auto *dialog = qobject_cast<QColorDialog *>(open);
        if (!dialog)
            return false;
        if (colour) {
            dialog->setCurrentColor(*colour);
            dialog->accept();
        } else {
            dialog->reject();
        }
        return true;
    });
}
}

TEST(ColourMenu, ItemsByKindOfTarget)
{
    SkinTestWindow w;
    auto *display = w.make<QLabel>("lblDisplayTB");
    auto *input = w.make<QTextEdit>("rtbInput");
    struct Case {
        QWidget *target;
        Items items;
    };
    const Case cases[] = {
        { w.lblInfo, { false, true, false, false, false } },
        { display, { false, true, true, false, false } },
        { w.picMain, { false, false, true, false, false } },
        { w.lsvContent, { true, true, true, true, true } },
        { w.lstItems, { true, true, true, false, false } },
        { w.txtName, { true, true, true, false, false } },
        { w.rtbText, { true, true, true, false, false } },
        { input, { true, false, true, false, false } },
        { w.cmdGo, { false, true, true, false, false } },
        { w.filPicture, { false, true, true, false, false } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(frmMenu::itemsFor(c.target), c.items) << c.target->objectName().toStdString();
}

// The two separators are drawn whichever items are hidden around them: at the menu's edges (an
// ordinary label shows only 文字颜色 between them) and next to each other (a picture box).
TEST(ColourMenu, BothSeparatorsAreDrawnForEveryKindOfTarget)
{
    SkinTestWindow w;
    w.form->show();
    for (QWidget *target : { static_cast<QWidget *>(w.lblInfo), static_cast<QWidget *>(w.picMain),
             static_cast<QWidget *>(w.lsvContent) }) {
        mdlMenu::OfferColourMenu(target);
        int drawn = 0;
        rightClick(target, {}, &drawn);
        EXPECT_EQ(drawn, 2) << target->objectName().toStdString();
    }
}

// The menu opens on the right-button release, changes the control at once, writes nothing; the
// settings file gets the change only through SaveIniLook. Cancel changes nothing.
TEST(ColourMenu, ChangesReachTheFileOnlyThroughSaveIniLook)
{
    TempProgramFolder folder;
    SkinTestWindow w;
    w.lstItems->addItems({ "one", "two" });
    w.lstItems->setCurrentRow(0);
    w.form->show();
    mdlIniFile::ApplyIniLook(w.form.get());
    for (QWidget *c :
        { (QWidget *)w.lblInfo, (QWidget *)w.lstItems, (QWidget *)w.lsvContent, (QWidget *)w.rtbEmpty })
        mdlMenu::OfferColourMenu(c);

    EXPECT_EQ(rightClick(w.lblInfo), QStringList { "文字颜色" });
    EXPECT_EQ(gPopupTarget, w.lblInfo);

    answerColour(QColor(10, 20, 30));
    rightClick(w.lblInfo, "文字颜色");
    EXPECT_EQ(w.lblInfo->palette().color(QPalette::WindowText), QColor(10, 20, 30));

    answerColour(std::nullopt);
    rightClick(w.lstItems, "背景颜色");
    EXPECT_EQ(Controls::backColour(w.lstItems), Controls::vbWindowBackground);
    EXPECT_EQ(w.lstItems->currentRow(), 0); // the right button chose nothing

    // A list view's band colours go to picLsvBg, not to the list.
    ASSERT_EQ(RowBands::carrierOf(w.lsvContent), w.picLsvBg);
    EXPECT_EQ(rightClick(w.lsvContent),
        (QStringList { "字体字号", "文字颜色", "背景颜色", "单行颜色", "双行颜色" }));
    answerColour(QColor(0, 0, 200));
    rightClick(w.lsvContent, "单行颜色");
    EXPECT_EQ(w.picLsvBg->fillColour(), 0xC80000);
    EXPECT_EQ(Controls::backColour(w.lsvContent), Controls::vbWindowBackground);

    // An empty rich-text box stays empty; what is typed next has the new colour.
    answerColour(QColor(200, 0, 0));
    rightClick(w.rtbEmpty, "文字颜色");
    EXPECT_TRUE(w.rtbEmpty->document()->isEmpty());
    QTest::keyClicks(w.rtbEmpty, "x");
    QTextCursor c(w.rtbEmpty->document());
    c.setPosition(1);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(200, 0, 0));

    EXPECT_FALSE(QFile::exists(mdlIniFile::IniFilePath()));
    mdlIniFile::SaveIniLook(w.form.get());
    EXPECT_EQ(mdlIniFile::ReadIniInt("COLOURfrmTest", "lblInfo_FONT", -1), 0x1E140A);
    EXPECT_EQ(mdlIniFile::ReadIniInt("COLOURfrmTest", "picLsvBg_FILL", -1), 0xC80000);
    EXPECT_EQ(mdlIniFile::ReadIniInt("COLOURfrmTest", "rtbEmpty_FONT", -1), 0x0000C8);
}

// Each colour item of a list view colours its own band colour of picLsvBg and leaves the others and
// the list alone; on any other control the back-colour item colours the control itself.
TEST(ColourMenu, BackAndBandColoursGoWhereTheyBelong)
{
    TempProgramFolder folder;
    SkinTestWindow w;
    w.form->show();
    mdlIniFile::ApplyIniLook(w.form.get());
    mdlMenu::OfferColourMenu(w.lsvContent);
    mdlMenu::OfferColourMenu(w.lstItems);
    struct Case {
        const char *item;
        Controls::VbColour (PictureBox::*changed)() const;
    };
    const Case cases[] = {
        { "背景颜色", &PictureBox::backColour },
        { "单行颜色", &PictureBox::fillColour },
        { "双行颜色", &PictureBox::foreColour },
    };
    const auto bands = [&] {
        return std::array { w.picLsvBg->backColour(), w.picLsvBg->fillColour(), w.picLsvBg->foreColour() };
    };
    int value = 0x102030;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        auto expected = bands();
        for (std::size_t i = 0; i < std::size(cases); ++i)
            if (cases[i].changed == c.changed)
                expected[i] = value;
        answerColour(*Controls::toQColor(value));
        rightClick(w.lsvContent, QString::fromUtf8(c.item));
        EXPECT_EQ(bands(), expected);
        EXPECT_EQ(Controls::backColour(w.lsvContent), Controls::vbWindowBackground);
        value += 0x010101;
    }
    answerColour(QColor(0, 200, 0));
    rightClick(w.lstItems, "背景颜色");
    EXPECT_EQ(Controls::backColour(w.lstItems), 0x00C800);
}

// The font item: the dialog is titled with the program's title, and the chosen name and size reach
// the control.
TEST(ColourMenu, FontDialogChangesNameAndSize)
{
    SkinTestWindow w;
    w.form->show();
    mdlMenu::OfferColourMenu(w.txtName);
    QString title;
    whenOpen([&title](QWidget *open) {
        auto *dialog = qobject_cast<QFontDialog *>(open);
        if (!dialog)
            return false;
        title = dialog->windowTitle();
        QFont f(QStringLiteral("DejaVu Serif"), 14);
        f.setBold(true);
        dialog->setCurrentFont(f);
        dialog->accept();
        return true;
    });
    rightClick(w.txtName, "字体字号");
    EXPECT_EQ(title, QStringLiteral("Orbelin学习机·Tarvessa英语 - 字体字号"));
    EXPECT_EQ(w.txtName->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(w.txtName->font().pointSize(), 14);
    EXPECT_FALSE(w.txtName->font().bold());
}

// The temporary text with which an empty rich-text box is coloured or refonted is gone for good: undo
// in the still empty box brings back no "set colour" or "set font", whether the box took its look at
// load or through the menu.
TEST(ColourMenu, UndoInAnEmptyRichTextBoxBringsBackNoTemporaryText)
{
    TempProgramFolder folder;
    mdlIniFile::WriteIniValue("COLOURfrmTest", "rtbEmpty_FONT", QString::number(0x00FF00));
    for (const bool throughMenu : { false, true }) {
        SCOPED_TRACE(throughMenu ? "menu" : "load");
        SkinTestWindow w;
        w.form->show();
        mdlIniFile::ApplyIniLook(w.form.get());
        if (throughMenu) {
            mdlMenu::OfferColourMenu(w.rtbEmpty);
            answerColour(QColor(200, 0, 0));
            rightClick(w.rtbEmpty, "文字颜色");
        }
        ASSERT_TRUE(w.rtbEmpty->document()->isEmpty());
        QTest::mouseClick(w.rtbEmpty->viewport(), Qt::LeftButton);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(w.rtbEmpty, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(w.rtbEmpty->toPlainText(), QString());
    }
}
