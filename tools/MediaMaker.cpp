/*
 * Makes the sound files of an installation by running espeak-ng, lame and sox through runAll.
 * Lesson audio is spoken sentence by sentence, joined in memory with pauses, encoded as MP3 and
 * stored with an enciphered header; the positions found while joining become the sentence marks in
 * the course. Word sounds take the same path without joining or encoding, and effects come
 * straight from sox as plain wave files. Intermediate files live in a temporary folder that goes
 * away when the maker returns.
 */
#include "MediaMaker.h"

#include "frame/mdlEncrypt.h"

#include <QDataStream>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace {
// The number of leading bytes that are enciphered; the rest of a sound file stays as it is.
// Shorter data cannot be stored by writeEnciphered.
constexpr int kHeaderBytes = 208;
// The rate that joined lessons are built at. makeLessonAudio refuses speech at another rate,
// because samples are appended without conversion.
constexpr int kSpeechRate = 22050;
// Silence before the first sentence, between two sentences and after the last one.
constexpr double kLeadIn = 0.5;
constexpr double kGap = 0.7;
constexpr double kTail = 0.6;

struct Job {
    QString program;
    QStringList arguments;
};

// Runs every job, a few side by side; false and the first failure in error when one fails.
bool runAll(const QVector<Job> &jobs, QString *error)
{
    // Half the threads, between 1 and 6: 8 threads give 4 jobs, a single one gives 0 and is raised
    // to 1, and 32 are held at 6.
    const int parallel = std::clamp(QThread::idealThreadCount() / 2, 1, 6);
    int next = 0;
    int running = 0;
    QString failure;
    QEventLoop loop;
    // The processes are kept until the function returns, because a QProcess must not be destroyed
    // inside its own signal handler.
    std::vector<std::unique_ptr<QProcess>> processes(size_t(jobs.size()));
    std::function<void()> startMore = [&] {
        // After a failure nothing new is started, but the loop below still waits for the jobs
        // already running.
        while (failure.isEmpty() && running < parallel && next < jobs.size()) {
            const int index = next++;
            auto &process = processes[size_t(index)];
            process = std::make_unique<QProcess>();
            process->setProcessChannelMode(QProcess::MergedChannels);
            QObject::connect(
                process.get(), &QProcess::finished, &loop, [&, index](int code, QProcess::ExitStatus status) {
                    // A crash also arrives here, with an exit status other than NormalExit. Only
                    // the first failure is kept.
                    --running;
                    if ((status != QProcess::NormalExit || code != 0) && failure.isEmpty())
                        failure
                            = QStringLiteral("%1 failed: %2")
                                  .arg(jobs[index].program,
                                      QString::fromLocal8Bit(processes[size_t(index)]->readAll()).trimmed());
                    startMore();
                });
            QObject::connect(
                process.get(), &QProcess::errorOccurred, &loop, [&, index](QProcess::ProcessError e) {
                    // A program that never started sends no finished signal, so its slot is given
                    // back here. Other errors are left to the finished handler; counting them here
                    // as well would lower running twice for one job.
                    if (e != QProcess::FailedToStart)
                        return;
                    --running;
                    if (failure.isEmpty())
                        failure = QStringLiteral("%1 cannot be started").arg(jobs[index].program);
                    startMore();
                });
            // Counted before start, since a failure to start may be signalled during that call and
            // lowers the count again.
            ++running;
            process->start(jobs[index].program, jobs[index].arguments);
        }
        if (running == 0)
            loop.quit();
    };
    if (jobs.isEmpty())
        return true;
    startMore();
    // If all jobs have already ended, quit was called before the loop ran and has no effect; exec
    // would then wait forever.
    if (running > 0)
        loop.exec();
    if (!failure.isEmpty() && error)
        *error = failure;
    return failure.isEmpty();
}

// Mono 16-bit samples at one sample rate.
struct Pcm {
    int rate = kSpeechRate;
    QVector<qint16> samples;
    double seconds() const { return double(samples.size()) / rate; }
};

// Reads a mono 16-bit wave file as espeak-ng writes it (its sizes may be left open).
std::optional<Pcm> readWave(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = in.readAll();
    // The RIFF size in bytes 4 to 7 is not looked at, since it may have been left open.
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    Pcm pcm;
    int channels = 0, bits = 0;
    int at = 12;
    // Walks the chunks, each with a 4-byte name and a 4-byte length. With a 16-byte "fmt " chunk
    // at 12, its body is at 20, the next chunk at 36 and that one's body at 44.
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const qint64 length = u32(at + 4);
        const int body = at + 8;
        if (id == "fmt " && body + 16 <= bytes.size()) {
            channels = u16(body + 2);
            pcm.rate = int(u32(body + 4));
            bits = u16(body + 14);
        } else if (id == "data") {
            // The format must come before the data: without a "fmt " chunk both values are still 0
            // and the file is refused.
            if (channels != 1 || bits != 16)
                return std::nullopt;
            // A length left open can be far larger than the file, so the bytes really there set
            // the limit. An odd last byte is dropped by the halving.
            const qint64 available = std::min<qint64>(length, bytes.size() - body);
            pcm.samples.resize(int(available / 2));
            for (int i = 0; i < pcm.samples.size(); ++i)
                pcm.samples[i] = qint16(u16(body + 2 * i));
            return pcm;
        }
        // Chunks are padded to an even length, so 5 bytes take up 6. The cap at the file size
        // keeps the value within int and ends the loop on an oversized length.
        at = body + int(std::min<qint64>(length + (length & 1), bytes.size()));
    }
    return std::nullopt;
}

QByteArray waveBytes(const Pcm &pcm)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    // Two bytes per sample. The field widths below come from the streamed types, so each cast is
    // part of the file format.
    const qint32 dataBytes = qint32(pcm.samples.size() * 2);
    s.writeRawData("RIFF", 4);
    // The 36 bytes are "WAVE" (4), the whole "fmt " chunk (24) and the name and length of the data
    // chunk (8). The file is 44 bytes longer than its samples.
    s << qint32(36 + dataBytes);
    s.writeRawData("WAVEfmt ", 8);
    s << qint32(16) << qint16(1) << qint16(1) << qint32(pcm.rate) << qint32(pcm.rate * 2) << qint16(2)
      << qint16(16);
    s.writeRawData("data", 4);
    s << dataBytes;
    for (qint16 v : pcm.samples)
        s << v;
    return out;
}

// The spoken part: espeak's own silence before and after is cut, keeping a breath of it.
Pcm trimmed(const Pcm &pcm)
{
    const qint16 threshold = 400;
    // Widened to int first, because the positive counterpart of -32768 does not fit in 16 bits.
    const auto loud = [&](qint16 v) { return std::abs(int(v)) > threshold; };
    const auto first = std::find_if(pcm.samples.cbegin(), pcm.samples.cend(), loud);
    // Speech with no sample above the threshold is returned whole, so the result does not become
    // empty. Past this point the backward search must find a sample too.
    if (first == pcm.samples.cend())
        return pcm;
    const auto last = std::find_if(pcm.samples.crbegin(), pcm.samples.crend(), loud);
    // A fiftieth of a second is kept on each side, 441 samples at 22050 Hz. With 22050 samples
    // that are loud from 5000 to 15000, from is 4559, and to is 22050 - 7049 + 441 = 15442, one
    // past the last sample kept.
    const int keep = pcm.rate / 50;
    const int from = std::max(0, int(first - pcm.samples.cbegin()) - keep);
    const int to
        = std::min(int(pcm.samples.size()), int(pcm.samples.size() - (last - pcm.samples.crbegin())) + keep);
    Pcm out;
    out.rate = pcm.rate;
    out.samples = pcm.samples.mid(from, to - from);
    return out;
}

void appendSilence(Pcm &pcm, double seconds)
{
    // Rounded to whole samples: 0.5 seconds at 22050 Hz add 11025 zeros.
    pcm.samples.resize(pcm.samples.size() + int(std::lround(seconds * pcm.rate)), 0);
}

bool writeFile(const QString &file, const QByteArray &bytes, QString *error)
{
    // The result is not tested, since a folder that could not be made shows up when the file is
    // opened.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    // The flush belongs to the test: without it, a write error could appear only when the file is
    // closed, after success was reported.
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.flush())
        return true;
    if (error)
        *error = QStringLiteral("%1 cannot be written").arg(file);
    return false;
}

std::optional<QByteArray> readFile(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    return in.readAll();
}

// Stores data at target with its header enciphered.
bool writeEnciphered(const QString &target, QByteArray data, int keyNumber, QString *error)
{
    const QByteArray header = MediaMaker::encipherHeader(data, keyNumber);
    // Data that is too short or a cipher result of another length arrives here as an empty array.
    // The replacement must be as long as the original, or the sound data behind it would shift.
    if (header.size() != kHeaderBytes) {
        if (error)
            *error = QStringLiteral("the header of %1 cannot be enciphered").arg(target);
        return false;
    }
    data.replace(0, kHeaderBytes, header);
    return writeFile(target, data, error);
}

// espeak-ng reading the text of a file into a wave file; two voices take turns in a dialogue.
Job speak(const QString &textFile, const QString &waveFile, int voice, int wordsPerMinute)
{
    static const QStringList voices = { QStringLiteral("en-us"), QStringLiteral("en-gb+f3") };
    // The voice number wraps round the list, so sentences 0, 2, 4 get the first voice and 1, 3, 5
    // the second. "-b 1" declares the text as UTF-8, which is how writeText stores it.
    return { QStringLiteral("espeak-ng"),
        { QStringLiteral("-b"), QStringLiteral("1"), QStringLiteral("-v"), voices.at(voice % voices.size()),
            QStringLiteral("-s"), QString::number(wordsPerMinute), QStringLiteral("-w"), waveFile,
            QStringLiteral("-f"), textFile } };
}

bool writeText(const QString &file, const QString &text, QString *error)
{
    return writeFile(file, text.toUtf8() + '\n', error);
}

QString tempFolderError()
{
    return QStringLiteral("no temporary folder");
}

int floorTenths(double seconds)
{
    // The small allowance absorbs rounding in the product: 22.9999999999 counts as 23 here, and
    // 23.0000000001 stays 23 in ceilTenths. Starts are rounded down and ends up, so the marks
    // enclose the speech.
    return int(std::floor(seconds * 10.0 + 1e-9));
}

int ceilTenths(double seconds)
{
    return int(std::ceil(seconds * 10.0 - 1e-9));
}
}

namespace MediaMaker {

QByteArray encipherHeader(const QByteArray &data, int keyNumber)
{
    // Gives an empty array on any failure, which callers tell by the size.
    if (data.size() < kHeaderBytes)
        return {};
    const QString hex = mdlEncrypt::CipherHexNoPad(
        1, mdlEncrypt::GetCipherKey(keyNumber), mdlEncrypt::BytesToHex(data.left(kHeaderBytes)));
    const QByteArray header = mdlEncrypt::HexToBytes(hex);
    return header.size() == kHeaderBytes ? header : QByteArray();
}

bool makeLessonAudio(Course &course, const QString &outFolder, QString *error)
{
    QTemporaryDir work;
    if (!work.isValid()) {
        if (error)
            *error = tempFolderError();
        return false;
    }
    // Every sentence of the course spoken on its own.
    QVector<Job> speech;
    for (const CourseBook &book : course.books)
        for (const CourseLesson &lesson : book.lessons)
            for (int i = 0; i < lesson.sentences.size(); ++i) {
                // The joining loop below finds the recordings by this same name pattern, so the
                // two must change together.
                const QString stem
                    = work.filePath(QStringLiteral("s%1_%2_%3").arg(book.id).arg(lesson.id).arg(i));
                if (!writeText(stem + QStringLiteral(".txt"), lesson.sentences.at(i).en, error))
                    return false;
                // The index restarts in each lesson, so every lesson opens with the first voice.
                speech.append(speak(stem + QStringLiteral(".txt"), stem + QStringLiteral(".wav"), i, 150));
            }
    if (!runAll(speech, error))
        return false;

    // Each lesson joined with pauses; the marks are where each sentence sounds.
    QVector<Job> encoding;
    QVector<std::pair<QString, QString>> lessons; // mp3 made, .snd to write
    for (CourseBook &book : course.books)
        for (CourseLesson &lesson : book.lessons) {
            // A lesson without sentences gets no sound file.
            if (lesson.sentences.isEmpty())
                continue;
            Pcm joined;
            appendSilence(joined, kLeadIn);
            for (int i = 0; i < lesson.sentences.size(); ++i) {
                const QString wave
                    = work.filePath(QStringLiteral("s%1_%2_%3.wav").arg(book.id).arg(lesson.id).arg(i));
                const auto spoken = readWave(wave);
                if (!spoken || spoken->rate != joined.rate) {
                    if (error)
                        *error = QStringLiteral("speech of book %1 lesson %2 sentence %3 is unreadable")
                                     .arg(book.id)
                                     .arg(lesson.id)
                                     .arg(i + 1);
                    return false;
                }
                const Pcm piece = trimmed(*spoken);
                if (i > 0)
                    appendSilence(joined, kGap);
                // Measured on what is already joined. With 0.5 seconds of lead-in and 1.84 seconds
                // of speech, the first sentence runs from 0.5 to 2.34 and is marked 5 to 24; after
                // the 0.7 second gap the next starts at 3.04 and is marked 30.
                const double start = joined.seconds();
                joined.samples += piece.samples;
                CourseSentence &sentence = lesson.sentences[i];
                // marksLine is 0 for a sentence whose marks the course does not give; only those
                // are filled in.
                if (sentence.marksLine == 0) {
                    sentence.startTenths = floorTenths(start);
                    sentence.endTenths = ceilTenths(joined.seconds());
                }
            }
            appendSilence(joined, kTail);
            // Marks the course gives are kept, as long as they lie inside the recording.
            const int length = floorTenths(joined.seconds());
            for (const CourseSentence &s : lesson.sentences)
                if (s.marksLine > 0 && s.endTenths > length) {
                    if (error)
                        *error = QStringLiteral("%1:%2: the marks end at %3 seconds, past the end of the lesson's "
                                                "recording (%4 seconds)")
                                     .arg(book.file)
                                     .arg(s.marksLine)
                                     .arg(s.endTenths / 10.0, 0, 'f', 1)
                                     .arg(length / 10.0, 0, 'f', 1);
                    return false;
                }
            const QString stem = work.filePath(QStringLiteral("lesson%1_%2").arg(book.id).arg(lesson.id));
            if (!writeFile(stem + QStringLiteral(".wav"), waveBytes(joined), error))
                return false;
            encoding.append({ QStringLiteral("lame"),
                { QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("64"),
                    QStringLiteral("--cbr"), QStringLiteral("-q"), QStringLiteral("2"),
                    stem + QStringLiteral(".wav"), stem + QStringLiteral(".mp3") } });
            // The encoders run only after this loop, so the source and target of each lesson are
            // remembered for the last pass.
            lessons.append({ stem + QStringLiteral(".mp3"),
                QStringLiteral("%1/sound/%2/%3.snd").arg(outFolder).arg(book.id).arg(lesson.id) });
        }
    if (!runAll(encoding, error))
        return false;
    for (const auto &[mp3, target] : lessons) {
        const auto data = readFile(mp3);
        if (!data) {
            if (error)
                *error = QStringLiteral("%1 was not made").arg(mp3);
            return false;
        }
        // Lessons are enciphered with key 0, word sounds with key 1.
        if (!writeEnciphered(target, *data, 0, error))
            return false;
    }
    return true;
}

bool makeWordSounds(const Course &course, const QString &outFolder, QString *error)
{
    QTemporaryDir work;
    if (!work.isValid()) {
        if (error)
            *error = tempFolderError();
        return false;
    }
    QVector<Job> speech;
    QVector<std::pair<QString, QString>> words; // wave made, .snd to write
    for (int i = 0; i < course.dictionary.size(); ++i) {
        const DictionaryEntry &entry = course.dictionary.at(i);
        // The word is the file name: one that could leave the folder gets no recording.
        if (!entry.recording || entry.word.isEmpty() || entry.word.contains(QLatin1Char('/'))
            || entry.word.contains(QLatin1Char('\\')) || entry.word.startsWith(QLatin1Char('.')))
            continue;
        // Temporary files are numbered by dictionary index, so the characters of a word matter
        // only in the final name.
        const QString stem = work.filePath(QStringLiteral("w%1").arg(i));
        if (!writeText(stem + QStringLiteral(".txt"), entry.word, error))
            return false;
        speech.append(speak(stem + QStringLiteral(".txt"), stem + QStringLiteral(".wav"), 0, 130));
        // Both values go into one arg call, which fills the places in a single pass, so a "%1"
        // inside a value is not replaced again.
        words.append({ stem + QStringLiteral(".wav"),
            QStringLiteral("%1/WordSound/%2.snd").arg(outFolder, entry.word) });
    }
    if (!runAll(speech, error))
        return false;
    for (const auto &[wave, target] : words) {
        const auto spoken = readWave(wave);
        if (!spoken) {
            if (error)
                *error = QStringLiteral("%1 is unreadable").arg(wave);
            return false;
        }
        Pcm sound = trimmed(*spoken);
        // At 22050 Hz this adds 2205 samples, or 4410 bytes, so even a very short word is longer
        // than the enciphered header.
        appendSilence(sound, 0.1);
        if (!writeEnciphered(target, waveBytes(sound), 1, error))
            return false;
    }
    return true;
}

namespace {
// The name becomes the file name. The chain is cut at spaces by makeEffects, so each number,
// effect name and ":" must stand apart, and no argument can contain a space.
struct Effect {
    const char *name;
    // sox arguments after the output file: one effects chain per note, joined with ":".
    const char *chain;
};

// Short, soft sounds, each its own shape: clicks for buttons and typing, rising notes for right,
// falling ones for wrong, arpeggios for a finished task.
constexpr Effect kEffects[] = {
    { "Button", "synth 0.045 sine 1400 fade q 0.002 0.045 0.04 vol 0.4" },
    { "Check",
        "synth 0.07 sine 880 fade q 0.004 0.07 0.04 vol 0.45 : synth 0.12 sine 1318.5 fade q 0.004 0.12 0.09 "
        "vol 0.45" },
    { "Error",
        "synth 0.14 triangle 311 fade q 0.005 0.14 0.05 vol 0.45 : synth 0.26 triangle 233 fade q 0.005 0.26 "
        "0.2 vol 0.45" },
    { "Finish",
        "synth 0.1 pluck C5 vol 0.55 : synth 0.1 pluck E5 vol 0.55 : synth 0.1 pluck G5 vol 0.55 : "
        "synth 0.45 pluck C6 fade q 0 0.45 0.3 vol 0.55" },
    { "Finish1",
        "synth 0.14 sine G4 fade q 0.01 0.14 0.06 vol 0.45 : synth 0.14 sine C5 fade q 0.01 0.14 0.06 vol "
        "0.45 : "
        "synth 0.5 sine E5 fade q 0.01 0.5 0.4 vol 0.45" },
    { "WordRight", "synth 0.3 sine 1568 fade q 0.003 0.3 0.27 vol 0.4" },
    { "WordError",
        "synth 0.09 square 392 fade q 0.005 0.09 0.04 vol 0.2 pad 0 0.05 : synth 0.12 square 349 fade q "
        "0.005 0.12 0.08 vol 0.2" },
    { "WordOver",
        "synth 0.12 pluck G5 vol 0.5 : synth 0.12 pluck E5 vol 0.5 : synth 0.35 pluck C5 fade q 0 0.35 0.25 "
        "vol 0.5" },
    { "type", "synth 0.012 whitenoise vol 0.25 fade q 0.001 0.012 0.01 highpass 2500" },
    { "Right", "synth 0.09 pluck C5 vol 0.55 : synth 0.3 pluck G5 fade q 0 0.3 0.2 vol 0.55" },
};
}

QStringList effectNames()
{
    QStringList names;
    // Reads the table that makeEffects works from, so the names match the files made.
    for (const Effect &e : kEffects)
        names << QString::fromLatin1(e.name);
    return names;
}

bool makeEffects(const QString &outFolder, QString *error)
{
    const QString folder = outFolder + QStringLiteral("/Sound");
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("%1 cannot be made").arg(folder);
        return false;
    }
    QVector<Job> jobs;
    for (const Effect &e : kEffects) {
        // "-n" means no input file, as synth makes the sound itself. The options after it describe
        // the output: mono, 16 bits, 44100 Hz.
        QStringList arguments = { QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
            QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"),
            folder + QLatin1Char('/') + QString::fromLatin1(e.name) + QStringLiteral(".wav") };
        arguments += QString::fromLatin1(e.chain).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        jobs.append({ QStringLiteral("sox"), arguments });
    }
    return runAll(jobs, error);
}

}
