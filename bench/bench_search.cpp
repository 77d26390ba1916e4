// The full-text search over a generated course of 100,000 sentences: the first search of a run
// (every sentence deciphered into the index and matched on the way, without the progress pauses
// of the window) against a plain decode-only pass over the same rows (the five enciphered fields
// of each row deciphered and nothing else), and a later search filtering the built index.
//
//   build/bench/bench_search   (prints the ratio of the first search to the decode-only pass)
#include "CourseFixtures.h"
#include "DatabaseWriter.h"
#include "frame/mdlEncrypt.h"
#include "platform/AppPath.h"
#include "platform/Database.h"
#include "platform/InstallationSettings.h"
#include "textsearch/SearchIndex.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {
constexpr int kSentences = 100000;
const QString kPassword = QStringLiteral("bench-search");
const QString kSource
    = QStringLiteral("Select BookID,LessonID,ContentID,StartNum,EndNum,ContentEn,ContentCn,PromptCn "
                     "from Content order by BookID,LessonID,ContentID");

struct Fixture {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("tarvessa.ecp"));
    Connection db;
    Fixture()
    {
        QFile::copy(QStringLiteral(TARVESSA_DEMO_DIR "/installation.ini"),
            dir.filePath(QStringLiteral("installation.ini")));
        AppPath::setProgramFolder(dir.path());
        InstallationSettings::reload();
        QString error;
        if (!DatabaseWriter::writeContent(
                CourseFixtures::generatedCourse(kSentences), file, kPassword, &error))
            qFatal("content not written: %s", qPrintable(error));
        if (!db.open(file, kPassword, DatabaseWriter::KeyRounds))
            qFatal("content not opened");
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

double decodeSeconds = 0;
double firstSeconds = 0;
int decodeRuns = 0;
int firstRuns = 0;

void DecodeOnlyPass(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        Recordset rs;
        rs.open(f.db, kSource);
        qsizetype chars = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            for (const char *field : { "StartNum", "EndNum", "ContentEn", "ContentCn", "PromptCn" }) {
                const QString text = mdlEncrypt::HexToText(
                    mdlEncrypt::CipherHex(0, mdlEncrypt::GetCipherKey(0), rs.text(QLatin1String(field))));
                chars += text.size();
            }
        }
        benchmark::DoNotOptimize(chars);
        decodeSeconds += t.nsecsElapsed() / 1e9;
        ++decodeRuns;
    }
    state.counters["rows"] = kSentences;
}

void FirstSearch(benchmark::State &state)
{
    Fixture &f = fixture();
    const SearchIndex::Keyword keyword = SearchIndex::PrepareKeyword(QStringLiteral("the"), false);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        SearchIndex &index = SearchIndex::program();
        index.Reset();
        index.Prepare(f.db);
        int found = 0;
        index.Build(keyword, [&](int, const SearchIndex::Row &, bool matched) { found += matched; });
        benchmark::DoNotOptimize(found);
        firstSeconds += t.nsecsElapsed() / 1e9;
        ++firstRuns;
        state.counters["found"] = found;
    }
}

void LaterSearch(benchmark::State &state)
{
    Fixture &f = fixture();
    SearchIndex &index = SearchIndex::program();
    if (!index.isBuilt()) {
        index.Reset();
        index.Prepare(f.db);
        index.Build(SearchIndex::PrepareKeyword(QStringLiteral("x"), false), {});
    }
    const SearchIndex::Keyword keyword = SearchIndex::PrepareKeyword(
        state.range(0) ? QStringLiteral("苹果") : QStringLiteral("apples"), state.range(1) != 0);
    size_t found = 0;
    for (auto _ : state) {
        found = index.Filter(keyword).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = double(found);
}
}

BENCHMARK(DecodeOnlyPass)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FirstSearch)->Unit(benchmark::kMillisecond)->Iterations(3);
// Arguments: Chinese keyword, whole words.
BENCHMARK(LaterSearch)->Unit(benchmark::kMillisecond)->Args({ 0, 0 })->Args({ 0, 1 })->Args({ 1, 0 });

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (decodeRuns && firstRuns) {
        const double decode = decodeSeconds / decodeRuns;
        const double first = firstSeconds / firstRuns;
        std::printf("first search %.1f ms, decode-only pass %.1f ms: %.2fx (target <= 1.3x)\n", first * 1000,
            decode * 1000, first / decode);
    }
    return 0;
}
