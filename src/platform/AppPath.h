#pragma once
#include <QString>

// The program folder: the folder of the executable, or the folder a test installs into.
namespace AppPath {
// The program folder without a trailing separator.
QString programFolder();
// Lets a test or the installation builder point the program at another installation folder.
void setProgramFolder(const QString &folder);
// Changes whenever setProgramFolder is called, so a cache of what the folder holds knows when to
// read it again without comparing paths.
unsigned generation();
// A path below the program folder; "\" in the relative path is read as the folder separator.
QString file(const QString &relative);
}
