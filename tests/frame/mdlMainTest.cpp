// Start-up: the version text, the temporary file stems, and one running copy per program folder,
// tried with real copies of the program started as separate processes.
#include "frame/mdlMain.h"
#include "frame/mdlActiveForm.h"
#include "frame/mdlDataBase.h"
#include "platform/AppPath.h"
#include "platform/InstallationSettings.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "support/TestDatabases.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <thread>

namespace {

TEST(VersionText, RevisionHasAtLeastTwoDigits)
{
    struct Case {
        int major, minor, revision;
        const char *text;
    };
    const Case cases[] = { { 2, 1, 5, "2.1.05" }, { 2, 10, 12, "2.10.12" }, { 2, 1, 105, "2.1.105" },
        { 3, 0, 0, "3.0.00" } };
    for (const Case &c : cases)
        EXPECT_EQ(mdlMain::VersionText(c.major, c.minor, c.revision), QString::fromLatin1(c.text));
}

void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

bool isStem(const QString &stem)
{
    if (stem.size() != 6)
        return false;
    for (QChar c : stem)
        if (!mdlMain::TempStemAlphabet.contains(c))
            return false;
    return true;
}

TEST(TempStems, StaleCopiesAreDeletedAndStemsInUseAreReplaced)
{
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data/");
    ASSERT_TRUE(QDir().mkpath(data));
    const QStringList stale = { "tmpecwhc.snd", "tmpecwhcc.snd", "tmpascf.tmp", "tmpascfc.tmp" };
    for (const QString &name : stale)
        touch(data + name);
    touch(data + QStringLiteral("tmpascf.snd")); // not one of the stale copies
    gWordTempStem = gLessonTempStem = QStringLiteral("other");

    mdlMain::ChooseTempStems(data);
    EXPECT_EQ(gWordTempStem, QStringLiteral("tmpecwhc"));
    EXPECT_EQ(gLessonTempStem, QStringLiteral("tmpascf"));
    for (const QString &name : stale)
        EXPECT_FALSE(QFile::exists(data + name)) << name.toStdString();
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("tmpascf.snd")));

    // A stem whose file is still there gives way to six random characters; only normal files count.
    touch(data + QStringLiteral("tmpecwhcc.snd"));
    const QString word = mdlMain::FreeTempStem(data, QStringLiteral("tmpecwhc"), { ".snd", "c.snd" });
    EXPECT_TRUE(isStem(word)) << word.toStdString();
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("tmpecwhcc.snd"))); // tested, never deleted
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("tmpascfc.tmp")));
    EXPECT_EQ(mdlMain::FreeTempStem(data, QStringLiteral("tmpascf"), { ".tmp", "c.tmp" }),
        QStringLiteral("tmpascf"));

    // Files that cannot be deleted (a read-only data folder) keep their stems out of use.
    if (geteuid() != 0) {
        touch(data + QStringLiteral("tmpascf.tmp"));
        ASSERT_TRUE(QFile::setPermissions(data, QFile::ReadOwner | QFile::ExeOwner));
        mdlMain::ChooseTempStems(data);
        QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_TRUE(isStem(gWordTempStem)) << gWordTempStem.toStdString();
        EXPECT_TRUE(isStem(gLessonTempStem)) << gLessonTempStem.toStdString();
    }
}

// A program folder holding a copy of the program, the three databases and a registry of its own.
class ProgramFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previousRegistry = Registry::file();
        folder = dir.path() + QStringLiteral("/program");
        ASSERT_TRUE(TestDatabases::createInstallation(folder));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARVESSA_DEMO_DIR "/tarvessa"), program()));
        configHome = dir.path() + QStringLiteral("/config");
        Registry::setFile(configHome + QStringLiteral("/tarvessa/registry.ini"));
    }
    void TearDown() override
    {
        for (QProcess *p : processes) {
            p->kill();
            p->waitForFinished(5000);
            delete p;
        }
        mdlDataBase::CloseDatabases();
        Registry::setFile(previousRegistry);
        AppPath::setProgramFolder(QString());
        InstallationSettings::reload();
    }
    QString program() const { return folder + QStringLiteral("/tarvessa"); }

    // Starts the copy of the program with this test's registry.
    QProcess *start()
    {
        auto *p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->setProgram(program());
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processes << p;
        p->start();
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }

    // Waits, running this copy's event loop, until the process ends; false when it is still running.
    static bool ended(QProcess *p, int ms)
    {
        if (p->state() == QProcess::NotRunning)
            return true;
        QSignalSpy finished(p, &QProcess::finished);
        return finished.wait(ms) || p->state() == QProcess::NotRunning;
    }

    // The first copy answers once it runs its event loop.
    bool answers() const
    {
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired())
            if (SingleInstance::send(folder, "ping", 1000))
                return true;
        return false;
    }

    QTemporaryDir dir;
    QString previousRegistry;
    QString folder;
    QString configHome;
    QList<QProcess *> processes;
};

TEST_F(ProgramFolder, SecondCopyEndsAtOnceWithoutOpeningADatabase)
{
    QProcess *first = start();
    ASSERT_TRUE(answers());

    // A second copy in this process: Main refuses and opens nothing.
    AppPath::setProgramFolder(folder);
    InstallationSettings::reload();
    gVersionText.clear();
    EXPECT_FALSE(mdlMain::Main());
    EXPECT_FALSE(gContentDb.isOpen());
    EXPECT_FALSE(gCourseDb.isOpen());
    EXPECT_FALSE(gNewWordDb.isOpen());
    EXPECT_TRUE(gVersionText.isEmpty());

    // A second copy of the program itself ends quickly and normally.
    QElapsedTimer clock;
    clock.start();
    QProcess *second = start();
    ASSERT_TRUE(second->waitForFinished(15000));
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    // The first copy recorded its log-on window and brings it forward when asked as a second copy asks.
    EXPECT_EQ(SingleInstance::send(folder, mdlActiveForm::ActivationRequest()), QByteArray("frmLogOn"));

    // A copy in another program folder is a first copy of its own.
    QTemporaryDir other;
    EXPECT_FALSE(SingleInstance::send(other.path(), "ping", 200).has_value());
}

// A copy that was killed leaves its lock file behind, but not its claim: the next copy is the first.
TEST_F(ProgramFolder, ACopyThatWasKilledLeavesNoClaim)
{
    QProcess *first = start();
    ASSERT_TRUE(answers());
    SingleInstance whileItRuns(folder);
    EXPECT_FALSE(whileItRuns.claim());
    first->kill();
    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_TRUE(QFileInfo::exists(SingleInstance::pathStem(folder) + QStringLiteral(".lock")));

    SingleInstance next(folder);
    ASSERT_TRUE(next.claim());
    next.setHandler([](const QByteArray &request) { return request; });
    // Held by this copy now: another claim fails, and the next copy's request is answered here.
    EXPECT_FALSE(SingleInstance(folder).claim());
    std::optional<QByteArray> answer;
    std::atomic<bool> asked { false };
    std::thread asking([&] {
        answer = SingleInstance::send(folder, "ping", 5000);
        asked = true;
    });
    const QDeadlineTimer deadline(10000);
    while (!asked && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    asking.join();
    EXPECT_EQ(answer, QByteArray("ping"));
}

// The program itself, started while a copy runs for the folder, ends without opening any of the
// three database files.
TEST_F(ProgramFolder, SecondCopyOfTheProgramOpensNoDatabaseFile)
{
    QProcess *first = start();
    ASSERT_TRUE(answers());

    const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    for (const char *sub : { "/data", "/Memory" })
        ASSERT_GE(inotify_add_watch(watcher, QFile::encodeName(folder + QLatin1String(sub)).constData(), IN_OPEN), 0);

    QProcess *second = start();
    ASSERT_TRUE(second->waitForFinished(15000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    QStringList opened;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(watcher, buffer, sizeof buffer)) > 0;)
        for (char *p = buffer; p < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            if (event->len > 0)
                opened << QString::fromLocal8Bit(event->name);
            p += sizeof(inotify_event) + event->len;
        }
    ::close(watcher);
    for (const char *file : { "tarvessa.ecp", "Course.dat", "NewWord.dat" })
        EXPECT_FALSE(opened.contains(QLatin1String(file))) << file << " was opened by the second copy";
}

TEST_F(ProgramFolder, FirstCopyShowsTheWindowRecordedLast)
{
    AppPath::setProgramFolder(folder);
    InstallationSettings::reload();
    ASSERT_TRUE(mdlMain::Main());
    EXPECT_EQ(gVersionText, QStringLiteral("2.1.05"));
    EXPECT_EQ(gWordTempStem, QStringLiteral("tmpecwhc"));
    EXPECT_EQ(gLessonTempStem, QStringLiteral("tmpascf"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Orbelin学习机·Tarvessa英语"));
    EXPECT_TRUE(gContentDb.isOpen());
    EXPECT_TRUE(gCourseDb.isOpen());
    EXPECT_TRUE(gNewWordDb.isOpen());

    // The log-on window, minimised, is restored by a second copy.
    QWidget logOn;
    logOn.setObjectName(QStringLiteral("frmLogOn"));
    logOn.showMinimized();
    mdlActiveForm::SaveFormHandle(&logOn, 1);
    QProcess *second = start();
    ASSERT_TRUE(ended(second, 15000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(logOn.isVisible());
    EXPECT_FALSE(logOn.isMinimized());

    // Another window, hidden while maximised, is shown as it was.
    QWidget study;
    study.setObjectName(QStringLiteral("frmTarvessa"));
    study.setWindowState(Qt::WindowMaximized);
    mdlActiveForm::SaveFormHandle(&study, 0);
    QProcess *third = start();
    ASSERT_TRUE(ended(third, 15000));
    EXPECT_EQ(third->exitCode(), 0);
    EXPECT_TRUE(study.isVisible());
    EXPECT_TRUE(study.isMaximized());
}

}
