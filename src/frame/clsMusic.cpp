#include "frame/clsMusic.h"

#include "frame/mdlEncrypt.h"
#include "platform/MediaPipeline.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
// The stored, enciphered part at the start of a lesson or word recording.
constexpr int kHeaderBytes = 208;

// Whether the bytes start with the signature of a container the player knows.
bool hasMediaSignature(const QByteArray &head)
{
    const auto at = [&](int offset, const char *magic) {
        return head.mid(offset, int(qstrlen(magic))) == QByteArray(magic);
    };
    const auto byte = [&](int i) { return i < head.size() ? quint8(head.at(i)) : 0; };
    return at(0, "RIFF") || at(0, "ID3") || at(0, "OggS") || at(0, "fLaC") || at(4, "ftyp") || at(0, "FLV")
        || at(0, "\x1a\x45\xdf\xa3") || at(0, "\x30\x26\xb2\x75\x8e\x66\xcf\x11")
        || (byte(0) == 0 && byte(1) == 0 && byte(2) == 1 && (byte(3) == 0xBA || byte(3) == 0xB3));
}

// The length in bytes of the MPEG audio frame whose header starts at offset; 0 when none does.
int mpegFrameLength(const QByteArray &bytes, int offset)
{
    if (offset < 0 || offset + 4 > bytes.size())
        return 0;
    const auto byte = [&](int i) { return quint8(bytes.at(offset + i)); };
    if (byte(0) != 0xFF || (byte(1) & 0xE0) != 0xE0)
        return 0;
    const int version = (byte(1) >> 3) & 3; // 0 MPEG 2.5, 2 MPEG 2, 3 MPEG 1
    const int layer = 4 - ((byte(1) >> 1) & 3); // 1, 2 or 3; 4 is reserved
    const int bitrateIndex = byte(2) >> 4;
    const int rateIndex = (byte(2) >> 2) & 3;
    if (version == 1 || layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return 0;
    static constexpr int kBitrates[5][15] = {
        { 0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448 }, // MPEG 1, layer I
        { 0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384 }, // MPEG 1, layer II
        { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320 }, // MPEG 1, layer III
        { 0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256 }, // MPEG 2 and 2.5, layer I
        { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160 }, // MPEG 2 and 2.5, layers II, III
    };
    static constexpr int kRates[3] = { 44100, 48000, 32000 };
    const bool mpeg1 = version == 3;
    const int bitrate = 1000 * kBitrates[mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4)][bitrateIndex];
    const int rate = kRates[rateIndex] >> (mpeg1 ? 0 : (version == 2 ? 1 : 2));
    const int padding = (byte(2) >> 1) & 1;
    if (layer == 1)
        return (12 * bitrate / rate + padding) * 4;
    return (layer == 3 && !mpeg1 ? 72 : 144) * bitrate / rate + padding;
}

// Whether the bytes start with an MPEG audio frame that the next frame follows: a frame header
// alone is too likely in bytes that mean nothing.
bool startsWithMpegAudio(const QByteArray &bytes)
{
    const int length = mpegFrameLength(bytes, 0);
    return length > 4 && mpegFrameLength(bytes, length) > 0
        && (quint8(bytes.at(1)) & 0xFE) == (quint8(bytes.at(length + 1)) & 0xFE)
        && ((quint8(bytes.at(2)) ^ quint8(bytes.at(length + 2))) & 0x0C) == 0;
}

// The header to play in place of the file's first bytes, or nothing when the file plays as stored.
// Lesson recordings are enciphered with key 0, word recordings and video items with key 1. A file
// counts as enciphered when its deciphered start is that of a media file; what its enciphered
// bytes happen to look like says nothing (they begin as an MPEG frame header in one file of two
// thousand).
QByteArray playableHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= kHeaderBytes)
        return {};
    const QByteArray stored = file.read(kHeaderBytes);
    if (stored.size() != kHeaderBytes || hasMediaSignature(stored))
        return {};
    // Enough of the plain rest of the file for the frame after the first (at most 2,881 bytes long).
    const QByteArray following = file.read(4096);
    const QString storedHex = mdlEncrypt::BytesToHex(stored);
    for (const int keyNumber : { 0, 1 }) {
        const QString plainHex
            = mdlEncrypt::CipherHexNoPad(0, mdlEncrypt::GetCipherKey(keyNumber), storedHex);
        if (plainHex.isEmpty())
            continue;
        const QByteArray plain = mdlEncrypt::HexToBytes(plainHex);
        if (plain.size() == kHeaderBytes && (hasMediaSignature(plain) || startsWithMpegAudio(plain + following)))
            return plain;
    }
    return {};
}

// Names built as program folder + "\sound\..." use "\" as the folder separator.
QString localPath(const QString &name)
{
    if (QFileInfo::exists(name) || !name.contains(QLatin1Char('\\')))
        return name;
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    path.replace(QStringLiteral("//"), QStringLiteral("/"));
    return path;
}
}

clsMusic::clsMusic(QObject *parent)
    : QObject(parent)
    , mobjPipeline(std::make_unique<MediaPipeline>())
{
    connect(mobjPipeline.get(), &MediaPipeline::endReached, this, &clsMusic::PlaybackEnded);
}

clsMusic::~clsMusic() = default;

int clsMusic::Width() const
{
    return mblnHasVideo ? mobjPipeline->videoWidth() : 0;
}

int clsMusic::Height() const
{
    return mblnHasVideo ? mobjPipeline->videoHeight() : 0;
}

void clsMusic::setFileName(const QString &name)
{
    mstrFileName = name;
    mobjPipeline->close();
    setHasAudio(false);
    setHasVideo(false);
    if (name.isEmpty())
        return;
    const QString path = localPath(name);
    if (!mobjPipeline->open(path, playableHeader(path), mlngWindow))
        return;
    setHasAudio(mobjPipeline->hasAudio());
    setHasVideo(mobjPipeline->hasVideo());
}

void clsMusic::Play()
{
    if (mstrFileName.isEmpty() || !mobjPipeline->isOpen())
        return;
    const double duration = mobjPipeline->duration();
    if (duration > 0 && mobjPipeline->position() == duration)
        mobjPipeline->seek(0);
    mobjPipeline->play();
}

void clsMusic::Pause()
{
    mobjPipeline->pause();
}

void clsMusic::StopPlaying()
{
    mobjPipeline->stop();
}

double clsMusic::Position() const
{
    return mobjPipeline->position();
}

void clsMusic::setPosition(double seconds)
{
    if (!mobjPipeline->isOpen())
        return;
    const double duration = mobjPipeline->duration();
    double target = seconds;
    if (!(target >= 0))
        target = 0;
    else if (target > duration)
        target = duration;
    mobjPipeline->seek(target);
}

bool clsMusic::AtEnd() const
{
    return mobjPipeline->atEnd();
}

int clsMusic::State() const
{
    return int(mobjPipeline->state());
}

double clsMusic::Speed() const
{
    return mobjPipeline->isOpen() ? mobjPipeline->rate() : 0;
}

void clsMusic::setSpeed(double rate)
{
    if (!(rate >= 0.1))
        rate = 0.1;
    mobjPipeline->setRate(rate);
}

double clsMusic::Duration() const
{
    return mobjPipeline->duration();
}

int clsMusic::Volume() const
{
    return mobjPipeline->volume();
}

void clsMusic::setVolume(int volume)
{
    mobjPipeline->setVolume(std::clamp(volume, -10000, 0));
}

int clsMusic::Balance() const
{
    return mobjPipeline->balance();
}

void clsMusic::setBalance(int balance)
{
    mobjPipeline->setBalance(std::clamp(balance, -10000, 10000));
}

double clsMusic::StopPosition() const
{
    return mobjPipeline->stopPosition();
}

void clsMusic::setStopPosition(double seconds)
{
    mobjPipeline->setStopPosition(seconds);
}
