// The learning-record file reader: any file is either imported whole or refused with the database
// left as it was.
#include "FuzzSupport.h"

#include "logon/LearningRecordFile.h"
#include "platform/Database.h"
#include "platform/PasswordHash.h"
#include "support/TestDatabases.h"

#include <QStringList>

namespace {
Connection *learners = nullptr;

QStringList everyRow(Connection &db)
{
    QStringList out;
    for (const char *sql : { "SELECT rowid, * FROM RecUser ORDER BY rowid", "SELECT rowid, * FROM RecStudy ORDER BY rowid" }) {
        Recordset rs;
        FuzzSupport::check(rs.open(db, QString::fromLatin1(sql)), "the learner tables can be read");
        const QStringList fields = rs.fieldNames();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QStringList values;
            for (const QString &f : fields)
                values << rs.value(f).toString();
            out << values.join(QLatin1Char('|'));
        }
    }
    return out;
}
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    const QString file = FuzzSupport::folder().filePath(QStringLiteral("Course.dat"));
    if (!TestDatabases::createLearnerDatabase(file))
        std::abort();
    static Connection db;
    if (!db.open(file, TestDatabases::LearnerPassword, TestDatabases::KeyRounds))
        std::abort();
    // A learner with a password, so that a file of the same name meets the password check.
    db.execute(QStringLiteral("INSERT INTO RecUser (UserName, UserPass, LastDate) VALUES (?, ?, ?)"),
        { QStringLiteral("Tester"), PasswordHash::hash(QStringLiteral("secret")).value(),
            QDateTime(QDate(2026, 1, 5), QTime(10, 0)) });
    learners = &db;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace LearningRecordFile;
    // The line layer and the value tuples on the raw text.
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (const auto plain = DecodeLine(line.trimmed())) {
            FuzzSupport::check(DecodeLine(EncodeLine(*plain)).has_value(), "an encoded line decodes");
            ParseTuple(*plain);
        }
        ParseTuple(line);
        ParseDate(line);
    }

    // The whole file: a refused file changes nothing.
    const QStringList before = everyRow(*learners);
    const QString file = FuzzSupport::writeFile(QStringLiteral("input.mem"), data, size);
    const ImportOutcome outcome = Import(*learners, file, QStringLiteral("secret"));
    if (outcome.result != ImportResult::Done)
        FuzzSupport::check(everyRow(*learners) == before, "a refused file leaves the learner tables as they were");
    else
        learners->execute(QStringLiteral("DELETE FROM RecStudy WHERE UserName <> 'Tester'")),
            learners->execute(QStringLiteral("DELETE FROM RecUser WHERE UserName <> 'Tester'"));
    return 0;
}
