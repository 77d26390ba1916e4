// Cost of a dictionary lookup (the word as a bound value, the matching entry read and its meaning
// and English example deciphered) in a dictionary of 100,000 words, against a plain indexed SQLite
// lookup of the same rows on the same file, and the decoding of the two enciphered fields alone.
#include "CourseFixtures.h"
#include "DatabaseWriter.h"
#include "frame/mdlEncrypt.h"
#include "platform/AppPath.h"
#include "platform/InstallationSettings.h"
#include "wordbook/DictionaryLookup.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

namespace {
constexpr int kWords = 100000;
const QString kPassword = QStringLiteral("bench-dictionary");
const char *kPlainSql = "SELECT WordID, WordName, WordMean, WordPhonetic, EnglishExample, ChineseExample "
                        "FROM RecWord WHERE WordName = ?";

struct Fixture {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("ResourceAl.dat"));
    QStringList words;
    QStringList meanings, examples; // stored fields of the looked-up words, in lookup order
    DictionaryLookup lookup;
    Fixture()
    {
        // The cipher keys come from the installation settings of the program folder.
        QFile::copy(QStringLiteral(TARVESSA_DEMO_DIR "/installation.ini"),
            dir.filePath(QStringLiteral("installation.ini")));
        AppPath::setProgramFolder(dir.path());
        InstallationSettings::reload();
        const auto entries = CourseFixtures::generatedDictionary(kWords);
        QString error;
        if (!DatabaseWriter::writeDictionary(entries, file, kPassword, &error))
            qFatal("dictionary not written: %s", qPrintable(error));
        // Words spread over the whole dictionary, in a fixed scattered order.
        for (int i = 0; i < 1000; ++i)
            words << entries[(i * 7919) % kWords].word;
        lookup.open(file, kPassword, DatabaseWriter::KeyRounds);
        Connection &db = lookup.connection();
        for (const QString &w : words) {
            meanings << db.scalar(QStringLiteral("SELECT WordMean FROM RecWord WHERE WordName = ?"), { w })
                            ->toString();
            examples << db.scalar(
                              QStringLiteral("SELECT EnglishExample FROM RecWord WHERE WordName = ?"), { w })
                            .value_or(QVariant())
                            .toString();
        }
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The plain lookup: one statement prepared, bound, stepped and finalised per word, the columns read.
void PlainIndexedLookup(benchmark::State &state)
{
    Fixture &f = fixture();
    sqlite3 *db = f.lookup.connection().handle();
    std::vector<QByteArray> utf8;
    for (const QString &w : f.words)
        utf8.push_back(w.toUtf8());
    size_t i = 0;
    for (auto _ : state) {
        const QByteArray &w = utf8[i++ % utf8.size()];
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, kPlainSql, -1, &st, nullptr);
        sqlite3_bind_text(st, 1, w.constData(), int(w.size()), SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < 6; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        sqlite3_finalize(st);
    }
}
BENCHMARK(PlainIndexedLookup)->Unit(benchmark::kMicrosecond);

// The same with the statement prepared once and reused.
void PlainIndexedLookupPrepared(benchmark::State &state)
{
    Fixture &f = fixture();
    sqlite3 *db = f.lookup.connection().handle();
    std::vector<QByteArray> utf8;
    for (const QString &w : f.words)
        utf8.push_back(w.toUtf8());
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, kPlainSql, -1, &st, nullptr);
    size_t i = 0;
    for (auto _ : state) {
        const QByteArray &w = utf8[i++ % utf8.size()];
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, w.constData(), int(w.size()), SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < 6; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    }
    sqlite3_finalize(st);
}
BENCHMARK(PlainIndexedLookupPrepared)->Unit(benchmark::kMicrosecond);

// Deciphering the meaning and the English example of an entry (key 1), as a lookup does.
void DecodeTwoFields(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString key = mdlEncrypt::GetCipherKey(1);
    int i = 0;
    for (auto _ : state) {
        const int n = i++ % f.meanings.size();
        benchmark::DoNotOptimize(mdlEncrypt::HexToText(mdlEncrypt::CipherHex(0, key, f.meanings[n])));
        if (!f.examples[n].isEmpty())
            benchmark::DoNotOptimize(mdlEncrypt::HexToText(mdlEncrypt::CipherHex(0, key, f.examples[n])));
    }
}
BENCHMARK(DecodeTwoFields)->Unit(benchmark::kMicrosecond);

// The dictionary window's lookup.
void DictionaryLookUp(benchmark::State &state)
{
    Fixture &f = fixture();
    int i = 0;
    for (auto _ : state) {
        auto entry = f.lookup.lookUp(f.words[i++ % f.words.size()]);
        if (!entry)
            state.SkipWithError("word not found");
        benchmark::DoNotOptimize(entry);
    }
}
BENCHMARK(DictionaryLookUp)->Unit(benchmark::kMicrosecond);

// A word that is not in the dictionary.
void DictionaryLookUpMissing(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.lookup.lookUp(QStringLiteral("x' OR '1'='1")));
}
BENCHMARK(DictionaryLookUpMissing)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
