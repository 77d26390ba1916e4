#include "SkinTestWindow.h"
#include "frame/mdlIniFile.h"
#include "platform/PrivateProfile.h"

#include <QFile>
#include <QFontDatabase>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace mdlIniFile;

namespace {
QString fileText()
{
    QFile f(IniFilePath());
    return f.open(QIODevice::ReadOnly) ? PrivateProfile::fromCodePage936(f.readAll()) : QString();
}
QColor textColourAt(QTextEdit *rtb, int position)
{
    QTextCursor c(rtb->document());
    c.setPosition(position + 1);
    return c.charFormat().foreground().color();
}
QColor colour(Controls::VbColour v)
{
    return *Controls::toQColor(v);
}
}

// A window shown for the first time, without a settings file: design fonts, system colours, the
// picture-box defaults, dark blue caption and message labels; nothing is written.
TEST(SettingsFile, FirstWindowWithoutFileGetsTheDefaults)
{
    TempProgramFolder folder;
    SkinTestWindow w;
    {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(10.5);
        w.lstItems->setFont(f);
    }
    ApplyIniLook(w.form.get());
    EXPECT_FALSE(QFile::exists(IniFilePath()));
    EXPECT_EQ(w.txtName->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(w.txtName->font().pointSize(), 9);
    EXPECT_EQ(w.lstItems->font().pointSize(), 10); // 10.5 rounds to the even neighbour
    EXPECT_EQ(Controls::foreColour(w.txtName), Controls::vbWindowText);
    EXPECT_EQ(Controls::backColour(w.lstItems), Controls::vbWindowBackground);
    EXPECT_EQ(w.lblInfo->palette().color(QPalette::WindowText), colour(Controls::vbWindowText));
    EXPECT_EQ(w.picMain->backColour(), Controls::vbWindowBackground);
    EXPECT_EQ(w.picMain->foreColour(), 0xECFFFD);
    EXPECT_EQ(w.picMain->fillColour(), 0xFFFFFF);
    EXPECT_EQ(w.lblCaption->palette().color(QPalette::WindowText), QColor(0, 0, 0xC0));
    EXPECT_EQ(w.lblMessage->palette().color(QPalette::WindowText), QColor(0, 0, 0xC0));
    EXPECT_EQ(w.rtbText->toPlainText(), QStringLiteral("Hello"));
    EXPECT_TRUE(w.rtbEmpty->document()->isEmpty());
}

// Saving writes every supported control, changed or not, each value ending in "?"; array elements
// are keyed name_index; a 10.5-point font is written as 10.5 and read back as 10; a save and a load
// give the same look.
TEST(SettingsFile, SaveWritesEveryControlAndLoadsItBack)
{
    TempProgramFolder folder;
    {
        SkinTestWindow w;
        ApplyIniLook(w.form.get());
        {
            QFont f(QStringLiteral("DejaVu Serif"));
            f.setPointSizeF(10.5);
            w.txtName->setFont(f);
        }
        Controls::setForeColour(w.lblInfo, 0x0000FF);
        w.picWindowState[3]->setFillColour(0x123456);
        SaveIniLook(w.form.get());
    }
    const QString text = fileText();
    EXPECT_EQ(ReadIniString("FONTfrmTest", "txtName_SIZE", "none?"), QStringLiteral("10.5"));
    EXPECT_EQ(ReadIniInt("FONTfrmTest", "txtName_SIZE", 0), 10);
    EXPECT_EQ(ReadIniString("COLOURfrmTest", "picWindowState_3_FILL", "none?"), QStringLiteral("1193046"));
    EXPECT_EQ(ReadIniString("COLOURfrmTest", "txtName_FONT", "none?"), QStringLiteral("-2147483640"));
    EXPECT_EQ(ReadIniString("COLOURfrmTest", "txtName_BACK", "none?"), QStringLiteral("-2147483643"));
    const QStringList expectedKeys = { "picWindowState_0_BACK", "picWindowState_2_FORE",
        "picWindowState_3_FILL", "picMain_BACK", "picLsvBg_FILL", "lblCaption_FONT", "lblCaption_BACK",
        "lblMessage_FONT", "lblInfo_FONT", "lblInfo_BACK", "txtName_FONT", "lstItems_BACK", "lsvContent_FONT",
        "filPicture_FONT", "filPicture_BACK", "rtbText_FONT", "rtbEmpty_BACK", "txtName_NAME",
        "lstItems_SIZE", "lsvContent_NAME", "rtbText_NAME", "rtbEmpty_SIZE" };
    for (const QString &key : expectedKeys)
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\n%1=[^\\r]*\\?\\r").arg(key))))
            << key.toStdString();
    // Labels and file lists keep no font; buttons and images keep nothing.
    for (const char *key : { "lblInfo_NAME", "filPicture_SIZE", "cmdGo_", "imgBack_" })
        EXPECT_FALSE(text.contains(QLatin1String(key))) << key;
    for (const QString &line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        EXPECT_TRUE(line.startsWith(QLatin1Char('[')) || line.endsWith(QLatin1Char('?')))
            << line.toStdString();

    SkinTestWindow again;
    ApplyIniLook(again.form.get());
    EXPECT_EQ(again.txtName->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(again.txtName->font().pointSize(), 10);
    EXPECT_EQ(again.lblInfo->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    EXPECT_EQ(again.picWindowState[3]->fillColour(), 0x123456);
    EXPECT_EQ(Controls::foreColour(again.txtName), Controls::vbWindowText);
}

// Rich-text boxes: an empty box coloured through the file stays empty, and what is typed into it has
// the stored colour; a box with text takes the colour over its whole text.
TEST(SettingsFile, RichTextBoxesTakeTheirColourWithoutTemporaryText)
{
    TempProgramFolder folder;
    WriteIniValue("COLOURfrmTest", "rtbEmpty_FONT", QString::number(0x00FF00));
    WriteIniValue("COLOURfrmTest", "rtbText_FONT", QString::number(0xFF0000));
    WriteIniValue("COLOURfrmTest", "rtbEmpty_BACK", QString::number(0x00FFFF));
    SkinTestWindow w;
    w.form->show();
    ApplyIniLook(w.form.get());
    EXPECT_TRUE(w.rtbEmpty->document()->isEmpty());
    EXPECT_EQ(w.rtbEmpty->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0));
    EXPECT_EQ(textColourAt(w.rtbText, 0), QColor(0, 0, 0xFF));
    EXPECT_EQ(textColourAt(w.rtbText, 4), QColor(0, 0, 0xFF));
    QTest::mouseClick(w.rtbEmpty->viewport(), Qt::LeftButton);
    QTest::keyClicks(w.rtbEmpty, QStringLiteral("ab"));
    EXPECT_EQ(w.rtbEmpty->toPlainText(), QStringLiteral("ab"));
    EXPECT_EQ(textColourAt(w.rtbEmpty, 0), QColor(0, 0xFF, 0));
    EXPECT_EQ(textColourAt(w.rtbEmpty, 1), QColor(0, 0xFF, 0));
    SaveIniLook(w.form.get());
    EXPECT_EQ(ReadIniInt("COLOURfrmTest", "rtbEmpty_FONT", -1), 0x00FF00);
    EXPECT_EQ(ReadIniInt("COLOURfrmTest", "rtbText_FONT", -1), 0xFF0000);
}

// The caption and message labels of every window take their text colour from COLOURfrmSkin, and are
// saved into their own window's section like any label.
TEST(SettingsFile, CaptionColourComesFromTheSkinChooserSection)
{
    TempProgramFolder folder;
    WriteIniValue("COLOURfrmSkin", "lblCaption_FONT", QString::number(0x00AA00));
    WriteIniValue("COLOURfrmSkin", "lblMessage_FONT", QString::number(0x0000AA));
    WriteIniValue("COLOURfrmOther", "lblCaption_FONT", QString::number(0xFFFFFF));
    SkinTestWindow w(QStringLiteral("frmOther"));
    ApplyIniLook(w.form.get());
    EXPECT_EQ(w.lblCaption->palette().color(QPalette::WindowText), QColor(0, 0xAA, 0));
    EXPECT_EQ(w.lblMessage->palette().color(QPalette::WindowText), QColor(0xAA, 0, 0));
    SaveIniLook(w.form.get());
    EXPECT_EQ(ReadIniInt("COLOURfrmOther", "lblCaption_FONT", -1), 0x00AA00);
}

// Colour values that are no colour (no number at all, or a number that names no colour) leave the
// control's colour as it was, text, background and picture colours alike; fonts that do not exist
// keep the design font; values without "?" read as empty text.
TEST(SettingsFile, BadValuesNeitherFailNorBreakTheWindow)
{
    TempProgramFolder folder;
    folder.text("tq4815.dat",
        "[COLOURfrmTest]\r\nlblInfo_FONT=red?\r\nlblInfo_BACK=?\r\ntxtName_FONT=-5?\r\n"
        "txtName_BACK=16777216?\r\nlstItems_FONT=abc?\r\nlstItems_BACK=-2147483633?\r\n"
        "picMain_BACK=99999999999?\r\npicMain_FILL=white?\r\nrtbText_FONT=blue?\r\nrtbText_BACK=x1?\r\n"
        "[COLOURfrmSkin]\r\nlblCaption_FONT=none?\r\n"
        "[FONTfrmTest]\r\ntxtName_NAME=NoSuchFontAnywhere?\r\ntxtName_SIZE=x?\r\n"
        "lstItems_NAME=DejaVu Serif\r\nlstItems_SIZE=-3?\r\n");
    SkinTestWindow w;
    // The window's designed colours, none of them black.
    Controls::setForeColour(w.lblInfo, 0x0000C0);
    Controls::setBackColour(w.lblInfo, 0xE0F0F0);
    Controls::setForeColour(w.lblCaption, 0x804000);
    Controls::setForeColour(w.lstItems, 0x008000);
    Controls::setBackColour(w.rtbText, 0xF0FFFF);
    w.picMain->setFillColour(0x102030);
    QTextCharFormat green;
    green.setForeground(QColor(0, 0x80, 0));
    ApplyToWholeText(w.rtbText, QStringLiteral("set colour"), green);
    const auto colourOf = [](QWidget *c, QPalette::ColorRole role) { return c->palette().color(role); };
    const QColor textBefore = colourOf(w.txtName, QPalette::Text);
    ApplyIniLook(w.form.get());
    EXPECT_EQ(colourOf(w.lblInfo, QPalette::WindowText), QColor(0xC0, 0, 0));
    EXPECT_EQ(colourOf(w.lblInfo, QPalette::Window), QColor(0xF0, 0xF0, 0xE0));
    EXPECT_EQ(colourOf(w.lblCaption, QPalette::WindowText), QColor(0, 0x40, 0x80));
    EXPECT_EQ(colourOf(w.txtName, QPalette::Text), textBefore);
    EXPECT_EQ(
        Controls::backColour(w.txtName), Controls::fromQColor(w.txtName->palette().color(QPalette::Base)));
    EXPECT_EQ(colourOf(w.lstItems, QPalette::Text), QColor(0, 0x80, 0));
    EXPECT_EQ(Controls::backColour(w.lstItems), qint32(0x8000000Fu)); // button face, a system colour
    EXPECT_EQ(w.picMain->fillColour(), 0x102030);
    EXPECT_EQ(textColourAt(w.rtbText, 0), QColor(0, 0x80, 0));
    EXPECT_EQ(colourOf(w.rtbText, QPalette::Base), QColor(0xFF, 0xFF, 0xF0));
    EXPECT_EQ(w.txtName->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(w.txtName->font().pointSize(), 9);
    EXPECT_EQ(ReadIniString("FONTfrmTest", "lstItems_NAME", "x?"), QString());
    SaveIniLook(w.form.get());
    EXPECT_EQ(ReadIniString("FONTfrmTest", "txtName_NAME", "?"), QStringLiteral("DejaVu Sans"));
}

// Chinese font names are kept in the code page of the file.
TEST(SettingsFile, KeepsChineseFontNames)
{
    TempProgramFolder folder;
    const QStringList chinese
        = QFontDatabase::families().filter(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]")));
    const QString name = chinese.isEmpty() ? QStringLiteral("宋体") : chinese.first();
    WriteIniValue("FONTfrmTest", "txtName_NAME", name);
    EXPECT_EQ(ReadIniString("FONTfrmTest", "txtName_NAME", "?"), name);
    QFile f(IniFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains(PrivateProfile::toCodePage936(name)));
}
