// The database layer on real SQLCipher files: failed opens leave everything as it was, recordsets
// move, read, change and filter rows, and learner text always travels as bound values.
#include "platform/Database.h"
#include "support/TestDatabases.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A path that cannot be opened, such as a missing file, gives an empty array, whereas an existing
// empty file gives a full 32-byte digest. Comparing the result before and after a step therefore
// also notices a file that was created where none had been.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Hidden entries are listed too, so a side file left behind by a failed open shows up. Sorting by
// name makes two listings of the same entries compare equal.
QStringList folderListing(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Gives every test its own temporary folder with a new learner database, already open in db, so
// rows written by one test are never seen by another.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT rather than EXPECT: after a fatal failure in SetUp, GoogleTest skips the test
        // body, so no test runs against a connection that did not open.
        ASSERT_TRUE(dir.isValid());
        learnerFile = dir.filePath(QStringLiteral("Course.dat"));
        ASSERT_TRUE(TestDatabases::createLearnerDatabase(learnerFile));
        ASSERT_TRUE(db.open(learnerFile, TestDatabases::LearnerPassword, TestDatabases::KeyRounds))
            << db.lastError().toStdString();
    }

    // The password is a QVariant so that callers can choose between an invalid QVariant(), stored
    // as Null, and QString(), stored as "". The ASSERT inside needs a void function, and a failure
    // there leaves only this helper: the calling test goes on.
    void addUser(const QString &name, const QVariant &password, int plan)
    {
        ASSERT_TRUE(db.execute(
            QStringLiteral("INSERT INTO RecUser (UserName, UserPass, chkStudyPlan) VALUES (?, ?, ?)"),
            { name, password, plan }))
            << db.lastError().toStdString();
    }

    // Declared before db on purpose: members are destroyed in reverse order, so the connection
    // goes before the folder that holds its file is removed.
    QTemporaryDir dir;
    QString learnerFile;
    Connection db;
};

// Runs open() against a list of unusable inputs and checks after each that the connection stays
// closed, an error text is set, and neither the folder's entries nor the file's bytes have
// changed.
TEST(DatabaseOpen, FailedOpenLeavesFilesAsTheyWere)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.dat"));
    ASSERT_TRUE(TestDatabases::createLearnerDatabase(good));
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = goodFile.readAll();
    goodFile.close();
    // The damaged files below are cut from these bytes: the first 64 are altered in one case and
    // the first 100 are kept in another. The source must be clearly longer than that for both to
    // be real damage.
    ASSERT_GT(goodBytes.size(), 1024);

    // Returns the path so that a file can be written right inside the table of cases. EXPECT is
    // used because ASSERT would need a lambda without a return value. The QFile closes at the end
    // of the lambda, so the bytes are on disk before any case opens the file.
    auto writeFile = [&](const QString &name, const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    QByteArray headerBroken = goodBytes;
    // XOR with a value other than zero changes every one of these bytes. SQLCipher keeps its salt
    // in the first 16 bytes, so the key derivation is hit as well as the page contents.
    for (int i = 0; i < 64; ++i)
        headerBroken[i] = char(0x5a ^ headerBroken[i]);
    // The 15 letters plus the explicit zero byte form SQLite's 16-byte file signature; with 4080
    // filler bytes the file is 4096 bytes long. The signature is right, but nothing after it is a
    // valid database.
    QByteArray plainSqlite = QByteArray("SQLite format 3") + '\0' + QByteArray(4080, '\x01');

    struct Case {
        const char *what;
        QString file;
        QString password;
        // Cases that leave out the last value use the right count of rounds, so only the password
        // or the file is wrong in them.
        int keyRounds = TestDatabases::KeyRounds;
    };
    // The files are all written while this array is built, before the first folder listing is
    // taken. Several cases share the good file, so each also shows that the failed attempts before
    // it did no harm.
    const Case cases[] = {
        { "missing file", dir.filePath(QStringLiteral("missing.dat")), TestDatabases::LearnerPassword },
        { "wrong password", good, QStringLiteral("not-the-password") },
        { "empty password on an enciphered file", good, QString() },
        { "other key rounds", good, TestDatabases::LearnerPassword, TestDatabases::KeyRounds + 1 },
        { "the library's default key rounds", good, TestDatabases::LearnerPassword, 64000 },
        { "no key rounds", good, TestDatabases::LearnerPassword, 0 },
        { "negative key rounds", good, TestDatabases::LearnerPassword, -1 },
        { "damaged first page", writeFile(QStringLiteral("header.dat"), headerBroken),
            TestDatabases::LearnerPassword },
        { "truncated file", writeFile(QStringLiteral("short.dat"), goodBytes.left(100)),
            TestDatabases::LearnerPassword },
        { "empty file", writeFile(QStringLiteral("empty.dat"), QByteArray()),
            TestDatabases::LearnerPassword },
        { "text file", writeFile(QStringLiteral("text.dat"), QByteArray("hello, world\n")),
            TestDatabases::LearnerPassword },
        { "garbage claiming to be SQLite", writeFile(QStringLiteral("fake.dat"), plainSqlite),
            TestDatabases::LearnerPassword },
        { "a folder", dir.path(), TestDatabases::LearnerPassword },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = folderListing(dir.path());
        const QByteArray hash = fileHash(c.file);
        // A new connection for each case, so no state from an earlier failure can explain the
        // result.
        Connection db;
        EXPECT_FALSE(db.open(c.file, c.password, c.keyRounds));
        EXPECT_FALSE(db.isOpen());
        EXPECT_FALSE(db.lastError().isEmpty());
        // This statement needs no table, so the lack of an open database is the only reason for it
        // to fail.
        EXPECT_FALSE(db.execute(QStringLiteral("SELECT 1")).has_value());
        // Closing a connection that never opened has to be harmless. It comes before the listing
        // so that whatever closing might leave behind would be seen.
        db.close();
        EXPECT_EQ(folderListing(dir.path()), before);
        EXPECT_EQ(fileHash(c.file), hash);
    }
    // The right password still opens the untouched file.
    Connection db;
    EXPECT_TRUE(db.open(good, TestDatabases::LearnerPassword, TestDatabases::KeyRounds))
        << db.lastError().toStdString();
}

// A single Connection goes through a refused create, a successful one, a close, another refusal
// and an open, so a refusal must also leave the object usable.
TEST(DatabaseOpen, CreateNeverOverwritesAFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("new.dat"));
    Connection db;
    // No file is made without a count of key rounds.
    EXPECT_FALSE(db.create(file, QStringLiteral("pw"), 0));
    EXPECT_FALSE(QFileInfo::exists(file));
    ASSERT_TRUE(db.create(file, QStringLiteral("pw"), 64));
    ASSERT_TRUE(db.execute(QStringLiteral("CREATE TABLE T (A TEXT)")));
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO T VALUES ('kept')")));
    // Closed before hashing, so that the hash covers the finished file and no write is still
    // pending.
    db.close();
    const QByteArray hash = fileHash(file);
    EXPECT_FALSE(db.create(file, QStringLiteral("other"), 64));
    EXPECT_EQ(fileHash(file), hash);
    ASSERT_TRUE(db.open(file, QStringLiteral("pw"), 64));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT A FROM T"))->toString(), QStringLiteral("kept"));
    // The contents are enciphered: the text is nowhere in the file.
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // SQLite stores text as it is in its pages, so in a file without encryption the inserted word
    // would be found here.
    EXPECT_FALSE(raw.readAll().contains("kept"));
}

TEST_F(DatabaseTest, StatementsReportFailuresAndValues)
{
    EXPECT_FALSE(db.execute(QStringLiteral("SELECT * FROM NoSuchTable")).has_value());
    EXPECT_FALSE(db.lastError().isEmpty());
    // A value for every "?" or the statement does not run.
    EXPECT_FALSE(db.execute(QStringLiteral("INSERT INTO RecUser (UserName) VALUES (?)")).has_value());
    // Too many values are refused just like too few: two values for one placeholder.
    EXPECT_FALSE(
        db.execute(QStringLiteral("INSERT INTO RecUser (UserName) VALUES (?)"), { 1, 2 }).has_value());
    // A query without rows gives no value at all. This also shows that neither refused INSERT
    // above left a row behind.
    EXPECT_FALSE(db.scalar(QStringLiteral("SELECT UserName FROM RecUser")).has_value());

    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    ASSERT_TRUE(
        db.execute(QStringLiteral("INSERT INTO RecUser (UserName, UserPass, LastDate) VALUES (?, ?, ?)"),
            { QStringLiteral("a"), QVariant(), when }));
    // execute() returns the number of rows changed, which is 1 because the table holds a single
    // row.
    EXPECT_EQ(*db.execute(QStringLiteral("UPDATE RecUser SET chkStudyPlan = ?"), { 0 }), 1);
    // A bound QDateTime is stored as text with a space between date and time, leading zeros and no
    // milliseconds.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT LastDate FROM RecUser"))->toString(),
        QStringLiteral("2026-03-04 05:06:07"));
    // Two levels of "nothing": the optional holds a value because a row was found, and the
    // QVariant inside is invalid because the column is Null. Compare the empty table above, where
    // the optional itself was empty.
    EXPECT_FALSE(db.scalar(QStringLiteral("SELECT UserPass FROM RecUser"))->isValid());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT LogOnNum FROM RecUser"))->toInt(), 0);

    ASSERT_TRUE(db.beginTransaction());
    ASSERT_TRUE(db.execute(QStringLiteral("DELETE FROM RecUser")));
    ASSERT_TRUE(db.rollback());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM RecUser"))->toInt(), 1);
}

// A statement prepared once runs with new values each time; a failed run leaves it usable.
TEST_F(DatabaseTest, PreparedStatementRunsAgainWithOtherValues)
{
    // The missing table is already noticed by prepare(), and running the statement after that
    // gives no value instead of a count.
    PreparedStatement bad;
    EXPECT_FALSE(bad.prepare(db, QStringLiteral("INSERT INTO NoSuchTable VALUES (?)")));
    EXPECT_FALSE(db.lastError().isEmpty());
    EXPECT_FALSE(bad.execute({ 1 }).has_value());

    PreparedStatement insert;
    ASSERT_TRUE(insert.prepare(db, QStringLiteral("INSERT INTO RecUser (UserName, LastDate) VALUES (?, ?)")));
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    // value_or(0) turns a failed run into 0, so the comparison reports it and no empty optional is
    // dereferenced.
    EXPECT_EQ(insert.execute({ QStringLiteral("a"), when }).value_or(0), 1);
    // The invalid QVariant has to replace the date bound by the run before; the count of Null
    // dates at the end finds exactly this row.
    EXPECT_EQ(insert.execute({ QStringLiteral("b'c"), QVariant() }).value_or(0), 1);
    // One value for two placeholders: the run must be refused, not completed with a value left
    // over from the previous run. "d" is accordingly missing from the joined names below.
    EXPECT_FALSE(insert.execute({ QStringLiteral("d") }).has_value()) << "a value for every \"?\"";
    EXPECT_EQ(insert.execute({ QStringLiteral("e"), when }).value_or(0), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(UserName, '|') FROM RecUser"))->toString(),
        QStringLiteral("a|b'c|e"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM RecUser WHERE LastDate IS NULL"))->toInt(), 1);
}

// The three rows differ in their password: text for Ann, Null for Bob and "" for Cy. The moves
// below pass over them in name order.
TEST_F(DatabaseTest, RecordsetMovesAndReadsFieldsByNameInAnyCase)
{
    addUser(QStringLiteral("Ann"), QStringLiteral("x"), 1);
    addUser(QStringLiteral("Bob"), QVariant(), 0);
    addUser(QStringLiteral("Cy"), QString(), 1);

    Recordset rs;
    ASSERT_TRUE(rs.open(
        db, QStringLiteral("SELECT UserName, UserPass, chkStudyPlan FROM RecUser ORDER BY UserName")));
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_FALSE(rs.bof());
    EXPECT_FALSE(rs.eof());
    // Positions count from 1; 0 means that there is no current row, as at EOF further down.
    EXPECT_EQ(rs.absolutePosition(), 1);
    EXPECT_EQ(rs.fieldNames(), (QStringList { "UserName", "UserPass", "chkStudyPlan" }));
    for (const char *name : { "UserName", "username", "USERNAME", "uSeRnAmE" })
        EXPECT_EQ(rs.text(QString::fromLatin1(name)), QStringLiteral("Ann")) << name;
    EXPECT_TRUE(rs.hasField(QStringLiteral("CHKSTUDYPLAN")));
    EXPECT_FALSE(rs.hasField(QStringLiteral("Nope")));
    // An unknown field reads as an invalid value, the same as Null, so hasField() is what tells
    // the two apart.
    EXPECT_FALSE(rs.value(QStringLiteral("Nope")).isValid());

    rs.moveNext();
    EXPECT_EQ(rs.text(QStringLiteral("username")), QStringLiteral("Bob"));
    EXPECT_FALSE(rs.value(QStringLiteral("UserPass")).isValid()); // Null
    EXPECT_EQ(rs.text(QStringLiteral("UserPass")), QString()); // Null reads as ""
    // The second argument stands in for Null only: the stored 0 is returned as 0, while the Null
    // password on the next line gives 7.
    EXPECT_EQ(rs.integer(QStringLiteral("chkStudyPlan"), 7), 0);
    EXPECT_EQ(rs.integer(QStringLiteral("UserPass"), 7), 7);
    rs.moveNext();
    EXPECT_TRUE(rs.value(QStringLiteral("UserPass")).isValid()); // "" is not Null
    EXPECT_EQ(rs.absolutePosition(), 3);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.absolutePosition(), 0);
    EXPECT_FALSE(rs.value(QStringLiteral("UserName")).isValid());
    // Since this move does not go any further past the end, a single movePrevious() is enough to
    // return to the last row.
    rs.moveNext(); // stays at EOF
    rs.movePrevious();
    EXPECT_EQ(rs.text(QStringLiteral("UserName")), QStringLiteral("Cy"));
    rs.moveFirst();
    // Stepping back from the first row leads to BOF, from where moveLast() finds a row again.
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    rs.moveLast();
    EXPECT_EQ(rs.text(QStringLiteral("UserName")), QStringLiteral("Cy"));
    rs.setAbsolutePosition(2);
    EXPECT_EQ(rs.text(QStringLiteral("UserName")), QStringLiteral("Bob"));
    // There are only three rows, so position 9 is ignored and row 2 stays current.
    rs.setAbsolutePosition(9);
    EXPECT_EQ(rs.absolutePosition(), 2);
    // A query recordset is read only.
    EXPECT_FALSE(rs.setValue(QStringLiteral("UserName"), QStringLiteral("Z")));
    EXPECT_FALSE(rs.update());
    EXPECT_FALSE(rs.deleteCurrent());

    Recordset empty;
    ASSERT_TRUE(empty.open(
        db, QStringLiteral("SELECT * FROM RecUser WHERE UserName = ?"), { QStringLiteral("none") }));
    // With no rows both ends are true at once, yet the column names are still known.
    EXPECT_TRUE(empty.bof());
    EXPECT_TRUE(empty.eof());
    EXPECT_EQ(empty.recordCount(), 0);
    EXPECT_TRUE(empty.hasField(QStringLiteral("UserName")));

    Recordset failed;
    EXPECT_FALSE(failed.open(db, QStringLiteral("SELECT * FROM Missing")));
    EXPECT_FALSE(failed.isOpen());
    // EOF is also true after a failed open, so a loop that runs until EOF ends at once.
    EXPECT_TRUE(failed.eof());
}

TEST_F(DatabaseTest, TableRecordsetAddsUpdatesAndDeletesRows)
{
    addUser(QStringLiteral("Ann"), QStringLiteral("x"), 1);
    addUser(QStringLiteral("Bob"), QStringLiteral("y"), 0);
    addUser(QStringLiteral("Cy"), QStringLiteral("z"), 1);
    // Reads through the connection and not through the recordset, so the checks see what is really
    // in the table and not the recordset's own copy. A query without a row gives an invalid
    // QVariant.
    auto stored = [&](const QString &sql, const QVariantList &params = {}) {
        return db.scalar(sql, params).value_or(QVariant());
    };

    Recordset rs;
    ASSERT_TRUE(rs.openTable(db, QStringLiteral("RecUser"), QString(), {}, QStringLiteral("UserName")));
    ASSERT_EQ(rs.recordCount(), 3);

    // A new row: columns left unset take the table's defaults, visible at once.
    rs.addNew();
    EXPECT_TRUE(rs.setValue(QStringLiteral("username"), QStringLiteral("Dee")));
    // The pending value can be read back before update() has written it.
    EXPECT_EQ(rs.text(QStringLiteral("UserName")), QStringLiteral("Dee"));
    ASSERT_TRUE(rs.update()) << db.lastError().toStdString();
    EXPECT_EQ(rs.recordCount(), 4);
    // The new row is the current one after update(). It stands last, which is also where "Dee"
    // belongs in the name order.
    EXPECT_EQ(rs.absolutePosition(), 4);
    // The fallback of -1 proves that the 0 was read from the row. LogOnNum and cmbReadTimes get 0
    // and 3 from the table, while UserPass has no default and stays Null.
    EXPECT_EQ(rs.integer(QStringLiteral("LogOnNum"), -1), 0);
    EXPECT_EQ(rs.integer(QStringLiteral("cmbReadTimes")), 3);
    EXPECT_FALSE(rs.value(QStringLiteral("UserPass")).isValid());
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM RecUser")).toInt(), 4);

    // Changing a row writes it and nothing else.
    rs.moveFirst();
    ASSERT_TRUE(rs.setValue(QStringLiteral("LOGONNUM"), rs.integer(QStringLiteral("LogOnNum")) + 1));
    ASSERT_TRUE(rs.update());
    EXPECT_EQ(rs.integer(QStringLiteral("LogOnNum")), 1);
    EXPECT_EQ(
        stored(QStringLiteral("SELECT LogOnNum FROM RecUser WHERE UserName = ?"), { "Ann" }).toInt(), 1);
    // A sum of 1 over all four rows shows that only Ann's counter was raised.
    EXPECT_EQ(stored(QStringLiteral("SELECT sum(LogOnNum) FROM RecUser")).toInt(), 1);

    // Moving away from a changed row writes it; a cancelled change is dropped.
    rs.setValue(QStringLiteral("UserPass"), QStringLiteral("moved"));
    rs.moveNext();
    EXPECT_EQ(
        stored(QStringLiteral("SELECT UserPass FROM RecUser WHERE UserName = 'Ann'")).toString(), "moved");
    // The current row is Bob now. After the cancel his old password is read again, and the move
    // that follows must not write the dropped text.
    rs.setValue(QStringLiteral("UserPass"), QStringLiteral("cancelled"));
    rs.cancelUpdate();
    EXPECT_EQ(rs.text(QStringLiteral("UserPass")), QStringLiteral("y"));
    rs.moveNext();
    EXPECT_EQ(stored(QStringLiteral("SELECT UserPass FROM RecUser WHERE UserName = 'Bob'")).toString(), "y");

    // Deleting: the following row becomes current; after the last row, EOF.
    rs.setAbsolutePosition(2);
    ASSERT_TRUE(rs.deleteCurrent());
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.text(QStringLiteral("UserName")), QStringLiteral("Cy"));
    rs.moveLast();
    ASSERT_TRUE(rs.deleteCurrent());
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(
        stored(QStringLiteral("SELECT group_concat(UserName) FROM RecUser ORDER BY UserName")).toString(),
        QStringLiteral("Ann,Cy"));
    ASSERT_TRUE(rs.requery());
    EXPECT_EQ(rs.recordCount(), 2);

    // A write that the database refuses keeps nothing.
    Recordset words;
    // A second database with its own connection, since this check needs a table with a unique key,
    // PID.
    ASSERT_TRUE(TestDatabases::createWordBookDatabase(dir.filePath(QStringLiteral("NewWord.dat"))));
    Connection wordDb;
    ASSERT_TRUE(wordDb.open(dir.filePath(QStringLiteral("NewWord.dat")), TestDatabases::LearnerPassword,
        TestDatabases::KeyRounds));
    ASSERT_TRUE(words.openTable(wordDb, QStringLiteral("OurWord")));
    words.addNew();
    words.setValue(QStringLiteral("User"), QStringLiteral("Ann"));
    words.setValue(QStringLiteral("NewWord"), QStringLiteral("it^s"));
    ASSERT_TRUE(words.update());
    // PID was not set above: the database assigned it, and update() brought it back into the row
    // together with the defaults of the other columns.
    EXPECT_EQ(words.integer(QStringLiteral("PID")), 1);
    EXPECT_EQ(words.integer(QStringLiteral("NewBool")), 1);
    EXPECT_EQ(words.integer(QStringLiteral("Times"), -1), 0);
    words.addNew();
    words.setValue(QStringLiteral("PID"), 1); // the key is taken
    EXPECT_FALSE(words.update());
    // The refused row is gone from the recordset as well as from the table, so both still count
    // one.
    EXPECT_EQ(words.recordCount(), 1);
    EXPECT_EQ(wordDb.scalar(QStringLiteral("SELECT count(*) FROM OurWord"))->toInt(), 1);
}

TEST_F(DatabaseTest, FilterAndNoCaseColumnsCompareTextWithoutCase)
{
    // Two pairs differ only in case, one of them in a letter outside ASCII. SQLite's built-in
    // NOCASE folds ASCII letters only, so "Émile" and "émile" match only through a wider
    // comparison.
    const QStringList names = { "ann", "ANN", "Émile", "émile", "张三", "Bob", "10" };
    for (const QString &n : names)
        addUser(n, QString(), 1);

    Recordset rs;
    ASSERT_TRUE(rs.openTable(db, QStringLiteral("RecUser")));
    struct Case {
        QVariant value;
        int count;
    };
    // "Ann" matches "ann" and "ANN", hence 2. The number 10 has to find the text "10", and Null
    // finds nothing because every row has a name.
    const Case cases[] = {
        { QStringLiteral("Ann"), 2 },
        { QStringLiteral("ÉMILE"), 2 },
        { QStringLiteral("张三"), 1 },
        { QStringLiteral("bob"), 1 },
        { QStringLiteral("nobody"), 0 },
        { 10, 1 },
        { QVariant(), 0 },
    };
    for (const Case &c : cases) {
        // Each call replaces the filter before it; if filters added up, the second case would
        // already find no rows. The cursor goes to the first match, or to EOF if there is none.
        rs.setFilter(QStringLiteral("username"), c.value);
        EXPECT_EQ(rs.recordCount(), c.count) << c.value.toString().toStdString();
        EXPECT_EQ(rs.eof(), c.count == 0);
        if (c.count > 0) {
            EXPECT_EQ(rs.absolutePosition(), 1);
        }
        // The table's own comparison agrees with the filter.
        if (c.value.isValid()) {
            EXPECT_EQ(
                db.scalar(QStringLiteral("SELECT count(*) FROM RecUser WHERE UserName = ?"), { c.value })
                    ->toInt(),
                c.count)
                << c.value.toString().toStdString();
        }
    }
    rs.setFilter(QStringLiteral("UserPass"), QVariant());
    EXPECT_EQ(rs.recordCount(), 0); // the passwords are "" here, not Null
    rs.clearFilter();
    EXPECT_EQ(rs.recordCount(), names.size());

    // The filter stays through a requery; a new row shows whatever the filter.
    rs.setFilter(QStringLiteral("UserName"), QStringLiteral("ann"));
    rs.addNew();
    rs.setValue(QStringLiteral("UserName"), QStringLiteral("Zed"));
    ASSERT_TRUE(rs.update());
    // Two matches for "ann" plus the new row make 3. The requery applies the filter afresh, which
    // drops "Zed" and leaves 2.
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.text(QStringLiteral("UserName")), QStringLiteral("Zed"));
    ASSERT_TRUE(rs.requery());
    EXPECT_EQ(rs.recordCount(), 2);

    // Here no recordset filter is involved: "bob" and "ZED" find Bob and Zed because the column
    // itself compares without case.
    Recordset ordered;
    ASSERT_TRUE(ordered.open(db,
        QStringLiteral("SELECT UserName FROM RecUser WHERE UserName IN (?, ?) ORDER BY UserName"),
        { QStringLiteral("bob"), QStringLiteral("ZED") }));
    EXPECT_EQ(ordered.recordCount(), 2);
}

// Names a learner can type or an imported file can carry reach every kind of query intact.
TEST_F(DatabaseTest, LearnerNamesTravelAsBoundValues)
{
    // Each name holds something that could end or change a statement put together as text, or that
    // a careless step might alter: quotes, a comma, wildcards, a semicolon, outer spaces, a
    // backslash, letters outside ASCII.
    const QStringList names = {
        "O'Brien",
        "say \"hi\"",
        "a,b",
        "100%",
        "a_b",
        "张三",
        "李四's 书",
        "x'); DROP TABLE RecUser;--",
        "  spaced  ",
        "back\\slash",
    };
    // All names are inserted before any is looked up, so that each lookup runs with the others
    // present. Treated as a LIKE pattern, "a_b" would also match "a,b" and count 2 instead of 1.
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        addUser(name, name + QStringLiteral("-pw"), 1);
        ASSERT_TRUE(
            db.execute(QStringLiteral("INSERT INTO RecOption (UserName, Items, Value) VALUES (?, ?, ?)"),
                { name, QStringLiteral("frmSoundchkAutoRead"), name }));
    }
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(
            db.scalar(QStringLiteral("SELECT count(*) FROM RecUser WHERE UserName = ?"), { name })->toInt(),
            1);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT UserPass FROM RecUser WHERE UserName = ?"), { name })
                      ->toString(),
            name + QStringLiteral("-pw"));
        EXPECT_EQ(*db.execute(QStringLiteral("UPDATE RecUser SET LastDate = ? WHERE UserName = ?"),
                      { QDateTime::currentDateTime(), name }),
            1);

        Recordset rs;
        // The condition is passed with a placeholder and its value apart, so the name does not
        // become part of the SQL here either.
        ASSERT_TRUE(rs.openTable(db, QStringLiteral("RecOption"), QStringLiteral("UserName = ?"), { name }));
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.text(QStringLiteral("Value")), name);
        // The same name goes through the recordset's filter, a different path from the condition
        // above.
        rs.setFilter(QStringLiteral("UserName"), name);
        EXPECT_EQ(rs.recordCount(), 1);
        // Writes the doubled name through the recordset and reads it back through the connection,
        // which covers the values bound by update().
        ASSERT_TRUE(rs.setValue(QStringLiteral("Value"), name + name));
        ASSERT_TRUE(rs.update());
        EXPECT_EQ(
            db.scalar(QStringLiteral("SELECT Value FROM RecOption WHERE UserName = ?"), { name })->toString(),
            name + name);
    }
    // All ten rows are still there, so the name containing DROP TABLE was stored as plain text.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM RecUser"))->toInt(), names.size());
    // Each DELETE must remove exactly one row, its own; a looser match would take a neighbour
    // along and leave a later DELETE with 0.
    for (const QString &name : names)
        EXPECT_EQ(*db.execute(QStringLiteral("DELETE FROM RecUser WHERE UserName = ?"), { name }), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM RecUser"))->toInt(), 0);
}

}
