#pragma once
#include <QFont>
#include <QString>
#include <QStringList>

// The fonts that windows and the settings file name ("宋体", "黑体", "楷体_GB2312", "Tahoma",
// "MS Sans Serif", ...) are mapped here, in one place, to fonts installed on this machine, so
// Chinese text never shows as empty boxes.
namespace Fonts {
// Starts reading the machine's font configuration on a worker thread, beside the making of the
// QApplication; install() waits for it. Call first thing in main; calling it again does nothing.
void prepare();
// Installs the substitutions and the program's default font. Called once by main, after the
// QApplication exists; calling it again does no harm.
void install();
// The installed families that stand in for a named font, best first (empty for a font not known
// here: the name is then used as it is).
QStringList substitutes(const QString &family);
// A font of the named family and point size, ready to be set on a control.
QFont font(const QString &family, double pointSize, bool bold = false);
}
