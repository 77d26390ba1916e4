/*
 * Exercises the text format of a learner's record, then whole exports and imports between learner
 * databases. The first tests take the codec apart: a database row becomes a parenthesised tuple,
 * and the tuple becomes a hexadecimal line ending in a check value. The later ones share a fixture
 * with two learner databases: an export usually comes from one and is imported into the other, or
 * a file is written by hand to carry one particular fault. Refusals are judged by their result
 * code and by a snapshot taken just before the import, which must still match afterwards.
 */
#include "logon/LearningRecordFile.h"
#include "RecordFixture.h"
#include "platform/Database.h"
#include "platform/PasswordHash.h"
#include "support/RefusedWrites.h"
#include "support/TestDatabases.h"

#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>

using namespace LearningRecordFile;

namespace {
QDateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s));
}
}

// Value tuples: what parses into which values, and what is refused.
TEST(LearningRecordTuple, ParsesValuesAndRefusesBrokenTuples)
{
    // An absent list means the text is refused. That differs from an empty list, which is what
    // "()" gives: a valid tuple without values.
    struct Case {
        const char *text;
        std::optional<QVariantList> values;
    };
    // A comma inside quotes belongs to the value and a doubled quote stands for one, so
    // 'it''s','a,b','' holds three values. Blanks around a comma are refused, as are decimals.
    // 99999999999 fails because the largest 32-bit integer is 2147483647.
    const Case cases[] = {
        { "('Tom',5,NULL,null,-7)", QVariantList { QStringLiteral("Tom"), 5, QVariant(), QVariant(), -7 } },
        { "('it''s','a,b','')", QVariantList { QStringLiteral("it's"), QStringLiteral("a,b"), QString() } },
        { "(#2026-01-05#,#2026/1/5 7:05:09#,#2026-12-31 23:59#)",
            QVariantList { at(2026, 1, 5), at(2026, 1, 5, 7, 5, 9), at(2026, 12, 31, 23, 59) } },
        { "('学习者',1)", QVariantList { QStringLiteral("学习者"), 1 } },
        { "()", QVariantList {} },
        { "('Tom',5", std::nullopt }, // missing parenthesis
        { "'Tom',5)", std::nullopt },
        { "('Tom,5)", std::nullopt }, // unbalanced quote
        { "('Tom'',5)", std::nullopt },
        { "('Tom',,5)", std::nullopt }, // empty value
        { "('Tom',5,)", std::nullopt },
        { "('Tom' ,5)", std::nullopt },
        { "('Tom',5x)", std::nullopt },
        { "('Tom',99999999999)", std::nullopt }, // beyond 32 bits
        { "(#2026-02-30#)", std::nullopt },
        { "(#2026-01-05)", std::nullopt },
        { "(1.5)", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case &c : cases) {
        const auto got = ParseTuple(QString::fromUtf8(c.text));
        EXPECT_EQ(got.has_value(), c.values.has_value()) << c.text;
        // A mismatch above is only recorded and the loop goes on, so both sides must hold a value
        // before they are dereferenced.
        if (got && c.values) {
            EXPECT_EQ(*got, *c.values) << c.text;
        }
    }
}

// Every accepted date form, and the forms that are not dates.
TEST(LearningRecordTuple, ReadsEveryAcceptedDateForm)
{
    struct Case {
        const char *text;
        std::optional<QDateTime> when;
    };
    // Year comes first, and month, day and hour may have one digit or two. Both separators must be
    // alike, so "2026-01/05" is refused. Seconds may be left out, but exactly one blank divides
    // date and time, and 24:00:00 is no time of day.
    const Case cases[] = {
        { "2026-01-05", at(2026, 1, 5) },
        { "2026/01/05", at(2026, 1, 5) },
        { "2026-1-5", at(2026, 1, 5) },
        { "2026/1/05", at(2026, 1, 5) },
        { "2026-01-05 10:00:00", at(2026, 1, 5, 10) },
        { "2026-1-5 9:07:03", at(2026, 1, 5, 9, 7, 3) },
        { "2026/1/5 09:07", at(2026, 1, 5, 9, 7) },
        { "2026-01-05 00:00:00", at(2026, 1, 5) },
        { "2026-01/05", std::nullopt },
        { "05-01-2026", std::nullopt },
        { "2026-13-01", std::nullopt },
        { "2026-01-05 24:00:00", std::nullopt },
        { "2026-01-05  10:00", std::nullopt },
        { "2026-01-05T10:00:00", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case &c : cases) {
        const auto got = ParseDate(QString::fromLatin1(c.text));
        EXPECT_EQ(got.has_value(), c.when.has_value()) << c.text;
        if (got && c.when) {
            EXPECT_EQ(*got, *c.when) << c.text;
        }
    }
}

// A row is written by its columns' kinds; a midnight date is the date alone.
TEST(LearningRecordTuple, WritesByColumnKind)
{
    // Seven columns give six written values, because a column of kind Other is left out
    // altogether. Anything that reads the tuple back by position must allow for this gap.
    const QVector<Column> columns = {
        { "UserName", ColumnType::Text },
        { "Photo", ColumnType::Other },
        { "LastDate", ColumnType::DateTime },
        { "Num", ColumnType::Integer },
        { "Note", ColumnType::Text },
        { "Due", ColumnType::DateTime },
        { "Gone", ColumnType::Integer },
    };
    // LastDate comes as text and Due as a date value, yet both are written between # signs, since
    // the column decides the form and not the value's own type. A null follows the column too: ''
    // for the text column Note, NULL for the integer column Gone.
    const QVariantList values = { QStringLiteral("O'Neil"), QByteArray("x"),
        QStringLiteral("2026-01-05 10:30:00"), -3, QVariant(), at(2026, 2, 1), QVariant() };
    EXPECT_EQ(WriteTuple(columns, values),
        QStringLiteral("('O''Neil',#2026-01-05 10:30:00#,-3,'',#2026-02-01#,NULL)"));
    const auto back = ParseTuple(WriteTuple(columns, values));
    ASSERT_TRUE(back);
    // Photo was dropped, so LastDate moves from column 2 to value 1, and Due from column 5 to
    // value 4.
    EXPECT_EQ(back->at(1).toDateTime(), at(2026, 1, 5, 10, 30));
    EXPECT_EQ(back->at(4).toDateTime(), at(2026, 2, 1));
}

// Stored lines: hexadecimal text and its check value; anything else is a damaged line.
TEST(LearningRecordLine, EncodesAndRefusesDamagedLines)
{
    const QString plain = QStringLiteral("('学习者','a''b',1)");
    const QString line = EncodeLine(plain);
    EXPECT_EQ(DecodeLine(line).value_or(QString()), plain);
    // The last four characters are the check value; what stands before them is the text in
    // hexadecimal.
    const QString body = line.left(line.size() - 4);
    EXPECT_EQ(DecodeLine(body.toLower() + line.right(4)).value_or(QString()), plain) << "lower-case digits";
    // The third and fourth entries shorten the line at its end and inside its body. line.toLower()
    // differs from the accepted line above only in its check value, so that part must be in upper
    // case while the body may be in either.
    const QString damaged[] = {
        QString(),
        QStringLiteral("ABC"),
        line.left(line.size() - 1),
        line.left(line.size() - 7) + line.right(4),
        body + QStringLiteral("0000"),
        line.toLower(),
        QStringLiteral("ZZ") + line,
        body.left(body.size() - 1) + QStringLiteral("G") + line.right(4),
    };
    for (const QString &d : damaged)
        EXPECT_FALSE(DecodeLine(d)) << qPrintable(d);
    // A fixed result pins the stored format: 61 62 63 are the bytes of "abc" and 3859 is the check
    // value. A round trip alone would still pass if encoder and decoder changed together, though
    // existing files could then no longer be read.
    EXPECT_EQ(EncodeLine(QStringLiteral("abc")), QStringLiteral("6162633859"));
}

// Adds nothing to the fixture; it gives the tests below a suite name of their own.
class LearningRecordFileTest : public RecordFixture { };

// An export read back into a second, empty learner database gives the same rows, for names and
// passwords with quotes, percent signs, Chinese characters and 40 characters.
TEST_F(LearningRecordFileTest, ExportThenImportElsewhereGivesTheSameRows)
{
    // The last name mixes a pattern's wildcards with quotes, a semicolon and a comment mark, so it
    // would show up any query built by pasting the name in. The last password is empty, to reach
    // the marker for a blank one.
    const QString names[] = { QStringLiteral("O'Brien"), QStringLiteral("say \"hi\" 100%"),
        QStringLiteral("王小明"), QString(40, QChar(0x5B66)), QStringLiteral("%_'';--") };
    const QString passwords[] = { QStringLiteral("it's"), QStringLiteral("\"q\"%"), QStringLiteral("密码"),
        QString(40, QLatin1Char('p')), QString() };
    for (int i = 0; i < 5; ++i) {
        addUser(names[i], passwords[i]);
        // Each learner gets a different number of study rows, 3 to 7, so a count left over from
        // the previous round can't pass.
        addStudy(names[i], 3 + i);
    }
    // A learner who is never exported; the last line of the test checks that no row of theirs
    // travelled along in another's file.
    addUser(QStringLiteral("Other"), QString());
    addStudy(QStringLiteral("Other"), 2);

    for (int i = 0; i < 5; ++i) {
        const QString file = path(QStringLiteral("r%1.mem").arg(i));
        int lastPosition = 0;
        int lastCount = 0;
        // The callback overwrites both numbers at each call, so what remains is the final report:
        // position and count must both equal the number of study rows.
        ASSERT_EQ(Export(db, names[i], file, [&](int p, int n) { lastPosition = p, lastCount = n; }),
            ExportResult::Done);
        EXPECT_EQ(lastPosition, 3 + i);
        EXPECT_EQ(lastCount, 3 + i);
        const QStringList lines = plainLines(file);
        // Three lines come before the schedule: the name, the password and the learner's row. The
        // first learner's file thus has 6 lines and the fifth's 10.
        ASSERT_EQ(lines.size(), 3 + 3 + i);
        // The password line carries the stored form, not the clear text, and a fixed word stands
        // in for an empty password.
        EXPECT_EQ(lines[1], passwords[i].isEmpty() ? QStringLiteral("BLANK123") : storedPassword(names[i]));
        const ImportOutcome out = Import(second, file, QString());
        EXPECT_EQ(out.result, ImportResult::Done) << qPrintable(names[i]);
        EXPECT_EQ(out.userName, names[i]);
        EXPECT_EQ(rows(second, "RecUser", names[i]), rows(db, "RecUser", names[i]));
        EXPECT_EQ(rows(second, "RecStudy", names[i]), rows(db, "RecStudy", names[i]));
        // The second database must accept the original clear password, which shows that the stored
        // form arrived intact.
        EXPECT_TRUE(PasswordHash::verify(passwords[i], storedPassword(names[i], second)));
    }
    EXPECT_TRUE(rows(second, "RecUser", QStringLiteral("Other")).isEmpty());
}

// A file of an older installation: 14 values, a clear password. It imports with 3, 1, 1 appended
// and the password hashed.
TEST_F(LearningRecordFileTest, OldClearPasswordFileImportsHashed)
{
    const QString file = path(QStringLiteral("old.mem"));
    writeLines(file, oldFile(QStringLiteral("Li'Lei"), QStringLiteral("pa'ss"), 2));
    const ImportOutcome out = Import(db, file, QString());
    ASSERT_EQ(out.result, ImportResult::Done);
    const QStringList user = rows(db, "RecUser", QStringLiteral("Li'Lei"));
    ASSERT_EQ(user.size(), 1);
    // The row's values are joined with "|", so this ending shows the three appended values in
    // their order.
    EXPECT_TRUE(user[0].endsWith(QStringLiteral("|3|1|1"))) << qPrintable(user[0]);
    const QString stored = storedPassword(QStringLiteral("Li'Lei"));
    // Verifying alone would not show that the value was hashed, so its form is tested as well, and
    // the whole row is searched for the clear text.
    EXPECT_TRUE(PasswordHash::isStoredForm(stored));
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("pa'ss"), stored));
    EXPECT_FALSE(user[0].contains(QStringLiteral("pa'ss")));
    EXPECT_EQ(rows(db, "RecStudy", QStringLiteral("Li'Lei")).size(), 2);
}

// The password test against a learner who already exists here.
TEST_F(LearningRecordFileTest, ExistingLearnerNeedsTheSamePassword)
{
    addUser(QStringLiteral("Tom"), QStringLiteral("right"));
    addStudy(QStringLiteral("Tom"), 1);
    const QString own = path(QStringLiteral("own.mem"));
    ASSERT_EQ(Export(db, QStringLiteral("Tom"), own), ExportResult::Done);
    // These rows come after the export, so the file knows nothing of them. An import that merged
    // schedules would leave more than the single row expected below.
    addStudy(QStringLiteral("Tom"), 4);
    EXPECT_EQ(Import(db, own, QString()).result, ImportResult::Done) << "own file, same hash";
    EXPECT_EQ(rows(db, "RecStudy", QStringLiteral("Tom")).size(), 1) << "the schedule is replaced";

    const QString clearRight = path(QStringLiteral("clear-right.mem"));
    // A clear password in the file can be tested against the stored hash directly, so nothing has
    // to be typed. The file has no study lines at all and is still valid.
    writeLines(clearRight, oldFile(QStringLiteral("Tom"), QStringLiteral("right"), 0));
    EXPECT_EQ(Import(db, clearRight, QString()).result, ImportResult::Done);

    const QString clearWrong = path(QStringLiteral("clear-wrong.mem"));
    // Differs from the account's password only in the case of one letter, which is enough to
    // refuse the file.
    writeLines(clearWrong, oldFile(QStringLiteral("Tom"), QStringLiteral("Right"), 0));
    const QStringList before = snapshot(db);
    EXPECT_EQ(Import(db, clearWrong, QString()).result, ImportResult::PasswordDiffers);
    EXPECT_EQ(snapshot(db), before);

    // An account made apart with the same password: the typed password settles it.
    addUser(QStringLiteral("Ann"), QStringLiteral("pw"), second);
    const QString apart = path(QStringLiteral("apart.mem"));
    ASSERT_EQ(Export(second, QStringLiteral("Ann"), apart), ExportResult::Done);
    // The same password is hashed a second time here, so this hash and the one in the file differ
    // and comparing them proves nothing. Hence the three answers below: nothing typed, a wrong
    // password typed, the right one typed.
    addUser(QStringLiteral("Ann"), QStringLiteral("pw"));
    EXPECT_EQ(Import(db, apart, QString()).result, ImportResult::PasswordNeeded);
    EXPECT_EQ(Import(db, apart, QStringLiteral("wrong")).result, ImportResult::WrongPassword);
    EXPECT_EQ(Import(db, apart, QStringLiteral("pw")).result, ImportResult::Done);

    // An account without a password is not open to any file: one that carries a password is
    // refused, and no typed password is asked for.
    addUser(QStringLiteral("Nopass"), QString());
    const QString withPass = path(QStringLiteral("withpass.mem"));
    writeLines(withPass, oldFile(QStringLiteral("Nopass"), QStringLiteral("x"), 0));
    EXPECT_EQ(Import(db, withPass, QString()).result, ImportResult::PasswordDiffers);
}

// A learner who exists here and in the file as accounts made apart: two salted hashes, which only
// the typed password can compare. It imports when the typed password opens both; anything else
// changes nothing.
TEST_F(LearningRecordFileTest, AccountsMadeApartAreComparedThroughTheTypedPassword)
{
    struct Case {
        const char *here;
        const char *there; // nullptr: the clear password of an older file
        const char *clear;
        const char *typed;
        ImportResult result;
    };
    // When both sides hold a hash, a typed password that opens neither is WrongPassword, and one
    // that opens only one of them is PasswordDiffers, whichever side that is. If just one side is
    // blank they differ without any typing. Against a clear password the typed one plays no part:
    // "px" typed for a file with "px" still fails against an account with "pw".
    const Case cases[] = {
        { "pw", "pw", nullptr, "", ImportResult::PasswordNeeded },
        { "pw", "pw", nullptr, "wrong", ImportResult::WrongPassword },
        { "pw", "pw", nullptr, "pw", ImportResult::Done },
        { "pw", "other", nullptr, "", ImportResult::PasswordNeeded },
        { "pw", "other", nullptr, "pw", ImportResult::PasswordDiffers },
        { "pw", "other", nullptr, "other", ImportResult::PasswordDiffers },
        { "pw", "", nullptr, "", ImportResult::PasswordDiffers },
        { "", "pw", nullptr, "pw", ImportResult::PasswordDiffers },
        { "", "", nullptr, "", ImportResult::Done },
        { "pw", nullptr, "pw", "", ImportResult::Done },
        { "pw", nullptr, "px", "", ImportResult::PasswordDiffers },
        { "pw", nullptr, "px", "px", ImportResult::PasswordDiffers },
    };
    for (const Case &c : cases) {
        const QString what = QStringLiteral("here '%1', there '%2', typed '%3'")
                                 .arg(QLatin1String(c.here), QLatin1String(c.there ? c.there : c.clear),
                                     QLatin1String(c.typed));
        const QString file = path(QStringLiteral("ann.mem"));
        if (c.there) {
            // The file has to come from an account in the other database, so that its hash is made
            // separately from the one added to db below.
            addUser(QStringLiteral("Ann"), QLatin1String(c.there), second);
            addStudy(QStringLiteral("Ann"), 2, second);
            ASSERT_EQ(Export(second, QStringLiteral("Ann"), file), ExportResult::Done);
        } else {
            writeLines(file, oldFile(QStringLiteral("Ann"), QLatin1String(c.clear), 2));
        }
        addUser(QStringLiteral("Ann"), QLatin1String(c.here));
        // Taken after the account is added, so that only the import's own changes could show.
        const QStringList before = snapshot(db);
        const ImportOutcome out = Import(db, file, QLatin1String(c.typed));
        EXPECT_EQ(out.result, c.result) << qPrintable(what);
        // The name is reported for refusals as well, so a caller can say whose password is in
        // question.
        EXPECT_EQ(out.userName, QStringLiteral("Ann")) << qPrintable(what);
        if (c.result == ImportResult::Done) {
            EXPECT_EQ(rows(db, "RecStudy", QStringLiteral("Ann")).size(), 2) << qPrintable(what);
            // The password the learner had here must still open the account once the file has
            // replaced the record.
            EXPECT_TRUE(PasswordHash::verify(QLatin1String(c.here), storedPassword(QStringLiteral("Ann"))));
        } else {
            EXPECT_EQ(snapshot(db), before) << qPrintable(what);
        }
        // Both schedules are emptied because the next round adds its two rows again and expects
        // exactly two after the import.
        db.execute(QStringLiteral("DELETE FROM RecStudy"));
        second.execute(QStringLiteral("DELETE FROM RecStudy"));
    }
}

// Every damaged or unusable file stops the import and leaves the learner database as it was.
TEST_F(LearningRecordFileTest, BadFilesChangeNothing)
{
    addUser(QStringLiteral("Tom"), QString());
    addStudy(QStringLiteral("Tom"), 3);
    addUser(QStringLiteral("Ann"), QStringLiteral("pw"));
    addStudy(QStringLiteral("Ann"), 2);
    const QStringList good = oldFile(QStringLiteral("Tom"), QString(), 2, 17);
    auto encoded = [](const QStringList &plain) {
        QByteArray bytes;
        for (const QString &p : plain)
            bytes += EncodeLine(p).toLatin1() + "\r\n";
        return bytes;
    };
    // The replaced line is encoded afresh and so has a correct check value. The fault lies in its
    // contents alone and gets past the line decoder, to be found by the later checks.
    auto with = [&](int line, const QString &text) {
        QStringList l = good;
        l[line] = text;
        return encoded(l);
    };
    const QByteArray full = encoded(good);
    QByteArray wrongCheck = full;
    // Changes the last digit of the first line's check value. Choosing between A and B makes sure
    // that the digit really changes and is still a hexadecimal one.
    wrongCheck[full.indexOf("\r\n") - 1] = wrongCheck[full.indexOf("\r\n") - 1] == 'A' ? 'B' : 'A';
    // Lower-case bodies are accepted, so it is the check values that make this file damaged.
    QByteArray lowerCheck = encoded(good).toLower();
    QByteArray junk;
    // The bytes are the same at every run. The factor is odd, so any 256 bytes in a row hold each
    // byte value once, including NUL and line ends.
    for (int i = 0; i < 4096; ++i)
        junk += char((i * 7919 + 13) % 256);
    // A long run of sound lines with the fault at the very end. Whatever the import has done by
    // then must leave no trace in the database.
    QByteArray huge = encoded(oldFile(QStringLiteral("Tom"), QString(), 1, 17));
    const QByteArray studyLine = EncodeLine(good[3]).toLatin1() + "\r\n";
    while (huge.size() < 10 * 1024 * 1024)
        huge += studyLine;
    huge += "0000\r\n";
    const QString tom = QStringLiteral("'Tom'");
    // All rows agree with one another but not with the name on the first line, so comparing the
    // rows only among themselves would miss it.
    QStringList annAsTom = oldFile(QStringLiteral("Ann"), QString(), 2, 17);
    annAsTom[0] = QStringLiteral("Tom");
    // Thirteen values which, with the name before them, make 14. Adding ",3,1,1" gives the valid
    // 17; the cases with 15, 16 and 18 values add one, two or four.
    const QString values14 = QStringLiteral(",'',#2026-01-05 10:00:00#,1,1,2,0,1,1,0,0,1,0,1");

    struct Case {
        const char *what;
        QByteArray bytes;
        ImportResult result;
    };
    // Damaged takes precedence over the other results, even when the damaged line comes last: a
    // tuple that does not parse, or a password that differs, must not end the reading early.
    // VersionError is for lines that decode well but do not fit the table, such as a wrong number
    // of values or a word in a number column. Negative numbers, NUL characters and another
    // learner's name fit the columns and yet count as Damaged.
    const Case cases[] = {
        { "empty", QByteArray(), ImportResult::Damaged },
        { "one line", encoded(good.mid(0, 1)), ImportResult::Damaged },
        { "two lines", encoded(good.mid(0, 2)), ImportResult::VersionError },
        { "cut mid-line", full.left(full.size() - 9), ImportResult::Damaged },
        { "check value missing", full.left(full.size() - 6) + "\r\n", ImportResult::Damaged },
        { "wrong check value", wrongCheck, ImportResult::Damaged },
        { "lower-case check value", lowerCheck, ImportResult::Damaged },
        { "study line of another learner", with(4, QStringLiteral("('Ann','b',1,'l',1,#2026-01-05#,0)")),
            ImportResult::Damaged },
        { "row of another learner", with(2, QStringLiteral("('Ann'") + values14 + QStringLiteral(",3,1,1)")),
            ImportResult::Damaged },
        { "every row of another learner", encoded(annAsTom), ImportResult::Damaged },
        { "name in another case", with(2, QStringLiteral("('tom'") + values14 + QStringLiteral(",3,1,1)")),
            ImportResult::Damaged },
        { "15 values", with(2, QStringLiteral("(") + tom + values14 + QStringLiteral(",3)")),
            ImportResult::VersionError },
        { "16 values", with(2, QStringLiteral("(") + tom + values14 + QStringLiteral(",3,1)")),
            ImportResult::VersionError },
        { "18 values", with(2, QStringLiteral("(") + tom + values14 + QStringLiteral(",3,1,1,1)")),
            ImportResult::VersionError },
        { "unbalanced quote", with(3, QStringLiteral("('Tom','b,1,'l',1,#2026-01-05#,0)")),
            ImportResult::VersionError },
        { "missing parenthesis", with(3, QStringLiteral("('Tom','b',1,'l',1,#2026-01-05#,0")),
            ImportResult::VersionError },
        { "value the column refuses", with(3, QStringLiteral("('Tom','b','one','l',1,#2026-01-05#,0)")),
            ImportResult::VersionError },
        { "bad date", with(3, QStringLiteral("('Tom','b',1,'l',1,#2026-02-30#,0)")),
            ImportResult::VersionError },
        { "negative book", with(3, QStringLiteral("('Tom','b',-1,'l',1,#2026-01-05#,0)")),
            ImportResult::Damaged },
        { "negative lesson", with(3, QStringLiteral("('Tom','b',1,'l',-2,#2026-01-05#,0)")),
            ImportResult::Damaged },
        { "negative review number", with(3, QStringLiteral("('Tom','b',1,'l',1,#2026-01-05#,-1)")),
            ImportResult::Damaged },
        { "negative book of the learner row",
            with(2, QStringLiteral("('Tom','',#2026-01-05 10:00:00#,1,-1,2,0,1,1,0,0,1,0,1,3,1,1)")),
            ImportResult::Damaged },
        { "NUL inside a text",
            with(3, QStringLiteral("('Tom','b") + QChar(0) + QStringLiteral("c',1,'l',1,#2026-01-05#,0)")),
            ImportResult::Damaged },
        { "NUL inside a text of the learner row",
            with(2,
                QStringLiteral("('Tom','") + QChar(0)
                    + QStringLiteral("',#2026-01-05 10:00:00#,1,1,2,0,1,1,0,0,1,0,1,3,1,1)")),
            ImportResult::Damaged },
        { "a line that does not parse, then a damaged line",
            with(3, QStringLiteral("('Tom','b,1,'l',1,#2026-01-05#,0)")) + "41424344\r\n",
            ImportResult::Damaged },
        { "other password, then a damaged line",
            encoded(oldFile(QStringLiteral("Ann"), QStringLiteral("nope"), 1)) + "41424344\r\n",
            ImportResult::Damaged },
        { "binary junk", junk, ImportResult::Damaged },
        { "10 MB ending in a bad line", huge, ImportResult::Damaged },
        { "blank line", full + "\r\n", ImportResult::Damaged },
        { "other password", encoded(oldFile(QStringLiteral("Ann"), QStringLiteral("nope"), 1)),
            ImportResult::PasswordDiffers },
    };
    // One snapshot serves all cases, since none of them may change anything; a case that did would
    // make the later ones fail too.
    const QStringList before = snapshot(db);
    for (const Case &c : cases) {
        const QString file = path(QStringLiteral("bad.mem"));
        writeBytes(file, c.bytes);
        EXPECT_EQ(Import(db, file, QString()).result, c.result) << c.what;
        EXPECT_EQ(snapshot(db), before) << c.what;
    }
    const QString missing = path(QStringLiteral("no-such.mem"));
    EXPECT_EQ(Import(db, missing, QString()).result, ImportResult::Damaged);

    // The same file without its fault imports.
    writeBytes(path(QStringLiteral("good.mem")), full);
    // Shows that the refusals above come from the faults and not from the common base. Tom's three
    // rows are replaced by the file's two, while Ann's two stay.
    EXPECT_EQ(Import(db, path(QStringLiteral("good.mem")), QString()).result, ImportResult::Done);
    EXPECT_EQ(rows(db, "RecStudy", QStringLiteral("Tom")).size(), 2);
    EXPECT_EQ(rows(db, "RecStudy", QStringLiteral("Ann")).size(), 2);
}

// A failed create or write reports the failure and leaves no partial file; an older file of that
// name stays as it was.
TEST_F(LearningRecordFileTest, FailedExportLeavesNoPartialFile)
{
    addUser(QStringLiteral("Tom"), QString());
    // Enough rows to take the file well past the 4096 bytes allowed below, so that the write fails
    // partway and not at the start.
    addStudy(QStringLiteral("Tom"), 400);
    EXPECT_EQ(Export(db, QStringLiteral("Tom"), path(QStringLiteral("no/such/folder/x.mem"))),
        ExportResult::WriteFailed);
    EXPECT_EQ(Export(db, QStringLiteral("Nobody"), path(QStringLiteral("n.mem"))), ExportResult::NoLearner);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("n.mem"))));

    const QString file = path(QStringLiteral("tom.mem"));
    writeBytes(file, "old contents");
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write fails with an error instead, and that is the failure the export
    // has to report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard one stays, so the process may raise the limit again
    // afterwards.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const ExportResult result = Export(db, QStringLiteral("Tom"), file);
    // Limit and signal are put back before anything is checked, so that a failing check cannot
    // leave later tests with the small limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(result, ExportResult::WriteFailed);
    EXPECT_EQ(readBytes(file), QByteArray("old contents"));
    // Looks for any file with "tom" in its name, so a temporary file named after the target would
    // be found as well.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).filter(QStringLiteral("tom")),
        QStringList { QStringLiteral("tom.mem") });
}

// A learner database that refuses writes (the file or its folder read-only, a full disk) is said as
// such, not as a file of another version; the database keeps every row and byte it had.
TEST_F(LearningRecordFileTest, RefusedWritesAreToldAndChangeNothing)
{
    const QString file = path(QStringLiteral("tom.mem"));
    // Two thousand rows are more than the full disk below can take: their date texts alone, at 19
    // characters each, need 38000 bytes, and 32768 are left free.
    writeLines(file, oldFile(QStringLiteral("Tom"), QString(), 2000, 17));
    auto prepare = [this](Connection &c) {
        addUser(QStringLiteral("Tom"), QString(), c);
        addStudy(QStringLiteral("Tom"), 3, c);
        addUser(QStringLiteral("Ann"), QStringLiteral("pw"), c);
        addStudy(QStringLiteral("Ann"), 2, c);
    };

    {
        SCOPED_TRACE("the database file read-only");
        prepare(db);
        const QStringList before = snapshot(db);
        // Closed first, so that the bytes are read from a database at rest and the file is opened
        // anew once writes are refused. A handle opened earlier could keep its right to write.
        db.close();
        const QByteArray bytes = readBytes(path(QStringLiteral("a.dat")));
        RefusedWrites refused(path(QStringLiteral("a.dat")));
        ASSERT_TRUE(refused.isActive());
        ASSERT_TRUE(db.open(path(QStringLiteral("a.dat")), TestDatabases::LearnerPassword, TestDatabases::KeyRounds));
        EXPECT_EQ(Import(db, file, QString()).result, ImportResult::WriteRefused);
        EXPECT_EQ(snapshot(db), before);
        // Closed again before the bytes are compared. The next block relies on this and opens the
        // database itself.
        db.close();
        EXPECT_EQ(readBytes(path(QStringLiteral("a.dat"))), bytes);
    }
    {
        SCOPED_TRACE("the folder read-only");
        // Here the database is opened before the refusal begins, so the import meets it on a
        // connection that is already open. The previous block's refusal ended with its scope.
        ASSERT_TRUE(db.open(path(QStringLiteral("a.dat")), TestDatabases::LearnerPassword, TestDatabases::KeyRounds));
        const QStringList before = snapshot(db);
        // The list of files is compared afterwards, so that a side file left behind by the failed
        // write is noticed.
        const QStringList entries = QDir(folder()).entryList(QDir::Files);
        RefusedWrites refused(folder());
        ASSERT_TRUE(refused.isActive());
        EXPECT_EQ(Import(db, file, QString()).result, ImportResult::WriteRefused);
        EXPECT_EQ(snapshot(db), before);
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files), entries);
    }
    {
        SCOPED_TRACE("a full disk");
        // Comes last because mounting may need rights the test run lacks: the skip leaves the test
        // at once, and by then the other two cases have run.
        SmallDisk disk(1024 * 1024);
        if (!disk.isMounted())
            GTEST_SKIP() << "no right to mount a small disk";
        const QString full = QDir(disk.folder()).filePath(QStringLiteral("c.dat"));
        ASSERT_TRUE(TestDatabases::createLearnerDatabase(full));
        // Declared after the disk and so destroyed before it; the connection is gone by the time
        // the disk is taken down.
        Connection small;
        ASSERT_TRUE(small.open(full, TestDatabases::LearnerPassword, TestDatabases::KeyRounds));
        prepare(small);
        const QStringList before = snapshot(small);
        // The disk is filled only now, since creating the database and adding its rows need room
        // of their own.
        ASSERT_TRUE(disk.fillLeaving(32 * 1024));
        EXPECT_EQ(Import(small, file, QString()).result, ImportResult::WriteRefused);
        EXPECT_EQ(snapshot(small), before);
    }
}

// The import reads the file a line at a time and reports how far it is: its memory does not grow
// with the file, and the progress runs up to the file's size.
TEST_F(LearningRecordFileTest, ImportReadsLineByLineAndReportsItsProgress)
{
    const QString file = path(QStringLiteral("big.mem"));
    writeLines(file, oldFile(QStringLiteral("Tom"), QString(), 80000, 17));
    const qint64 size = QFileInfo(file).size();
    // The memory bound at the end means something only if the file is larger than the bound: above
    // 10 MB here, against 8 MB allowed.
    ASSERT_GT(size, 10 * 1024 * 1024);
    // Adds the bytes in use on the heap to those the allocator has mapped separately. Large blocks
    // are usually mapped, so a buffer holding the whole file would be missed by the first number
    // alone.
    auto heap = [] {
        const struct mallinfo2 m = mallinfo2();
        return qint64(m.uordblks + m.hblkhd);
    };
    const qint64 start = heap();
    qint64 peak = start;
    QVector<qint64> reported;
    // The progress callback doubles as the probe: memory is measured while the import is under
    // way, as it would be back to normal after the return.
    const ImportOutcome out = Import(db, file, QString(), [&](qint64 done, qint64 total) {
        EXPECT_EQ(total, size);
        reported << done;
        peak = std::max(peak, heap());
    });
    EXPECT_EQ(out.result, ImportResult::Done);
    EXPECT_EQ(rows(db, "RecStudy", QStringLiteral("Tom")).size(), 80000);
    // With only a few reports the peak could fall between two samples. It also makes sure the list
    // is not empty before its last entry is read.
    ASSERT_GT(reported.size(), 100);
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_EQ(reported.last(), size);
    EXPECT_LT(peak - start, 8 * 1024 * 1024) << "the import holds the file in memory";
}

// Review dates in every form the reader accepts arrive as the schedule's date texts; files from
// installations whose date columns were text hold them as quoted texts.
TEST_F(LearningRecordFileTest, ImportsDatesInEveryAcceptedForm)
{
    // Starts without study lines; one is added for each form below, all alike but for the date.
    QStringList lines = oldFile(QStringLiteral("Tom"), QString(), 0, 17);
    // Each pair holds the date as it stands in the file and the text expected in the schedule.
    // That text always has a full time, so a bare date gains 00:00:00.
    const char *forms[][2] = {
        { "#2026-01-05#", "2026-01-05 00:00:00" },
        { "#2026/1/5#", "2026-01-05 00:00:00" },
        { "#2026-1-05 7:05#", "2026-01-05 07:05:00" },
        { "#2026/01/5 07:05:09#", "2026-01-05 07:05:09" },
        { "#2026-12-31 23:59:59#", "2026-12-31 23:59:59" },
        { "'2026-02-05 00:00:00'", "2026-02-05 00:00:00" },
        { "'2026-02-06'", "2026-02-06 00:00:00" },
    };
    for (const auto &f : forms)
        lines << QStringLiteral("('Tom','b',1,'l',1,%1,0)").arg(QLatin1String(f[0]));
    writeLines(path(QStringLiteral("dates.mem")), lines);
    ASSERT_EQ(Import(db, path(QStringLiteral("dates.mem")), QString()).result, ImportResult::Done);
    // Ordering by rowid gives the rows in the order they were inserted, which is the order of the
    // forms, so both can be compared by index.
    const QStringList dates
        = select(db, QStringLiteral("SELECT ReviewDate FROM RecStudy ORDER BY rowid"), {});
    ASSERT_EQ(dates.size(), int(std::size(forms)));
    for (int i = 0; i < int(std::size(forms)); ++i)
        EXPECT_EQ(dates[i], QLatin1String(forms[i][1]));
    // The learner's own row has a date too, and it must arrive in the same text form.
    EXPECT_EQ(select(db, QStringLiteral("SELECT LastDate FROM RecUser"), {}),
        QStringList { "2025-12-30 08:15:00" });
}

// The name box finds a learner without regard to case, so an export may be asked for "tom" while
// the account is "Tom": the file names the account's own UserName and imports again.
TEST_F(LearningRecordFileTest, ExportUnderANameInAnotherCaseImportsAgain)
{
    addUser(QStringLiteral("Tom"), QStringLiteral("pw"));
    addStudy(QStringLiteral("Tom"), 2);
    const QString file = path(QStringLiteral("tom.mem"));
    ASSERT_EQ(Export(db, QStringLiteral("tom"), file), ExportResult::Done);
    const QStringList lines = plainLines(file);
    ASSERT_GE(lines.size(), 3);
    // The name must be the account's spelling and not the one asked for: a file whose first line
    // and rows differ in case is refused as damaged.
    EXPECT_EQ(lines[0], QStringLiteral("Tom"));
    const ImportOutcome out = Import(second, file, QStringLiteral("pw"));
    EXPECT_EQ(out.result, ImportResult::Done);
    EXPECT_EQ(rows(second, "RecStudy", QStringLiteral("Tom")).size(), 2);
}
