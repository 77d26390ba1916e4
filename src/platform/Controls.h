#pragma once
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

// How the controls of a window are known to the shared window services (settings file of colours and
// fonts, colour and font menu, skins): by kind, by name and, for control arrays, by index.
//
// Control kinds and the Qt classes that stand for them (tested in this order, first match wins):
//
//   kind          Qt class
//   ------------  -------------------------------------------------------------
//   DirList       DirListBox (folder list; no colours or fonts are kept)
//   FileList      FileListBox (a QListWidget of the file names of one folder)
//   PictureBox    PictureBox
//   Image         ImageBox (no colours or fonts are kept)
//   RichTextBox   QTextEdit and its subclasses (QTextBrowser)
//   TextBox       QLineEdit, QPlainTextEdit
//   ListBox       QListWidget, QListView
//   ListView      QTreeWidget, QTreeView, QTableWidget, QTableView
//   Label         QLabel
//   Other         everything else: buttons, check boxes, combo boxes, frames, sliders, the program's
//                 own controls (nothing of them is kept)
//
// A window's controls are its descendant widgets that carry an objectName (names beginning with
// "qt_" are Qt's own inner parts and are not controls).
//
// Control arrays: every element of an array has the array's name as its objectName and holds its
// index in the dynamic property "index" (an int). An objectName of the form "name(3)" is read as
// element 3 of the array "name" as well. Any other control is a single control. The control key of the settings file is the name, or name + "_" + index for an element
// (element 3 of picWindowState has the key "picWindowState_3").
namespace Controls {

enum class Kind {
    Label,
    TextBox,
    ListBox,
    ListView,
    FileList,
    DirList,
    PictureBox,
    Image,
    RichTextBox,
    Other
};

Kind kindOf(const QWidget *control);

// The window's controls in a fixed order (depth first, in creation order within one parent).
QList<QWidget *> controlsOf(const QWidget *form);

// The window (form) a control lies in: its nearest ancestor named "frm...", or its top-level window.
QWidget *formOf(const QWidget *control);

// The control's own enabled state, whatever its parents' (a panel or a window disabled while a
// message box is open leaves the buttons on it as they were set).
bool ownEnabled(const QWidget *control);

// Whether a function key pressed with these keys held is the window's command: with Shift or Ctrl
// still held from typing it is; with Alt it is the desktop's (Alt+F4 closes).
bool isFunctionKeyCommand(Qt::KeyboardModifiers modifiers);

// Makes a control an element of its array (its objectName is the array's name).
void setIndex(QWidget *control, int index);
// The element's index, or nothing for a single control.
std::optional<int> indexOf(const QWidget *control);
// The control's name without an index ("picWindowState" for "picWindowState(3)").
QString nameOf(const QWidget *control);
// The element of the array `name` with that index, or nullptr.
QWidget *element(const QWidget *form, const QString &name, int index);
// The key of the control in the settings file: name, or name + "_" + index.
QString controlKey(const QWidget *control);

// Colour values as the settings file keeps them: 0x00BBGGRR for a colour, or a system colour with the
// high bit set (0x80000000 + the index of the system colour) which follows the desktop's palette.
using VbColour = qint32;
constexpr VbColour vbWindowText = qint32(0x80000008u);
constexpr VbColour vbWindowBackground = qint32(0x80000005u);
constexpr VbColour vbButtonFace = qint32(0x8000000Fu);
constexpr VbColour vbButtonText = qint32(0x80000012u);

// The colour a value stands for, or nothing when the value is no colour (a system colour index that
// does not exist, or a value above 0xFFFFFF that is not a system colour).
std::optional<QColor> toQColor(VbColour value);
VbColour fromQColor(const QColor &colour);

// Text colour and background of a control of a kind that has them (labels, text boxes, lists, list
// views, file lists, rich-text boxes (the box's default text colour), picture boxes (background and
// fore colour)). A colour set through these keeps its value, system colours included; a colour that
// was never set reads as the control's current palette colour. Setting a value that is no colour
// changes nothing and returns false.
VbColour foreColour(const QWidget *control);
bool setForeColour(QWidget *control, VbColour value);
VbColour backColour(const QWidget *control);
bool setBackColour(QWidget *control, VbColour value);

// Moves an event filter from the widget it watches to another one (nullptr: to none). False when it
// watches that widget already.
bool moveEventFilter(QObject *filter, QPointer<QWidget> &watched, QWidget *next);

}
