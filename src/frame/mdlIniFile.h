#pragma once
#include <QString>
#include <QWidget>

class QTextCharFormat;
class QTextEdit;

// The settings file of colours and fonts (tq4815.dat in the program folder), shared by all learners.
// Sections "COLOUR" + window name hold colours, "FONT" + window name fonts; a key is the control key
// (Controls::controlKey) followed by "_FONT" (text colour), "_BACK", "_FORE", "_FILL", "_NAME" or
// "_SIZE". Every value is stored with a "?" after it.
//
// What is kept, by kind (Controls::Kind):
//   label, file list             _FONT, _BACK
//   text box, list box, list view _FONT, _BACK, _NAME, _SIZE
//   rich-text box                _FONT (colour of its text), _BACK, _NAME, _SIZE
//   picture box                  _BACK, _FORE, _FILL
// The labels lblCaption and lblMessage of every window take their text colour from the section
// "COLOURfrmSkin", which the skin chooser writes.
namespace mdlIniFile {

// The settings file's path.
QString IniFilePath();

// Gives every control of the window its stored colours and font (defaults where nothing is stored).
// A list view of a window that has a picture box picLsvBg gets its row bands from that box.
void ApplyIniLook(QWidget *frm);
// Writes the colours and fonts of every control of the window into the file.
void SaveIniLook(QWidget *frm);

// Writes Value + "?" under Section and Key; non-zero on success.
int WriteIniValue(const QString &section, const QString &key, const QString &value);
// The leading whole number of the stored text; Default when the key is missing; 0 when the text
// does not begin with a number.
int ReadIniInt(const QString &section, const QString &key, int defaultValue);
// The stored text before its first "?" (at most 254 bytes are read); Default when the key is missing.
QString ReadIniString(const QString &section, const QString &key, const QString &defaultValue);

// Applies format to the whole text of a rich-text box. An empty box gets the temporary text for it
// and is emptied again (leaving nothing to undo), and keeps the format for the text typed next.
void ApplyToWholeText(QTextEdit *rtb, const QString &temporary, const QTextCharFormat &format);

}
