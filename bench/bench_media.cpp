// Lesson audio as the study windows use it, on the demo installation and the real pipeline with
// the clock-driven fake sink (what the sink has really played is measured, not what the player
// reports):
//   - seek accuracy: 50 seeks to random sentence marks of a demo lesson, each followed by play;
//     the distance from the target to the first position reported while playing, and to the
//     first sample played;
//   - start-up: the time from writing FileName (enciphered lesson file) to the first played
//     buffer, against a bare playbin on the deciphered copy of the same file, in the same run
//     (medians of 40 runs each, taken in turn);
//   - stopping at a sentence's end mark, over every sentence of the demo course: the player's own
//     stop position against the 100 ms polling timer, both in the same run (and the own stop
//     position once more at speed 0.8, through the tempo change).
//
//   build/bench/bench_media      (prints every figure at the end)
#include "frame/clsMusic.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlEncrypt.h"
#include "platform/AppPath.h"
#include "platform/AudioOutput.h"
#include "platform/InstallationSettings.h"
#include "platform/MediaPipeline.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

namespace {

struct Sentence {
    int book, lesson, id;
    double start, end; // seconds
};

struct Figures {
    std::vector<double> seekReportedMs, seekHeardMs;
    std::vector<double> startPlayerMs, startBareMs, startPlainMs;
    std::vector<double> stopOwnMs, stopPollMs, stopSlowMs;
};
Figures gFigures;
QString gProgramFolder;
std::vector<Sentence> gSentences;

double median(std::vector<double> v)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double largest(const std::vector<double> &v)
{
    double m = 0;
    for (double x : v)
        m = std::max(m, std::abs(x));
    return m;
}

std::vector<double> absolute(std::vector<double> v)
{
    for (double &x : v)
        x = std::abs(x);
    return v;
}

// Handles events until done() holds, looking at it every millisecond without spinning.
bool waitFor(const std::function<bool()> &done, int timeoutMs = 10000)
{
    QElapsedTimer t;
    t.start();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.start(1);
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

QString lessonFile(int book, int lesson)
{
    return AppPath::file(QStringLiteral("sound\\%1\\%2.snd").arg(book).arg(lesson));
}

bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(
        from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else if (!QFile::copy(path, target))
            return false;
    }
    return true;
}

// The sentence marks of the demo course as the content database stores them.
bool readSentences()
{
    if (!mdlDataBase::OpenDatabases())
        return false;
    Recordset rs;
    if (!rs.open(gContentDb,
            QStringLiteral("SELECT BookID, LessonID, ContentID, StartNum, EndNum FROM Content ORDER BY "
                           "BookID, LessonID, ContentID")))
        return false;
    for (; !rs.eof(); rs.moveNext())
        gSentences.push_back({ rs.integer(QStringLiteral("BookID")), rs.integer(QStringLiteral("LessonID")),
            rs.integer(QStringLiteral("ContentID")),
            mdlEncrypt::DecodeField(rs.text(QStringLiteral("StartNum"))).toDouble() / 10.0,
            mdlEncrypt::DecodeField(rs.text(QStringLiteral("EndNum"))).toDouble() / 10.0 });
    rs.close();
    mdlDataBase::CloseDatabases();
    return !gSentences.empty();
}

void SeekToSentenceMarks(benchmark::State &state)
{
    for (auto _ : state) {
        const Sentence &first = gSentences.front();
        std::vector<double> marks;
        for (const Sentence &s : gSentences)
            if (s.book == first.book && s.lesson == first.lesson)
                marks.push_back(s.start);
        clsMusic player;
        player.setFileName(lessonFile(first.book, first.lesson));
        MediaPipeline &pipeline = player.pipeline();
        std::mt19937 rng(20260105);
        std::uniform_int_distribution<size_t> pick(0, marks.size() - 1);
        for (int i = 0; i < 50; ++i) {
            const double target = marks[pick(rng)];
            player.StopPlaying();
            player.setPosition(target);
            pipeline.meter().reset();
            player.Play();
            // The first position reported once the pipeline really plays from the new place.
            if (!waitFor([&] { return !pipeline.isSeeking() && pipeline.meter().buffers() > 0; }))
                continue;
            gFigures.seekReportedMs.push_back((player.Position() - target) * 1000.0);
            gFigures.seekHeardMs.push_back((double(pipeline.meter().firstStartNs()) / 1e9 - target) * 1000.0);
            QElapsedTimer played;
            played.start();
            waitFor([&] { return played.elapsed() >= 120; });
        }
    }
    state.counters["reported_median_ms"] = median(absolute(gFigures.seekReportedMs));
    state.counters["reported_max_ms"] = largest(gFigures.seekReportedMs);
}

// A bare playbin on a plain file: the time to its first played buffer (milliseconds).
double bareStart(const QString &plain)
{
    std::atomic<qint64> firstUs { -1 };
    const qint64 t0 = g_get_monotonic_time();
    GstElement *playbin = gst_element_factory_make("playbin", nullptr);
    gst_object_ref_sink(playbin);
    GstElement *sink = gst_element_factory_make("fakesink", nullptr);
    g_object_set(sink, "sync", TRUE, "signal-handoffs", TRUE, nullptr);
    g_signal_connect(sink, "handoff", G_CALLBACK(+[](GstElement *, GstBuffer *, GstPad *, gpointer data) {
        qint64 none = -1;
        static_cast<std::atomic<qint64> *>(data)->compare_exchange_strong(none, g_get_monotonic_time());
    }),
        &firstUs);
    const QByteArray uri = QUrl::fromLocalFile(plain).toEncoded();
    g_object_set(playbin, "audio-sink", sink, "uri", uri.constData(), nullptr);
    gst_element_set_state(playbin, GST_STATE_PLAYING);
    waitFor([&] { return firstUs.load() >= 0; });
    const double ms = double(firstUs.load() - t0) / 1000.0;
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
    return ms;
}

double playerStart(const QString &stored)
{
    const qint64 t0 = g_get_monotonic_time();
    clsMusic player;
    player.setFileName(stored);
    player.Play();
    waitFor([&] { return player.pipeline().meter().firstPlayedUs() >= 0; });
    return double(player.pipeline().meter().firstPlayedUs() - t0) / 1000.0;
}

void StartToFirstBuffer(benchmark::State &state)
{
    const Sentence &first = gSentences.front();
    const QString stored = lessonFile(first.book, first.lesson);
    QTemporaryDir temp;
    const QString plain = temp.filePath(QStringLiteral("lesson.mp3"));
    mdlEncrypt::DecryptFile(0, mdlEncrypt::GetCipherKey(0), stored, plain);
    // Warm both paths up (plugins loaded, files in the page cache) before measuring.
    bareStart(plain);
    playerStart(stored);
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) {
            gFigures.startBareMs.push_back(bareStart(plain));
            gFigures.startPlayerMs.push_back(playerStart(stored));
            gFigures.startPlainMs.push_back(playerStart(plain));
        }
    }
    state.counters["player_median_ms"] = median(gFigures.startPlayerMs);
    state.counters["bare_median_ms"] = median(gFigures.startBareMs);
    state.counters["ratio"] = median(gFigures.startPlayerMs) / median(gFigures.startBareMs);
}

// Reads the sentences of one lesson one after another, as the main window does, and notes where
// the sound really stopped after each end mark.
class LessonReader : public QObject {
public:
    LessonReader(
        std::vector<Sentence> sentences, bool polling, std::vector<double> *errorsMs, double speed = 1.0)
        : m_sentences(std::move(sentences))
        , m_polling(polling)
        , m_errors(errorsMs)
    {
        m_player.setFileName(lessonFile(m_sentences.front().book, m_sentences.front().lesson));
        if (speed != 1.0)
            m_player.setSpeed(speed);
        if (m_polling) {
            m_poll.setInterval(100);
            connect(&m_poll, &QTimer::timeout, this, [this] {
                if (m_player.State() == 1 && m_current < m_sentences.size()
                    && m_sentences[m_current].end <= m_player.Position()) {
                    m_player.StopPlaying();
                    settleThenNext();
                }
            });
        } else {
            connect(&m_player, &clsMusic::PlaybackEnded, this, [this] { settleThenNext(); });
        }
        readNext();
    }
    bool done() const { return m_current >= m_sentences.size(); }

private:
    void readNext()
    {
        if (done())
            return;
        const Sentence &s = m_sentences[m_current];
        m_player.StopPlaying();
        m_player.setStopPosition(m_polling ? -1 : s.end);
        m_player.setPosition(s.start);
        m_player.Play();
        if (m_polling)
            m_poll.start();
    }
    // Waits a little so that anything still on its way to the sink has played, then notes it.
    void settleThenNext()
    {
        m_poll.stop();
        QTimer::singleShot(80, this, [this] {
            const double heard = double(m_player.pipeline().meter().endNs()) / 1e9;
            const Sentence &s = m_sentences[m_current];
            m_errors->push_back((heard - s.end) * 1000.0);
            if (std::abs(heard - s.end) > 0.15)
                std::fprintf(stderr, "%s: book %d lesson %d sentence %d (%.1f-%.1f s) stopped at %.3f s\n",
                    m_polling ? "polling" : "own stop", s.book, s.lesson, s.id, s.start, s.end, heard);
            ++m_current;
            readNext();
        });
    }

    clsMusic m_player;
    std::vector<Sentence> m_sentences;
    bool m_polling;
    std::vector<double> *m_errors;
    QTimer m_poll;
    size_t m_current = 0;
};

void StopAtEndMarks(benchmark::State &state)
{
    for (auto _ : state) {
        std::map<std::pair<int, int>, std::vector<Sentence>> lessons;
        for (const Sentence &s : gSentences)
            lessons[{ s.book, s.lesson }].push_back(s);
        // Every lesson read at once, by a player stopping itself, by one polling it and by one
        // stopping itself at a lower speed.
        std::vector<std::unique_ptr<LessonReader>> readers;
        for (auto &[key, sentences] : lessons) {
            readers.push_back(std::make_unique<LessonReader>(sentences, false, &gFigures.stopOwnMs));
            readers.push_back(std::make_unique<LessonReader>(sentences, true, &gFigures.stopPollMs));
            readers.push_back(std::make_unique<LessonReader>(sentences, false, &gFigures.stopSlowMs, 0.8));
        }
        waitFor(
            [&] { return std::all_of(readers.begin(), readers.end(), [](auto &r) { return r->done(); }); },
            15 * 60 * 1000);
    }
    state.counters["own_median_ms"] = median(absolute(gFigures.stopOwnMs));
    state.counters["own_max_ms"] = largest(gFigures.stopOwnMs);
    state.counters["poll_median_ms"] = median(absolute(gFigures.stopPollMs));
    state.counters["poll_max_ms"] = largest(gFigures.stopPollMs);
    state.counters["slow_median_ms"] = median(absolute(gFigures.stopSlowMs));
}

BENCHMARK(SeekToSentenceMarks)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StartToFirstBuffer)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StopAtEndMarks)->Iterations(1)->Unit(benchmark::kMillisecond);

void report()
{
    const Figures &f = gFigures;
    std::printf("\nLesson audio on the demo installation (%zu sentences, fake sink in real time)\n",
        gSentences.size());
    std::printf("  seek to a mark, then play (%zu seeks):\n", f.seekReportedMs.size());
    std::printf(
        "    first position reported while playing: median %.1f ms, largest %.1f ms from the target\n",
        median(absolute(f.seekReportedMs)), largest(f.seekReportedMs));
    std::printf(
        "    first sample played:                   median %.1f ms, largest %.1f ms from the target\n",
        median(absolute(f.seekHeardMs)), largest(f.seekHeardMs));
    std::printf("  FileName to first played buffer (%zu runs each): player %.1f ms, bare playbin %.1f ms, "
                "ratio %.2f\n",
        f.startPlayerMs.size(), median(f.startPlayerMs), median(f.startBareMs),
        median(f.startPlayerMs) / median(f.startBareMs));
    std::printf("    (the player on the deciphered copy: %.1f ms, ratio %.2f)\n", median(f.startPlainMs),
        median(f.startPlainMs) / median(f.startBareMs));
    std::printf("  stop at the end mark (%zu sentences):\n", f.stopOwnMs.size());
    std::printf("    the player's own stop position: median %.1f ms, largest %.1f ms\n",
        median(absolute(f.stopOwnMs)), largest(f.stopOwnMs));
    std::printf("    100 ms polling timer:           median %.1f ms, largest %.1f ms\n",
        median(absolute(f.stopPollMs)), largest(f.stopPollMs));
    std::printf("    own stop position at speed 0.8: median %.1f ms, largest %.1f ms\n",
        median(absolute(f.stopSlowMs)), largest(f.stopSlowMs));
}
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // What has really played is measured at the fake sink.
    qputenv("TARVESSA_AUDIO_SINK", "fake");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid() || !copyTree(QStringLiteral(TARVESSA_DEMO_DIR), folder.path())) {
        std::fprintf(stderr, "bench_media: the demo installation cannot be copied\n");
        return 1;
    }
    AppPath::setProgramFolder(folder.path());
    InstallationSettings::reload();
    if (!readSentences()) {
        std::fprintf(stderr, "bench_media: the demo course cannot be read\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    report();
    return 0;
}
