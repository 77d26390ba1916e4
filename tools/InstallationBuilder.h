#pragma once
#include <QString>

// The installation builder's work from a course folder to a complete program folder.
namespace InstallationBuilder {
struct Options {
    // Lesson audio, word sounds, sound effects and skins; without them only the settings and
    // the databases are made (sentences get marks of three seconds each).
    bool withMedia = true;
};
// Reads the course, copies its installation settings, makes the program folder the output folder
// (the cipher keys and passwords are read from there) and lays out everything. False and a reason
// in error at the first step that fails.
bool build(const QString &courseFolder, const QString &outFolder, const Options &options, QString *error);
}
