// The installation builder run as a teacher runs it, on output folders that must not lose anything:
// the course folder, folders inside it or around it, an installation in use, a folder that takes no
// writes, a file. A refused or failed run leaves every file as it was.
#include "frame/mdlEncrypt.h"
#include "frame/mdlDataBase.h"
#include "platform/AppPath.h"
#include "platform/Database.h"
#include "platform/InstallationSettings.h"
#include "support/RefusedWrites.h"
#include "support/TestInstallation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString CourseSource = QStringLiteral(TARVESSA_SOURCE_DIR "/course");
const QString Builder = QStringLiteral(TARVESSA_BINARY_DIR "/tools/mkinstall");

// One lesson of two sentences; the second carries the marks given.
const char *const TinyBook = R"(book: 1
title-cn: 小书

lesson: 1
title: Two Lines
title-cn: 两句

en: Good morning.
cn: 早上好。
en: See you later.
cn: 回头见。
marks: %1
)";
// The line of "marks:" in TinyBook.
constexpr int TinyBookMarksLine = 12;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    f.write(bytes);
}

// A copy of the demo course at folder; with marks, a course of TinyBook alone.
void writeCourse(const QString &folder, const QString &marks = QString())
{
    QDir().mkpath(folder);
    for (const QString &name : QDir(CourseSource).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(CourseSource + "/" + name, folder + "/" + name));
    if (!marks.isEmpty()) {
        writeFile(folder + "/course.txt", "DataVersion: 2027.01\nSoundVersion: 2027.01\nbook: tiny.txt\n");
        writeFile(folder + "/tiny.txt", QString::fromUtf8(TinyBook).arg(marks).toUtf8());
    }
}

// Every file, folder and link below root, each file with a hash of its content.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        QByteArray seen;
        if (info.isSymLink()) {
            seen = "link to " + info.symLinkTarget().toUtf8();
        } else if (info.isDir()) {
            seen = "folder";
        } else {
            QFile f(path);
            seen = f.open(QIODevice::ReadOnly)
                ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1)
                : QByteArray("unreadable");
        }
        entries.insert(QDir(root).relativeFilePath(path), seen);
    }
    return entries;
}

// What changed from one snapshot to the next, one line per file: empty when nothing did.
QString changes(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after)
{
    QStringList lines;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()))
            lines << QStringLiteral("gone: ") + it.key();
        else if (after.value(it.key()) != it.value())
            lines << QStringLiteral("changed: ") + it.key();
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()))
            lines << QStringLiteral("new: ") + it.key();
    return lines.join(QLatin1Char('\n'));
}

// Snapshots of a few folders, to see that a run changed none of them.
class Watched {
public:
    explicit Watched(const QStringList &folders)
        : m_folders(folders)
    {
        for (const QString &folder : m_folders)
            m_before.append(snapshot(folder));
    }
    // The changes since the snapshots were taken, folder by folder.
    QString changes() const
    {
        QString all;
        for (int i = 0; i < m_folders.size(); ++i)
            if (const QString c = ::changes(m_before[i], snapshot(m_folders[i])); !c.isEmpty())
                all += m_folders[i] + QStringLiteral(":\n") + c + QLatin1Char('\n');
        return all;
    }

private:
    QStringList m_folders;
    QVector<QMap<QString, QByteArray>> m_before;
};

struct BuilderRun {
    int exitCode = -1;
    QString errors;
};

// The real builder, as a teacher starts it from workingFolder.
BuilderRun runBuilder(const QString &course, const QString &out, const QString &workingFolder = QString())
{
    QProcess builder;
    if (!workingFolder.isEmpty())
        builder.setWorkingDirectory(workingFolder);
    builder.start(Builder, { QStringLiteral("--course"), course, QStringLiteral("--out"), out });
    if (!builder.waitForFinished(120000) || builder.exitStatus() != QProcess::NormalExit)
        return {};
    return { builder.exitCode(), QString::fromLocal8Bit(builder.readAllStandardError()) };
}

// Runs sql on one database of the installation, opened as the program opens it.
void execute(const QString &installation, const char *file, const char *passwordKey, const char *sql)
{
    AppPath::setProgramFolder(installation);
    InstallationSettings::reload();
    Connection db;
    ASSERT_TRUE(db.open(AppPath::file(QString::fromLatin1(file)),
        InstallationSettings::value("Databases", QString::fromLatin1(passwordKey)), *mdlDataBase::KeyRounds()));
    ASSERT_TRUE(db.execute(QString::fromLatin1(sql)));
}

class OutputFolder : public ::testing::Test {
protected:
    void TearDown() override
    {
        AppPath::setProgramFolder(QString());
        InstallationSettings::reload();
    }
    QString path(const QString &relative) const { return m_root.filePath(relative); }

    QTemporaryDir m_root;
};
}

// Output folders that would lose a course or learners' records are refused before anything is
// written, whichever way the folder is named.
TEST_F(OutputFolder, RefusedFoldersAreLeftAsTheyWere)
{
    writeCourse(path("course"));
    QDir().mkpath(path("course/sub"));
    ASSERT_TRUE(QFile::link(path("course"), path("course-link")));
    writeFile(path("a-file"), "not a folder\n");
    TestInstallation learners, words, refused;
    ASSERT_TRUE(learners.isValid() && words.isValid() && refused.isValid());
    execute(learners.folder(), "Memory\\Course.dat", "Learner",
        "INSERT INTO RecUser (UserName, UserPass) VALUES ('小明', '')");
    execute(words.folder(), "Memory\\NewWord.dat", "WordBook",
        "INSERT INTO OurWord (User, NewWord, ErrTimes, Book, Lesson, Number) VALUES ('小明', 'bus', 1, 1, 1, "
        "1)");
    const RefusedWrites readOnly(refused.folder());

    struct Case {
        QString out, workingFolder;
        const char *expected;
    };
    const Case cases[] = {
        { path("course"), {}, "is the course folder" },
        { ".", path("course"), "is the course folder" },
        { path("course-link"), {}, "is the course folder" },
        { path("course/sub"), {}, "lies inside the course folder" },
        { "new", path("course"), "lies inside the course folder" },
        { m_root.path(), {}, "holds the course folder" },
        { path("a-file"), {}, "is not a folder" },
        { learners.folder(), {}, "learners' records" },
        { words.folder(), {}, "learners' records" },
        { refused.folder(), {}, "cannot be written" },
    };
    for (const Case &c : cases) {
        if (c.out == refused.folder() && !readOnly.isActive())
            continue;
        SCOPED_TRACE(qPrintable(c.out));
        const Watched watched({ m_root.path(), learners.folder(), words.folder(), refused.folder() });
        const BuilderRun run = runBuilder(path("course"), c.out, c.workingFolder);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.exitCode, -1) << "the builder ends of itself";
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.expected))) << qPrintable(run.errors);
        const QString changed = watched.changes();
        EXPECT_TRUE(changed.isEmpty()) << qPrintable(changed);
    }
}

// An earlier build whose learner databases are empty is built again in place, named through a link
// and a relative path: what the builder lays out is replaced as a whole (a lesson no longer in the
// course loses its recording), everything else in the folder stays, marks given in the course stay.
TEST_F(OutputFolder, AnEarlierBuildIsBuiltAgainInPlace)
{
    writeCourse(path("course"), "1.0 2.0");
    TestInstallation earlier;
    ASSERT_TRUE(earlier.isValid());
    writeFile(earlier.file("notes.txt"), "the teacher's own file\n");
    writeFile(earlier.file("sound/9/1.snd"), "a lesson no longer in the course");
    const QByteArray program = snapshot(earlier.folder()).value("tarvessa");
    ASSERT_FALSE(program.isEmpty());
    ASSERT_TRUE(QFile::link(earlier.folder(), path("install")));

    const BuilderRun run = runBuilder("course", "install", m_root.path());
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.errors);
    const auto after = snapshot(earlier.folder());
    EXPECT_EQ(after.value("tarvessa"), program);
    EXPECT_TRUE(after.contains("notes.txt"));
    EXPECT_FALSE(after.contains("sound/9"));
    EXPECT_TRUE(after.contains("sound/1/1.snd"));
    EXPECT_FALSE(after.contains("sound/1/2.snd"));
    for (const QString &entry :
        QDir(earlier.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        EXPECT_FALSE(entry.startsWith(QLatin1String(".mkinstall"))) << qPrintable(entry);

    AppPath::setProgramFolder(earlier.folder());
    InstallationSettings::reload();
    mdlEncrypt::ForgetCipherKeys();
    Connection content;
    ASSERT_TRUE(content.open(
        AppPath::file("data\\tarvessa.ecp"), InstallationSettings::value("Databases", "Content"),
        *mdlDataBase::KeyRounds()));
    EXPECT_EQ(content.scalar("SELECT DataVersion FROM BaseParameter")->toString(), QStringLiteral("2027.01"));
    EXPECT_EQ(content.scalar("SELECT COUNT(*) FROM Content")->toInt(), 2);
    Recordset second;
    ASSERT_TRUE(second.open(content, "SELECT StartNum, EndNum FROM Content WHERE ContentID = 2"));
    EXPECT_EQ(mdlEncrypt::DecodeField(second.text("StartNum")), QStringLiteral("10"));
    EXPECT_EQ(mdlEncrypt::DecodeField(second.text("EndNum")), QStringLiteral("20"));
    mdlEncrypt::ForgetCipherKeys();
}

// A build that fails on the way leaves no output folder where there was none and an earlier build
// as it was, also when the failure comes while the new build is being moved into place.
TEST_F(OutputFolder, AFailedBuildLeavesTheOutputFolderAsItWas)
{
    writeCourse(path("late-marks"), "30.0 31.5");
    writeCourse(path("course"));
    TestInstallation earlier, stuck;
    ASSERT_TRUE(earlier.isValid() && stuck.isValid());
    const RefusedWrites stuckFile(stuck.file("tq4815.dat"));

    struct Case {
        QString course, out;
        const char *expected;
    };
    const QString marksLine = QStringLiteral("tiny.txt:%1:").arg(TinyBookMarksLine);
    const Case cases[] = {
        { path("late-marks"), path("new/deeper/install"), "past the end of the lesson's recording" },
        { path("late-marks"), earlier.folder(), "past the end of the lesson's recording" },
        { path("course"), stuck.folder(), "cannot be replaced" },
    };
    for (const Case &c : cases) {
        if (c.out == stuck.folder() && !stuckFile.isActive())
            continue;
        SCOPED_TRACE(qPrintable(c.out));
        const Watched watched({ m_root.path(), earlier.folder(), stuck.folder() });
        const BuilderRun run = runBuilder(c.course, c.out);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.exitCode, -1) << "the builder ends of itself";
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.expected))) << qPrintable(run.errors);
        if (c.course == path("late-marks")) {
            EXPECT_TRUE(run.errors.contains(marksLine)) << qPrintable(run.errors);
        }
        const QString changed = watched.changes();
        EXPECT_TRUE(changed.isEmpty()) << qPrintable(changed);
    }
    EXPECT_FALSE(QFileInfo::exists(path("new")));
}
