// Costs of the database layer: opening an enciphered file, reading a lesson-sized and a course-sized
// table into a recordset, filtering the option rows, and writing one option row.
#include "DatabaseWriter.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// The benchmarks must open the file with the same password and KeyRounds it was created with here,
// or the enciphered file could not be read.
const QString Password = QStringLiteral("bench-password");

// Builds the shared test file: 200 lessons of 25 sentences make 5,000 Content rows, and one user
// gets 40 RecOption rows. dir must stay declared before file, because members are initialised in
// that order and file's initialiser calls dir.filePath.
struct Fixture {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("bench.dat"));
    Fixture()
    {
        Connection db;
        db.create(file, Password, DatabaseWriter::KeyRounds);
        db.execute(
            QStringLiteral("CREATE TABLE Content (BookID INTEGER, LessonID INTEGER, ContentID INTEGER, "
                           "ContentEn TEXT, ContentCn TEXT, PromptCn TEXT, StartNum TEXT, EndNum TEXT)"));
        db.execute(QStringLiteral(
            "CREATE TABLE RecOption (UserName TEXT COLLATE NOCASE, Items TEXT COLLATE NOCASE, Value TEXT)"));
        // One transaction spans all 5,040 inserts, so they are committed together instead of one
        // by one.
        db.beginTransaction();
        // 16 digits repeated 8 times give 128 characters for each text column; left(16) gives the
        // shorter marks.
        const QString hex = QStringLiteral("0123456789ABCDEF").repeated(8);
        for (int lesson = 1; lesson <= 200; ++lesson)
            for (int sentence = 1; sentence <= 25; ++sentence)
                db.execute(QStringLiteral("INSERT INTO Content VALUES (1, ?, ?, ?, ?, NULL, ?, ?)"),
                    { lesson, sentence, hex, hex, hex.left(16), hex.left(16) });
        for (int i = 0; i < 40; ++i)
            db.execute(QStringLiteral("INSERT INTO RecOption VALUES (?, ?, ?)"),
                { QStringLiteral("张三"), QStringLiteral("frmConversechk%1").arg(i), QStringLiteral("1") });
        db.commit();
    }
};

Fixture &fixture()
{
    // Built at the first call and then shared, so the benchmarks all work on one file.
    static Fixture f;
    return f;
}

void OpenEncipheredFile(benchmark::State &state)
{
    for (auto _ : state) {
        // A new Connection in each pass makes its construction and destruction part of the
        // measured time too.
        Connection db;
        benchmark::DoNotOptimize(db.open(fixture().file, Password, DatabaseWriter::KeyRounds));
    }
}
BENCHMARK(OpenEncipheredFile)->Unit(benchmark::kMillisecond);

void ReadOneLesson(benchmark::State &state)
{
    Connection db;
    // Opened before the loop, so that only the query and the filling of the recordset are timed.
    db.open(fixture().file, Password, DatabaseWriter::KeyRounds);
    for (auto _ : state) {
        Recordset rs;
        rs.open(db,
            QStringLiteral("SELECT * FROM Content WHERE BookID = ? AND LessonID = ? ORDER BY ContentID"),
            { 1, 100 });
        benchmark::DoNotOptimize(rs.recordCount());
    }
}
BENCHMARK(ReadOneLesson)->Unit(benchmark::kMicrosecond);

void ReadWholeCourse(benchmark::State &state)
{
    Connection db;
    db.open(fixture().file, Password, DatabaseWriter::KeyRounds);
    for (auto _ : state) {
        Recordset rs;
        rs.openTable(db, QStringLiteral("Content"));
        benchmark::DoNotOptimize(rs.recordCount());
    }
}
BENCHMARK(ReadWholeCourse)->Unit(benchmark::kMillisecond);

void FilterAndWriteOption(benchmark::State &state)
{
    Connection db;
    db.open(fixture().file, Password, DatabaseWriter::KeyRounds);
    Recordset rs;
    rs.openTable(db, QStringLiteral("RecOption"), QStringLiteral("UserName = ?"), { QStringLiteral("张三") });
    int i = 0;
    for (auto _ : state) {
        // i is raised here, so the next line sees the new value: the first pass filters on
        // frmConversechk0 and writes "0", the second on frmConversechk1 and writes "1". After 40
        // passes the names start again.
        rs.setFilter(QStringLiteral("Items"), QStringLiteral("frmConversechk%1").arg(i++ % 40));
        rs.setValue(QStringLiteral("Value"), i % 2 ? QStringLiteral("0") : QStringLiteral("1"));
        benchmark::DoNotOptimize(rs.update());
    }
}
BENCHMARK(FilterAndWriteOption)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
