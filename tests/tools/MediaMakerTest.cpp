/*
 * Makes lesson recordings, word recordings and effects with MediaMaker and checks the files it
 * leaves on disk. Lessons and words are stored enciphered, so each file is first shown not to be
 * plain audio, then deciphered with mdlEncrypt and measured through MediaPipeline; the effects are
 * plain files and are measured as they are. The tests that decipher set up a CipherInstallation
 * first and then drop the cipher keys held from before.
 */
#include "MediaMaker.h"

#include "frame/CipherInstallation.h"
#include "frame/clsMusic.h"
#include "frame/mdlEncrypt.h"
#include "platform/MediaPipeline.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {
// Gives an empty array when the file cannot be opened. That counts as neither MP3 nor wave, so a
// check that a file is not plain audio means something only once the file is known to exist.
QByteArray fileBytes(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// An MP3 starts with an ID3 tag or directly with a frame, whose first eleven bits are set: FF FB
// passes, since FB & E0 is E0. The casts are needed because char may be signed, and FF would then
// compare as -1.
bool isMp3(const QByteArray &bytes)
{
    return bytes.startsWith("ID3")
        || (bytes.size() > 1 && quint8(bytes[0]) == 0xFF && (quint8(bytes[1]) & 0xE0) == 0xE0);
}

// Bytes 4 to 7 hold the size and are skipped. On a shorter array mid gives less than "WAVE", so
// the answer is false.
bool isWave(const QByteArray &bytes)
{
    return bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE";
}

// The length of a plain media file as the player measures it; 0 when it does not play.
double playedLength(const QString &file)
{
    MediaPipeline pipeline;
    return pipeline.open(file) && pipeline.hasAudio() ? pipeline.duration() : 0.0;
}

// The marks are not set here, so makeLessonAudio has to supply them.
CourseSentence sentence(const char *en)
{
    CourseSentence s;
    s.en = QString::fromUtf8(en);
    s.cn = QStringLiteral("句子");
    return s;
}
}

// Every lesson of the demo course becomes an enciphered MP3 whose sentence marks lie inside it,
// in order and apart; the player plays the stored file directly.
TEST(MediaMaker, LessonAudioCarriesEverySentenceWithItsMarks)
{
    CipherInstallation installation;
    mdlEncrypt::ForgetCipherKeys();
    QString error;
    auto course = readCourse(QStringLiteral(TARVESSA_SOURCE_DIR "/course"), &error);
    ASSERT_TRUE(course) << error.toStdString();
    // A lesson with odd characters in its sentences and one without sentences.
    CourseLesson odd;
    odd.id = 90;
    odd.nameEn = QStringLiteral("Odd");
    odd.sentences = { sentence("- \"Well,\" she said; it's 5:30 -- isn't it?"), sentence("Yes. 好的。") };
    CourseLesson empty;
    empty.id = 91;
    course->books[0].lessons << odd << empty;

    // The marks are written into the course passed in; the loop below reads them from there.
    ASSERT_TRUE(MediaMaker::makeLessonAudio(*course, installation.folder(), &error)) << error.toStdString();
    const QString key0 = mdlEncrypt::GetCipherKey(0);
    int lessons = 0;
    for (const CourseBook &book : course->books)
        for (const CourseLesson &lesson : book.lessons) {
            SCOPED_TRACE(QStringLiteral("book %1 lesson %2").arg(book.id).arg(lesson.id).toStdString());
            const QString stored
                = installation.file(QStringLiteral("sound/%1/%2.snd").arg(book.id).arg(lesson.id));
            // A lesson without sentences gets no file, yet does not make the whole call fail.
            if (lesson.sentences.isEmpty()) {
                EXPECT_FALSE(QFile::exists(stored));
                continue;
            }
            ++lessons;
            ASSERT_TRUE(QFile::exists(stored));
            EXPECT_FALSE(isMp3(fileBytes(stored)));
            // The same name is used for every lesson, so this holds the deciphered copy of the
            // current one only.
            const QString plain = installation.file(QStringLiteral("plain.mp3"));
            ASSERT_TRUE(mdlEncrypt::DecryptFile(0, key0, stored, plain));
            EXPECT_TRUE(isMp3(fileBytes(plain)));
            const double length = playedLength(plain);
            // playedLength gives 0 for a file that does not play, which stops the test here.
            ASSERT_GT(length, 1.0);
            int previousEnd = 0;
            for (const CourseSentence &s : lesson.sentences) {
                // A sentence may start exactly where the one before ends, but not earlier.
                EXPECT_GE(s.startTenths, previousEnd) << s.en.toStdString();
                EXPECT_GT(s.endTenths, s.startTenths) << s.en.toStdString();
                // A sentence takes at least a few tenths; the last ends before the file does.
                EXPECT_GE(s.endTenths - s.startTenths, 3) << s.en.toStdString();
                // Divided by 10.0 to keep the tenths: a mark of 105 is 10.5 seconds and must fail
                // against a length of 10.2, where whole-number division would give 10 and pass.
                EXPECT_LE(s.endTenths / 10.0, length) << s.en.toStdString();
                previousEnd = s.endTenths;
            }
            clsMusic player;
            player.setFileName(stored);
            EXPECT_TRUE(player.HasAudio());
            EXPECT_NEAR(player.Duration(), length, 0.001);
        }
    // Eight lessons of the demo course and the odd one; the empty one is skipped before it is
    // counted. A lesson added to the demo course changes this number.
    EXPECT_EQ(lessons, 9);
}

// Word recordings: one enciphered wave file per word that has a recording, named by the word.
TEST(MediaMaker, WordSoundsAreEncipheredWaveFiles)
{
    CipherInstallation installation;
    mdlEncrypt::ForgetCipherKeys();
    Course course;
    // "dragon" has no recording, and "../escape" as a file name would lead out of the WordSound
    // folder. Neither may appear among the files, and the call must still succeed.
    for (const auto &[word, recorded] : { std::pair { "hello", true }, { "don't", true }, { "Monday", true },
             { "dragon", false }, { "../escape", true } }) {
        DictionaryEntry e;
        e.word = QString::fromLatin1(word);
        e.recording = recorded;
        course.dictionary << e;
    }
    QString error;
    ASSERT_TRUE(MediaMaker::makeWordSounds(course, installation.folder(), &error)) << error.toStdString();
    const QStringList made = QDir(installation.file("WordSound")).entryList(QDir::Files);
    // Compared as sets, so the order of the listing does not matter, but a file too many fails as
    // well as one too few. "Monday" keeps its capital.
    EXPECT_EQ(
        QSet<QString>(made.begin(), made.end()), (QSet<QString> { "hello.snd", "don't.snd", "Monday.snd" }));
    for (const QString &name : made) {
        const QString plain = installation.file("word.wav");
        EXPECT_FALSE(isWave(fileBytes(installation.file("WordSound/" + name))));
        // Word recordings are deciphered with key 1, where the lessons above take key 0.
        ASSERT_TRUE(mdlEncrypt::DecryptFile(
            0, mdlEncrypt::GetCipherKey(1), installation.file("WordSound/" + name), plain));
        EXPECT_TRUE(isWave(fileBytes(plain))) << name.toStdString();
        const double length = playedLength(plain);
        EXPECT_GT(length, 0.2) << name.toStdString();
        EXPECT_LT(length, 2.0) << name.toStdString();
    }
}

// The effects are short wave files, each its own sound.
TEST(MediaMaker, EffectsAreShortDistinctWaveFiles)
{
    QTemporaryDir out;
    QString error;
    ASSERT_TRUE(MediaMaker::makeEffects(out.path(), &error)) << error.toStdString();
    const QStringList names = MediaMaker::effectNames();
    // These names must be there; the list may hold more, and the loop below checks all of it.
    for (const char *needed : { "Button", "Check", "Error", "Finish", "Finish1", "WordRight", "WordError",
             "WordOver", "type", "Right" })
        EXPECT_TRUE(names.contains(QString::fromLatin1(needed))) << needed;
    QSet<QByteArray> sounds;
    for (const QString &name : names) {
        const QString file = out.path() + "/Sound/" + name + ".wav";
        const QByteArray bytes = fileBytes(file);
        EXPECT_TRUE(isWave(bytes)) << name.toStdString();
        // Hashes only what follows the 44 bytes of a plain wave header, so that two effects count
        // as different for their sound and not for a size in the header.
        sounds.insert(QCryptographicHash::hash(bytes.mid(44), QCryptographicHash::Sha1));
        const double length = playedLength(file);
        EXPECT_GT(length, 0.005) << name.toStdString();
        EXPECT_LT(length, 1.0) << name.toStdString();
    }
    // Two effects with the same samples would fall together in the set and make it smaller than
    // the list.
    EXPECT_EQ(sounds.size(), names.size());
}
