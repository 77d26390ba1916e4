/*
 * Turns a course folder into a complete program folder. The course is read and the output folder
 * checked first; then layOut fills a staging folder, which is committed only when every step has
 * succeeded. The database and media steps depend on process-wide state (program folder, settings,
 * cipher keys), so useProgramFolder switches it to the staging folder before them and to the final
 * folder at the end.
 */
#include "InstallationBuilder.h"

#include "CourseModel.h"
#include "DatabaseWriter.h"
#include "InstallationFiles.h"
#include "MediaMaker.h"
#include "OutputFolder.h"
#include "SkinMaker.h"
#include "VideoMaker.h"

#include "frame/mdlEncrypt.h"
#include "platform/AppPath.h"
#include "platform/InstallationSettings.h"

namespace {

// Makes folder the program folder, its installation settings and cipher keys the ones in use.
void useProgramFolder(const QString &folder)
{
    // The order matters: settings are reloaded for the folder just set, and forgotten keys are
    // fetched again under those settings.
    AppPath::setProgramFolder(folder);
    InstallationSettings::reload();
    mdlEncrypt::ForgetCipherKeys();
}

// Everything of the installation laid out in folder, which starts empty.
bool layOut(Course &course, const QString &courseFolder, const QString &folder,
    const InstallationBuilder::Options &options, QString *error)
{
    if (!InstallationFiles::copyInstallationSettings(courseFolder, folder, error))
        return false;
    useProgramFolder(folder);

    // Puts the name of the stage in front of the reason its maker left in error.
    const auto step = [error](bool ok, const char *what) {
        if (!ok)
            *error = QStringLiteral("%1: %2").arg(QString::fromLatin1(what), *error);
        return ok;
    };
    if (options.withMedia && !step(MediaMaker::makeLessonAudio(course, folder, error), "lesson audio"))
        return false;
    // Sentences the lesson audio gave no marks keep a stretch of their own.
    fillMissingMarks(course);
    // The databases come after the audio because makeLessonAudio writes the sentence marks into
    // course, and writeContent stores them.
    if (!DatabaseWriter::writeDatabases(course, error)
        || !InstallationFiles::writeLookSettings(courseFolder, folder, error))
        return false;
    if (!options.withMedia)
        return true;
    return step(MediaMaker::makeWordSounds(course, folder, error), "word sounds")
        && step(MediaMaker::makeEffects(folder, error), "sound effects")
        && step(SkinMaker::makeSkins(folder, error), "skins")
        && step(VideoMaker::makeVideos(folder, error), "videos");
}

}

namespace InstallationBuilder {

bool build(const QString &courseFolder, const QString &outFolder, const Options &options, QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    auto course = readCourse(courseFolder, error);
    if (!course)
        return false;
    if (const QString why = OutputFolder::refusal(courseFolder, outFolder); !why.isEmpty()) {
        *error = why;
        return false;
    }
    const QString out = OutputFolder::resolved(outFolder);
    OutputFolder::Build staged;
    // A failed step skips commit.
    const bool built = staged.begin(out, error)
        && layOut(*course, courseFolder, staged.folder(), options, error) && staged.commit(error);
    // Needed after a failure too, since layOut may have left the staging folder in use.
    useProgramFolder(out);
    return built;
}

}
