#pragma once
#include "platform/Controls.h"

#include <QColor>
#include <QFont>
#include <QWidget>
#include <optional>

class QAction;
class QMenu;
class PictureBox;

// The colour and font menu: releasing the right mouse button over a control that offers it makes the
// control gPopupTarget and pops up mnuColour, whose items change the target's font, text colour,
// background, or (for a list view) the row-band colours held by the window's picLsvBg. The changes
// act at once and reach the settings file only through the window's SaveIniLook.
//
// The window itself is never shown; it carries the menu and the dialogs.
class frmMenu : public QWidget {
    Q_OBJECT
public:
    // Which items a target gets.
    struct Items {
        bool font = false;
        bool fontColour = false;
        bool backColour = false;
        bool oneColour = false;
        bool twoColour = false;
        bool operator==(const Items &) const = default;
    };
    static Items itemsFor(const QWidget *target);

    // The one menu window, made on first use.
    static frmMenu *instance();

    QMenu *mnuColour = nullptr;
    QAction *mnuFont = nullptr;
    QAction *mnuLine1 = nullptr;
    QAction *mnuFontColour = nullptr;
    QAction *mnuLine = nullptr;
    QAction *mnuBackColour = nullptr;
    QAction *mnuOneColour = nullptr;
    QAction *mnuTwoColour = nullptr;

    // Shows or hides the items for gPopupTarget (what happens when the menu opens).
    void mnuColour_Click();
    // Pops the menu up at a screen position for gPopupTarget and waits until it closes.
    void popup(const QPoint &globalPos);

    void mnuFont_Click();
    void mnuFontColour_Click();
    void mnuBackColour_Click();
    void mnuOneColour_Click();
    void mnuTwoColour_Click();

private:
    explicit frmMenu(QWidget *parent = nullptr);
    // The colour the learner chooses in cdgColour, or nothing on Cancel.
    std::optional<QColor> chooseColour(const QColor &initial);
    // Colours gPopupTarget: a list view's row bands take the chosen colour as the band colour that
    // getter and setter name, any other control as its back colour.
    void chooseBackOrBandColour(
        Controls::VbColour (PictureBox::*bandColour)() const, bool (PictureBox::*setBandColour)(Controls::VbColour));
};

namespace mdlMenu {
// Makes the control offer the colour and font menu on the release of the right mouse button (its
// own right-button menu and selection change are replaced by it).
void OfferColourMenu(QWidget *control);
// What a right-button release over the control does: makes it gPopupTarget and pops up the menu.
void PopupColourMenu(QWidget *control, const QPoint &globalPos);
// Gives the whole text of a rich-text box a colour; an empty box stays empty and its next typed
// text takes the colour.
void ColourWholeText(QWidget *richTextBox, const QColor &colour);
}
