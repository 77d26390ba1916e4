/*
 * Gives a test its own copy of the demo folder and points the program at it for as long as the
 * object lives. The program folder and the loaded settings are shared by the whole process, so two
 * of these objects should not overlap in time.
 */
#include "support/TestInstallation.h"

#include "platform/AppPath.h"
#include "platform/InstallationSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

QString demoFolder()
{
    return QStringLiteral(TARVESSA_DEMO_DIR);
}

namespace {
bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir src(from);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // A file "data/x.dat" below the source keeps that relative path below the target.
        const QString target = to + QLatin1Char('/') + src.relativeFilePath(path);
        if (info.isDir()) {
            QDir().mkpath(target);
        } else if (!QFile::copy(path, target)) {
            return false;
        }
    }
    return true;
}
}

TestInstallation::TestInstallation()
    : m_dir(std::make_unique<QTemporaryDir>())
{
    if (m_dir->isValid() && copyTree(demoFolder(), m_dir->path())) {
        AppPath::setProgramFolder(m_dir->path());
        // Settings are read again only after the folder has been switched, so that they come from
        // the copy.
        InstallationSettings::reload();
    } else {
        // Dropping the folder is what makes isValid() false; the program folder stays untouched in
        // this case.
        m_dir.reset();
    }
}

TestInstallation::~TestInstallation()
{
    // Runs before m_dir deletes the copy, so the program is no longer pointed at it by then.
    AppPath::setProgramFolder(QString());
    InstallationSettings::reload();
}

bool TestInstallation::isValid() const
{
    return m_dir && m_dir->isValid();
}

QString TestInstallation::folder() const
{
    return m_dir ? m_dir->path() : QString();
}

QString TestInstallation::file(const QString &relative) const
{
    return folder() + QLatin1Char('/') + relative;
}

bool TestInstallation::scramble(const QString &relative) const
{
    QFile f(file(relative));
    // ReadWrite keeps the existing content, so size() still gives the old length and the file is
    // overwritten without changing size.
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray noise(f.size(), '\0');
    // Fills whole 4-byte words; of 4098 bytes, 4096 become random and the last two stay zero.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    return f.write(noise) == noise.size();
}
