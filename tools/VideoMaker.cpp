/*
 * Builds each clip of a fixed table in one pass: a painted title card and a synthesised voice line
 * are saved as work files, muxed into an Ogg file by an external tool, read back into memory,
 * enciphered at the front if the table says so, and written below the output folder. The two
 * external programs run one after the other, since the length of the sound decides how many frames
 * the picture needs. The first failure ends the whole run, with its reason passed up through the
 * error pointer.
 */
#include "VideoMaker.h"

#include "MediaMaker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>

namespace {
struct Clip {
    // A relative path in UTF-8, used exactly as written, so an extension appears on disk only if
    // it is given here.
    const char *file; // below the output folder
    const char *title; // on the title card
    const char *line; // spoken, and written under the title
    bool enciphered;
    const char *note; // the note in rich text, or nullptr
};

const Clip kClips[] = {
    { "Datg/01 冠词a和an", "a 和 an", "An apple, a banana.", true,
        "<html><body><p><b>a</b> 用在辅音音素前，<b>an</b> 用在元音音素前。</p>"
        "<p style=\"color:#1f4e79\">an apple &nbsp; a banana &nbsp; an hour</p></body></html>" },
    { "Datg/02 一般现在时", "一般现在时", "She walks to school every day.", true,
        "<html><body><p>主语是第三人称单数时，动词加 <i>s</i> 或 <i>es</i>。</p></body></html>" },
    { "Datg/03 问路", "怎样问路", "Excuse me, where is the station?", true, nullptr },
    { "video/book1-001.rm", "Lesson 1", "Excuse me, is this the stop for the number twelve bus?", false,
        nullptr },
};

// The result is always false, so callers can set the message and leave in one statement; a null
// error pointer just drops the text.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

bool run(const QString &program, const QStringList &arguments, QString *error)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // The limit is two minutes. A program that cannot be started also ends up here, with no output
    // to quote after "failed: ".
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return fail(
            error, program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll()).left(400));
    return true;
}

// Seconds of sound in a PCM wave file as espeak-ng writes it (its sizes may be left open).
double waveSeconds(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray all = f.readAll();
    // 44 bytes is the plain PCM header, with the byte rate at offset 28. The length comes from the
    // file size: 88244 bytes at 44100 bytes per second give (88244 - 44) / 44100 = 2 seconds.
    if (all.size() < 44 || !all.startsWith("RIFF"))
        return 0;
    const quint32 byteRate = qFromLittleEndian<quint32>(all.constData() + 28);
    return byteRate ? double(all.size() - 44) / byteRate : 0;
}

// Drawing text needs a QGuiApplication to exist. Title and line have separate boxes, y 40 to 130
// and 140 to 220, and long text wraps inside its own.
QImage titleCard(const QString &title, const QString &line)
{
    QImage card(320, 240, QImage::Format_RGB32);
    QPainter p(&card);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 240);
    g.setColorAt(0, QColor(31, 78, 121));
    g.setColorAt(1, QColor(91, 155, 213));
    p.fillRect(card.rect(), g);
    p.setPen(Qt::white);
    QFont big = p.font();
    big.setPixelSize(34);
    big.setBold(true);
    p.setFont(big);
    p.drawText(QRect(10, 40, 300, 90), Qt::AlignCenter | Qt::TextWordWrap, title);
    QFont small = p.font();
    small.setPixelSize(16);
    small.setBold(false);
    p.setFont(small);
    p.drawText(QRect(16, 140, 288, 80), Qt::AlignCenter | Qt::TextWordWrap, line);
    return card;
}

bool makeClip(const Clip &clip, const QString &outFolder, const QString &work, QString *error)
{
    const QString card = work + QStringLiteral("/card.png");
    const QString wave = work + QStringLiteral("/line.wav");
    const QString ogg = work + QStringLiteral("/clip.ogg");
    if (!titleCard(QString::fromUtf8(clip.title), QString::fromUtf8(clip.line)).save(card))
        return fail(error, QStringLiteral("title card not written"));
    if (!run(QStringLiteral("espeak-ng"),
            { QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-s"), QStringLiteral("140"),
                QStringLiteral("-w"), wave, QString::fromUtf8(clip.line) },
            error))
        return false;
    // Ten frames a second, with half a second of picture added after the voice: 2.13 s gives
    // ceil(26.3) = 27 frames. An unreadable wave counts as 0 s and gets the minimum of 10 frames.
    const int frames = std::max(10, int(std::ceil((waveSeconds(wave) + 0.5) * 10)));
    // One pipeline: the still picture for as long as the line is spoken, and the line.
    const QString pipeline
        = QStringLiteral("filesrc location=\"%1\" ! pngdec ! imagefreeze num-buffers=%2 ! "
                         "video/x-raw,framerate=10/1 ! videoconvert ! theoraenc ! queue ! oggmux name=mux ! "
                         "filesink location=\"%3\" filesrc location=\"%4\" ! wavparse ! audioconvert ! "
                         "audioresample ! vorbisenc ! queue ! mux.")
              .arg(card)
              .arg(frames)
              .arg(ogg, wave);
    // No shell is involved: splitCommand breaks the text at spaces and removes the quotes, which
    // keep a path containing spaces in one argument.
    if (!run(QStringLiteral("gst-launch-1.0"),
            QStringList { QStringLiteral("-q") } + QProcess::splitCommand(pipeline), error))
        return false;
    QFile in(ogg);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("video not made: ") + ogg);
    QByteArray data = in.readAll();
    if (clip.enciphered) {
        const QByteArray header = MediaMaker::encipherHeader(data, 1);
        if (header.isEmpty())
            return fail(error, QStringLiteral("video too short to encipher"));
        // As many bytes are replaced as are put in, so the length and everything behind the header
        // stay unchanged.
        data.replace(0, header.size(), header);
    }
    const QString target = QDir(outFolder).filePath(QString::fromUtf8(clip.file));
    // The result isn't checked here; if the folder is missing, opening the target fails and is
    // reported.
    QDir().mkpath(QFileInfo(target).path());
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(data) != data.size())
        return fail(error, QStringLiteral("video not written: ") + target);
    out.close();
    if (clip.note) {
        // The suffix is added to the full target name, and the note is stored as plain UTF-8 even
        // when the video is enciphered.
        QFile note(target + QStringLiteral(".red"));
        if (!note.open(QIODevice::WriteOnly | QIODevice::Truncate) || note.write(QByteArray(clip.note)) < 0)
            return fail(error, QStringLiteral("note not written: ") + note.fileName());
    }
    return true;
}
}

namespace VideoMaker {

bool makeVideos(const QString &outFolder, QString *error)
{
    // All clips share this folder and overwrite the same three work files, so they must be made
    // one at a time. It is removed on return, while clips finished before a failure remain in the
    // output folder.
    QTemporaryDir work;
    if (!work.isValid())
        return fail(error, QStringLiteral("no temporary folder for the videos"));
    for (const Clip &clip : kClips)
        if (!makeClip(clip, outFolder, work.path(), error))
            return false;
    return true;
}

}
