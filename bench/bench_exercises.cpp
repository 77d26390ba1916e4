// Building a listening-test question over pools of different sizes, and reading a whole book's pool.
#include "exercises/ChooseQuestion.h"
#include "frame/mdlDataBase.h"
#include "platform/AppPath.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {
// Numbers the rows from 1 within each lesson: 12 rows with a lesson size of 10 give 1 to 10, then
// 1 and 2. lessonSize must not be 0.
QVector<int> poolOf(int rows, int lessonSize)
{
    QVector<int> ids;
    for (int i = 0; i < rows; ++i)
        ids << (i % lessonSize) + 1;
    return ids;
}

void BM_DrawQuestion(benchmark::State &state)
{
    const QVector<int> pool = poolOf(int(state.range(0)), 10);
    const auto mode = state.range(1) ? QuestionDraw::Mode::NextSentence : QuestionDraw::Mode::CurrentSentence;
    QuestionDraw draw;
    for (auto _ : state)
        benchmark::DoNotOptimize(draw.Draw(pool, mode));
}
// Three pool sizes times two modes make six runs; next = 1 selects NextSentence.
BENCHMARK(BM_DrawQuestion)->ArgsProduct({ { 4, 100, 10000 }, { 0, 1 } })->ArgNames({ "rows", "next" });

void BM_LoadBookPool(benchmark::State &state)
{
    AppPath::setProgramFolder(QStringLiteral(TARVESSA_DEMO_DIR));
    if (!mdlDataBase::OpenDatabases()) {
        // The return is needed as well, since SkipWithError only marks the run and does not leave
        // the function.
        state.SkipWithError("demo databases do not open");
        return;
    }
    // The databases are opened and closed outside the loop, so only the loading is timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(ChoosePool::Load(gContentDb, 1, 1, ChoosePool::Range::Book, {}));
    mdlDataBase::CloseDatabases();
}
BENCHMARK(BM_LoadBookPool)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
