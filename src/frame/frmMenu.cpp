/*
 * Opens a colour and font menu on a right click and applies the choice to the clicked control.
 * OfferColourMenu puts one shared event filter on a control and on its viewport; at the button's
 * release the filter calls PopupColourMenu, which stores the control in gPopupTarget and then runs
 * the menu. Opening the menu picks the visible items through itemsFor, and the item handlers read
 * gPopupTarget again, ask in a modal dialog and write the answer to the control or to picLsvBg.
 * The dialogs run their own event loop, so handlers hold the target in a QPointer and test it
 * again afterwards.
 */
#include "frame/frmMenu.h"

#include "frame/mdlIniFile.h"
#include "frame/mdlMain.h"
#include "platform/Controls.h"
#include "platform/PictureBox.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace {
using Controls::Kind;

const QString kTempColour = QStringLiteral("set colour");

// Finds picLsvBg at any depth below the list view's form. The result is null without a form or
// without such a picture box, so callers have to test it.
PictureBox *bandsOf(const QWidget *listView)
{
    QWidget *form = Controls::formOf(listView);
    return form ? form->findChild<PictureBox *>(QStringLiteral("picLsvBg")) : nullptr;
}

QColor currentColour(const QWidget *target, bool fore)
{
    // A value that toQColor cannot turn into a colour makes the dialog start at black.
    const auto v = fore ? Controls::foreColour(target) : Controls::backColour(target);
    return Controls::toQColor(v).value_or(Qt::black);
}

// The colour of the selection of a rich-text box (of the character at the caret without one).
QColor selectionColour(const QTextEdit *rtb)
{
    const QTextCharFormat f = rtb->textCursor().charFormat();
    // A colour set on the characters themselves wins. Text without one is drawn in the palette's
    // text colour, which the last line returns; naming the Active group keeps the answer the same
    // when the window has lost the focus.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        return f.foreground().color();
    return rtb->palette().color(QPalette::Active, QPalette::Text);
}

// Turns the right-button release over a control into the colour menu.
class RightButtonFilter : public QObject {
public:
    static RightButtonFilter &instance()
    {
        // Made on the first call and owned by qApp, so the application object must exist by then;
        // it deletes the filter when it goes.
        static auto *f = [] {
            auto *filter = new RightButtonFilter;
            filter->setParent(qApp);
            return filter;
        }();
        return *f;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto type = event->type();
        // Press and double click are caught as well as the release. If they passed through, the
        // control would move its selection or caret before the menu opens.
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
            && type != QEvent::MouseButtonDblClick)
            return false;
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::RightButton)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w)
            return false;
        // Item views and editors take their mouse in their viewport.
        QWidget *control = w->property("tvMenuControl").value<QWidget *>();
        // Without the property the watched widget is itself the control, for example a label or a
        // button.
        if (!control)
            control = w;
        if (type == QEvent::MouseButtonRelease)
            mdlMenu::PopupColourMenu(control, me->globalPosition().toPoint());
        // Right-button events end here, while the returns of false above let other events and
        // buttons reach the control unchanged.
        return true;
    }
};
}

frmMenu::frmMenu(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMenu"));
    mnuColour = new QMenu(QStringLiteral("mnuColour"), this);
    mnuColour->setObjectName(QStringLiteral("mnuColour"));
    // Both separators are always drawn, also at the menu's edges and next to each other.
    mnuColour->setSeparatorsCollapsible(false);
    auto add = [this](const char *name, const QString &caption) {
        QAction *a = mnuColour->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    mnuFont = add("mnuFont", QStringLiteral("字体字号"));
    mnuLine1 = mnuColour->addSeparator();
    mnuLine1->setObjectName(QStringLiteral("mnuLine1"));
    mnuFontColour = add("mnuFontColour", QStringLiteral("文字颜色"));
    mnuLine = mnuColour->addSeparator();
    mnuLine->setObjectName(QStringLiteral("mnuLine"));
    mnuBackColour = add("mnuBackColour", QStringLiteral("背景颜色"));
    mnuOneColour = add("mnuOneColour", QStringLiteral("单行颜色"));
    mnuTwoColour = add("mnuTwoColour", QStringLiteral("双行颜色"));
    // aboutToShow comes at each opening before the menu is drawn, so the visible items fit the
    // control of this click and not the previous one.
    connect(mnuColour, &QMenu::aboutToShow, this, &frmMenu::mnuColour_Click);
    connect(mnuFont, &QAction::triggered, this, &frmMenu::mnuFont_Click);
    connect(mnuFontColour, &QAction::triggered, this, &frmMenu::mnuFontColour_Click);
    connect(mnuBackColour, &QAction::triggered, this, &frmMenu::mnuBackColour_Click);
    connect(mnuOneColour, &QAction::triggered, this, &frmMenu::mnuOneColour_Click);
    connect(mnuTwoColour, &QAction::triggered, this, &frmMenu::mnuTwoColour_Click);
    hide();
}

frmMenu *frmMenu::instance()
{
    // The pointer turns null if the window is deleted, and the next call then makes a new one.
    static QPointer<frmMenu> menu;
    if (!menu)
        menu = new frmMenu;
    return menu;
}

frmMenu::Items frmMenu::itemsFor(const QWidget *target)
{
    Items items;
    if (!target)
        return items;
    const Kind kind = Controls::kindOf(target);
    // Labels get a text colour, and a back colour only under the name lblDisplayTB; picture boxes
    // get a back colour alone; other kinds start with both. A list view gains three more below and
    // so ends with all five items.
    if (kind == Kind::Label) {
        items.fontColour = true;
        items.backColour = target->objectName() == QLatin1String("lblDisplayTB");
    } else if (kind == Kind::PictureBox) {
        items.backColour = true;
    } else {
        items.fontColour = items.backColour = true;
    }
    if (kind == Kind::ListBox || kind == Kind::RichTextBox || kind == Kind::TextBox) {
        items.font = true;
    } else if (kind == Kind::ListView) {
        items.font = items.oneColour = items.twoColour = true;
    }
    // Comes last so that it overrides the kind: a rich-text box named rtbInput keeps the font and
    // back colour items only.
    if (target->objectName() == QLatin1String("rtbInput"))
        items.fontColour = false;
    return items;
}

void frmMenu::mnuColour_Click()
{
    // Without a target all five items are hidden and just the two separators remain.
    const Items items = itemsFor(gPopupTarget);
    mnuFont->setVisible(items.font);
    mnuFontColour->setVisible(items.fontColour);
    mnuBackColour->setVisible(items.backColour);
    mnuOneColour->setVisible(items.oneColour);
    mnuTwoColour->setVisible(items.twoColour);
    mnuLine1->setVisible(true);
    mnuLine->setVisible(true);
}

void frmMenu::popup(const QPoint &globalPos)
{
    mnuColour->exec(globalPos);
}

std::optional<QColor> frmMenu::chooseColour(const QColor &initial)
{
    QWidget *parent = gPopupTarget ? gPopupTarget->window() : nullptr;
    const QColor c = QColorDialog::getColor(initial, parent, QString(), QColorDialog::DontUseNativeDialog);
    // Cancel comes back from the dialog as an invalid colour.
    if (!c.isValid())
        return std::nullopt;
    return c;
}

void frmMenu::mnuFontColour_Click()
{
    QPointer<QWidget> target = gPopupTarget;
    if (!target)
        return;
    // A QPlainTextEdit is not a QTextEdit, so plain text boxes take the setForeColour way at the
    // end.
    auto *rtb = qobject_cast<QTextEdit *>(target.data());
    const auto c = chooseColour(rtb ? selectionColour(rtb) : currentColour(target, true));
    if (!c || !target)
        return;
    if (rtb) {
        mdlMenu::ColourWholeText(rtb, *c);
        return;
    }
    Controls::setForeColour(target, Controls::fromQColor(*c));
}

void frmMenu::mnuBackColour_Click()
{
    chooseBackOrBandColour(&PictureBox::backColour, &PictureBox::setBackColour);
}

void frmMenu::mnuOneColour_Click()
{
    // For a list view, picLsvBg keeps three settings in its own colour properties: back colour,
    // fill colour for this item and fore colour for mnuTwoColour.
    chooseBackOrBandColour(&PictureBox::fillColour, &PictureBox::setFillColour);
}

void frmMenu::mnuTwoColour_Click()
{
    chooseBackOrBandColour(&PictureBox::foreColour, &PictureBox::setForeColour);
}

void frmMenu::chooseBackOrBandColour(
    Controls::VbColour (PictureBox::*bandColour)() const, bool (PictureBox::*setBandColour)(Controls::VbColour))
{
    QPointer<QWidget> target = gPopupTarget;
    if (!target)
        return;
    PictureBox *bands = Controls::kindOf(target) == Kind::ListView ? bandsOf(target) : nullptr;
    // A list view whose form has no picLsvBg has nowhere to keep the colour, so no dialog opens.
    if (Controls::kindOf(target) == Kind::ListView && !bands)
        return;
    const auto c
        = chooseColour(bands ? *Controls::toQColor((bands->*bandColour)()) : currentColour(target, false));
    if (!c || !target)
        return;
    if (bands)
        (bands->*setBandColour)(Controls::fromQColor(*c));
    else
        Controls::setBackColour(target, Controls::fromQColor(*c));
}

void frmMenu::mnuFont_Click()
{
    QPointer<QWidget> target = gPopupTarget;
    if (!target)
        return;
    auto *rtb = qobject_cast<QTextEdit *>(target.data());
    // Read before the font changes. ColourWholeText later gives this one colour to the whole text,
    // so a text in several colours ends in the colour of the selection.
    const QColor colour = rtb ? selectionColour(rtb) : QColor();
    bool ok = false;
    const QString title = mdlMain::AppTitle + QStringLiteral(" - 字体字号");
    const QFont chosen = QFontDialog::getFont(
        &ok, target->font(), target->window(), title, QFontDialog::DontUseNativeDialog);
    if (!ok || !target)
        return;
    // Starts from the present font and takes over family and size only; bold or italic chosen in
    // the dialog has no effect.
    QFont f = target->font();
    f.setFamily(chosen.family());
    // A font measured in pixels reports -1 here, and the old size then stays.
    if (chosen.pointSizeF() > 0)
        f.setPointSizeF(chosen.pointSizeF());
    target->setFont(f);
    if (rtb) {
        // Characters with a format of their own do not follow the widget's font, so family and
        // size are merged into the whole document. Merging keeps their other properties, such as
        // bold.
        QTextCharFormat format;
        format.setFontFamilies({ f.family() });
        format.setFontPointSize(f.pointSizeF());
        QTextCursor all(rtb->document());
        all.select(QTextCursor::Document);
        all.mergeCharFormat(format);
        mdlMenu::ColourWholeText(rtb, colour);
    }
}

namespace mdlMenu {

void OfferColourMenu(QWidget *control)
{
    if (!control)
        return;
    // This policy stops the control's own context menu and still delivers the right-button events
    // that the filter waits for.
    control->setContextMenuPolicy(Qt::PreventContextMenu);
    control->installEventFilter(&RightButtonFilter::instance());
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control)) {
        area->viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
        // Leads the filter from the viewport, which receives the mouse, back to the control that
        // the menu is to change.
        area->viewport()->setProperty("tvMenuControl", QVariant::fromValue(control));
        area->viewport()->installEventFilter(&RightButtonFilter::instance());
    }
}

void PopupColourMenu(QWidget *control, const QPoint &globalPos)
{
    // Must be set before the popup, because mnuColour_Click reads it while the menu opens.
    gPopupTarget = control;
    frmMenu::instance()->popup(globalPos);
}

void ColourWholeText(QWidget *richTextBox, const QColor &colour)
{
    auto *rtb = qobject_cast<QTextEdit *>(richTextBox);
    if (!rtb || !colour.isValid())
        return;
    QTextCharFormat f;
    f.setForeground(colour);
    mdlIniFile::ApplyToWholeText(rtb, kTempColour, f);
    // The caret goes to the start, and what is typed there takes the colour.
    rtb->setTextCursor(QTextCursor(rtb->document()));
    // Moving the caret resets the typing format to that of the text there, so the colour is merged
    // after the move.
    rtb->mergeCurrentCharFormat(f);
    rtb->setProperty("tvTextColour", Controls::fromQColor(colour));
}

}
