/*
 * Gives the log-on tests learner data that reaches storage by two routes: SQL inserts through a
 * connection, and record files made of encoded lines. Each test starts with its own pair of
 * databases, so a transfer can run from one to the other and both can be compared afterwards as
 * lists of strings. The row readers all go through select(), and the record-file helpers share
 * writeBytes() and readBytes(), so SetUp() has to succeed before any of them is useful.
 */
#pragma once
#include "logon/LearningRecordFile.h"
#include "platform/Database.h"
#include "platform/PasswordHash.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Two real, empty learner databases in a temporary folder, with helpers that add learners and
// review rows, write record files and read back every row.
class RecordFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(TestDatabases::createLearnerDatabase(path(QStringLiteral("a.dat"))));
        ASSERT_TRUE(TestDatabases::createLearnerDatabase(path(QStringLiteral("b.dat"))));
        // Opening comes after both files exist, and with the same password and key rounds for
        // each; a fatal failure here keeps the test body from running.
        ASSERT_TRUE(
            db.open(path(QStringLiteral("a.dat")), TestDatabases::LearnerPassword, TestDatabases::KeyRounds));
        ASSERT_TRUE(second.open(
            path(QStringLiteral("b.dat")), TestDatabases::LearnerPassword, TestDatabases::KeyRounds));
    }

    QString folder() const { return m_dir.path(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A learner with every column filled; an earlier row of the name is replaced.
    void addUser(const QString &name, const QString &clearPassword, Connection &c)
    {
        // Only the RecUser row goes; this statement leaves the learner's RecStudy rows in place.
        c.execute(QStringLiteral("DELETE FROM RecUser WHERE UserName = ?"), { name });
        // Three bound values and fourteen literals fill 17 columns; the password is stored as a
        // hash, never as the clear text passed in.
        const auto changed = c.execute(
            QStringLiteral("INSERT INTO RecUser VALUES (?,?,?,1,2,3,4,1,2,0,1,1,5,0,3,1,0)"),
            { name, PasswordHash::hash(clearPassword).value(), QDateTime(QDate(2026, 1, 5), QTime(10, 0)) });
        // A failed insert counts as 0 rows and is reported here, but the assertion leaves only
        // this helper, not the calling test.
        ASSERT_EQ(changed.value_or(0), 1);
    }
    void addUser(const QString &name, const QString &clearPassword) { addUser(name, clearPassword, db); }

    // count review rows of the learner, every third due at midnight, texts with commas and quotes.
    void addStudy(const QString &name, int count, Connection &c)
    {
        for (int i = 1; i <= count; ++i) {
            // Row 1 is due 2026-01-02 01:05:09 and row 3 is due 2026-01-04 00:00:00, so both dated
            // times and bare midnights are covered.
            const QDateTime due(QDate(2026, 1, 1).addDays(i), i % 3 == 0 ? QTime(0, 0) : QTime(i % 24, 5, 9));
            c.execute(QStringLiteral("INSERT INTO RecStudy VALUES (?,?,?,?,?,?,?)"),
                { name, QStringLiteral("新概念英语 第一册"), 1 + i % 4,
                    QStringLiteral("Lesson %1, Excuse me! It's 对不起").arg(i), i, due, i % 8 });
        }
    }
    void addStudy(const QString &name, int count) { addStudy(name, count, db); }

    QString storedPassword(const QString &name) { return storedPassword(name, db); }
    QString storedPassword(const QString &name, Connection &c)
    {
        return c.scalar(QStringLiteral("SELECT UserPass FROM RecUser WHERE UserName = ?"), { name })
            .value_or(QVariant())
            .toString();
    }

    // The learner's rows of a table in table order, each as its values joined by "|".
    static QStringList rows(Connection &c, const char *table, const QString &name)
    {
        // A table name cannot be bound as a parameter, so it is put into the SQL text; the
        // learner's name is bound and may hold quotes.
        return select(c,
            QStringLiteral("SELECT * FROM %1 WHERE UserName = ? ORDER BY rowid").arg(QLatin1String(table)),
            { name });
    }
    // Every row of both tables with its row id: equal snapshots mean nothing changed.
    static QStringList snapshot(Connection &c)
    {
        return select(c, QStringLiteral("SELECT rowid, * FROM RecUser ORDER BY rowid"), {})
            + select(c, QStringLiteral("SELECT rowid, * FROM RecStudy ORDER BY rowid"), {});
    }
    static QStringList select(Connection &c, const QString &sql, const QVariantList &params)
    {
        QStringList out;
        Recordset rs;
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(rs.open(c, sql, params));
        const QStringList fields = rs.fieldNames();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QStringList values;
            for (const QString &f : fields) {
                const QVariant v = rs.value(f);
                // The marker keeps a missing value distinct from an empty string when rows are
                // compared.
                values << (v.isValid() ? v.toString() : QStringLiteral("<null>"));
            }
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }

    // The plain lines of a record file as an older installation wrote it: a clear password and a
    // RecUser row of 14 values (or of 17), then study rows.
    static QStringList oldFile(const QString &name, const QString &clearPassword, int study, int values = 14)
    {
        QString quoted = name;
        quoted.replace(QLatin1Char('\''), QLatin1String("''"));
        QString pass = clearPassword;
        pass.replace(QLatin1Char('\''), QLatin1String("''"));
        // An empty password becomes BLANK123 on the second line only; the RecUser row below still
        // carries ''.
        QStringList lines = { quoted, clearPassword.isEmpty() ? QStringLiteral("BLANK123") : pass };
        // Both texts are filled in by one arg() call, so a "%2" inside the name is not taken for a
        // placeholder.
        QString user
            = QStringLiteral("('%1','%2',#2025-12-30 08:15:00#,0,2,7,12,1,2,0,1,1,5,1").arg(quoted, pass);
        if (values == 17)
            user += QStringLiteral(",2,0,1");
        lines << user + QLatin1Char(')');
        // Row 1 ends with 1,#2026/1/1#,1 and row 8 with 8,#2026/1/8#,0: dates without a time or
        // leading zeros.
        for (int i = 1; i <= study; ++i)
            lines << QStringLiteral("('%1','新概念英语 第一册',1,'Lesson %2 对不起',%2,#%3#,%4)")
                         .arg(quoted)
                         .arg(i)
                         .arg(QDate(2026, 1, 1).addDays(i - 1).toString(QStringLiteral("yyyy/M/d")))
                         .arg(i % 8);
        return lines;
    }

    static void writeBytes(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A file that cannot be opened gives the same empty result as an empty file.
    static QByteArray readBytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeLines(const QString &file, const QStringList &plain)
    {
        // Lines are encoded before toLatin1(), which would lose the Chinese text if it were
        // applied to the plain line.
        QByteArray bytes;
        for (const QString &p : plain)
            bytes += LearningRecordFile::EncodeLine(p).toLatin1() + "\r\n";
        writeBytes(file, bytes);
    }
    static QStringList plainLines(const QString &file)
    {
        QStringList out;
        // The final line end leaves an empty last piece, which is skipped below along with blank
        // lines; an undecodable line keeps its place as "<damaged>".
        for (QByteArray line : readBytes(file).split('\n')) {
            if (line.endsWith('\r'))
                line.chop(1);
            if (!line.isEmpty())
                out << LearningRecordFile::DecodeLine(QString::fromLatin1(line))
                           .value_or(QStringLiteral("<damaged>"));
        }
        return out;
    }

    Connection db;
    Connection second;

private:
    QTemporaryDir m_dir;
};
