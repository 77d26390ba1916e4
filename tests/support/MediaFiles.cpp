/*
 * Generates test media on demand: the constructor writes a PCM wave file and has lame encode it to
 * MP3, while the video is built by GStreamer on first request. External programs all go through
 * run(), so a missing encoder shows up as an invalid object or an empty video path.
 */
#include "support/MediaFiles.h"

#include <QDataStream>
#include <QFile>
#include <QProcess>

#include <cmath>

MediaFiles::MediaFiles(double seconds)
    : m_seconds(seconds)
{
    // The order matters, because lame reads the wave file that writeTone() has just finished.
    m_valid = m_dir.isValid() && writeTone(wave(), seconds, 440.0)
        && run(QStringLiteral("lame"),
            { QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("64"), QStringLiteral("--cbr"),
                wave(), mp3() });
}

bool MediaFiles::writeTone(const QString &file, double seconds, double frequency, int channels)
{
    const int rate = 22050;
    const qint32 frames = qint32(std::lround(seconds * rate));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QDataStream s(&out);
    s.setByteOrder(QDataStream::LittleEndian);
    // Two seconds of mono give 44100 frames and 88200 data bytes; the RIFF size field is then
    // 88236, as it leaves out its own first 8 bytes.
    const qint32 dataBytes = frames * 2 * channels;
    s.writeRawData("RIFF", 4);
    s << qint32(36 + dataBytes);
    s.writeRawData("WAVEfmt ", 8);
    s << qint32(16) << qint16(1) << qint16(channels) << qint32(rate) << qint32(rate * 2 * channels)
      << qint16(2 * channels) << qint16(16);
    s.writeRawData("data", 4);
    s << dataBytes;
    for (qint32 i = 0; i < frames; ++i) {
        // Bursts of a tenth of a second with short gaps, so every part of the file sounds different.
        const double t = double(i) / rate;
        // At 22050 Hz each 2205-frame period holds about 1764 frames of tone at half amplitude,
        // then about 441 of silence.
        const double envelope = std::fmod(t, 0.1) < 0.08 ? 0.5 : 0.0;
        const qint16 v = qint16(std::lround(envelope * 32767.0 * std::sin(2 * M_PI * frequency * t)));
        for (int c = 0; c < channels; ++c)
            s << v;
    }
    return s.status() == QDataStream::Ok;
}

bool MediaFiles::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // False as well when the program could not be started, not just after 60 seconds.
    if (!process.waitForFinished(60000))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString MediaFiles::video()
{
    // Only a success is remembered; after a failure the next call tries again.
    if (!m_video.isEmpty())
        return m_video;
    const QString file = path(QStringLiteral("clip.avi"));
    // 25 pictures at 25 per second last 1 s, and 22 buffers of 1000 samples at 22050 Hz very
    // nearly the same.
    const QString pipeline = QStringLiteral(
        "videotestsrc num-buffers=25 ! video/x-raw,width=160,height=120,framerate=25/1 ! jpegenc ! "
        "avimux name=mux ! filesink location=%1 "
        "audiotestsrc num-buffers=22 samplesperbuffer=1000 ! audio/x-raw,rate=22050,channels=1 ! mux.")
                                 .arg(file);
    if (run(QStringLiteral("gst-launch-1.0"), QProcess::splitCommand(QStringLiteral("-q ") + pipeline)))
        m_video = file;
    return m_video;
}
