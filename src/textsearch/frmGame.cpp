/*
 * Plays the movies of the Datg folder and shows the note that lies beside each. Form_Load fills
 * the list, a double click hands the file to a player that is created on first use and then kept,
 * and eventFilter turns raw mouse and focus events into calls of the handlers. The layout is
 * worked out in twips by Form_Resize from the client size and m_labelHeight, the one value the
 * splitter bar changes.
 */
#include "textsearch/frmGame.h"

#include "frame/clsMusic.h"
#include "frame/mdlMain.h"
#include "platform/AppPath.h"
#include "platform/FileListBox.h"
#include "platform/InstallationSettings.h"
#include "platform/PictureBox.h"
#include "platform/Twips.h"
#include "platform/lvButtons_H.h"

#include <algorithm>

#include <QDesktopServices>
#include <QFileDevice>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScreen>
#include <QTextEdit>
#include <QUrl>

const QString frmGame::kCaptionTail = QStringLiteral(" - 知识要积累");
const QString frmGame::kNoNote = QStringLiteral("这么简单,还需要说明吗 :)");

std::function<bool(const QString &)> frmGame::openWithDesktop
    = [](const QString &address) { return QDesktopServices::openUrl(QUrl(address)); };

namespace {
const QString kNameDesign = QStringLiteral("最新匹配信息");
const QString kNoteDesign = QStringLiteral("还没有选择视频。双击左边的视频名称就可以开始了。");
const QString kChoose = QStringLiteral("选择视频吧！");
const QString kFocusHint = QStringLiteral("双击资源名称就可以观看了");
const QString kBigger = QStringLiteral("变大");
const QString kSmaller = QStringLiteral("变小");
// Twips. At 15 twips to the pixel (96 dpi) the small window is 508 by 368 pixels and the large one
// 698 by 544.
constexpr int kSmallWidth = 7620, kSmallHeight = 5520, kLargeWidth = 10470, kLargeHeight = 8160;
// The left column, top to bottom: the hint, the two buttons, the link and the list down to the
// bottom of the window. Right of it the name, the splitter bar, the movie and the note.
constexpr int kColumnLeft = 90, kColumnWidth = 2250;
constexpr int kHintTop = 60, kHintHeight = 255;
// Two buttons of 1080 in a column of 2250 leave a gap of 90 between them.
constexpr int kButtonsTop = 375, kButtonWidth = 1080, kButtonHeight = 375;
constexpr int kLinkTop = 825, kLinkHeight = 255;
constexpr int kListTop = 1140;
constexpr int kNameLeft = 2430, kNameTop = 2, kSplitterHeight = 75, kMovieGap = 5;
constexpr int kNoteHeight = 1200, kMargin = 50;
}

frmGame::frmGame(QWidget *parent)
    : ChildWindowFrame(QStringLiteral("frmGame"), Features { false, false, true, false }, parent)
{
    resize(Twips::toPixels(kSmallWidth), Twips::toPixels(kSmallHeight));
    buildControls();
}

frmGame::~frmGame() = default;

void frmGame::buildControls()
{
    QWidget *body = client();
    filGame = new FileListBox(body);
    filGame->setObjectName(QStringLiteral("filGame"));
    filGame->setToolTip(QStringLiteral("双击视频名称就可以开始了"));
    OfferColourMenu(filGame);
    connect(filGame, &QListWidget::itemDoubleClicked, this, [this] { filGame_DblClick(); });

    lblDisplayTB = new QLabel(kNameDesign, body);
    lblDisplayTB->setObjectName(QStringLiteral("lblDisplayTB"));
    lblDisplayTB->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A file name is shown as it is, even one that looks like markup.
    lblDisplayTB->setTextFormat(Qt::PlainText);
    lblDisplayTB->setAutoFillBackground(true);
    lblDisplayTB->setWordWrap(true);
    lblDisplayTB->setAcceptDrops(true);
    OfferColourMenu(lblDisplayTB);
    // The starting height of the name label in twips; picHeight_Drop changes it later.
    m_labelHeight = 360;

    picHeight = new PictureBox(body);
    picHeight->setObjectName(QStringLiteral("picHeight"));
    picHeight->setCursor(Qt::SizeVerCursor);
    picHeight->setBackColour(0x808080);
    picHeight->installEventFilter(this);

    swfGame = new QWidget(body);
    swfGame->setObjectName(QStringLiteral("swfGame"));
    swfGame->setAutoFillBackground(true);
    QPalette black = swfGame->palette();
    black.setColor(QPalette::Window, Qt::black);
    swfGame->setPalette(black);
    // A click must give the movie area the focus, because eventFilter changes the hint in lblTs
    // when FocusIn arrives here.
    swfGame->setFocusPolicy(Qt::ClickFocus);
    swfGame->installEventFilter(this);

    rtbReadGame = new QTextEdit(body);
    rtbReadGame->setObjectName(QStringLiteral("rtbReadGame"));
    rtbReadGame->setReadOnly(true);
    rtbReadGame->setPlainText(kNoteDesign);
    // A QTextEdit receives its mouse events through the viewport, so the filter goes there and not
    // on the pane itself.
    rtbReadGame->viewport()->installEventFilter(this);
    rtbReadGame->hide();

    const auto button = [this, body](const QString &name, const QString &caption) {
        auto *b = new lvButtons_H(caption, body);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::NoFocus);
        OfferColourMenu(b);
        return b;
    };
    cmdReadGame = button(QStringLiteral("cmdReadGame"), QStringLiteral("特别说明"));
    cmdResize = button(QStringLiteral("cmdResize"), kBigger);
    connect(cmdReadGame, &lvButtons_H::Click, this, [this] { cmdReadGame_Click(); });
    connect(cmdResize, &lvButtons_H::Click, this, [this] { cmdResize_Click(); });

    lblTs = new QLabel(kChoose, body);
    lblTs->setObjectName(QStringLiteral("lblTs"));
    lblTs->setTextFormat(Qt::PlainText);
    OfferColourMenu(lblTs);
    lblTele = new QLabel(body);
    lblTele->setObjectName(QStringLiteral("lblTele"));
    lblTele->setTextFormat(Qt::PlainText);
    lblTele->setCursor(Qt::PointingHandCursor);
    // A link: pressing it opens the page instead of dragging the window.
    lblTele->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    lblTele->installEventFilter(this);
    OfferColourMenu(lblTele);
}

void frmGame::Form_Load()
{
    SaveDraggable();
    lblCaption->setText(mdlMain::AppTitle + kCaptionTail);
    ApplySkinStep();
    ApplyLookStep();
    TileSkinStep(1);
    // Text and address of the link come from the installation settings; with an empty address the
    // label still shows its text, but lblTele_Click does nothing.
    lblTele->setText(InstallationSettings::value(QStringLiteral("Game"), QStringLiteral("LinkText")));
    m_linkUrl = InstallationSettings::value(QStringLiteral("Game"), QStringLiteral("LinkUrl"));
    QFont link = lblTele->font();
    link.setUnderline(true);
    lblTele->setFont(link);
    // The video lessons are the files of Datg without an extension.
    filGame->setPattern(QStringLiteral("*"));
    filGame->setPath(AppPath::file(QStringLiteral("Datg")));
    filGame->refresh();
    // Runs from the last row to the first, so that removing a row does not shift the ones still to
    // be checked. takeItem gives the item up to the caller, hence the delete. "Lesson1" stays and
    // its note "Lesson1.red" goes; a name that ends in a dot has an empty suffix and is caught by
    // the second test.
    for (int i = filGame->count() - 1; i >= 0; --i)
        if (!QFileInfo(filGame->item(i)->text()).suffix().isEmpty()
            || filGame->item(i)->text().contains(QLatin1Char('.')))
            delete filGame->takeItem(i);
    SaveHandleStep();
    InstallDragStep();
    ShowFrame();
}

void frmGame::Form_Unload()
{
    // The player is null when no movie was started in this window.
    if (mclsPlayer) {
        mclsPlayer->StopPlaying();
        mclsPlayer->setFileName(QString());
    }
    SaveLookStep();
    RestoreDraggable();
    HandBack();
}

void frmGame::setName(const QString &name)
{
    lblDisplayTB->setText(name.left(kMaxName));
}

void frmGame::filGame_DblClick()
{
    // The name is empty when no entry is chosen; the player, the name label and the note then stay
    // as they are.
    const QString entry = filGame->fileName();
    if (entry.isEmpty())
        return;
    const QString path = filGame->path() + QLatin1Char('/') + entry;
    // The movie's enciphered first bytes are deciphered in memory: no deciphered copy is written.
    if (!mclsPlayer) {
        mclsPlayer = std::make_unique<clsMusic>();
        // Needed once only, since the same player is used for the later movies.
        mclsPlayer->setWindow(swfGame);
    }
    mclsPlayer->setFileName(path);
    mclsPlayer->Play();
    setName(entry);
    // The note has the full name of the movie plus ".red": the movie "Lesson1" has the note
    // "Lesson1.red". The dot in that name is also what keeps notes out of the list.
    QFile note(path + QStringLiteral(".red"));
    if (!note.exists())
        rtbReadGame->setPlainText(kNoNote);
    else if (note.open(QIODevice::ReadOnly)) {
        // A rich-text note is shown with its formatting, a plain one with its own line breaks.
        const QByteArray bytes = note.readAll();
        if (note.error() != QFileDevice::NoError)
            return;
        const QString text = QString::fromUtf8(bytes);
        if (Qt::mightBeRichText(text))
            rtbReadGame->setHtml(text);
        else
            rtbReadGame->setPlainText(text);
    }
}

void frmGame::cmdReadGame_Click()
{
    // A toggle, shared by the button and a double click on the open note, which therefore closes
    // it. The pane covers the lower part of the movie, so it has to be raised to be seen.
    rtbReadGame->setVisible(!rtbReadGame->isVisible());
    rtbReadGame->raise();
}

void frmGame::cmdResize_Click()
{
    // The caption is the only record of the current size: it names what the next click will do, so
    // kBigger means that the window is small now.
    const bool bigger = cmdResize->caption() == kBigger;
    cmdResize->setCaption(bigger ? kSmaller : kBigger);
    resize(Twips::toPixels(bigger ? kLargeWidth : kSmallWidth),
        Twips::toPixels(bigger ? kLargeHeight : kSmallHeight));
    if (const QScreen *s = screen()) {
        const QRect area = s->geometry();
        // Centres the window on its own screen. On a screen of 1920 by 1080 at the origin, a
        // window of 698 by 544 goes to 611, 268; area.x() and area.y() keep it on the right screen
        // when there are several.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void frmGame::picHeight_Drop(QWidget *target, int y)
{
    // The new height is the distance from the top of the label to the drop point. On the label y
    // is that distance already; on the movie the offset between the two is added: with the label
    // at 0, the movie at 30 and y at 40 it is 70 pixels. Any other target changes nothing.
    if (target == lblDisplayTB)
        m_labelHeight = Twips::fromPixels(y);
    else if (target == swfGame)
        m_labelHeight = Twips::fromPixels(swfGame->y() + y - lblDisplayTB->y());
    else
        return;
    // A drop near the bottom of the movie would otherwise push the bar and the movie out of the
    // window.
    m_labelHeight = std::clamp(m_labelHeight, 0, tallestName());
    Form_Resize();
}

void frmGame::lblTele_Click()
{
    if (!m_linkUrl.isEmpty())
        openWithDesktop(m_linkUrl);
}

bool frmGame::eventFilter(QObject *watched, QEvent *event)
{
    // The link takes the press, so that the release comes back to it.
    if (watched == lblTele && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() != Qt::RightButton) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (watched == picHeight && me->button() == Qt::LeftButton) {
            // The bar is dropped where the button is released: on the name label or the movie.
            const QPoint global = me->globalPosition().toPoint();
            // Qt sends the release to the widget that took the press, here the bar, wherever the
            // pointer is by then. The global position is therefore mapped into each candidate. A
            // release over neither of them, such as over the list, leaves the split unchanged.
            for (QWidget *target : { static_cast<QWidget *>(lblDisplayTB), swfGame }) {
                const QPoint local = target->mapFromGlobal(global);
                if (target->rect().contains(local)) {
                    picHeight_Drop(target, local.y());
                    break;
                }
            }
            return true;
        }
        if (watched == lblTele && me->button() != Qt::RightButton) {
            lblTele_Click();
            return true;
        }
    }
    if (watched == rtbReadGame->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        cmdReadGame_Click();
        return true;
    }
    // Nothing is returned here, so the focus event still takes its normal course.
    if (watched == swfGame && event->type() == QEvent::FocusIn)
        lblTs->setText(kFocusHint);
    return ChildWindowFrame::eventFilter(watched, event);
}

int frmGame::tallestName() const
{
    // The bar and the movie below it always stay inside the window.
    const int h = Twips::fromPixels(client()->height());
    // With a client height of 5000 twips the limit is 5000 - 2 - 75 - 5 - 50 = 4868, at which the
    // movie has no height left. The result must not be negative, because std::clamp requires an
    // upper bound that is not below the lower one.
    return std::max(0, h - kNameTop - kSplitterHeight - kMovieGap - kMargin);
}

void frmGame::Form_Resize()
{
    // A resize may come before buildControls has run, when there is nothing to place yet.
    if (!filGame)
        return;
    // The button sets fixed sizes, which do not go with a maximized window.
    cmdResize->setEnabled(!isMaximized());
    const int w = Twips::fromPixels(client()->width());
    const int h = Twips::fromPixels(client()->height());
    const int bottom = h - kMargin;
    // The left column: its places are fixed, only the list follows the window's height.
    placeTwips(lblTs, kColumnLeft, kHintTop, kColumnWidth, kHintHeight);
    placeTwips(cmdReadGame, kColumnLeft, kButtonsTop, kButtonWidth, kButtonHeight);
    // Aligned to the right edge of the column: 90 + 2250 - 1080 = 1260, which is 90 past the end
    // of the first button.
    placeTwips(cmdResize, kColumnLeft + kColumnWidth - kButtonWidth, kButtonsTop, kButtonWidth,
        kButtonHeight);
    placeTwips(lblTele, kColumnLeft, kLinkTop, kColumnWidth, kLinkHeight);
    placeTwips(filGame, kColumnLeft, kListTop, kColumnWidth, std::max(0, bottom - kListTop));
    // The name, the splitter bar, the movie and the note over the movie's lower part.
    const int nameWidth = std::max(0, w - kNameLeft - kMargin);
    // Limited again because the window may have become smaller since the drop. m_labelHeight
    // itself is left alone, so the chosen height returns when the window grows.
    const int nameHeight = std::clamp(m_labelHeight, 0, tallestName());
    placeTwips(lblDisplayTB, kNameLeft, kNameTop, nameWidth, nameHeight);
    const int barTop = kNameTop + nameHeight;
    placeTwips(picHeight, kNameLeft, barTop, nameWidth, kSplitterHeight);
    const int movieTop = barTop + kSplitterHeight + kMovieGap;
    // With h = 5000 and a label of 360 the bar starts at 362, the movie at 442, and the movie is
    // 4950 - 442 = 4508 high.
    placeTwips(swfGame, kNameLeft, movieTop, nameWidth, std::max(0, bottom - movieTop));
    placeTwips(rtbReadGame, kNameLeft, bottom - kNoteHeight, nameWidth, kNoteHeight);
    rtbReadGame->raise();
}
