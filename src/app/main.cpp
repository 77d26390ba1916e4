#include "app/Forms.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlForms.h"
#include "frame/mdlLessonModule.h"
#include "frame/mdlMain.h"
#include "platform/FirstPaint.h"
#include "platform/Fonts.h"
#include "platform/SessionEnd.h"
#include "platform/Translations.h"

#include <QApplication>
#include <QDBusConnection>

#include <future>

namespace {

// Logging off or a termination signal: a learner in the middle of a lesson keeps the options and
// the look, as if the closing question had been answered with yes.
void endProgram()
{
    if (QWidget *main = mdlForms::loaded(QStringLiteral("frmTarvessa")))
        QMetaObject::invokeMethod(main, "UnloadWithoutAsking", Qt::DirectConnection);
    QCoreApplication::quit();
}

}

int main(int argc, char **argv)
{
    // The font set-up runs on a worker beside the making of the application object. A later copy
    // of the program, which only brings the running one forward, needs no fonts.
    if (mdlMain::LockProgramFolder())
        Fonts::prepare();
    QApplication app(argc, argv);
    // The desktop's accessibility bridge connects to the session bus when the first control is
    // made, and waits for the connection (where there is no bus, for the failed attempt to start
    // one). Asked for here on a worker thread, the connection is ready when the bridge wants it.
    std::future<void> sessionBus = std::async(std::launch::async, [] { QDBusConnection::sessionBus(); });
    QCoreApplication::setOrganizationName(QStringLiteral("Pravodel"));
    QCoreApplication::setApplicationName(QStringLiteral("tarvessa"));
    SessionEnd::install(endProgram);
    Translations::install();
    registerForms();
    if (!mdlMain::Main()) {
        mdlDataBase::CloseDatabases();
        return 0;
    }
    // Once the log-on window is on the screen, the lesson module comes in.
    AfterFirstPaint(mdlForms::loaded(QStringLiteral("frmLogOn")), [] { mdlLessonModule::Load(); });
    const int result = app.exec();
    mdlDataBase::CloseDatabases();
    return result;
}
