// The import of one big learning-record file, as a process of its own, so that its time and peak
// memory can be read alone (for instance under /usr/bin/time -v):
//
//   import_records write ROWS FILE   writes a file of a learner without password with ROWS study rows
//   import_records import FILE       imports it into a copy of the demo installation's learner
//                                    database; prints the result, the time and the peak memory
#include "frame/mdlDataBase.h"
#include "logon/LearningRecordFile.h"
#include "platform/AppPath.h"
#include "platform/Database.h"
#include "platform/InstallationSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {
const QString Learner = QStringLiteral("王小明");

// A copy of the demo installation's learner database, open.
bool openCopy(const QTemporaryDir &dir, Connection &db)
{
    AppPath::setProgramFolder(QStringLiteral(TARVESSA_DEMO_DIR));
    InstallationSettings::reload();
    const QString copy = dir.filePath(QStringLiteral("Course.dat"));
    return QFile::copy(AppPath::file(QStringLiteral("Memory\\Course.dat")), copy)
        && db.open(copy, InstallationSettings::value(QStringLiteral("Databases"), QStringLiteral("Learner")),
            mdlDataBase::KeyRounds().value_or(0));
}

int write(int rows, const QString &fileName)
{
    QTemporaryDir dir;
    Connection db;
    if (!openCopy(dir, db))
        return 2;
    db.execute(
        QStringLiteral("INSERT INTO RecUser (UserName, UserPass, LastDate, chkStudyPlan) VALUES (?,'',?,1)"),
        { Learner, QDateTime(QDate(2026, 1, 5), QTime(10, 0)) });
    // The learner's own lines as the export writes them, then the study rows.
    if (LearningRecordFile::Export(db, Learner, fileName) != LearningRecordFile::ExportResult::Done)
        return 2;
    QFile file(fileName);
    if (!file.open(QIODevice::Append))
        return 2;
    for (int i = 1; i <= rows; ++i) {
        const QString plain
            = QStringLiteral("('%1','新概念英语 第一册',%2,'Lesson %3 Excuse me! 对不起',%3,#%4#,%5)")
                  .arg(Learner)
                  .arg(1 + i % 4)
                  .arg(i)
                  .arg(QDate(2026, 1, 1).addDays(i % 400).toString(QStringLiteral("yyyy-MM-dd"))
                      + QStringLiteral(" 10:30:00"))
                  .arg(i % 8);
        const QByteArray line = LearningRecordFile::EncodeLine(plain).toLatin1() + "\r\n";
        if (file.write(line) != line.size())
            return 2;
    }
    return file.flush() ? 0 : 2;
}

int import(const QString &fileName)
{
    QTemporaryDir dir;
    Connection db;
    if (!openCopy(dir, db))
        return 2;
    QElapsedTimer timer;
    timer.start();
    const auto outcome = LearningRecordFile::Import(db, fileName, QString());
    const qint64 ms = timer.elapsed();
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const int rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM RecStudy")).value_or(QVariant()).toInt();
    std::printf("result %d, %d study rows stored, %lld ms, peak memory %ld KB\n", int(outcome.result), rows,
        static_cast<long long>(ms), usage.ru_maxrss);
    return outcome.result == LearningRecordFile::ImportResult::Done ? 0 : 1;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("write"))
        return write(args[2].toInt(), args[3]);
    if (args.size() == 3 && args[1] == QLatin1String("import"))
        return import(args[2]);
    std::fprintf(stderr, "usage: import_records write ROWS FILE | import_records import FILE\n");
    return 2;
}
