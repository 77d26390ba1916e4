// mkinstall --course DIR --out DIR
// Lays out a complete installation of the program in the output folder from a course folder:
// installation settings, lesson audio and sentence marks, the four databases, word sounds, sound
// effects, the settings file of colours and fonts, the skins and the videos. A folder that holds the
// course or learners' records is refused; a refused or failed build leaves the folder as it was.
#include "InstallationBuilder.h"

#include <QGuiApplication>
#include <cstdio>

namespace {
QString argument(const QStringList &args, const QString &name)
{
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
}
}

int main(int argc, char **argv)
{
    // The skin maker paints pictures, which needs a GUI application but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString courseFolder = argument(args, QStringLiteral("--course"));
    const QString outFolder = argument(args, QStringLiteral("--out"));
    if (courseFolder.isEmpty() || outFolder.isEmpty()) {
        std::fprintf(stderr, "usage: mkinstall --course DIR --out DIR\n");
        return 2;
    }
    QString error;
    if (!InstallationBuilder::build(courseFolder, outFolder, {}, &error)) {
        std::fprintf(stderr, "mkinstall: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
