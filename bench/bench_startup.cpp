// Start-up as the learner sees it, on a real X server (DISPLAY must name one, e.g. Xvfb :18):
//   StartToFirstWindow/tarvessa  the program (a copy of the demo installation), to the log-on
//                                window, against a Qt Widgets program that shows one window and
//                                links nothing but Qt (build/bench/minimal_window), and the same
//                                with Chinese text in a line edit, started in turn
// Each run starts the executable afresh and stops the clock when its first top-level window is on
// the screen with its face drawn (the X server reports the first damage of the mapped window); the
// program is then ended with SIGTERM, as a desktop ends it. Counters for scripts
// (--benchmark_format=json): median_ms (to the first drawn frame) and mapped_median_ms (to the
// map) of the program, minimal_median_ms, minimal_mapped_median_ms and minimal_chinese_median_ms of
// the minimal ones; ratio, mapped_ratio and ratio_chinese, the medians of the ratios of each round.
// TARVESSA_STARTUP_PROGRAM may name another build's tarvessa executable to start in the copy of the
// demo installation. TARVESSA_STARTUP_COMPARE may name another installation folder with its own
// tarvessa (an older build with the installation it made): a copy of it is started in every round
// as well, after the program in one round and before it in the next, and compare_median_ms,
// compare_ratio (its ratio to the minimal program, as ratio) and ratio_to_compare (the program's
// time over its time, median of the rounds) are reported: two builds measured under one load.
//   LogOnToMainWindow            in this process, on a copy of the demo installation: from the press
//                                of the log-on button to the main window shown (exposed) with the
//                                learner's last lesson prepared in its lesson player
// Run: Xvfb :18 & DISPLAY=:18 build/bench/bench_startup
// For a whole-process timer: build/bench/until_shown [--mapped] PROGRAM [ARG...] starts a program
// and exits as soon as its first window is drawn (or mapped).
#include "WindowWatcher.h"
#include "frame/clsMusic.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlForms.h"
#include "frame/mdlMain.h"
#include "platform/AppPath.h"
#include "platform/Fonts.h"
#include "platform/InstallationSettings.h"
#include "logon/frmLogOn.h"
#include "study/frmTarvessa.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QWindow>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>
#include <cstdlib>
#include <memory>

namespace {
// The minimal program (bench/minimal_window.cpp, linked with Qt Widgets alone) lies beside this one.
QString minimalProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/minimal_window");
}

bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir src(from);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + src.relativeFilePath(path);
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else if (!QFile::copy(path, target))
            return false;
        if (it.fileInfo().isExecutable() && !it.fileInfo().isDir())
            QFile::setPermissions(target, it.fileInfo().permissions());
    }
    return true;
}

std::unique_ptr<QTemporaryDir> g_installation;

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// One start of a program: milliseconds to the map and to the first drawn frame of its window.
struct Start {
    double mapped = 0;
    double painted = 0;
};

std::optional<Start> startOnce(WindowWatcher &watcher, const QString &program, const QStringList &args,
    const QProcessEnvironment &environment)
{
    watcher.reset();
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setProcessEnvironment(environment);
    const WindowWatcher::Clock::time_point started = WindowWatcher::Clock::now();
    process.start();
    const std::optional<WindowWatcher::Shown> shown = watcher.waitForShown(20000);
    // Ended as the learner's close does, so that the next start finds no stale lock of a killed
    // copy to clear away.
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    if (!shown)
        return std::nullopt;
    return Start { WindowWatcher::msBetween(started, shown->mapped),
        WindowWatcher::msBetween(started, shown->painted) };
}

// The three programs start in turn, minimal, Chinese minimal, the program, round after round, and
// each ratio is the median of the ratios of one round: a machine whose speed drifts during the run
// moves all three of a round alike.
void StartToFirstWindow(benchmark::State &state)
{
    static WindowWatcher watcher;
    if (!watcher.ok()) {
        state.SkipWithError("no X server with the DAMAGE extension: set DISPLAY (for example Xvfb :18 and DISPLAY=:18)");
        return;
    }
    if (!g_installation) {
        g_installation = std::make_unique<QTemporaryDir>();
        if (!copyTree(QStringLiteral(TARVESSA_DEMO_DIR), g_installation->path())) {
            state.SkipWithError("cannot copy the demo installation");
            return;
        }
    }
    const QString program = g_installation->path() + QStringLiteral("/tarvessa");
    const QString other = qEnvironmentVariable("TARVESSA_STARTUP_PROGRAM");
    if (!other.isEmpty()) {
        QFile::remove(program);
        if (!QFile::copy(other, program)) {
            state.SkipWithError("cannot copy TARVESSA_STARTUP_PROGRAM");
            return;
        }
        QFile::setPermissions(program, QFileInfo(other).permissions());
    }
    static std::unique_ptr<QTemporaryDir> compareCopy;
    const QString compareFrom = qEnvironmentVariable("TARVESSA_STARTUP_COMPARE");
    if (!compareFrom.isEmpty() && !compareCopy) {
        compareCopy = std::make_unique<QTemporaryDir>();
        if (!copyTree(compareFrom, compareCopy->path())) {
            state.SkipWithError("cannot copy TARVESSA_STARTUP_COMPARE");
            return;
        }
    }
    const QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
    // The program's registry of the run stays in the copy, not in the user's own.
    const auto ownEnvironment = [&plain](const QString &folder) {
        QProcessEnvironment own = plain;
        own.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
        return own;
    };
    const QProcessEnvironment own = ownEnvironment(g_installation->path());

    std::vector<double> mapped, painted, minimalMapped, minimalPainted, chinesePainted;
    std::vector<double> ratio, mappedRatio, chineseRatio;
    std::vector<double> comparePainted, compareRatio, ratioToCompare;
    for (auto _ : state) {
        const std::optional<Start> minimal = startOnce(watcher, minimalProgram(), {}, plain);
        const std::optional<Start> chinese
            = startOnce(watcher, minimalProgram(), { QStringLiteral("--chinese") }, plain);
        // The compared program starts after the program in one round and before it in the next.
        const auto startCompared = [&] {
            return startOnce(watcher, compareCopy->path() + QStringLiteral("/tarvessa"), {},
                ownEnvironment(compareCopy->path()));
        };
        const bool comparedFirst = compareCopy && comparePainted.size() % 2 == 1;
        std::optional<Start> compared;
        if (comparedFirst)
            compared = startCompared();
        const std::optional<Start> tarvessa = startOnce(watcher, program, {}, own);
        if (compareCopy && !comparedFirst)
            compared = startCompared();
        if (!minimal || !chinese || !tarvessa) {
            state.SkipWithError("no window was shown");
            return;
        }
        if (compareCopy) {
            if (!compared) {
                state.SkipWithError("the compared program showed no window");
                return;
            }
            comparePainted.push_back(compared->painted);
            compareRatio.push_back(compared->painted / minimal->painted);
            ratioToCompare.push_back(tarvessa->painted / compared->painted);
        }
        state.SetIterationTime(tarvessa->painted / 1000);
        mapped.push_back(tarvessa->mapped);
        painted.push_back(tarvessa->painted);
        minimalMapped.push_back(minimal->mapped);
        minimalPainted.push_back(minimal->painted);
        chinesePainted.push_back(chinese->painted);
        ratio.push_back(tarvessa->painted / minimal->painted);
        mappedRatio.push_back(tarvessa->mapped / minimal->mapped);
        chineseRatio.push_back(tarvessa->painted / chinese->painted);
    }
    state.counters["median_ms"] = medianOf(painted);
    state.counters["mapped_median_ms"] = medianOf(mapped);
    state.counters["minimal_median_ms"] = medianOf(minimalPainted);
    state.counters["minimal_mapped_median_ms"] = medianOf(minimalMapped);
    state.counters["minimal_chinese_median_ms"] = medianOf(chinesePainted);
    state.counters["ratio"] = medianOf(ratio);
    state.counters["mapped_ratio"] = medianOf(mappedRatio);
    state.counters["ratio_chinese"] = medianOf(chineseRatio);
    if (compareCopy) {
        state.counters["compare_median_ms"] = medianOf(comparePainted);
        state.counters["compare_ratio"] = medianOf(compareRatio);
        state.counters["ratio_to_compare"] = medianOf(ratioToCompare);
    }
}
}

// Releases the left mouse button over a button, as a click of the learner does.
void clickButton(QWidget *button)
{
    const QPointF at(button->width() / 2.0, button->height() / 2.0);
    const QPointF global = button->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(button, &release);
}

void LogOnToMainWindow(benchmark::State &state)
{
    QTemporaryDir folder;
    if (!copyTree(QStringLiteral(TARVESSA_DEMO_DIR), folder.path())) {
        state.SkipWithError("cannot copy the demo installation");
        return;
    }
    AppPath::setProgramFolder(folder.path());
    InstallationSettings::reload();
    mdlForms::registerForm(QStringLiteral("frmLogOn"), [] { return new frmLogOn; });
    mdlForms::registerForm(QStringLiteral("frmTarvessa"), [] { return new frmTarvessa; });
    if (!mdlDataBase::OpenDatabases()) {
        state.SkipWithError("the demo databases do not open");
        return;
    }
    gCourseDb.execute(QStringLiteral("INSERT INTO RecUser (UserName, BookID, LessonID, LogOnNum) VALUES ('Bench', 2, 3, 5)"));
    mdlDataBase::CloseDatabases();
    for (auto _ : state) {
        state.PauseTiming();
        mdlDataBase::OpenDatabases();
        QWidget *logon = mdlForms::form(QStringLiteral("frmLogOn"));
        logon->show();
        logon->findChild<QComboBox *>(QStringLiteral("cmbUserName"))->setCurrentText(QStringLiteral("Bench"));
        while (!logon->windowHandle() || !logon->windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QWidget *button = logon->findChild<QAbstractButton *>(QStringLiteral("cmdLogOn"));
        state.ResumeTiming();

        clickButton(button);
        frmTarvessa *main = nullptr;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20000) {
            main = qobject_cast<frmTarvessa *>(mdlForms::loaded(QStringLiteral("frmTarvessa")));
            if (main && main->isVisible() && main->windowHandle() && main->windowHandle()->isExposed()
                && main->LessonPlayer->FileName().endsWith(QLatin1String("3.snd")))
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }

        state.PauseTiming();
        const bool ready = main && main->LessonPlayer->FileName().endsWith(QLatin1String("3.snd"));
        gUserName.clear();
        for (const QString &name : mdlForms::loadedNames())
            mdlForms::unload(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mdlDataBase::CloseDatabases();
        state.ResumeTiming();
        if (!ready) {
            state.SkipWithError("the main window did not show the last lesson");
            break;
        }
    }
    AppPath::setProgramFolder(QString());
    InstallationSettings::reload();
}

// The part of start-up spent opening the three enciphered databases (key derivation included).
void OpenDatabasesAtStartUp(benchmark::State &state)
{
    AppPath::setProgramFolder(QStringLiteral(TARVESSA_DEMO_DIR));
    InstallationSettings::reload();
    for (auto _ : state) {
        if (!mdlDataBase::OpenDatabases()) {
            state.SkipWithError("the demo databases do not open");
            break;
        }
        state.PauseTiming();
        mdlDataBase::CloseDatabases();
        state.ResumeTiming();
    }
    AppPath::setProgramFolder(QString());
    InstallationSettings::reload();
}

// The part of start-up spent making and showing the log-on window (databases open).
void LogOnWindowShown(benchmark::State &state)
{
    AppPath::setProgramFolder(QStringLiteral(TARVESSA_DEMO_DIR));
    InstallationSettings::reload();
    mdlForms::registerForm(QStringLiteral("frmLogOn"), [] { return new frmLogOn; });
    mdlDataBase::OpenDatabases();
    for (auto _ : state) {
        QWidget *logon = mdlForms::form(QStringLiteral("frmLogOn"));
        logon->show();
        while (!logon->windowHandle() || !logon->windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.PauseTiming();
        mdlForms::unload(QStringLiteral("frmLogOn"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    mdlDataBase::CloseDatabases();
    AppPath::setProgramFolder(QString());
    InstallationSettings::reload();
}

BENCHMARK(OpenDatabasesAtStartUp)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(LogOnWindowShown)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(LogOnToMainWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK(StartToFirstWindow)
    ->Name("StartToFirstWindow/tarvessa")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(21);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TARVESSA_AUDIO_SINK"))
        qputenv("TARVESSA_AUDIO_SINK", "fake");
    QApplication app(argc, argv);
    Fonts::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_installation.reset();
    return 0;
}
