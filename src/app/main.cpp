#include "app/Forms.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlMain.h"
#include "platform/Translations.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Pravodel"));
    QCoreApplication::setApplicationName(QStringLiteral("tarvessa"));
    Translations::install();
    registerForms();
    if (!mdlMain::Main())
        return 0;
    const int result = app.exec();
    mdlDataBase::CloseDatabases();
    return result;
}
