#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A copy of the demo installation in a temporary folder, made the program folder for the test.
// Every test that writes to an installation works on such a copy, never on build/demo itself.
class TestInstallation {
public:
    TestInstallation();
    ~TestInstallation();
    bool isValid() const;
    QString folder() const;
    // A path below the copied program folder ("data/tarvessa.ecp").
    QString file(const QString &relative) const;
    // Writes random bytes over that file, as many as it holds: a damaged file of the same size.
    bool scramble(const QString &relative) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The demo installation laid out by the build (read only for tests).
QString demoFolder();
