#pragma once
#include <QString>

// The installation builder's work from a course folder to a complete program folder.
namespace InstallationBuilder {
struct Options {
    // Lesson audio, word sounds, sound effects, skins and videos; without them only the settings
    // and the databases are made (sentences without marks get three seconds each).
    bool withMedia = true;
};
// Reads the course, checks that the output folder may take the build (OutputFolder::refusal), lays
// out everything in a folder of its own inside the output folder (its installation settings give
// the cipher keys and passwords) and moves it into place once it is complete. Afterwards the output
// folder is the program folder. False and a reason in error at the first step that fails; the
// output folder is then left as it was.
bool build(const QString &courseFolder, const QString &outFolder, const Options &options, QString *error);
}
