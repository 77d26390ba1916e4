#include "platform/MediaPipeline.h"
#include "platform/AudioOutput.h"
#include "platform/EffectPlayer.h"
#include "platform/GstHandles.h"
#include "support/MediaFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

// Under TARVESSA_AUDIO_SINK=fake the sound goes to a fake sink that keeps real time, so a file
// takes as long to play as it lasts; the end is reported on the window thread.
TEST(MediaPipeline, FakeSinkPlaysInRealTimeAndReportsOnTheWindowThread)
{
    ASSERT_TRUE(AudioOutput::isFake());
    GstElementPtr sink = adoptElement(AudioOutput::makeSink());
    ASSERT_TRUE(sink);
    gboolean sync = FALSE;
    g_object_get(sink.get(), "sync", &sync, nullptr);
    EXPECT_TRUE(sync);

    MediaFiles files(0.6);
    ASSERT_TRUE(files.isValid());
    MediaPipeline pipeline;
    ASSERT_TRUE(pipeline.open(files.wave()));
    QThread *reportedOn = nullptr;
    QObject::connect(&pipeline, &MediaPipeline::endReached, [&] { reportedOn = QThread::currentThread(); });
    QElapsedTimer clock;
    clock.start();
    pipeline.play();
    ASSERT_TRUE(waitUntil([&] { return reportedOn != nullptr; }));
    EXPECT_GE(clock.elapsed(), 550);
    EXPECT_EQ(reportedOn, QCoreApplication::instance()->thread());
}

// A file whose first bytes are stored in another form plays with the given header in their
// place, and seeks anywhere in it land on the sample asked for.
TEST(MediaPipeline, PlaysAFileWithItsHeaderGivenApart)
{
    MediaFiles files(1.5);
    ASSERT_TRUE(files.isValid());
    for (const QString &source : { files.wave(), files.mp3() }) {
        SCOPED_TRACE(source.toStdString());
        QFile in(source);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray stored = in.readAll();
        const QByteArray header = stored.left(208);
        stored.replace(0, 208, QByteArray(208, '\x5a'));
        const QString scrambled = source + ".snd";
        QFile out(scrambled);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(stored);
        out.close();

        MediaPipeline plain;
        EXPECT_FALSE(plain.open(scrambled) && plain.duration() > 1.4);
        MediaPipeline pipeline;
        ASSERT_TRUE(pipeline.open(scrambled, header));
        EXPECT_NEAR(pipeline.duration(), 1.5, 0.03);
        for (const double target : { 1.1, 0.3, 0.75 }) {
            pipeline.stop();
            pipeline.seek(target);
            pipeline.meter().reset();
            pipeline.play();
            ASSERT_TRUE(waitUntil([&] { return pipeline.meter().buffers() > 0; }));
            EXPECT_NEAR(double(pipeline.meter().firstStartNs()) / 1e9, target, 0.001);
        }
    }
}

// An effect device plays one sound at a time and is idle again when the sound has ended.
TEST(EffectPlayer, PlaysOneSoundAtATime)
{
    MediaFiles files(0.3);
    ASSERT_TRUE(files.isValid());
    EffectPlayer device;
    int finished = 0;
    QObject::connect(&device, &EffectPlayer::finished, [&] { ++finished; });
    device.play(files.wave());
    device.play(files.mp3());
    EXPECT_EQ(device.currentFile(), files.mp3());
    EXPECT_EQ(device.started(), 2);
    ASSERT_TRUE(waitUntil([&] { return !device.isPlaying(); }));
    EXPECT_EQ(finished, 1);
    device.play(files.path("missing.wav"));
    EXPECT_FALSE(device.isPlaying());
    EXPECT_EQ(device.started(), 2);
}

// Effects cut off one another in quick succession (keys held down, clicks in a row): each new one
// starts whether the one before had only begun, was sounding or had ended, and none of it hangs.
TEST(EffectPlayer, EffectsCutOffInQuickSuccession)
{
    MediaFiles files(0.3);
    ASSERT_TRUE(files.isValid());
    EffectPlayer device;
    for (int i = 0; i < 120; ++i) {
        device.play(i % 3 == 2 ? files.mp3() : files.wave());
        if (i % 4 == 1)
            ASSERT_TRUE(waitUntil([&] { return device.meter().buffers() > 0; })) << "effect " << i;
        else if (i % 4 == 3)
            QThread::usleep(200 * (i % 7));
    }
    EXPECT_EQ(device.started(), 120);
    ASSERT_TRUE(waitUntil([&] { return !device.isPlaying(); }));
}
