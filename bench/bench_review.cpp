// Opening the review list for a learner with 10, 1,000 and 10,000 schedule rows, on a copy of the
// demo installation. The time must grow at most linearly with the rows.
#include "DemoCopy.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlMain.h"
#include "platform/AppPath.h"
#include "platform/Clock.h"
#include "platform/InstallationSettings.h"
#include "platform/Registry.h"
#include "study/frmReview.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// The demo installation without its media, in a temporary folder.
struct Installation {
    QTemporaryDir dir;
    Installation()
    {
        const QDir demo(QStringLiteral(TARVESSA_DEMO_DIR));
        const QStringList skipped = {QStringLiteral("tarvessa"), QStringLiteral("sound"), QStringLiteral("Sound"),
                                     QStringLiteral("WordSound")};
        DemoCopy::copy(demo, QDir(dir.path()), skipped);
        AppPath::setProgramFolder(dir.path());
        Registry::setFile(dir.filePath(QStringLiteral("registry.ini")));
        InstallationSettings::reload();
        if (!mdlDataBase::OpenDatabases())
            qFatal("the demo databases do not open");
    }
};

Installation &installation()
{
    static Installation inst;
    return inst;
}

// A learner of its own per row count: a third of the lessons due, a third waiting, a third done.
QString learnerWith(int rows)
{
    installation();
    const QString name = QStringLiteral("学员%1").arg(rows);
    static QSet<int> made;
    if (made.contains(rows))
        return name;
    made.insert(rows);
    gCourseDb.beginTransaction();
    const QDateTime now = Clock::current().now();
    for (int i = 1; i <= rows; ++i) {
        const int kind = i % 3;
        const QDateTime due = kind == 1 ? now.addDays(30) : now.addDays(-(i % 40));
        gCourseDb.execute(QStringLiteral("INSERT INTO RecStudy (UserName, BookNameCn, BookID, LessonNameEn, LessonID, "
                                         "ReviewDate, ReviewNum) VALUES (?,?,?,?,?,?,?)"),
                          {name, QStringLiteral("日常英语 第一册"), 1 + i % 4,
                           QStringLiteral("Lesson %1 At the Bus Stop 在车站").arg(i), i,
                           due.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), kind == 2 ? 7 : i % 7});
    }
    gCourseDb.commit();
    return name;
}

void OpenReviewList(benchmark::State &state)
{
    const int rows = int(state.range(0));
    gUserName = learnerWith(rows);
    for (auto _ : state) {
        frmReview list;
        const int shown = list.lstReview->count() + list.lstWait->count() + list.lstOver->count() - 3;
        if (shown != rows)
            state.SkipWithError("the lists do not hold every row");
        benchmark::DoNotOptimize(shown);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(OpenReviewList)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    mdlDataBase::CloseDatabases();
    return 0;
}
