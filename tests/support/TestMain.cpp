// The main of every test program: one QApplication on the offscreen platform, then GoogleTest.
#include "platform/Registry.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TARVESSA_AUDIO_SINK"))
        qputenv("TARVESSA_AUDIO_SINK", "fake");
    QApplication app(argc, argv);
    // Registry values written by windows under test stay in this run, away from the user's own.
    QTemporaryDir registryFolder;
    Registry::setFile(registryFolder.filePath(QStringLiteral("registry.ini")));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
