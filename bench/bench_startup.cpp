// Start-up as the learner sees it, on a real X server (DISPLAY must name one, e.g. Xvfb :18):
//   StartToFirstWindow/minimal   a Qt Widgets program that shows one window and links nothing but Qt
//                                (build/bench/minimal_window), from exec to mapped
//   StartToFirstWindow/minimal_chinese  the same with Chinese text in a line edit
//   StartToFirstWindow/tarvessa  the program (a copy of the demo installation), to the log-on window
// Each run starts the executable afresh and stops the clock when the X server maps its first
// top-level window; the program is then killed. Counters for scripts (--benchmark_format=json):
// median_ms on each; ratio = a median / the minimal program's median of this run, and on tarvessa
// ratio_chinese = its median / the Chinese minimal program's median.
// TARVESSA_STARTUP_PROGRAM may name another build's tarvessa executable to start in the copy of the
// demo installation (to compare two builds under the same load).
//   LogOnToMainWindow            in this process, on a copy of the demo installation: from the press
//                                of the log-on button to the main window shown (exposed) with the
//                                learner's last lesson prepared in its lesson player
// Run: Xvfb :18 & DISPLAY=:18 build/bench/bench_startup
// For a whole-process timer: bench_startup --until-shown PROGRAM [ARG...] starts the program and
// exits when its first window is mapped (bench_startup --until-shown build/bench/minimal_window is
// the minimal program under the same measure).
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
#include <xcb/xcb.h>

#include <algorithm>
#include <vector>
#include <cstdlib>
#include <poll.h>
#include <cstring>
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

// Watches the X server for the first mapped top-level window of normal size.
class MapWatcher {
public:
    MapWatcher()
    {
        m_conn = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_conn))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_conn, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_conn);
        m_ok = true;
    }
    ~MapWatcher()
    {
        if (m_conn)
            xcb_disconnect(m_conn);
    }
    bool ok() const { return m_ok; }
    void drain()
    {
        while (xcb_generic_event_t *e = xcb_poll_for_event(m_conn))
            free(e);
    }
    // Waits (at most timeoutMs) for a top-level window to be mapped.
    bool waitForMap(int timeoutMs)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            xcb_generic_event_t *e = xcb_poll_for_event(m_conn);
            if (!e) {
                pollfd fd{xcb_get_file_descriptor(m_conn), POLLIN, 0};
                poll(&fd, 1, 50);
                continue;
            }
            const bool mapped = (e->response_type & ~0x80) == XCB_MAP_NOTIFY
                && !reinterpret_cast<xcb_map_notify_event_t *>(e)->override_redirect;
            free(e);
            if (mapped)
                return true;
        }
        return false;
    }

private:
    xcb_connection_t *m_conn = nullptr;
    xcb_window_t m_root = 0;
    bool m_ok = false;
};

std::unique_ptr<QTemporaryDir> g_installation;
// The minimal program's median start-up of this run, in milliseconds (0 until it has run).
double g_minimalMedianMs = 0;
// The same for the minimal program with Chinese text.
double g_minimalChineseMedianMs = 0;

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

enum class Started { Minimal, MinimalChinese, Tarvessa };

void StartToFirstWindow(benchmark::State &state, Started which)
{
    const bool tarvessa = which == Started::Tarvessa;
    static MapWatcher watcher;
    if (!watcher.ok()) {
        state.SkipWithError("no X server: set DISPLAY (for example Xvfb :18 and DISPLAY=:18)");
        return;
    }
    QString program = minimalProgram();
    QStringList args;
    if (which == Started::MinimalChinese)
        args << QStringLiteral("--chinese");
    if (tarvessa) {
        if (!g_installation) {
            g_installation = std::make_unique<QTemporaryDir>();
            if (!copyTree(QStringLiteral(TARVESSA_DEMO_DIR), g_installation->path())) {
                state.SkipWithError("cannot copy the demo installation");
                return;
            }
        }
        program = g_installation->path() + QStringLiteral("/tarvessa");
        const QString other = qEnvironmentVariable("TARVESSA_STARTUP_PROGRAM");
        if (!other.isEmpty()) {
            QFile::remove(program);
            if (!QFile::copy(other, program)) {
                state.SkipWithError("cannot copy TARVESSA_STARTUP_PROGRAM");
                return;
            }
            QFile::setPermissions(program, QFileInfo(other).permissions());
        }
        args.clear();
    }
    std::vector<double> times;
    for (auto _ : state) {
        watcher.drain();
        QProcess process;
        process.setProgram(program);
        process.setArguments(args);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer t;
        t.start();
        process.start();
        const bool shown = watcher.waitForMap(20000);
        const double seconds = t.nsecsElapsed() / 1e9;
        process.kill();
        process.waitForFinished(5000);
        if (!shown) {
            state.SkipWithError("no window was shown");
            return;
        }
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000);
    }
    const double median = medianOf(times);
    state.counters["median_ms"] = median;
    if (which == Started::Minimal)
        g_minimalMedianMs = median;
    else if (g_minimalMedianMs > 0)
        state.counters["ratio"] = median / g_minimalMedianMs;
    if (which == Started::MinimalChinese)
        g_minimalChineseMedianMs = median;
    else if (tarvessa && g_minimalChineseMedianMs > 0)
        state.counters["ratio_chinese"] = median / g_minimalChineseMedianMs;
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

BENCHMARK_CAPTURE(StartToFirstWindow, minimal, Started::Minimal)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK_CAPTURE(StartToFirstWindow, minimal_chinese, Started::MinimalChinese)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK_CAPTURE(StartToFirstWindow, tarvessa, Started::Tarvessa)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

int main(int argc, char **argv)
{
    // --until-shown PROGRAM [ARG...]: starts the program, ends it as soon as the X server maps its
    // first window and exits, so that a whole-process timer can compare two programs' start-up.
    if (argc > 2 && std::strcmp(argv[1], "--until-shown") == 0) {
        MapWatcher watcher;
        if (!watcher.ok())
            return 2;
        QProcess process;
        process.setProgram(QString::fromLocal8Bit(argv[2]));
        QStringList args;
        for (int i = 3; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        process.setArguments(args);
        process.start();
        const bool shown = watcher.waitForMap(20000);
        process.kill();
        process.waitForFinished(5000);
        return shown ? 0 : 1;
    }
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
