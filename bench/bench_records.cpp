// Export and import of a learner's learning-record file with 10, 1,000 and 10,000 review rows, on
// a copy of the demo installation's learner database. Both must grow linearly with the rows.
#include "frame/mdlDataBase.h"
#include "logon/LearningRecordFile.h"
#include "platform/AppPath.h"
#include "platform/Database.h"
#include "platform/InstallationSettings.h"
#include "platform/PasswordHash.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {
const QString Learner = QStringLiteral("王小明");

struct Fixture {
    // Declared before db, so the connection is destroyed first and the folder with its files is
    // removed afterwards.
    QTemporaryDir dir;
    Connection db;
    int rows = 0;
    QString file;

    explicit Fixture(int studyRows)
        : rows(studyRows)
    {
        AppPath::setProgramFolder(QStringLiteral(TARVESSA_DEMO_DIR));
        InstallationSettings::reload();
        const QString copy = dir.filePath(QStringLiteral("Course.dat"));
        QFile::copy(AppPath::file(QStringLiteral("Memory\\Course.dat")), copy);
        if (!db.open(copy,
                InstallationSettings::value(QStringLiteral("Databases"), QStringLiteral("Learner")),
                mdlDataBase::KeyRounds().value_or(0)))
            qFatal("the demo learner database does not open");
        // One transaction covers the learner and all review rows, so that setup with 10,000 rows
        // does not pay for a commit per insert.
        db.beginTransaction();
        db.execute(QStringLiteral(
                       "INSERT INTO RecUser (UserName, UserPass, LastDate, chkStudyPlan) VALUES (?,?,?,1)"),
            { Learner, PasswordHash::hash(QStringLiteral("secret")).value(), QDateTime::currentDateTime() });
        // LessonID is i itself, so every row differs, while the other values cycle. Row 9 gets
        // book 2, lesson 9, a day offset of 9, the time 9:30 and review number 1.
        for (int i = 1; i <= studyRows; ++i)
            db.execute(
                QStringLiteral("INSERT INTO RecStudy (UserName, BookNameCn, BookID, LessonNameEn, LessonID, "
                               "ReviewDate, ReviewNum) VALUES (?,?,?,?,?,?,?)"),
                { Learner, QStringLiteral("新概念英语 第一册"), 1 + i % 4,
                    QStringLiteral("Lesson %1 Excuse me! 对不起").arg(i), i,
                    QDateTime(QDate(2026, 1, 1).addDays(i % 400), QTime(i % 24, 30)), i % 8 });
        db.commit();
        file = dir.filePath(QStringLiteral("record.mem"));
        // Written after the commit; this file is the input of ImportRecords.
        LearningRecordFile::Export(db, Learner, file);
    }
};

// Builds the installation for a row count on first use and returns the same one afterwards. The
// library may call a benchmark function several times while it settles the iteration count, and
// both benchmarks share these fixtures, so the inserts are not repeated.
Fixture &fixture(int rows)
{
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto &f = fixtures[rows];
    if (!f)
        f = std::make_unique<Fixture>(rows);
    return *f;
}

void ExportRecords(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    // A name of its own, so exporting never overwrites the record file that the import reads.
    const QString out = f.dir.filePath(QStringLiteral("out.mem"));
    for (auto _ : state)
        if (LearningRecordFile::Export(f.db, Learner, out) != LearningRecordFile::ExportResult::Done)
            state.SkipWithError("export failed");
    // Counts rows, not calls: 5 iterations with 1,000 rows are 5,000 items. With linear growth the
    // items per second stay roughly level across the three sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ExportRecords)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void ImportRecords(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    // Imports into the database the file was exported from, so the learner already exists there
    // from the first pass on.
    for (auto _ : state)
        if (LearningRecordFile::Import(f.db, f.file, QString()).result
            != LearningRecordFile::ImportResult::Done)
            state.SkipWithError("import failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ImportRecords)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
