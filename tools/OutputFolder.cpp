/*
 * Decides whether an installation may be built into a given folder, and then puts a finished build
 * in place by renaming. refusal() compares resolved paths and, for a folder that exists, counts
 * rows in its learner databases. A Build then goes through begin(), the caller filling folder(),
 * commit() and destruction, all working on one temporary folder inside the output folder. The
 * state of that folder and the committed flag tell the destructor what to clean up.
 */
#include "OutputFolder.h"

#include "DatabaseWriter.h"

#include "frame/mdlDataBase.h"
#include "platform/AppPath.h"
#include "platform/Database.h"
#include "platform/InstallationSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The learner data of an installation: what a build must never replace while it holds rows.
struct LearnerDatabase {
    const char *file;
    const char *passwordKey;
    QStringList tables;
};
// Each table named here has to be present in its file: learnerRecords() refuses the folder when a
// count fails, just as it does when rows are found.
const LearnerDatabase LearnerDatabases[] = {
    { DatabaseWriter::LearnerFile, "Learner",
        { QStringLiteral("RecUser"), QStringLiteral("RecStudy"), QStringLiteral("RecOption") } },
    { DatabaseWriter::WordBookFile, "WordBook", { QStringLiteral("OurWord") } },
};

const QString HowToRebuild = QStringLiteral(
    "; to rebuild it, build into a new folder and copy the learner databases of Memory/ into it "
    "(course/README.md, \"Rebuilding an installation in use\")");
const QString CountRows = QStringLiteral("SELECT COUNT(*) FROM %1");
const QString FolderOfItsOwn = QStringLiteral("; the installation is laid out in a folder of its own");

// The added slash makes the match end at a folder boundary: "/a/bc" is not within "/a/b". Equal
// paths give false, so refusal() tests for equality separately.
bool isWithin(const QString &path, const QString &folder)
{
    return path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// Why the installation's learner databases must stay: rows in them, or a file that does not open
// with the installation's passwords. Empty when there are none or they are empty.
QString learnerRecords(const QString &out, const QString &shownOut)
{
    // The password and key rounds used below belong to the installation in out, so the program
    // folder is switched and the settings reloaded before either is read. The program folder is
    // still out on return.
    AppPath::setProgramFolder(out);
    InstallationSettings::reload();
    for (const LearnerDatabase &learner : LearnerDatabases) {
        const QString file = AppPath::file(QString::fromLatin1(learner.file));
        if (!QFileInfo::exists(file))
            continue;
        const QString shownFile
            = QString::fromLatin1(learner.file).replace(QLatin1Char('\\'), QLatin1Char('/'));
        Connection db;
        const std::optional<int> rounds = mdlDataBase::KeyRounds();
        if (!rounds
            || !db.open(file,
                InstallationSettings::value(
                    QStringLiteral("Databases"), QString::fromLatin1(learner.passwordKey)),
                *rounds))
            return QStringLiteral(
                       "--out %1 holds %2, which does not open with the passwords and key rounds of its "
                       "installation.ini "
                       "and may hold learners' records")
                       .arg(shownOut, shownFile)
                + HowToRebuild;
        QStringList rows;
        for (const QString &table : learner.tables) {
            const auto count = db.scalar(CountRows.arg(table));
            if (!count)
                return QStringLiteral("--out %1 holds %2 without its table %3; it may hold learners' records")
                           .arg(shownOut, shownFile, table)
                    + HowToRebuild;
            if (const qint64 n = count->toLongLong(); n > 0)
                rows << QStringLiteral("%1: %2 %3")
                            .arg(table)
                            .arg(n)
                            .arg(n == 1 ? QStringLiteral("row") : QStringLiteral("rows"));
        }
        if (!rows.isEmpty())
            return QStringLiteral("--out %1 is an installation in use: %2 holds learners' records (%3)")
                       .arg(shownOut, shownFile, rows.join(QStringLiteral(", ")))
                + HowToRebuild;
    }
    return QString();
}

// Renames a file or folder; false and the system's reason when it cannot be.
bool rename(const QString &from, const QString &to, QString *why)
{
    // A plain rename moves a whole folder in one step but cannot cross file systems, which is why
    // the temporary folder lies inside the output folder.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

// QFileInfo::exists() follows links and is false for a dangling one; the second test makes such a
// link count as an entry that occupies its name.
bool exists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

}

namespace OutputFolder {

QString resolved(const QString &path)
{
    QString existing = QDir::current().absoluteFilePath(path);
    QStringList rest;
    // Climbs to the nearest existing ancestor, collecting the missing names. With /srv/link
    // pointing to /data, /srv/link/new/inst leaves rest as "new", "inst" and gives /data/new/inst.
    // The climb is needed because canonicalFilePath() returns an empty string for a missing path.
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        if (info.path() == existing)
            break;
        rest.prepend(info.fileName());
        existing = info.path();
    }
    const QString base = QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath(rest.isEmpty() ? base : base + QLatin1Char('/') + rest.join(QLatin1Char('/')));
}

QString refusal(const QString &courseFolder, const QString &outFolder)
{
    const QFileInfo given(QDir::current().absoluteFilePath(outFolder));
    if ((given.exists() || given.isSymLink()) && !given.isDir())
        return QStringLiteral("--out %1 is not a folder").arg(outFolder);
    const QString course = resolved(courseFolder);
    const QString out = resolved(outFolder);
    if (out == course)
        return QStringLiteral("--out %1 is the course folder").arg(outFolder) + FolderOfItsOwn;
    if (isWithin(out, course))
        return QStringLiteral("--out %1 lies inside the course folder %2").arg(outFolder, course)
            + FolderOfItsOwn;
    if (isWithin(course, out))
        return QStringLiteral("--out %1 holds the course folder %2").arg(outFolder, course) + FolderOfItsOwn
            + QStringLiteral(", apart from the course");
    // A folder that does not exist yet has no records to check. The resolved path is used for
    // access, the path as typed for messages.
    return given.exists() ? learnerRecords(out, outFolder) : QString();
}

Build::~Build()
{
    // Automatic removal is off only after putBack() failed; the temporary folder then holds the
    // earlier entries and has to survive.
    if (m_work && !m_work->autoRemove())
        return;
    // The temporary folder goes first, because rmdir() removes only empty folders. After a commit
    // this also deletes the replaced entries in "old".
    m_work.reset();
    if (m_committed)
        return;
    for (auto it = m_madeFolders.crbegin(); it != m_madeFolders.crend(); ++it)
        QDir().rmdir(*it);
}

bool Build::begin(const QString &outFolder, QString *error)
{
    m_out = outFolder;
    // Has to run before mkpath(), after which nothing would be missing. If only /a exists, /a/b/c
    // records /a/b, then /a/b/c; the destructor removes them in reverse.
    for (QString at = m_out; !exists(at) && QFileInfo(at).path() != at; at = QFileInfo(at).path())
        m_madeFolders.prepend(at);
    if (!QDir().mkpath(m_out)) {
        *error = QStringLiteral("%1 cannot be made").arg(m_out);
        return false;
    }
    m_work = std::make_unique<QTemporaryDir>(m_out + QStringLiteral("/.mkinstall-XXXXXX"));
    if (!m_work->isValid()) {
        *error = QStringLiteral("%1 cannot be written: %2").arg(m_out, m_work->errorString());
        return false;
    }
    const QDir work(m_work->path());
    if (!work.mkdir(QStringLiteral("new")) || !work.mkdir(QStringLiteral("old"))) {
        *error = QStringLiteral("%1 cannot be written").arg(m_work->path());
        return false;
    }
    return true;
}

QString Build::folder() const
{
    return m_work ? m_work->filePath(QStringLiteral("new")) : QString();
}

// Needs a begin() that succeeded, since m_work is used unchecked. Only top-level entries are
// swapped, so a folder is replaced whole, not merged with the earlier one.
bool Build::commit(QString *error)
{
    const QString fresh = folder();
    const QString old = m_work->filePath(QStringLiteral("old"));
    const QStringList entries = QDir(fresh).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    QStringList moved;
    for (const QString &name : entries) {
        const QString target = m_out + QLatin1Char('/') + name;
        QString why;
        if (exists(target) && !rename(target, old + QLatin1Char('/') + name, &why)) {
            *error = QStringLiteral("%1 cannot be replaced: %2").arg(target, why);
            return putBack(moved, error);
        }
        if (!rename(fresh + QLatin1Char('/') + name, target, &why)) {
            *error = QStringLiteral("%1 cannot be written: %2").arg(target, why);
            // The earlier entry may already be in "old" although the new one never arrived, so
            // this name has to be restored too. When the first rename fails, the target has not
            // moved and its name is left out.
            moved.append(name);
            return putBack(moved, error);
        }
        moved.append(name);
    }
    m_committed = true;
    return true;
}

// Gives the output folder back the entries that were replaced; always false, for commit() to return.
// Should that fail too, the earlier entries are kept where they are and the error says where.
bool Build::putBack(const QStringList &moved, QString *error)
{
    const QString old = m_work->filePath(QStringLiteral("old"));
    bool complete = true;
    QString why;
    for (auto it = moved.crbegin(); it != moved.crend(); ++it) {
        const QString target = m_out + QLatin1Char('/') + *it;
        const QString earlier = old + QLatin1Char('/') + *it;
        // The new entry has to leave before the earlier one can take its name back. If it cannot,
        // the earlier one stays in "old". An entry without a predecessor needs only the first
        // step.
        if (exists(target) && !rename(target, folder() + QLatin1Char('/') + *it, &why))
            complete = false;
        else if (exists(earlier) && !rename(earlier, target, &why))
            complete = false;
    }
    if (!complete) {
        // Keeps the destructor from deleting the only copy of the entries that could not be
        // returned.
        m_work->setAutoRemove(false);
        *error += QStringLiteral("; the files it held before are kept in %1").arg(old);
    }
    return false;
}

}
