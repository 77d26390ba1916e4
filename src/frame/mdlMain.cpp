/*
 * Brings the program up in an order that matters: the folder lock comes first, so a second copy
 * leaves before it opens a database or deletes temporary files. The databases and skin files are
 * started next, then come fonts, version text, temporary stems and the log-on window, and the
 * opening of the databases is finished last. The claim object is a static inside a function, so
 * LockProgramFolder and Main work on the same one.
 */
#include "frame/mdlMain.h"

#include "frame/mdlActiveForm.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlForms.h"
#include "frame/mdlFunction.h"
#include "frame/mdlFunctionSkin.h"
#include "platform/AppPath.h"
#include "platform/Fonts.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace {
const QStringList WordTempSuffixes = { QStringLiteral(".snd"), QStringLiteral("c.snd") };
const QStringList LessonTempSuffixes = { QStringLiteral(".tmp"), QStringLiteral("c.tmp") };

// This copy's claim on its program folder, held until the program ends.
std::unique_ptr<SingleInstance> &runningInstance()
{
    static std::unique_ptr<SingleInstance> instance;
    return instance;
}

// The parts are joined without a separator, so dataPath must end with one. A folder of that name
// does not count as a file left.
bool anyFileLeft(const QString &dataPath, const QString &stem, const QStringList &suffixes)
{
    for (const QString &suffix : suffixes)
        if (QFileInfo(dataPath + stem + suffix).isFile())
            return true;
    return false;
}
}

namespace mdlMain {

QString VersionText(int major, int minor, int revision)
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision, 2, 10, QLatin1Char('0'));
}

QString FreeTempStem(const QString &dataPath, const QString &stem, const QStringList &suffixes)
{
    QString free = stem;
    // If "tmpecwhc.snd" is still there, the next candidate is six random characters, which are
    // tested in the same way.
    while (anyFileLeft(dataPath, free, suffixes))
        free = mdlFunction::RandomString(TempStemAlphabet, 6);
    return free;
}

void ChooseTempStems(const QString &dataPath)
{
    gLessonTempStem = DefaultLessonTempStem;
    gWordTempStem = DefaultWordTempStem;
    // Deleting comes before the search, so that leftovers of an earlier run do not cost the
    // default stem. The result of remove is not looked at, because FreeTempStem finds whatever
    // stayed.
    for (const QString &suffix : WordTempSuffixes)
        QFile::remove(dataPath + gWordTempStem + suffix);
    for (const QString &suffix : LessonTempSuffixes)
        QFile::remove(dataPath + gLessonTempStem + suffix);
    gWordTempStem = FreeTempStem(dataPath, gWordTempStem, WordTempSuffixes);
    gLessonTempStem = FreeTempStem(dataPath, gLessonTempStem, LessonTempSuffixes);
}

bool LockProgramFolder()
{
    if (!runningInstance())
        runningInstance() = std::make_unique<SingleInstance>(AppPath::programFolder());
    return runningInstance()->lock();
}

bool Main()
{
    // The claim is tried only once the lock is held. On failure this copy's object is dropped
    // before the running copy is asked to come forward.
    if (!LockProgramFolder() || !runningInstance()->claim()) {
        runningInstance().reset();
        mdlActiveForm::ActivatePrevInstance();
        return false;
    }
    runningInstance()->setHandler(&mdlActiveForm::AnswerActivation);
    // The opening of the three files and the decoding of the skin pictures run on workers while
    // the rest of start-up goes on: the connections are taken over by the log-on window's list of
    // learners, their first reader, or at the end of start-up.
    mdlDataBase::BeginOpenDatabases();
    mdlFunction::PrepareSkinFiles();
    Fonts::install();

    gVersionText = VersionText(TARVESSA_VERSION_MAJOR, TARVESSA_VERSION_MINOR, TARVESSA_VERSION_PATCH);
    ChooseTempStems(mdlFunction::DataPath());
    QGuiApplication::setApplicationDisplayName(AppTitle);
    if (mdlForms::isRegistered(QStringLiteral("frmLogOn"))) {
        if (QWidget *logOn = mdlForms::form(QStringLiteral("frmLogOn")))
            logOn->show();
    }
    mdlDataBase::FinishOpenDatabases();
    return true;
}

}
