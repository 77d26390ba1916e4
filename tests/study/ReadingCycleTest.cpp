// The reading cycle of one sentence on the manual clock, with the real player on the fake sink:
// readings counted down, pauses, prompts naming the coming reading, and the odd marks.
#include "study/ReadingCycle.h"
#include "frame/clsMusic.h"
#include "platform/Clock.h"
#include "platform/MediaPipeline.h"
#include "support/MediaFiles.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
struct Cycle {
    ManualClock clock;
    MediaFiles files { 2.0 };
    clsMusic player;
    Timer monitor, pause;
    ReadingCycle cycle { player, monitor, pause };
    QStringList prompts;
    int readings = 0;

    Cycle()
    {
        Clock::setCurrent(&clock);
        player.setFileName(files.wave());
        QObject::connect(&cycle, &ReadingCycle::prompt, [this](const QString &text, int) {
            prompts << text;
            if (text == ReadingCycle::kReading)
                ++readings;
        });
    }
    ~Cycle() { Clock::setCurrent(nullptr); }

    // Lets the player play its stretch for real, then gives the monitor its next tick.
    bool finishReading()
    {
        if (!waitUntil([&] { return player.pipeline().atEnd(); }, 5000))
            return false;
        clock.advance(100);
        return true;
    }
    double playedUntil() const
    {
        return double(const_cast<clsMusic &>(player).pipeline().meter().endNs()) / 1e9;
    }
};
}

TEST(ReadingCycle, ThreeReadingsWithPausesNameTheComingReading)
{
    Cycle c;
    ASSERT_TRUE(c.files.isValid());
    c.cycle.setReadTimes(3);
    c.cycle.setPauseSeconds(3);
    c.cycle.setRemaining(3);
    c.cycle.read(5, 8);
    EXPECT_TRUE(c.monitor.isEnabled());

    ASSERT_TRUE(c.finishReading());
    EXPECT_NEAR(c.playedUntil(), 0.8, 0.03);
    EXPECT_EQ(c.cycle.remaining(), 2);
    EXPECT_EQ(c.prompts.last(), ReadingCycle::PausePrompt(2));
    EXPECT_TRUE(c.pause.isEnabled());
    // The pause lasts three seconds on the clock.
    c.clock.advance(2800);
    EXPECT_EQ(c.readings, 1);
    c.clock.advance(200);
    EXPECT_EQ(c.readings, 2);

    ASSERT_TRUE(c.finishReading());
    EXPECT_EQ(c.cycle.remaining(), 1);
    EXPECT_EQ(c.prompts.last(), ReadingCycle::PausePrompt(3));
    c.clock.advance(3000);
    ASSERT_TRUE(c.finishReading());
    EXPECT_NEAR(c.playedUntil(), 0.8, 0.03);
    EXPECT_EQ(c.readings, 3);
    EXPECT_EQ(c.cycle.remaining(), 0);
    EXPECT_EQ(c.prompts.last(), ReadingCycle::kFinal);
    EXPECT_FALSE(c.pause.isEnabled());
    // The tick after the stop switches the monitor off; no further reading comes.
    c.clock.advance(100);
    EXPECT_FALSE(c.monitor.isEnabled());
    c.clock.advance(10000);
    EXPECT_EQ(c.readings, 3);
}

TEST(ReadingCycle, StopDuringAPauseDropsThePause)
{
    Cycle c;
    ASSERT_TRUE(c.files.isValid());
    c.cycle.setReadTimes(3);
    c.cycle.setPauseSeconds(3);
    c.cycle.setRemaining(3);
    c.cycle.read(2, 4);
    ASSERT_TRUE(c.finishReading());
    ASSERT_TRUE(c.pause.isEnabled());
    c.cycle.stopReading();
    EXPECT_EQ(c.prompts.last(), ReadingCycle::kStopped);
    EXPECT_EQ(c.cycle.remaining(), 0);
    c.clock.advance(10000);
    EXPECT_EQ(c.readings, 1);
    EXPECT_FALSE(c.monitor.isEnabled());
    EXPECT_EQ(c.player.State(), 0);
}

TEST(ReadingCycle, OddMarksEndTheReadingAtTheFirstTick)
{
    struct Case {
        int start, end;
        const char *what;
    };
    // End before start, end at start, start past the end of the two-second file.
    for (const Case k :
        { Case { 10, 5, "reversed" }, Case { 7, 7, "zero length" }, Case { 30, 40, "past the end" } }) {
        SCOPED_TRACE(k.what);
        Cycle c;
        ASSERT_TRUE(c.files.isValid());
        c.cycle.setReadTimes(1);
        c.cycle.setRemaining(1);
        c.cycle.read(k.start, k.end);
        EXPECT_EQ(c.player.State(), 0);
        c.clock.advance(100);
        EXPECT_EQ(c.cycle.remaining(), 0);
        EXPECT_EQ(c.prompts.last(), ReadingCycle::kFinal);
        c.clock.advance(100);
        EXPECT_FALSE(c.monitor.isEnabled());
        // Nothing of the file sounded.
        EXPECT_LE(c.player.pipeline().meter().buffers(), 0);
    }
    // An end mark past the end of the audio: the reading ends with the file.
    Cycle c;
    c.cycle.setReadTimes(1);
    c.cycle.setRemaining(1);
    c.cycle.read(17, 900);
    ASSERT_TRUE(c.finishReading());
    EXPECT_EQ(c.cycle.remaining(), 0);
    EXPECT_EQ(c.prompts.last(), ReadingCycle::kFinal);
}

TEST(ReadingCycle, MissingAudioIsReported)
{
    ManualClock clock;
    Clock::setCurrent(&clock);
    clsMusic player;
    Timer monitor, pause;
    ReadingCycle cycle(player, monitor, pause);
    QString shown;
    int icon = -1;
    QObject::connect(&cycle, &ReadingCycle::prompt, [&](const QString &t, int i) {
        shown = t;
        icon = i;
    });
    // No file, a missing file, and a file that is no sound at all.
    MediaFiles files;
    const QString garbage = files.path(QStringLiteral("garbage.snd"));
    QFile out(garbage);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray(4096, 'x'));
    out.close();
    for (const QString &file : { QString(), QStringLiteral("/nonexistent/sound/1/1.snd"), garbage }) {
        player.setFileName(file);
        cycle.read(0, 30);
        EXPECT_EQ(shown, ReadingCycle::kNoAudio);
        EXPECT_EQ(icon, 1);
        EXPECT_FALSE(monitor.isEnabled());
    }
    Clock::setCurrent(nullptr);
}

TEST(ReadingCycle, MarksReadAsTheirLeadingNumber)
{
    const struct {
        const char *text;
        int value;
    } cases[] = { { "", 0 }, { "abc", 0 }, { "125", 125 }, { " 42 ", 42 }, { "12.5", 12 }, { "7abc", 7 },
        { "-30", 0 }, { "１２", 0 } };
    for (const auto &c : cases)
        EXPECT_EQ(ReadingCycle::MarkValue(QString::fromUtf8(c.text)), c.value) << c.text;
}
