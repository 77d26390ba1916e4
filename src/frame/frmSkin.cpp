/*
 * Lets the user pick a skin, a background picture and colours, and shows each choice on this
 * window at once. The controls are built first, then Form_Load fills the lists and applies the
 * stored look. A click in a list copies files over those in the program folder and calls Redress,
 * whereas chosen colours stay in the controls until Form_Unload saves them. Form_Unload then
 * dresses frmTarvessa, if it is loaded, in the new look.
 */
#include "frame/frmSkin.h"

#include "frame/clsMusic.h"
#include "frame/frmMenu.h"
#include "frame/mdlActiveForm.h"
#include "frame/mdlDragObject.h"
#include "frame/mdlForms.h"
#include "frame/mdlFunctionSkin.h"
#include "frame/mdlIniFile.h"
#include "frame/mdlMain.h"
#include "frame/PlainFrame.h"
#include "platform/AppPath.h"
#include "platform/Controls.h"
#include "platform/EventHook.h"
#include "platform/FileListBox.h"
#include "platform/PictureBox.h"
#include "platform/lvButtons_H.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPainter>

namespace {
// The window's texts.
namespace Text {
const QString Title = QStringLiteral(" - 心情中心");
const QString Message = QStringLiteral("弹出式窗口效果显示。");
const QString SkinHeading = QStringLiteral("新衣服");
const QString PictureHeading = QStringLiteral("新背景");
const QString Note = QStringLiteral(
    "说明：所有界面的文字、按钮和显示框中的文字颜色和背景颜色都可以根据自己的喜好进行更改。"
    "更改的方法是在相应的界面上按鼠标右键（特别：对于一些显示框需要在不同位置按两次鼠标右键。）");
const QString Caption = QStringLiteral("标题颜色");
const QString Megbox = QStringLiteral("弹窗颜色");
const QString Default = QStringLiteral("默认效果");
const QString OK = QStringLiteral("返回");
const QString StateTips[3] = { QStringLiteral("最小化:只为显示效果"), QStringLiteral("恢复:只为显示效果"),
    QStringLiteral("最大化:只为显示效果") };
}

constexpr int kWidth = 480;
constexpr int kHeight = 372;
// Red, green and blue are all &HAE (174), so the value is the same in either byte order.
constexpr Controls::VbColour kDefaultGrey = 11447982; // &HAEAEAE

// Copies a file over another, through a temporary copy: a failed copy leaves the old file in place.
void copyOver(const QString &from, const QString &to)
{
    // A missing source changes nothing: the file already at the target stays.
    if (!QFile::exists(from))
        return;
    const QString temp = to + QStringLiteral(".new");
    // QFile::copy refuses to overwrite, so a temporary file left by an earlier run would block the
    // copy.
    QFile::remove(temp);
    if (QFile::copy(from, temp)) {
        // QFile::rename does not overwrite either, so the old file has to go first, which happens
        // only after the copy has succeeded.
        QFile::remove(to);
        if (!QFile::rename(temp, to))
            QFile::remove(temp);
    }
}

// Copies every .res file of a folder into the program folder, over what is there.
void copySkinFiles(const QString &folder)
{
    // A folder that does not exist lists no files, so nothing is copied. Files that a skin lacks
    // keep their present version in the program folder.
    const QDir dir(folder);
    for (const QString &name : dir.entryList({ QStringLiteral("*.res") }, QDir::Files))
        copyOver(dir.filePath(name), AppPath::file(name));
}

// The little "i" of the note.
QPixmap informationPicture()
{
    QPixmap p(22, 22);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x2B, 0x57, 0x86), 1.5));
    painter.setBrush(QColor(0xFF, 0xFF, 0xFF, 200));
    // Half of the 1.5 pixel pen falls outside the rectangle, so the ring reaches from 0.75 to
    // 21.25 and fits the 22 pixels uncut.
    painter.drawEllipse(QRectF(1.5, 1.5, 19, 19));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2B, 0x57, 0x86));
    painter.drawEllipse(QRectF(9.5, 5, 3, 3));
    painter.drawRoundedRect(QRectF(9.7, 9.5, 2.6, 8), 1, 1);
    return p;
}
}

frmSkin::frmSkin(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSkin"));
    setWindowTitle(mdlMain::AppTitle);
    buildControls();
    Form_Load();
}

QString frmSkin::SkinFolder()
{
    // Callers append a file or folder name directly, so they rely on the separator at the end.
    return AppPath::file(QStringLiteral("\\Skin\\"));
}

void frmSkin::buildControls()
{
    setFixedSize(kWidth, kHeight);
    // Returns a plain QWidget, so each caller casts back to the type it has just created.
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    imgBack = static_cast<ImageBox *>(named(new ImageBox(this), "imgBack"));
    imgBack->hide();
    imgCaption = static_cast<ImageBox *>(named(new ImageBox(this), "imgCaption"));
    imgCaption->hide();

    lblCaption = static_cast<QLabel *>(named(new QLabel(this), "lblCaption"));
    lblCaption->setGeometry(10, 3, kWidth - 110, 20);
    QFont bold = lblCaption->font();
    bold.setBold(true);
    lblCaption->setFont(bold);

    // The four boxes share one object name and are told apart by their index.
    for (int i = 0; i < 4; ++i) {
        auto *b = new PictureBox(this);
        named(b, "picWindowState");
        Controls::setIndex(b, i);
        // Restore lies under maximise: the caption shows one of the two.
        const int place = i == 0 ? 3 : i == 3 ? 1 : 2;
        // Places count from the right edge: index 3 sits at 480 - 4 - 22 = 454, indexes 1 and 2
        // both at 432, and index 0 at 410.
        b->setGeometry(kWidth - 4 - 22 * place, 2, 20, 20);
        // Only index 3 gets the hand, since picWindowState_Click reacts to no other. It has no tip
        // either, as StateTips holds three texts.
        b->setCursor(i == 3 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (i < 3)
            b->setToolTip(Text::StateTips[i]);
        connect(b, &PictureBox::clicked, this, [this, i] { picWindowState_Click(i); });
        picWindowState[i] = b;
    }
    picWindowState[2]->raise();

    picSound = static_cast<PictureBox *>(named(new PictureBox(this), "picSound"));
    picSound->setAutoRedraw(true);
    picSound->setGeometry(8, 28, kWidth - 16, kHeight - 36);

    auto heading = [this](int i, const QString &text, QRect geometry) {
        auto *l = new QLabel(text, picSound);
        l->setObjectName(QStringLiteral("lblTs"));
        Controls::setIndex(l, i);
        l->setGeometry(geometry);
        lblTs[i] = l;
        return l;
    };
    heading(0, Text::SkinHeading, QRect(12, 8, 140, 18));
    heading(1, Text::PictureHeading, QRect(164, 8, 140, 18));
    // Positions inside picSound count from its own corner, so x = 44 is 52 in the window. The
    // width is 480 - 16 - 56 = 408, which leaves 12 pixels free at the right.
    QLabel *note = heading(2, Text::Note, QRect(44, 238, kWidth - 16 - 56, 72));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    lstSkin = static_cast<QListWidget *>(named(new QListWidget(picSound), "lstSkin"));
    lstSkin->setGeometry(12, 28, 140, 200);
    filPicture = static_cast<FileListBox *>(named(new FileListBox(picSound), "filPicture"));
    filPicture->setGeometry(164, 28, 140, 200);
    // Stays hidden; Form_Load uses it to read the names of the skin folders.
    dirSkin = static_cast<DirListBox *>(named(new DirListBox(this), "dirSkin"));
    dirSkin->hide();

    lblMessage = static_cast<QLabel *>(named(new QLabel(Text::Message, picSound), "lblMessage"));
    lblMessage->setGeometry(318, 28, 136, 40);
    lblMessage->setWordWrap(true);

    auto button = [this](const char *name, const QString &caption, int y) {
        auto *b = new lvButtons_H(caption, picSound);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(330, y, 112, 28);
        return b;
    };
    cmdCaption = button("cmdCaption", Text::Caption, 80);
    cmdMegbox = button("cmdMegbox", Text::Megbox, 116);
    cmdDefault = button("cmdDefault", Text::Default, 152);
    cmdOK = button("cmdOK", Text::OK, 200);
    cmdOK->setDefault(true);

    imgInformation = static_cast<ImageBox *>(named(new ImageBox(picSound), "imgInformation"));
    imgInformation->setPicture(informationPicture());
    imgInformation->move(14, 240);

    EventHook::onRowChosen(lstSkin, [this] { lstSkin_Click(); });
    EventHook::onRowChosen(filPicture, [this] { filPicture_Click(); });
    connect(cmdCaption, &lvButtons_H::Click, this, &frmSkin::cmdCaption_Click);
    connect(cmdMegbox, &lvButtons_H::Click, this, &frmSkin::cmdMegbox_Click);
    connect(cmdDefault, &lvButtons_H::Click, this, &frmSkin::cmdDefault_Click);
    connect(cmdOK, &lvButtons_H::Click, this, &frmSkin::cmdOK_Click);

    // lblCaption and lblMessage are left out, because cmdCaption and cmdMegbox choose their
    // colours.
    for (QWidget *w : { static_cast<QWidget *>(cmdCaption), static_cast<QWidget *>(cmdDefault),
             static_cast<QWidget *>(cmdMegbox), static_cast<QWidget *>(cmdOK),
             static_cast<QWidget *>(filPicture), static_cast<QWidget *>(lstSkin) })
        mdlMenu::OfferColourMenu(w);
    for (QLabel *l : lblTs)
        mdlMenu::OfferColourMenu(l);
}

void frmSkin::Form_Load()
{
    filPicture->setPattern(QStringLiteral("*.jpg;*.gif"));
    filPicture->setPath(SkinFolder());
    dirSkin->setPath(SkinFolder());
    // Only the last part of each path goes into the list, since lstSkin_Click appends the row's
    // text to SkinFolder again.
    for (const QString &folder : dirSkin->folders())
        lstSkin->addItem(QDir(folder).dirName());
    // The stored look comes before the skin, the same order as in cmdDefault_Click and
    // Form_Unload.
    mdlIniFile::ApplyIniLook(this);
    mdlFunction::ApplySkin(this);
    mdlFunction::TileSkinPictures(this, 0);
    lblCaption->setText(mdlMain::AppTitle + Text::Title);
    mdlActiveForm::SaveFormHandle(this, 0);
    mdlDragObject::InstallDragWindowProc(this);
}

void frmSkin::Form_Resize()
{
    // A maximised window must not be dragged. The flag is global, so it is refreshed at each
    // resize and each change of window state.
    gWindowDraggable = !isMaximized();
}

void frmSkin::Redress()
{
    // Belongs after the copying, so that the window is dressed from the new files. It touches this
    // window only; frmTarvessa follows in Form_Unload.
    mdlFunction::ApplySkin(this);
    mdlFunction::TileSkinPictures(this, 0);
    update();
}

void frmSkin::lstSkin_Click()
{
    const QListWidgetItem *item = lstSkin->currentItem();
    if (!item)
        return;
    // The row's text is the name of a folder below SkinFolder, as Form_Load entered it.
    copySkinFiles(SkinFolder() + item->text());
    Redress();
}

void frmSkin::filPicture_Click()
{
    const QString name = filPicture->fileName();
    if (name.isEmpty())
        return;
    // The picture gets this fixed name whether it is a jpg or a gif. A skin chosen later that has
    // its own Beauty.res replaces it, because copySkinFiles copies every .res file.
    copyOver(SkinFolder() + name, AppPath::file(QStringLiteral("\\Beauty.res")));
    Redress();
}

void frmSkin::cmdCaption_Click()
{
    const QColor c = QColorDialog::getColor(
        palette().color(QPalette::WindowText), this, QString(), QColorDialog::DontUseNativeDialog);
    // Cancel gives an invalid colour and leaves the caption as it is. Nothing is written to the
    // settings yet.
    if (c.isValid())
        Controls::setForeColour(lblCaption, Controls::fromQColor(c));
}

void frmSkin::cmdMegbox_Click()
{
    const QColor c = QColorDialog::getColor(lblMessage->palette().color(QPalette::WindowText), this,
        QString(), QColorDialog::DontUseNativeDialog);
    // Changes the sample text only; the pop-up windows themselves are not touched here.
    if (c.isValid())
        Controls::setForeColour(lblMessage, Controls::fromQColor(c));
}

void frmSkin::cmdDefault_Click()
{
    copySkinFiles(SkinFolder() + QStringLiteral("Default"));
    // Copied after the skin files, so Default.jpg wins over a Beauty.res from the Default folder.
    copyOver(SkinFolder() + QStringLiteral("Default.jpg"), AppPath::file(QStringLiteral("\\Beauty.res")));
    // The whole settings file goes, with the looks of other windows too. It must happen before the
    // values below are written, or they would be lost with it.
    QFile::remove(mdlIniFile::IniFilePath());
    const QString grey = QString::number(kDefaultGrey);
    // These four boxes belong to other windows, so their grey goes into the file and not into
    // controls. If frmTarvessa is loaded, it reads the file again in Form_Unload.
    mdlIniFile::WriteIniValue(QStringLiteral("COLOURfrmTarvessa"), QStringLiteral("rtbChinese_BACK"), grey);
    mdlIniFile::WriteIniValue(QStringLiteral("COLOURfrmTarvessa"), QStringLiteral("txtEnglish_BACK"), grey);
    mdlIniFile::WriteIniValue(QStringLiteral("COLOURfrmSound"), QStringLiteral("txtContentEn_BACK"), grey);
    mdlIniFile::WriteIniValue(QStringLiteral("COLOURfrmSound"), QStringLiteral("txtContentCn_BACK"), grey);
    // Reads the file only now that it has been written anew, so this window does not keep its old
    // settings.
    mdlIniFile::ApplyIniLook(this);
    Redress();
}

void frmSkin::cmdOK_Click()
{
    // Goes through closeEvent, which hands Form_Unload on, so this button and the close box save
    // in the same way.
    close();
}

void frmSkin::picWindowState_Click(int index)
{
    if (index == 3)
        close();
}

void frmSkin::Form_Unload()
{
    // The colours chosen in this window exist only in its controls until this call.
    mdlIniFile::SaveIniLook(this);
    QWidget *main = mdlForms::loaded(QStringLiteral("frmTarvessa"));
    // With frmTarvessa not loaded, this window's look is still saved and the dressing is skipped.
    if (main) {
        if (auto *player = main->findChild<clsMusic *>(QStringLiteral("LessonPlayer")))
            player->StopPlaying();
        // The same three steps as in Form_Load, here so that the main window takes over the files
        // and settings changed meanwhile.
        mdlIniFile::ApplyIniLook(main);
        mdlFunction::ApplySkin(main);
        mdlFunction::TileSkinPictures(main, 0);
    }
    mdlActiveForm::GiveScreenBack(main);
}

void frmSkin::closeEvent(QCloseEvent *event)
{
    PlainFrame::Close(this, event, m_unloaded, [this] { Form_Unload(); });
}

void frmSkin::showEvent(QShowEvent *event)
{
    // Clears the flag that closeEvent passes on, so a window closed and shown again does not count
    // as unloaded.
    m_unloaded = false;
    QWidget::showEvent(event);
}

void frmSkin::changeEvent(QEvent *event)
{
    // The window state can change without a resize, so the drag flag is refreshed here as well as
    // in resizeEvent.
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
    QWidget::changeEvent(event);
}

void frmSkin::resizeEvent(QResizeEvent *event)
{
    Form_Resize();
    QWidget::resizeEvent(event);
}
