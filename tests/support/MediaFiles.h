#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

// Short real media files made for a test in a temporary folder: a wave of tone bursts, the same
// sound as MP3 (lame), a small video with sound, and files that are not playable.
class MediaFiles {
public:
    // seconds of sound at 22050 Hz, mono, 16 bit.
    explicit MediaFiles(double seconds = 2.0);
    bool isValid() const { return m_valid; }
    QString folder() const { return m_dir.path(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QString wave() const { return path(QStringLiteral("tone.wav")); }
    QString mp3() const { return path(QStringLiteral("tone.mp3")); }
    // 1 s of 160 x 120 pictures with sound; empty when the encoders are missing.
    QString video();
    double seconds() const { return m_seconds; }

    // Writes a wave file of seconds of tone at frequency (Hz).
    static bool writeTone(const QString &file, double seconds, double frequency, int channels = 1);
    // Runs a program with its arguments; true when it ends with code 0.
    static bool run(const QString &program, const QStringList &arguments);

private:
    QTemporaryDir m_dir;
    double m_seconds;
    bool m_valid = false;
    QString m_video;
};

// Waits, handling events, until done() holds or timeoutMs has passed; returns done().
template <typename F> bool waitUntil(F done, int timeoutMs = 5000)
{
    return QTest::qWaitFor(done, timeoutMs);
}
