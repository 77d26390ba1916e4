#include "InstallationBuilder.h"

#include "CourseModel.h"
#include "DatabaseWriter.h"
#include "InstallationFiles.h"
#include "MediaMaker.h"
#include "SkinMaker.h"

#include "frame/mdlEncrypt.h"
#include "platform/AppPath.h"
#include "platform/InstallationSettings.h"

#include <QDir>

namespace InstallationBuilder {

bool build(const QString &courseFolder, const QString &outFolder, const Options &options, QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    auto course = readCourse(courseFolder, error);
    if (!course)
        return false;
    if (!QDir().mkpath(outFolder)) {
        *error = QStringLiteral("%1 cannot be made").arg(outFolder);
        return false;
    }
    const QString out = QDir(outFolder).absolutePath();
    if (!InstallationFiles::copyInstallationSettings(courseFolder, out, error))
        return false;
    AppPath::setProgramFolder(out);
    InstallationSettings::reload();
    mdlEncrypt::ForgetCipherKeys();

    const auto step = [error](bool ok, const char *what) {
        if (!ok)
            *error = QStringLiteral("%1: %2").arg(QString::fromLatin1(what), *error);
        return ok;
    };
    if (options.withMedia && !step(MediaMaker::makeLessonAudio(*course, out, error), "lesson audio"))
        return false;
    // Sentences the lesson audio gave no marks keep a stretch of their own.
    fillMissingMarks(*course);
    if (!DatabaseWriter::writeDatabases(*course, error) || !InstallationFiles::writeLookSettings(courseFolder, out, error))
        return false;
    if (!options.withMedia)
        return true;
    return step(MediaMaker::makeWordSounds(*course, out, error), "word sounds")
        && step(MediaMaker::makeEffects(out, error), "sound effects") && step(SkinMaker::makeSkins(out, error), "skins");
}

}
