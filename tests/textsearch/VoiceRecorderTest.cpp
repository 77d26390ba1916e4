// The voice recorder with the test tone: a recording of about two seconds gives a wave of that length.
#include "platform/VoiceRecorder.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {
// Seconds of sound in a PCM wave file, from its header; -1 when it is none.
double waveSeconds(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray all = f.readAll();
    if (all.size() < 44 || !all.startsWith("RIFF") || all.mid(8, 4) != "WAVE")
        return -1;
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(all.constData() + at); };
    int pos = 12;
    quint32 byteRate = 0;
    while (pos + 8 <= all.size()) {
        const QByteArray id = all.mid(pos, 4);
        const quint32 size = u32(pos + 4);
        if (id == "fmt ")
            byteRate = u32(pos + 8 + 8);
        if (id == "data")
            return byteRate ? double(size) / byteRate : -1;
        pos += 8 + int(size) + int(size & 1);
    }
    return -1;
}
}

TEST(VoiceRecorder, RecordsAWaveOfTheRecordedLength)
{
    qputenv("TARVESSA_AUDIO_SOURCE", "test");
    QTemporaryDir dir;
    const QString file = dir.filePath("voice.wav");
    VoiceRecorder recorder;
    recorder.stop(); // nothing running: nothing happens
    EXPECT_EQ(recorder.lengthMs(), 0);
    ASSERT_TRUE(recorder.start(file));
    EXPECT_TRUE(recorder.isRecording());
    EXPECT_TRUE(recorder.usedTestSource());
    QTest::qWait(2000);
    recorder.stop();
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_NEAR(recorder.lengthMs(), 2000, 300);
    EXPECT_NEAR(waveSeconds(file), 2.0, 0.3);

    // A second recording replaces the first.
    ASSERT_TRUE(recorder.start(file));
    QTest::qWait(600);
    recorder.stop();
    EXPECT_NEAR(waveSeconds(file), 0.6, 0.25);

    // A folder that cannot be written: nothing records.
    EXPECT_FALSE(recorder.start(dir.filePath("missing/folder/voice.wav")));
    EXPECT_FALSE(recorder.isRecording());
}
