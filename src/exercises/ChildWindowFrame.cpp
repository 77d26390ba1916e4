/*
 * Gives child windows one frameless frame: a caption strip, a client area and, by feature flags, a
 * status line and a ticker. The constructor builds the controls, and the first show runs the load
 * steps. Closing runs the unload steps, which save the look, stop the lesson player and put back
 * the global drag setting taken at load. The flags m_loaded and m_unloaded keep both sequences
 * from running twice. A resize places the panels first, then the window's own content, then the
 * skin tiles. The free functions find the main window's controls by object name.
 */
#include "exercises/ChildWindowFrame.h"

#include "frame/clsMusic.h"
#include "frame/ctlDisplay.h"
#include "frame/frmMenu.h"
#include "frame/mdlActiveForm.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlDragObject.h"
#include "frame/mdlForms.h"
#include "frame/mdlFunctionSkin.h"
#include "frame/mdlGlyphs.h"
#include "frame/mdlIniFile.h"
#include "frame/mdlMain.h"
#include "platform/AppPath.h"
#include "platform/EventHook.h"
#include "platform/PictureBox.h"
#include "platform/Twips.h"
#include "wordbook/DictionaryDock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSystemTrayIcon>

const QString ChildWindowFrame::IdlePrompt = QStringLiteral("准备");

namespace {
// These lengths are in twips, 1440 to the inch. At 96 pixels an inch, 15 twips make a pixel and
// the caption is 20 pixels high.
constexpr int kCaptionHeight = 300;
constexpr int kCaptionButtonWidth = 285;
constexpr int kCaptionButtonHeight = 240;
constexpr int kStatusHeight = 360;
// The caption buttons' back colour without a skin (a colour value of the settings file: 0xBBGGRR).
constexpr Controls::VbColour kCaptionBack = 0x8A5A24;

// The order is that of the button indexes in picWindowState_Click: minimise, restore, maximise,
// close. Changing one means changing the other.
const QString kTips[4]
    = { QStringLiteral("最小化"), QStringLiteral("恢复"), QStringLiteral("最大化"), QStringLiteral("关闭") };

}

// Position and size are converted one by one, and a negative width or height becomes zero, so
// callers may pass the result of a subtraction.
void placeTwips(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(Twips::toPixels(left), Twips::toPixels(top), std::max(0, Twips::toPixels(width)),
        std::max(0, Twips::toPixels(height)));
}

// The result counts only when valid is set, which happens after every control and index has passed
// its test. An early return can already carry review, so test valid first.
MainWindowLesson CurrentMainLesson()
{
    MainWindowLesson lesson;
    QWidget *main = mdlForms::loaded(QStringLiteral("frmTarvessa"));
    if (!main)
        return lesson;
    const auto combo = [main](const char *name) { return main->findChild<QComboBox *>(QLatin1String(name)); };
    auto *reviewDate = main->findChild<QLineEdit *>(QStringLiteral("txtReviewDate"));
    // Any text in the review date box means a review is going on, and the review pair of lists is
    // read instead of the ordinary one.
    lesson.review = reviewDate && !reviewDate->text().isEmpty();
    QComboBox *book = combo(lesson.review ? "cmbReviewBook" : "cmbBook");
    QComboBox *unit = combo(lesson.review ? "cmbReviewLesson" : "cmbLesson");
    if (!book || !unit)
        return lesson;
    // In a review the first entry is taken whatever the list has selected. The range test below
    // then catches an empty list, where index 0 is not below a count of 0, as well as the -1 of an
    // ordinary list without a selection.
    const int bookIndex = lesson.review ? 0 : book->currentIndex();
    const int lessonIndex = lesson.review ? 0 : unit->currentIndex();
    if (bookIndex < 0 || bookIndex >= book->count() || lessonIndex < 0 || lessonIndex >= unit->count())
        return lesson;
    lesson.bookId = book->itemData(bookIndex).toInt();
    lesson.lessonId = unit->itemData(lessonIndex).toInt();
    lesson.bookText = book->itemText(bookIndex);
    lesson.lessonText = unit->itemText(lessonIndex);
    lesson.valid = true;
    return lesson;
}

// Gives null when the main window is not loaded or has no player of that name, so the caller has
// to test the result.
clsMusic *MainLessonPlayer()
{
    QWidget *main = mdlForms::loaded(QStringLiteral("frmTarvessa"));
    return main ? main->findChild<clsMusic *>(QStringLiteral("LessonPlayer")) : nullptr;
}

QString LessonAudioPath(int bookId, int lessonId)
{
    // Book 2 and lesson 15 give sound\2\15.snd, which AppPath::file turns into the path returned.
    return AppPath::file(QStringLiteral("sound\\%1\\%2.snd").arg(bookId).arg(lessonId));
}

void ShowSpeaker(const std::array<QLabel *, 2> &imgSound, bool playing)
{
    imgSound[1]->setVisible(playing);
    imgSound[0]->setVisible(!playing);
}

// Draws the text up to the first space at the left edge and the text after the last space at the
// right edge, leaving the middle free for the list that PlaceListInBlanks puts there. A text
// without a space is drawn whole.
void BlankLabel::paintEvent(QPaintEvent *)
{
    const QString t = text();
    const int first = int(t.indexOf(u' '));
    const int last = int(t.lastIndexOf(u' '));
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    if (first < 0) {
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, t);
        return;
    }
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, t.left(first));
    p.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter, t.mid(last + 1));
}

// Splits the text at the same two spaces as BlankLabel::paintEvent, so the two must change
// together. The list is moved by the label's own coordinates, which fits only when both have the
// same parent.
void PlaceListInBlanks(QLabel *label, QWidget *list)
{
    const QString text = label->text();
    const int first = int(text.indexOf(u' '));
    const int last = int(text.lastIndexOf(u' '));
    if (first < 0)
        return;
    const QFontMetrics fm(label->font());
    const int before = fm.horizontalAdvance(text.left(first));
    const int after = fm.horizontalAdvance(text.mid(last + 1));
    // Six pixels stay free on each side of the list. With 40 pixels of text before, a list of 80
    // and 30 after, the label becomes 163 wide and the list starts 46 from its left edge.
    label->resize(before + 6 + list->width() + 6 + after + 1, label->height());
    list->move(label->x() + before + 6, label->y() + (label->height() - list->height()) / 2);
    list->raise();
}

ChildWindowFrame::ChildWindowFrame(const QString &formName, const Features &features, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_features(features)
{
    setObjectName(formName);
    // An accepted close also deletes the window once control is back in the event loop, so no
    // pointer to it may be used long after Unload.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(mdlMain::AppTitle);
    buildFrame();
    // The window's keys work whichever of its controls has the focus: a text box keeps the keys it
    // is given, so a key released in one of the window's controls is looked at once, on its way
    // there (one released on the window itself comes to keyReleaseEvent). The press of Alt with a
    // letter or Space is the window's key, not a character for the box.
    EventHook::install(qApp, this, [this](QObject *watched, QEvent *event) {
        if (event->type() != QEvent::KeyRelease && event->type() != QEvent::KeyPress)
            return false;
        auto *control = qobject_cast<QWidget *>(watched);
        // A key event that a control ignores climbs to its parents and passes the application's
        // filters again at each one. Taking it only at the focused control keeps one release from
        // acting twice.
        if (!control || control == this || control != focusWidget() || control->window() != this)
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        // The modifiers must be Alt alone: Ctrl+Alt or Shift+Alt with a letter still reaches the
        // control.
        if (event->type() == QEvent::KeyPress)
            return key->modifiers() == Qt::AltModifier
                && (key->key() == Qt::Key_Space || (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z));
        return keyUp(key);
    });
}

ChildWindowFrame::~ChildWindowFrame() = default;

void ChildWindowFrame::buildFrame()
{
    imgBack = new QLabel(this);
    imgBack->setObjectName(QStringLiteral("imgBack"));
    imgBack->hide();
    imgCaption = new QLabel(this);
    imgCaption->setObjectName(QStringLiteral("imgCaption"));
    imgCaption->hide();

    // A windowless strip: pressing it drags the window.
    picState = new QWidget(this);
    picState->setObjectName(QStringLiteral("picState"));
    picState->installEventFilter(this);
    // Shown by load step 7, once the window is dressed.
    picState->hide();

    lblCaption = new QLabel(mdlMain::AppTitle, picState);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    // Bold only: its colour is the skin's caption colour, given with the learner's look at load.
    lblCaption->setStyleSheet(QStringLiteral("font-weight: bold;"));
    placeTwips(lblCaption, 120, 60, 7000, 195);

    // The buttons all start at the left edge; picState_Resize gives them their places. The size is
    // set before the glyph is asked for, because the glyph is made to the button's size.
    for (int i = 0; i < 4; ++i) {
        auto *b = new PictureBox(picState);
        b->setObjectName(QStringLiteral("picWindowState(%1)").arg(i));
        b->setToolTip(kTips[i]);
        b->setCursor(Qt::PointingHandCursor);
        b->setBackColour(kCaptionBack);
        placeTwips(b, 0, 30, kCaptionButtonWidth, kCaptionButtonHeight);
        b->setPicture(mdlGlyphs::CaptionGlyph(i, b->size()));
        connect(b, &PictureBox::clicked, this, [this, i] { picWindowState_Click(i); });
        picWindowState[i] = b;
    }
    // Restore and maximise share one place, so the one in front is the one that can be clicked. A
    // new window starts with maximise in front.
    picWindowState[2]->raise();

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("picClient"));

    // Without this feature picStatus and lblPrompt are not made; ShowPrompt, statusLineHeight and
    // layOutFrame test for that.
    if (m_features.statusLine) {
        auto *status = new PictureBox(this);
        status->setAutoRedraw(true);
        picStatus = status;
        picStatus->setObjectName(QStringLiteral("picStatus"));
        for (int i = 0; i < 2; ++i) {
            auto *img = new QLabel(picStatus);
            img->setObjectName(QStringLiteral("imgPrompt(%1)").arg(i));
            img->setPixmap(mdlGlyphs::StatusIcon(i == 1));
            img->setAlignment(Qt::AlignCenter);
            placeTwips(img, 120, 60, 240, 240);
            imgPrompt[i] = img;
        }
        imgPrompt[0]->raise();
        lblPrompt = new QLabel(IdlePrompt, picStatus);
        lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
        placeTwips(lblPrompt, 450, 60, 6000, 255);
        OfferColourMenu(lblPrompt);
    }
    if (m_features.ticker) {
        dplPrompt = new ctlDisplay(this);
        dplPrompt->setObjectName(QStringLiteral("dplPrompt"));
        connect(
            dplPrompt, &ctlDisplay::Click, this, [this] { dplPrompt->setDispRun(!dplPrompt->DispRun()); });
        connect(dplPrompt, &ctlDisplay::DispAgain, this, &ChildWindowFrame::dplPrompt_DispAgain);
    }
    OfferColourMenu(picState);
}

void ChildWindowFrame::setVisible(bool visible)
{
    if (visible && !m_loaded && !m_unloaded) {
        // The first Show loads the window; its load steps show it themselves.
        m_loaded = true;
        Form_Load();
        // A load step may have closed the window; it must not come back on the screen then.
        if (!m_unloaded && !isVisible())
            QWidget::setVisible(true);
        return;
    }
    QWidget::setVisible(visible);
}

// ---------------------------------------------------------------------------------------------
// Load and unload

void ChildWindowFrame::Form_Load()
{
    SaveDraggable();
    ApplySkinStep();
    InstallDragStep();
    SaveHandleStep();
    Prepare();
    ApplyLookStep();
    ShowFrame();
    FirstAction();
}

// Runs from closeEvent while the controls still exist, which saving the look needs. The dictionary
// has to leave before the window is deleted, because Qt deletes a window's children with it.
void ChildWindowFrame::Form_Unload()
{
    OwnStop();
    SaveOptions();
    SaveLookStep();
    StopLessonPlayer();
    RestoreDraggable();
    if (m_features.dockDictionary)
        UndockDictionary();
    HandBack();
}

void ChildWindowFrame::SaveDraggable()
{
    mintSavedDraggable = gWindowDraggable;
}

void ChildWindowFrame::ApplySkinStep()
{
    mdlFunction::ApplySkin(this);
}

void ChildWindowFrame::InstallDragStep()
{
    mdlDragObject::InstallDragWindowProc(this);
}

void ChildWindowFrame::SaveHandleStep()
{
    mdlActiveForm::SaveFormHandle(this, 0);
}

void ChildWindowFrame::ApplyLookStep()
{
    mdlIniFile::ApplyIniLook(this);
}

void ChildWindowFrame::TileSkinStep(int mode)
{
    mdlFunction::TileSkinPictures(this, mode);
    update();
}

// Calls the base class directly, past the override that starts the load. The strip was hidden on
// its own in buildFrame, so showing the window does not show it and it needs its own call.
void ChildWindowFrame::ShowFrame(int repaints)
{
    QWidget::setVisible(true);
    for (int i = 0; i < repaints; ++i)
        repaint();
    picState->show();
}

void ChildWindowFrame::DockDictionary()
{
    DictionaryDock::DockInto(this);
    m_dictionary = DictionaryDock::dictionary();
    // Its corner is the client area's, above the status line.
    if (m_dictionary && m_dictionary->parentWidget() == this)
        m_dictionary->move(m_dictionary->x(), std::max(0, m_dictionary->y() - statusLineHeight()));
}

void ChildWindowFrame::UndockDictionary()
{
    // A window that never docked the dictionary hands nothing back, and clearing the pointer makes
    // a second call harmless.
    if (!m_dictionary)
        return;
    DictionaryDock::HandBack();
    m_dictionary = nullptr;
}

void ChildWindowFrame::SaveLookStep()
{
    mdlIniFile::SaveIniLook(this);
}

void ChildWindowFrame::StopLessonPlayer()
{
    if (clsMusic *player = MainLessonPlayer())
        player->StopPlaying();
}

void ChildWindowFrame::RestoreDraggable()
{
    gWindowDraggable = mintSavedDraggable;
}

void ChildWindowFrame::HandBack()
{
    mdlActiveForm::GiveScreenBack(mdlForms::loaded(QStringLiteral("frmTarvessa")));
}

void ChildWindowFrame::Unload()
{
    close();
}

void ChildWindowFrame::closeEvent(QCloseEvent *event)
{
    if (!m_unloaded) {
        // Set before the unload steps, so that a close asked for by one of them does not run them
        // again. A window that was never shown skips them, having no saved state to put back.
        m_unloaded = true;
        if (m_loaded)
            Form_Unload();
    }
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Caption bar, status line, keys

void ChildWindowFrame::picWindowState_Click(int index)
{
    switch (index) {
    case 0:
        // Without a notification area a hidden window could not be found again.
        if (m_features.hideMinimises || !QSystemTrayIcon::isSystemTrayAvailable())
            showMinimized();
        else
            hide();
        break;
    case 1:
        showNormal();
        // Once the window is back to normal size, the maximise button covers the restore button;
        // case 2 does the reverse.
        picWindowState[2]->raise();
        picWindowState[2]->update();
        break;
    case 2:
        showMaximized();
        picWindowState[1]->raise();
        picWindowState[1]->update();
        break;
    case 3:
        Unload();
        break;
    default:
        break;
    }
}

void ChildWindowFrame::ToggleMaximised()
{
    picWindowState_Click(isMaximized() ? 1 : 2);
}

void ChildWindowFrame::ShowPrompt(const QString &text, int icon)
{
    // Without a status line nothing happens at all, and promptShown is not emitted either.
    if (!lblPrompt)
        return;
    lblPrompt->setText(text);
    if (QFontMetrics(picState->font()).horizontalAdvance(text) > lblPrompt->width())
        lblPrompt->setToolTip(text);
    lblPrompt->update();
    emit promptShown(text, icon);
    // The text and the signal are already out here, so an icon of -1 changes the prompt and leaves
    // the picture as it is.
    if (icon < 0 || icon >= int(imgPrompt.size()))
        return;
    imgPrompt[icon]->raise();
    imgPrompt[icon]->update();
}

// Places the buttons from the right edge inwards, each from the one before it. At 15 twips a pixel
// and a strip of 800 pixels, close lands at 771, maximise and restore both at 752, and minimise at
// 733. The caption label then gets 717 pixels, ending 8 short of minimise.
void ChildWindowFrame::picState_Resize()
{
    const int w = Twips::fromPixels(picState->width());
    const auto setLeft = [](QWidget *c, int twips) { c->move(Twips::toPixels(twips), c->y()); };
    setLeft(picWindowState[3], w - Twips::fromPixels(picWindowState[3]->width()) - 150);
    setLeft(picWindowState[2], Twips::fromPixels(picWindowState[3]->x() - picWindowState[2]->width()));
    setLeft(picWindowState[1], Twips::fromPixels(picWindowState[2]->x()));
    // The hide button stays next to the others, also when the window is maximised.
    setLeft(picWindowState[0], Twips::fromPixels(picWindowState[1]->x() - picWindowState[0]->width()));
    lblCaption->resize(std::max(0, picWindowState[0]->x() - lblCaption->x() - 8), lblCaption->height());
    CaptionItemsResize();
    if (TilesAtCaptionResize())
        TileSkinStep(1);
}

int ChildWindowFrame::statusLineHeight() const
{
    return picStatus ? Twips::toPixels(kStatusHeight) : 0;
}

void ChildWindowFrame::layOutFrame()
{
    const int captionPx = Twips::toPixels(kCaptionHeight);
    const int statusPx = statusLineHeight();
    // A change of size reaches picState_Resize through eventFilter, which moves the caption
    // buttons.
    picState->setGeometry(0, 0, width(), captionPx);
    if (picStatus) {
        picStatus->setGeometry(0, height() - statusPx, width(), statusPx);
        lblPrompt->resize(std::max(0, width() - lblPrompt->x() - 8), lblPrompt->height());
    }
    // The client area takes what is left: 600 pixels of height with a caption of 20 and a status
    // line of 24 leave 556. A window lower than its two strips gives zero.
    m_client->setGeometry(0, captionPx, width(), std::max(0, height() - captionPx - statusPx));
}

void ChildWindowFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    mdlDragObject::TrackDraggable(this);
    // The frame is laid out before Form_Resize, so that the window's own layout can go by the new
    // client area.
    layOutFrame();
    Form_Resize();
    // The panels have their new sizes only now; frmChoose retiles its caption row only.
    TileSkinStep(TilesAtCaptionResize() ? 1 : 0);
}

void ChildWindowFrame::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Maximising a window that already covers the screen changes no size.
    if (event->type() == QEvent::WindowStateChange)
        mdlDragObject::TrackDraggable(this);
}

// Serves both the event hook and keyReleaseEvent; true means the key is used up.
bool ChildWindowFrame::keyUp(const QKeyEvent *event)
{
    // A key held down acts once, when it is let go.
    if (event->isAutoRepeat())
        return true;
    // Other bits, such as the one for the numeric keypad, are dropped, since the comparisons with
    // the modifiers are exact.
    const Qt::KeyboardModifiers mods
        = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_F4 && mods == Qt::AltModifier) {
        // The window is closing from here on, so Form_KeyUp is not asked about this key.
        Unload();
        return true;
    }
    return Form_KeyUp(event->key(), mods);
}

void ChildWindowFrame::keyReleaseEvent(QKeyEvent *event)
{
    if (!keyUp(event))
        QWidget::keyReleaseEvent(event);
}

void ChildWindowFrame::dplPrompt_DispAgain()
{
    QWidget *main = mdlForms::loaded(QStringLiteral("frmTarvessa"));
    if (!main || !dplPrompt)
        return;
    // The main window's ticker may be a ctlDisplay or a plain label, and its text is copied from
    // whichever it is. If there is none, both casts give null and the old text stays.
    QWidget *ticker = main->findChild<QWidget *>(QStringLiteral("dplPrompt"));
    if (auto *display = qobject_cast<ctlDisplay *>(ticker))
        dplPrompt->msDisplay = display->msDisplay;
    else if (auto *label = qobject_cast<QLabel *>(ticker))
        dplPrompt->msDisplay = label->text();
}

// ---------------------------------------------------------------------------------------------
// Colour menu, caption-button clicks and dragging

void ChildWindowFrame::OfferColourMenu(QWidget *control)
{
    if (!control)
        return;
    mdlMenu::OfferColourMenu(control);
}

void ChildWindowFrame::PopupColourMenu(QWidget *control, const QPoint &globalPos)
{
    mdlMenu::PopupColourMenu(control, globalPos);
}

bool ChildWindowFrame::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
        return QWidget::eventFilter(watched, event);
    if (watched == picState && event->type() == QEvent::Resize) {
        picState_Resize();
        // Returning false lets the strip handle its own resize as well.
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void ChildWindowFrame::paintEvent(QPaintEvent *)
{
    // The skin's tiles, when the folder has them, are painted on the face already.
    if (const FormSurface *surface = FormSurface::find(this); surface && !surface->drawing().isNull())
        return;
    // The look without a skin: a caption strip over a light client area.
    QPainter p(this);
    const int captionHeight = Twips::toPixels(kCaptionHeight);
    QLinearGradient caption(0, 0, 0, captionHeight);
    caption.setColorAt(0, QColor(239, 247, 255));
    caption.setColorAt(1, QColor(196, 216, 240));
    p.fillRect(QRect(0, 0, width(), captionHeight), caption);
    QLinearGradient client(0, captionHeight, 0, height());
    client.setColorAt(0, QColor(236, 242, 249));
    client.setColorAt(1, QColor(221, 231, 242));
    p.fillRect(QRect(0, captionHeight, width(), height() - captionHeight), client);
    p.setPen(QColor(31, 78, 121));
    // An outline drawn with a one-pixel pen covers one pixel more than its rectangle each way, so
    // the rectangle is made one smaller to keep the right and bottom edges inside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
