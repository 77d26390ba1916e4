#include "frame/clsMusic.h"

#include "frame/mdlEncrypt.h"
#include "platform/MediaPipeline.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
// The stored, enciphered part at the start of a lesson or word recording.
constexpr int kHeaderBytes = 208;

// Whether the bytes start the way a media file of a kind the player knows does.
bool looksLikeMedia(const QByteArray &head)
{
    const auto at = [&](int offset, const char *magic) {
        return head.mid(offset, int(qstrlen(magic))) == QByteArray(magic);
    };
    const auto byte = [&](int i) { return i < head.size() ? quint8(head.at(i)) : 0; };
    return at(0, "RIFF") || at(0, "ID3") || at(0, "OggS") || at(0, "fLaC") || at(4, "ftyp") || at(0, "FLV")
        || at(0, "\x1a\x45\xdf\xa3") || at(0, "\x30\x26\xb2\x75\x8e\x66\xcf\x11")
        || (byte(0) == 0 && byte(1) == 0 && byte(2) == 1 && (byte(3) == 0xBA || byte(3) == 0xB3))
        || (byte(0) == 0xFF && (byte(1) & 0xE0) == 0xE0);
}

// The header to play in place of the file's first bytes, or nothing when the file plays as stored.
// Lesson recordings are enciphered with key 0, word recordings and video items with key 1.
QByteArray playableHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= kHeaderBytes)
        return {};
    const QByteArray stored = file.read(kHeaderBytes);
    if (stored.size() != kHeaderBytes || looksLikeMedia(stored))
        return {};
    const QString storedHex = mdlEncrypt::BytesToHex(stored);
    for (const int keyNumber : { 0, 1 }) {
        const QString plainHex
            = mdlEncrypt::CipherHexNoPad(0, mdlEncrypt::GetCipherKey(keyNumber), storedHex);
        if (plainHex.isEmpty())
            continue;
        const QByteArray plain = mdlEncrypt::HexToBytes(plainHex);
        if (plain.size() == kHeaderBytes && looksLikeMedia(plain))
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
