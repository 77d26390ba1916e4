// The full-text search, always with the keyword "the" (in about half of the sentences).
//
// 1. A generated course of 100,000 sentences: the sentence index's first search (every sentence
//    deciphered into the index and matched on the way) against a plain decode-only pass over the
//    same rows (the five enciphered fields of each row deciphered and nothing else), and a later
//    search filtering the built index.
// 2. A generated course of 40,000 sentences (20 books of 50 lessons of 40 sentences) as the
//    content database of a copy of the demo installation: the search window's whole first search,
//    from the search command to the completion text, with all the window does on the way (its
//    steps, progress texts, the growing result list, painting), against the decode-only pass and
//    the index's first search alone over the same course; and how long Alt+F4 or 停止, pressed
//    100 ms into that search, take to act (to the window unloaded, or to the search controls
//    usable again).
//
//   build/bench/bench_search   (prints the ratios of the first searches to the decode-only passes;
//                               the window is drawn offscreen unless QT_QPA_PLATFORM says otherwise)
#include "CourseFixtures.h"
#include "DatabaseWriter.h"
#include "DemoCopy.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlEncrypt.h"
#include "frame/mdlForms.h"
#include "platform/AppPath.h"
#include "platform/Database.h"
#include "platform/InstallationSettings.h"
#include "platform/Registry.h"
#include "platform/lvButtons_H.h"
#include "textsearch/SearchIndex.h"
#include "textsearch/frmSearch.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int kLargeCourse = 100000;
constexpr int kWindowCourse = 40000;
// When the learner presses Alt+F4 or 停止 during the window's first search.
constexpr int kStopAfterMs = 100;
const QString kSource
    = QStringLiteral("Select BookID,LessonID,ContentID,StartNum,EndNum,ContentEn,ContentCn,PromptCn "
                     "from Content order by BookID,LessonID,ContentID");

// The demo installation without its media, in a temporary folder; its content database holds the
// generated course of 40,000 sentences, and its databases are open as the program has them.
struct Installation {
    QTemporaryDir dir;
    Installation()
    {
        const QDir demo(QStringLiteral(TARVESSA_DEMO_DIR));
        const QStringList skipped = { QStringLiteral("tarvessa"), QStringLiteral("tarvessa-lessons.so"),
            QStringLiteral("sound"), QStringLiteral("Sound"), QStringLiteral("WordSound"),
            QStringLiteral("video"), QStringLiteral("Datg") };
        DemoCopy::copy(demo, QDir(dir.path()), skipped);
        AppPath::setProgramFolder(dir.path());
        Registry::setFile(dir.filePath(QStringLiteral("registry.ini")));
        InstallationSettings::reload();
        writeCourse(kWindowCourse, AppPath::file(QLatin1String(DatabaseWriter::ContentFile)));
        if (!mdlDataBase::OpenDatabases())
            qFatal("the installation's databases do not open");
    }
    static QString password()
    {
        return InstallationSettings::value(QStringLiteral("Databases"), QStringLiteral("Content"));
    }
    static void writeCourse(int sentences, const QString &file)
    {
        // The window's course: 20 books of 50 lessons of 40 sentences; the large one in lessons of
        // 10 sentences, 20 lessons a book.
        const Course course = sentences == kWindowCourse ? CourseFixtures::generatedCourse(sentences, 40, 50)
                                                         : CourseFixtures::generatedCourse(sentences);
        QString error;
        if (!DatabaseWriter::writeContent(course, file, password(), &error))
            qFatal("content not written: %s", qPrintable(error));
    }
};

Installation &installation()
{
    static Installation inst;
    return inst;
}

// A connection of its own on the content database of that many sentences.
Connection &course(int sentences)
{
    static std::map<int, std::unique_ptr<Connection>> open;
    std::unique_ptr<Connection> &db = open[sentences];
    if (!db) {
        installation();
        QString file = AppPath::file(QLatin1String(DatabaseWriter::ContentFile));
        if (sentences != kWindowCourse) {
            file = installation().dir.filePath(QStringLiteral("course-%1.ecp").arg(sentences));
            Installation::writeCourse(sentences, file);
        }
        db = std::make_unique<Connection>();
        if (!db->open(file, Installation::password(), DatabaseWriter::KeyRounds))
            qFatal("content not opened");
    }
    return *db;
}

// The seconds of every run, by what was run and on how many sentences, for the ratios printed at
// the end.
std::map<std::pair<std::string, int>, std::vector<double>> seconds;

void record(const char *what, int sentences, double s)
{
    seconds[{ what, sentences }].push_back(s);
}

double mean(const char *what, int sentences)
{
    const std::vector<double> &runs = seconds[{ what, sentences }];
    double sum = 0;
    for (double s : runs)
        sum += s;
    return runs.empty() ? 0 : sum / double(runs.size());
}

void DecodeOnlyPass(benchmark::State &state)
{
    const int sentences = int(state.range(0));
    Connection &db = course(sentences);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        Recordset rs;
        rs.open(db, kSource);
        qsizetype chars = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            for (const char *field : { "StartNum", "EndNum", "ContentEn", "ContentCn", "PromptCn" }) {
                const QString text = mdlEncrypt::HexToText(
                    mdlEncrypt::CipherHex(0, mdlEncrypt::GetCipherKey(0), rs.text(QLatin1String(field))));
                chars += text.size();
            }
        }
        benchmark::DoNotOptimize(chars);
        record("decode", sentences, t.nsecsElapsed() / 1e9);
        state.counters["rows"] = rs.recordCount();
    }
}

void FirstSearch(benchmark::State &state)
{
    const int sentences = int(state.range(0));
    Connection &db = course(sentences);
    const SearchIndex::Keyword keyword = SearchIndex::PrepareKeyword(QStringLiteral("the"), false);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        SearchIndex &index = SearchIndex::program();
        index.Reset();
        index.Prepare(db);
        int found = 0;
        index.Build(keyword, [&](int, const SearchIndex::Row &, bool matched) { found += matched; });
        benchmark::DoNotOptimize(found);
        record("index", sentences, t.nsecsElapsed() / 1e9);
        state.counters["found"] = found;
    }
}

void LaterSearch(benchmark::State &state)
{
    Connection &db = course(kLargeCourse);
    SearchIndex &index = SearchIndex::program();
    if (!index.isBuilt() || index.rows().size() != size_t(kLargeCourse)) {
        index.Reset();
        index.Prepare(db);
        index.Build(SearchIndex::PrepareKeyword(QStringLiteral("x"), false), {});
    }
    const SearchIndex::Keyword keyword = SearchIndex::PrepareKeyword(
        state.range(0) ? QStringLiteral("苹果") : QStringLiteral("apples"), state.range(1) != 0);
    size_t found = 0;
    for (auto _ : state) {
        found = index.Filter(keyword).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = double(found);
}

// The search window on the installation's course, shown, with "the" typed and the sentence index
// of the run forgotten, so that its next search is the first one.
QPointer<frmSearch> openWindow()
{
    installation();
    if (!mdlForms::isRegistered(QStringLiteral("frmSearch")))
        mdlForms::registerForm(QStringLiteral("frmSearch"), [] { return new frmSearch; });
    auto *w = static_cast<frmSearch *>(mdlForms::form(QStringLiteral("frmSearch")));
    w->show();
    QCoreApplication::processEvents();
    SearchIndex::program().Reset();
    w->rtbKeyWord->setText(QStringLiteral("the"));
    return w;
}

void closeWindow()
{
    mdlForms::unload(QStringLiteral("frmSearch"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Runs the event loop until done holds.
template <typename F> void runUntil(F done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

bool searchControlsUsable(const frmSearch *w)
{
    return w->cmdSearch->isEnabled() && w->rtbKeyWord->isEnabled();
}

void WindowFirstSearch(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QPointer<frmSearch> w = openWindow();
        bool finished = false;
        QObject::connect(w, &ChildWindowFrame::promptShown,
            [&](const QString &text) { finished = finished || text.startsWith(QStringLiteral("搜索完成")); });
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        QTimer::singleShot(0, w, [w] { w->cmdSearch_Click(); });
        runUntil([&] { return finished; });
        record("window", kWindowCourse, t.nsecsElapsed() / 1e9);
        state.counters["found"] = w->lsvContent->topLevelItemCount();
        state.PauseTiming();
        closeWindow();
        state.ResumeTiming();
    }
}

// What the learner presses during the first search: Alt+F4 (0) or 停止 (1).
void StopDuringFirstSearch(benchmark::State &state)
{
    const bool stopButton = state.range(0) != 0;
    std::vector<double> latencies;
    int finished = 0;
    for (auto _ : state) {
        QPointer<frmSearch> w = openWindow();
        QElapsedTimer t;
        t.start();
        QTimer::singleShot(0, w, [w] { w->cmdSearch_Click(); });
        // The key or the click reaches the window's queue at kStopAfterMs; the window reads it as
        // soon as it returns to the event loop.
        QTimer::singleShot(kStopAfterMs, w, [w, stopButton] {
            if (stopButton) {
                const QPointF at = QRectF(w->cmdStop->rect()).center();
                for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease })
                    QCoreApplication::postEvent(w->cmdStop,
                        new QMouseEvent(type, at, w->cmdStop->mapToGlobal(at), Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                            Qt::NoModifier));
            } else {
                QCoreApplication::postEvent(
                    w, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F4, Qt::AltModifier));
            }
        });
        if (stopButton)
            runUntil([&] { return t.elapsed() > kStopAfterMs && searchControlsUsable(w); });
        else
            runUntil([&] { return w.isNull() || w->isUnloaded(); });
        latencies.push_back(double(t.nsecsElapsed()) / 1e6 - kStopAfterMs);
        finished += SearchIndex::program().isBuilt();
        closeWindow();
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["median_ms"] = latencies[latencies.size() / 2];
    state.counters["max_ms"] = latencies.back();
    // Searches that had gone through the whole course before the stop acted.
    state.counters["ran_to_end"] = finished;
}
}

BENCHMARK(DecodeOnlyPass)
    ->Unit(benchmark::kMillisecond)
    ->Arg(kLargeCourse)
    ->Arg(kWindowCourse)
    ->Iterations(3);
BENCHMARK(FirstSearch)->Unit(benchmark::kMillisecond)->Arg(kLargeCourse)->Arg(kWindowCourse)->Iterations(3);
// Arguments: Chinese keyword, whole words.
BENCHMARK(LaterSearch)->Unit(benchmark::kMillisecond)->Args({ 0, 0 })->Args({ 0, 1 })->Args({ 1, 0 });
BENCHMARK(WindowFirstSearch)->Unit(benchmark::kMillisecond)->Arg(kWindowCourse)->Iterations(3);
BENCHMARK(StopDuringFirstSearch)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->Iterations(5);

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto ratio = [](const char *what, const char *first, int sentences, double target) {
        const double f = mean(first, sentences), d = mean("decode", sentences);
        if (f > 0 && d > 0)
            std::printf("%s: %.1f ms, decode-only pass %.1f ms: %.2fx (target <= %.1fx)\n", what, f * 1000,
                d * 1000, f / d, target);
    };
    ratio("first search of the index, 100,000 sentences", "index", kLargeCourse, 1.3);
    ratio("whole first search of the window, 40,000 sentences", "window", kWindowCourse, 1.5);
    mdlDataBase::CloseDatabases();
    return 0;
}
