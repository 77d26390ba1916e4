// Sentence reading and the dictation check.
//
// 1. Over every sentence of the demo course: how far past (or short of) its end mark a reading's
//    sound really stopped, for the reading cycle (the player stops itself at the end mark, the
//    100 ms monitor counts the reading) against polling alone (the 100 ms monitor stops the
//    player when it sees the position past the end mark). Both run side by side in one run, on
//    the fake sink in real time; every lesson is read at the same time.
// 2. The time from Enter to the marked sentence shown, for a typed 300-character sentence with
//    errors: the check, the marking, the word-book feed into a real word-book file and the repaint.
//
//   TARVESSA_AUDIO_SINK=fake QT_QPA_PLATFORM=offscreen build/bench/bench_reading
#include "DatabaseWriter.h"
#include "frame/clsMusic.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlEncrypt.h"
#include "platform/AppPath.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/InstallationSettings.h"
#include "platform/MediaPipeline.h"
#include "study/DictationCheck.h"
#include "study/ReadingCycle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
struct Sentence {
    // The bench divides these by 10.0 to get the seconds that the player's positions are measured
    // in, so a mark of 57 means 5.7 s.
    int start = 0, end = 0; // tenths of a second
};

// LessonRun keeps a reference to one of these, so the vector that holds them must stay unchanged
// while runs exist.
struct LessonAudio {
    QString file;
    std::vector<Sentence> sentences;
};

std::vector<LessonAudio> demoLessons(Connection &content)
{
    std::vector<LessonAudio> lessons;
    Recordset rs;
    rs.open(content,
        QStringLiteral(
            "SELECT BookID, LessonID, StartNum, EndNum FROM Content ORDER BY BookID, LessonID, ContentID"));
    // No row is expected to carry -1, so the first row opens a lesson and lessons.back() below has
    // an element to refer to.
    int book = -1, lesson = -1;
    for (; !rs.eof(); rs.moveNext()) {
        const int b = rs.integer(QStringLiteral("BookID")), l = rs.integer(QStringLiteral("LessonID"));
        // A lesson is recognised by a change from the row before, which works only because the
        // query sorts by book and lesson. Rows (1,1), (1,1), (1,2) give two lessons, the first
        // with two sentences; unsorted rows would split a lesson into several entries.
        if (b != book || l != lesson) {
            lessons.push_back({ AppPath::file(QStringLiteral("sound\\%1\\%2.snd").arg(b).arg(l)), {} });
            book = b;
            lesson = l;
        }
        // The marks are stored enciphered as text, so each goes through DecodeField before
        // MarkValue turns it into a number.
        lessons.back().sentences.push_back(
            { ReadingCycle::MarkValue(mdlEncrypt::DecodeField(rs.text(QStringLiteral("StartNum")))),
                ReadingCycle::MarkValue(mdlEncrypt::DecodeField(rs.text(QStringLiteral("EndNum")))) });
    }
    return lessons;
}

// Takes the end of the sound from the sink's meter, in nanoseconds, and returns seconds. It does
// not use Position(), which is what the polling itself goes by.
double playedUntil(clsMusic &player)
{
    return double(player.pipeline().meter().endNs()) / 1e9;
}

// Reads one lesson's sentences one after another, with the reading cycle on one player and with
// polling alone on another, and collects where each reading's sound stopped against its end mark.
class LessonRun : public QObject {
public:
    // The lesson and both result vectors are held by reference and must outlive the run.
    LessonRun(const LessonAudio &lesson, std::vector<double> &exact, std::vector<double> &polled)
        : m_lesson(lesson)
        , m_exact(exact)
        , m_polled(polled)
    {
        m_cyclePlayer.setFileName(lesson.file);
        m_pollPlayer.setFileName(lesson.file);
        m_cycle.setReadTimes(1);
        // The same period as the monitor described above, so that polling alone is compared on
        // equal terms.
        m_poll.setInterval(100);
        connect(&m_poll, &Timer::timeout, this, [this] { pollTick(); });
        connect(&m_cycle, &ReadingCycle::remainingChanged, this, [this](int remaining) {
            // The flag keeps a count of zero from being recorded when no cycle reading is open.
            if (remaining == 0 && m_cycleRunning)
                settle([this] {
                    // The flag must fall before record(), which moves on only when both flags are
                    // down. In the other order the last player to finish would still count as
                    // running and the lesson would stall.
                    m_cycleRunning = false;
                    record(m_exact, playedUntil(m_cyclePlayer));
                });
        });
    }
    // A lesson without sentences is done from the start, and next() then returns without touching
    // the list.
    bool done() const { return m_index >= m_lesson.sentences.size(); }
    bool playable() { return m_cyclePlayer.HasAudio() && m_pollPlayer.HasAudio(); }

    void next()
    {
        if (done())
            return;
        const Sentence &s = m_lesson.sentences[m_index];
        // Both flags go up before either player starts, so whichever finishes first finds the
        // other still running and waits for it.
        m_cycleRunning = m_pollRunning = true;
        m_cycle.setRemaining(1);
        m_cycle.read(s.start, s.end);
        m_pollPlayer.StopPlaying();
        // The sentence's end is not handed to this player; only pollTick() compares it with the
        // position.
        m_pollPlayer.setStopPosition(-1);
        m_pollPlayer.setPosition(s.start / 10.0);
        m_pollPlayer.Play();
        m_poll.setEnabled(true);
    }

private:
    // The overshoot depends on where the ticks fall. With an end mark of 57 and ticks that see
    // 5.65 s and then 5.75 s, the first does nothing and the second stops the player about 50 ms
    // late.
    void pollTick()
    {
        const Sentence &s = m_lesson.sentences[m_index];
        if (m_pollPlayer.State() == 1 && s.end / 10.0 <= m_pollPlayer.Position()) {
            m_pollPlayer.StopPlaying();
            // Switched off at once, so no further tick acts on this sentence during the settling
            // time; next() switches it on again.
            m_poll.setEnabled(false);
            settle([this] {
                m_pollRunning = false;
                record(m_polled, playedUntil(m_pollPlayer));
            });
        }
    }
    // Reads the sink's count once the buffers in flight have played.
    template <typename F> void settle(F f) { QTimer::singleShot(150, this, f); }
    void record(std::vector<double> &into, double stoppedAt)
    {
        // Positive means past the mark, negative short of it: a stop at 5.75 s against a mark of
        // 57 gives +50 ms.
        into.push_back((stoppedAt - m_lesson.sentences[m_index].end / 10.0) * 1000.0);
        if (qEnvironmentVariableIsSet("TARVESSA_BENCH_VERBOSE"))
            std::printf("%s #%zu %d-%d: %+.1f ms (%s)\n", qPrintable(m_lesson.file), m_index + 1,
                m_lesson.sentences[m_index].start, m_lesson.sentences[m_index].end, into.back(),
                &into == &m_exact ? "cycle" : "polling");
        // Reached once per player and sentence; only the second arrival advances. The zero timer
        // starts the next sentence from the event loop, not from inside this callback.
        if (!m_cycleRunning && !m_pollRunning) {
            ++m_index;
            QTimer::singleShot(0, this, [this] { next(); });
        }
    }

    const LessonAudio &m_lesson;
    std::vector<double> &m_exact, &m_polled;
    clsMusic m_cyclePlayer, m_pollPlayer;
    Timer m_monitor, m_pause, m_poll;
    // Built from the players and timers above, so it must stay declared after them: they then
    // exist before it and are destroyed after it.
    ReadingCycle m_cycle { m_cyclePlayer, m_monitor, m_pause };
    size_t m_index = 0;
    bool m_cycleRunning = false, m_pollRunning = false;
};

void report(const char *what, std::vector<double> ms)
{
    // The median, back() and the dereferenced minmax_element results below all need at least one
    // value.
    if (ms.empty()) {
        std::printf("%-34s no readings\n", what);
        return;
    }
    // Median and largest use absolute distances, so early and late stops cannot cancel out, while
    // the printed range keeps the signs. Values -20, 10 and 40 give a median of 20, a largest of
    // 40 and a range from -20 to +40.
    std::vector<double> distance;
    for (double d : ms)
        distance.push_back(std::abs(d));
    std::sort(distance.begin(), distance.end());
    const double median = distance.size() % 2
        ? distance[distance.size() / 2]
        : (distance[distance.size() / 2 - 1] + distance[distance.size() / 2]) / 2;
    const auto [lo, hi] = std::minmax_element(ms.begin(), ms.end());
    std::printf("%-34s %3zu readings  median %6.1f ms  largest %6.1f ms  (stopped from %+.1f to %+.1f ms)\n",
        what, ms.size(), median, distance.back(), *lo, *hi);
}

void measureReadingEnds()
{
    Connection content;
    if (!content.open(AppPath::file(mdlDataBase::ContentFile),
            InstallationSettings::value(QStringLiteral("Databases"), QStringLiteral("Content")),
            mdlDataBase::KeyRounds().value_or(0))) {
        std::printf("demo content database not found in %s\n", qPrintable(AppPath::programFolder()));
        return;
    }
    const std::vector<LessonAudio> lessons = demoLessons(content);
    // Sized in full before any run is made, because the runs keep references to the elements and
    // growing the outer vectors would invalidate them.
    std::vector<std::vector<double>> exact(lessons.size()), polled(lessons.size());
    std::vector<std::unique_ptr<LessonRun>> runs;
    for (size_t i = 0; i < lessons.size(); ++i) {
        runs.push_back(std::make_unique<LessonRun>(lessons[i], exact[i], polled[i]));
        if (!runs.back()->playable()) {
            std::printf("lesson audio %s does not play\n", qPrintable(lessons[i].file));
            // The dropped lesson's result vectors stay empty, so it adds nothing to the totals,
            // and the lesson count printed below leaves it out.
            runs.pop_back();
        }
    }
    QElapsedTimer clock;
    clock.start();
    for (auto &run : runs)
        run->next();
    // All timers of all runs are served from this loop. It ends when every run is done or after
    // 900,000 ms; in the latter case the readings collected so far are still reported.
    while (std::any_of(runs.begin(), runs.end(), [](const auto &r) { return !r->done(); })
        && clock.elapsed() < 15 * 60 * 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::vector<double> allExact, allPolled;
    for (size_t i = 0; i < lessons.size(); ++i) {
        allExact.insert(allExact.end(), exact[i].begin(), exact[i].end());
        allPolled.insert(allPolled.end(), polled[i].begin(), polled[i].end());
    }
    std::printf("\nWhere a reading's sound stopped against its end mark (%zu lessons, %.0f s):\n",
        runs.size(), clock.elapsed() / 1000.0);
    report("reading cycle (stop at the mark)", allExact);
    report("polling alone (100 ms monitor)", allPolled);
    std::printf("\n");
}

// A 300-character sentence and a typed form of it with a wrong letter in three words of thirteen.
struct TypedSentence {
    QString heard, typed;
    TypedSentence()
    {
        const char *words[] = { "the", "little", "station", "near", "river", "always", "opens", "before",
            "morning", "teacher's", "bicycle", "under", "window" };
        int i = 0;
        while (heard.size() < 300) {
            const QString w = QString::fromLatin1(words[i % std::size(words)]);
            heard += (heard.isEmpty() ? QString() : QStringLiteral(" ")) + w;
            QString t = w;
            // Words 3, 7 and 10 of the list become nxar, bxfore and bxcycle. Replacing a letter
            // keeps the length, so both texts stay aligned and are cut at the same place: 299
            // characters and a full stop.
            if (i % 13 == 3 || i % 13 == 7 || i % 13 == 10)
                t[1] = QLatin1Char('x');
            typed += (typed.isEmpty() ? QString() : QStringLiteral(" ")) + t;
            ++i;
        }
        heard.truncate(299);
        heard += QLatin1Char('.');
        typed.truncate(heard.size() - 1);
        typed += QLatin1Char('.');
    }
};

void BM_EnterToMarkedSentence(benchmark::State &state)
{
    static const TypedSentence sentence;
    QTemporaryDir dir;
    Connection wordBook;
    const QString file = dir.filePath(QStringLiteral("NewWord.dat"));
    wordBook.create(file, QStringLiteral("bench"), DatabaseWriter::KeyRounds);
    wordBook.execute(QStringLiteral(
        "CREATE TABLE OurWord (PID INTEGER PRIMARY KEY AUTOINCREMENT, User TEXT COLLATE NOCASE, NewWord "
        "TEXT, "
        "NewBool INTEGER DEFAULT 1, Times INTEGER DEFAULT 0, RightTimes INTEGER DEFAULT 0, ErrTimes INTEGER "
        "DEFAULT 0, Book INTEGER, Lesson INTEGER, Number INTEGER)"));
    wordBook.execute(QStringLiteral("CREATE INDEX OurWordUser ON OurWord (User, Book, Lesson)"));
    QTextEdit box;
    box.resize(800, 200);
    // A hidden widget is not painted, so without this the repaint in the loop would cost nothing.
    box.show();
    int missed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the unmarked text back before each pass, outside the measured time. The word-book
        // table is not emptied between passes.
        box.setPlainText(sentence.typed);
        state.ResumeTiming();
        const DictationCheck::Result result = DictationCheck::Check(sentence.heard, sentence.typed);
        DictationCheck::MarkTypedText(&box, result);
        DictationCheck::FeedWordBook(wordBook, { QStringLiteral("Anna"), 1, 1, 1 }, result.missedWords);
        // Paints at once, inside the timed part; update() would only queue the work for an event
        // loop that does not run here.
        box.repaint();
        missed = int(result.missedWords.size());
    }
    state.counters["missed_words"] = missed;
    state.counters["chars"] = double(sentence.typed.size());
}
BENCHMARK(BM_EnterToMarkedSentence)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. Values set
    // by the caller are kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TARVESSA_AUDIO_SINK"))
        qputenv("TARVESSA_AUDIO_SINK", "fake");
    QApplication app(argc, argv);
    AppPath::setProgramFolder(QStringLiteral(TARVESSA_DEMO_DIR));
    InstallationSettings::reload();
    if (!qEnvironmentVariableIsSet("TARVESSA_BENCH_SKIP_READING"))
        measureReadingEnds();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
