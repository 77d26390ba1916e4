#include "frame/clsMusic.h"
#include "CipherInstallation.h"
#include "frame/mdlEncrypt.h"
#include "platform/MediaPipeline.h"
#include "platform/VideoWidget.h"
#include "support/MediaFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Seconds that the fake sink has really played up to.
double playedUntil(clsMusic &player)
{
    return double(player.pipeline().meter().endNs()) / 1e9;
}

bool waitForEnd(clsMusic &player, int timeoutMs = 5000)
{
    return waitUntil([&] { return player.pipeline().atEnd(); }, timeoutMs);
}

// Writes an enciphered copy of source: its first 208 bytes enciphered with the key number's key.
bool encipherCopy(const QString &source, const QString &target, int keyNumber)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = in.readAll();
    const QByteArray header = mdlEncrypt::HexToBytes(mdlEncrypt::CipherHexNoPad(
        1, mdlEncrypt::GetCipherKey(keyNumber), mdlEncrypt::BytesToHex(bytes.left(208))));
    if (header.size() != 208)
        return false;
    bytes.replace(0, 208, header);
    QFile out(target);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

class clsMusicFiles : public ::testing::TestWithParam<const char *> {
protected:
    MediaFiles files;
    QString file() const { return files.path(QString::fromLatin1(GetParam())); }
};
}

// A freshly opened file: stopped at 0 with the player's own defaults and the file's streams.
TEST_P(clsMusicFiles, OpensStoppedAtTheStartWithDefaults)
{
    ASSERT_TRUE(files.isValid());
    clsMusic player;
    player.setFileName(file());
    EXPECT_EQ(player.FileName(), file());
    EXPECT_TRUE(player.HasAudio());
    EXPECT_FALSE(player.HasVideo());
    EXPECT_EQ(player.Width(), 0);
    EXPECT_EQ(player.Height(), 0);
    EXPECT_NEAR(player.Duration(), files.seconds(), 0.03);
    EXPECT_EQ(player.State(), 0);
    EXPECT_DOUBLE_EQ(player.Position(), 0.0);
    EXPECT_DOUBLE_EQ(player.Speed(), 1.0);
    EXPECT_EQ(player.Volume(), 0);
    EXPECT_EQ(player.Balance(), 0);
}

// Out-of-range values are brought into range.
TEST_P(clsMusicFiles, ClampsPositionSpeedVolumeAndBalance)
{
    ASSERT_TRUE(files.isValid());
    clsMusic player;
    player.setFileName(file());
    player.setPosition(-5);
    EXPECT_DOUBLE_EQ(player.Position(), 0.0);
    player.setPosition(player.Duration() + 10);
    EXPECT_DOUBLE_EQ(player.Position(), player.Duration());
    player.setPosition(1.25);
    EXPECT_NEAR(player.Position(), 1.25, 0.001);

    struct SpeedCase {
        double given, kept;
    };
    for (const SpeedCase c : { SpeedCase { 0.05, 0.1 }, { -1, 0.1 }, { 3, 3 }, { 0.8, 0.8 } }) {
        player.setSpeed(c.given);
        EXPECT_DOUBLE_EQ(player.Speed(), c.kept) << c.given;
    }
    struct IntCase {
        int given, kept;
    };
    for (const IntCase c : { IntCase { 500, 0 }, { -20000, -10000 }, { -2500, -2500 } }) {
        player.setVolume(c.given);
        EXPECT_EQ(player.Volume(), c.kept) << c.given;
    }
    for (const IntCase c : { IntCase { 12000, 10000 }, { -12000, -10000 }, { 3000, 3000 } }) {
        player.setBalance(c.given);
        EXPECT_EQ(player.Balance(), c.kept) << c.given;
    }
}

// Played to the end, the player stays "playing" at the end until stopped; Play starts again at 0.
TEST_P(clsMusicFiles, PlayAfterTheEndStartsAgainFromTheBeginning)
{
    ASSERT_TRUE(files.isValid());
    clsMusic player;
    player.setFileName(file());
    int ended = 0;
    QObject::connect(&player, &clsMusic::PlaybackEnded, [&] { ++ended; });
    player.setPosition(player.Duration() - 0.1);
    QElapsedTimer clock;
    clock.start();
    player.Play();
    EXPECT_EQ(player.State(), 1);
    ASSERT_TRUE(waitForEnd(player));
    // Only the last tenth of a second was played.
    EXPECT_LT(clock.elapsed(), 600);
    EXPECT_NEAR(playedUntil(player), player.Duration(), 0.03);
    EXPECT_TRUE(waitUntil([&] { return ended == 1; }));
    EXPECT_DOUBLE_EQ(player.Position(), player.Duration());
    EXPECT_EQ(player.State(), 1);

    player.Play();
    ASSERT_TRUE(waitUntil([&] { return player.Position() > 0.2; }));
    EXPECT_LT(player.Position(), 1.0);
    EXPECT_EQ(player.State(), 1);
    EXPECT_LT(playedUntil(player), 1.0);
}

// Stop keeps the position; Play goes on from there.
TEST_P(clsMusicFiles, StopThenPlayResumesWhereItStopped)
{
    ASSERT_TRUE(files.isValid());
    clsMusic player;
    player.setFileName(file());
    player.setPosition(0.5);
    player.Play();
    ASSERT_TRUE(waitUntil([&] { return player.Position() > 0.8; }));
    player.StopPlaying();
    EXPECT_EQ(player.State(), 0);
    const double stoppedAt = player.Position();
    QTest::qWait(200);
    EXPECT_NEAR(player.Position(), stoppedAt, 0.03);
    player.Play();
    EXPECT_EQ(player.State(), 1);
    ASSERT_TRUE(
        waitUntil([&] { return player.pipeline().meter().endNs() > 0 && playedUntil(player) > stoppedAt; }));
    EXPECT_NEAR(player.Position(), stoppedAt, 0.15);
    player.Pause();
    EXPECT_EQ(player.State(), 2);
}

// A stop position ends playback there to the sample; the position reads the stop position.
TEST_P(clsMusicFiles, StopsByItselfAtTheStopPosition)
{
    ASSERT_TRUE(files.isValid());
    clsMusic player;
    player.setFileName(file());
    player.StopPlaying();
    player.setStopPosition(1.0);
    player.setPosition(0.6);
    player.Play();
    ASSERT_TRUE(waitForEnd(player));
    EXPECT_NEAR(playedUntil(player), 1.0, 0.015);
    EXPECT_DOUBLE_EQ(player.Position(), 1.0);
    EXPECT_EQ(player.State(), 1);
    QTest::qWait(150);
    EXPECT_NEAR(playedUntil(player), 1.0, 0.015);

    // Read again at a changed rate: the same stretch, stopped at the same place.
    player.StopPlaying();
    player.setSpeed(1.5);
    player.setPosition(0.4);
    player.Play();
    ASSERT_TRUE(waitForEnd(player));
    EXPECT_NEAR(playedUntil(player), 1.0, 0.015);

    // An end at or before the start plays nothing and counts as having reached the end at once.
    const qint64 played = player.pipeline().meter().buffers();
    player.StopPlaying();
    player.setStopPosition(0.5);
    player.setPosition(1.2);
    player.Play();
    EXPECT_EQ(player.State(), 1);
    EXPECT_TRUE(waitForEnd(player, 1000));
    EXPECT_DOUBLE_EQ(player.Position(), 1.2);
    QTest::qWait(100);
    EXPECT_EQ(player.pipeline().meter().buffers(), played);

    // Without a stop position it plays on to the end of the file.
    player.StopPlaying();
    player.setStopPosition(-1);
    player.setPosition(player.Duration() - 0.3);
    player.Play();
    ASSERT_TRUE(waitForEnd(player));
    EXPECT_NEAR(playedUntil(player), player.Duration(), 0.03);
}

// The rate changes how fast the file goes by.
TEST_P(clsMusicFiles, SpeedChangesHowFastThePositionMoves)
{
    ASSERT_TRUE(files.isValid());
    clsMusic player;
    player.setFileName(file());
    player.setSpeed(2.0);
    QElapsedTimer clock;
    player.Play();
    ASSERT_TRUE(waitUntil([&] { return player.pipeline().meter().endNs() > 0; }));
    clock.start();
    const double from = player.Position();
    QTest::qWait(400);
    const double advanced = player.Position() - from;
    EXPECT_NEAR(advanced / (double(clock.elapsed()) / 1000.0), 2.0, 0.3);
}

// A speed change in the middle of a reading goes on from where the reading was and still stops
// at the stop position.
TEST_P(clsMusicFiles, ChangingSpeedWhileReadingGoesOnFromThere)
{
    ASSERT_TRUE(files.isValid());
    clsMusic player;
    player.setFileName(file());
    player.setStopPosition(1.6);
    player.setPosition(0.2);
    player.Play();
    ASSERT_TRUE(waitUntil([&] { return player.Position() > 0.5; }));
    const double before = player.Position();
    player.setSpeed(1.4);
    EXPECT_EQ(player.State(), 1);
    EXPECT_DOUBLE_EQ(player.Speed(), 1.4);
    EXPECT_NEAR(player.Position(), before, 0.06);
    ASSERT_TRUE(waitUntil([&] { return player.pipeline().meter().buffers() > 2; }));
    EXPECT_GE(double(player.pipeline().meter().firstStartNs()) / 1e9, before - 0.06);
    ASSERT_TRUE(waitForEnd(player));
    EXPECT_NEAR(playedUntil(player), 1.6, 0.015);
    // Balance changed while paused keeps the place too.
    player.setPosition(0.7);
    player.Pause();
    player.setSpeed(1.0);
    player.setBalance(3000);
    EXPECT_EQ(player.State(), 2);
    EXPECT_NEAR(player.Position(), 0.7, 0.001);
}

INSTANTIATE_TEST_SUITE_P(WaveAndMp3, clsMusicFiles, ::testing::Values("tone.wav", "tone.mp3"));

// Files that cannot be played keep their name; everything else is harmless and reads 0.
TEST(clsMusic, UnplayableFilesAreHarmless)
{
    MediaFiles files;
    ASSERT_TRUE(files.isValid());
    QFile(files.path("empty.mp3")).open(QIODevice::WriteOnly);
    {
        QFile text(files.path("notes.wav"));
        text.open(QIODevice::WriteOnly);
        text.write(QByteArray("These are not sounds at all.\n").repeated(40));
    }
    {
        QFile in(files.wave());
        in.open(QIODevice::ReadOnly);
        QFile cut(files.path("cut.wav"));
        cut.open(QIODevice::WriteOnly);
        cut.write(in.read(30));
    }
    QDir(files.folder()).mkdir("folder.mp3");
    const QStringList names = { files.path("missing.mp3"), files.path("empty.mp3"), files.path("notes.wav"),
        files.path("cut.wav"), files.path("folder.mp3"), QString() };
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        clsMusic player;
        player.setFileName(name);
        EXPECT_EQ(player.FileName(), name);
        EXPECT_FALSE(player.HasAudio());
        EXPECT_FALSE(player.HasVideo());
        player.Play();
        player.setPosition(3);
        player.setSpeed(2);
        player.setVolume(-100);
        player.setBalance(100);
        player.setStopPosition(1);
        player.Pause();
        player.StopPlaying();
        EXPECT_EQ(player.State(), 0);
        EXPECT_EQ(player.Position(), 0.0);
        EXPECT_EQ(player.Duration(), 0.0);
        EXPECT_EQ(player.Speed(), 0.0);
        EXPECT_EQ(player.Volume(), 0);
        EXPECT_EQ(player.Balance(), 0);
        EXPECT_EQ(player.Width(), 0);
    }
    // A file cut in the middle plays what is there and ends.
    QFile in(files.mp3());
    in.open(QIODevice::ReadOnly);
    QFile half(files.path("half.mp3"));
    half.open(QIODevice::WriteOnly);
    half.write(in.read(in.size() / 2));
    half.close();
    clsMusic player;
    player.setFileName(half.fileName());
    EXPECT_TRUE(player.HasAudio());
    player.setPosition(player.Duration() - 0.2);
    player.Play();
    EXPECT_TRUE(waitForEnd(player));
}

// Sound in a sample layout the tempo change and balance cannot take as it is (four channels) is
// converted and plays all the same.
TEST(clsMusic, PlaysSoundThatNeedsConversion)
{
    MediaFiles files;
    const QString surround = files.path("four.wav");
    ASSERT_TRUE(MediaFiles::writeTone(surround, 0.5, 440, 4));
    clsMusic player;
    player.setFileName(surround);
    EXPECT_TRUE(player.HasAudio());
    EXPECT_NEAR(player.Duration(), 0.5, 0.01);
    player.Play();
    EXPECT_TRUE(waitForEnd(player));
    EXPECT_NEAR(playedUntil(player), 0.5, 0.03);
}

// A new file replaces the old one and starts with the player's own defaults.
TEST(clsMusic, ANewFileStartsWithDefaults)
{
    MediaFiles files;
    ASSERT_TRUE(files.isValid());
    clsMusic player;
    player.setFileName(files.wave());
    player.setSpeed(1.2);
    player.setVolume(-3000);
    player.setBalance(-4000);
    player.setPosition(1);
    player.Play();
    player.setFileName(files.mp3());
    EXPECT_EQ(player.State(), 0);
    EXPECT_DOUBLE_EQ(player.Position(), 0.0);
    EXPECT_DOUBLE_EQ(player.Speed(), 1.0);
    EXPECT_EQ(player.Volume(), 0);
    EXPECT_EQ(player.Balance(), 0);
    player.setFileName(QString());
    EXPECT_FALSE(player.HasAudio());
    EXPECT_EQ(player.State(), 0);
}

// A lesson file stored with its first 208 bytes enciphered plays directly, to its full length,
// with no deciphered copy written anywhere.
TEST(clsMusic, PlaysAnEncipheredLessonFileToItsFullLength)
{
    CipherInstallation installation;
    MediaFiles files(1.2);
    ASSERT_TRUE(files.isValid());
    QDir(installation.folder()).mkpath("sound/1");
    const QString lesson = installation.file("sound/1/1.snd");
    ASSERT_TRUE(encipherCopy(files.mp3(), lesson, 0));
    QFile stored(lesson);
    stored.open(QIODevice::ReadOnly);
    const QByteArray before = stored.readAll();

    clsMusic player;
    player.setFileName(installation.folder() + "\\sound\\1\\1.snd");
    ASSERT_TRUE(player.HasAudio());
    clsMusic plain;
    plain.setFileName(files.mp3());
    EXPECT_NEAR(player.Duration(), plain.Duration(), 0.001);
    QElapsedTimer clock;
    clock.start();
    player.Play();
    ASSERT_TRUE(waitForEnd(player));
    EXPECT_GT(clock.elapsed(), 1000);
    EXPECT_NEAR(playedUntil(player), plain.Duration(), 0.03);
    // Seeking works inside the enciphered file too.
    player.setPosition(0.1);
    player.setStopPosition(0.5);
    player.Play();
    ASSERT_TRUE(waitForEnd(player));
    EXPECT_NEAR(playedUntil(player), 0.5, 0.015);

    stored.seek(0);
    EXPECT_EQ(stored.readAll(), before);
    const QStringList everything = QDir(installation.folder()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    EXPECT_EQ(everything, QStringList { "installation.ini" });
    // A word recording (key 1) plays as well.
    ASSERT_TRUE(encipherCopy(files.wave(), installation.file("word.snd"), 1));
    clsMusic word;
    word.setFileName(installation.file("word.snd"));
    EXPECT_TRUE(word.HasAudio());
    EXPECT_NEAR(word.Duration(), 1.2, 0.001);
}

// Video is painted into the window given, and the source size is known.
TEST(clsMusic, ShowsVideoInTheWindowGiven)
{
    MediaFiles files;
    const QString clip = files.video();
    if (clip.isEmpty())
        GTEST_SKIP() << "no video encoder";
    QWidget window;
    window.resize(320, 240);
    window.show();
    clsMusic player;
    player.setWindow(&window);
    player.setFileName(clip);
    EXPECT_TRUE(player.HasVideo());
    EXPECT_TRUE(player.HasAudio());
    EXPECT_EQ(player.Width(), 160);
    EXPECT_EQ(player.Height(), 120);
    auto *picture = window.findChild<VideoWidget *>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), QRect(0, 0, 320, 240));
    EXPECT_TRUE(waitUntil([&] { return !picture->frame().isNull(); }));
    EXPECT_EQ(picture->frame().size(), QSize(160, 120));
    const int shown = picture->framesShown();
    player.Play();
    EXPECT_TRUE(waitUntil([&] { return picture->framesShown() > shown + 5; }));
    window.resize(400, 300);
    EXPECT_EQ(picture->size(), QSize(400, 300));
}

// Volume lowers both channels by its hundredths of a decibel; balance lowers the other channel by
// its value (2000 = 20 dB, a tenth of the level), the far end silencing it.
TEST(clsMusic, VolumeAndBalanceSetTheLevelOfEachChannel)
{
    MediaFiles files;
    const QString stereo = files.path("stereo.wav");
    ASSERT_TRUE(MediaFiles::writeTone(stereo, 0.6, 440, 2));
    struct Case {
        int volume, balance;
        double left, right; // level against the file's own
    };
    const Case cases[] = {
        { 0, 0, 1.0, 1.0 },
        { -2000, 0, 0.1, 0.1 },
        { 0, 2000, 0.1, 1.0 },
        { 0, -600, 1.0, 0.501 },
        { 0, 10000, 0.0, 1.0 },
        { 0, -10000, 1.0, 0.0 },
        { -10000, 0, 0.0, 0.0 },
    };
    clsMusic reference;
    reference.setFileName(stereo);
    reference.Play();
    ASSERT_TRUE(waitForEnd(reference));
    const double full = reference.pipeline().meter().peak(0);
    ASSERT_GT(full, 0.3);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " balance " << c.balance);
        clsMusic player;
        player.setFileName(stereo);
        player.setVolume(c.volume);
        player.setBalance(c.balance);
        player.Play();
        ASSERT_TRUE(waitForEnd(player));
        EXPECT_NEAR(player.pipeline().meter().peak(0) / full, c.left, 0.01);
        EXPECT_NEAR(player.pipeline().meter().peak(1) / full, c.right, 0.01);
    }
}

// A lesson file is enciphered whatever its enciphered first bytes happen to look like: one whose
// enciphered header begins as an MPEG frame would (FF Ex, about one file in two thousand) still
// plays deciphered, to the length of the recording.
TEST(clsMusic, PlaysAnEncipheredFileWhoseEncipheredHeaderLooksLikeMpeg)
{
    MediaFiles files(1.2);
    ASSERT_TRUE(files.isValid());
    QFile source(files.wave());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QString headerHex = mdlEncrypt::BytesToHex(source.read(208));
    // A key text of the installation under which the enciphered header starts with FF Ex.
    const QString common = QString::fromLatin1(CipherInstallation::kCommon);
    QString keyText;
    for (int i = 0; i < 200000 && keyText.isEmpty(); ++i) {
        const QString candidate = QStringLiteral("%1").arg(i, 32, 16, QLatin1Char('0')).toUpper();
        const QByteArray head = mdlEncrypt::HexToBytes(
            mdlEncrypt::CipherHexNoPad(1, mdlEncrypt::CipherHex(1, common, candidate), headerHex.left(16)));
        if (head.size() == 8 && quint8(head[0]) == 0xFF && (quint8(head[1]) & 0xE0) == 0xE0)
            keyText = candidate;
    }
    ASSERT_FALSE(keyText.isEmpty());
    CipherInstallation installation(QByteArray("[Cipher]\nCommon=") + CipherInstallation::kCommon
        + "\nKey0=" + keyText.toLatin1() + "\nKey1=" + CipherInstallation::kKey1 + "\n");
    mdlEncrypt::ForgetCipherKeys();
    const QString lesson = installation.file("lesson.snd");
    ASSERT_TRUE(encipherCopy(files.wave(), lesson, 0));
    {
        QFile stored(lesson);
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        const QByteArray head = stored.read(2);
        ASSERT_EQ(quint8(head[0]), 0xFF);
    }

    clsMusic plain;
    plain.setFileName(files.wave());
    clsMusic player;
    player.setFileName(lesson);
    EXPECT_TRUE(player.HasAudio());
    EXPECT_NEAR(player.Duration(), plain.Duration(), 0.001);
    player.Play();
    EXPECT_TRUE(waitForEnd(player));
    EXPECT_NEAR(playedUntil(player), plain.Duration(), 0.03);
    mdlEncrypt::ForgetCipherKeys();
}
