// The program's three connections and the learner's option store, on real database files.
#include "frame/mdlDataBase.h"
#include "frame/mdlMain.h"
#include "platform/AppPath.h"
#include "platform/InstallationSettings.h"
#include "support/FolderSnapshot.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Global state ties these tests together: AppPath, InstallationSettings, the three connections and
// gUserName live outside the fixture, so TearDown puts them back for the next test.
class InstallationTest : public ::testing::Test {
protected:
    void SetUp() override { install(); }
    // A fresh installation, made the program folder.
    void install()
    {
        // The assignment deletes the folder held before, with its files. A test that calls
        // install() again for a new case therefore closes the databases first.
        dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir->isValid());
        ASSERT_TRUE(TestDatabases::createInstallation(dir->path()));
        AppPath::setProgramFolder(dir->path());
        // Read again only after the program folder has been set, so that the passwords and the key
        // rounds come from the new folder's installation.ini.
        InstallationSettings::reload();
    }
    void TearDown() override
    {
        // Closed here because the database files go when dir is destroyed with the fixture, after
        // TearDown.
        mdlDataBase::CloseDatabases();
        AppPath::setProgramFolder(QString());
        InstallationSettings::reload();
        gUserName.clear();
    }
    QString file(const QString &relative) const { return dir->filePath(relative); }

    // Held by pointer so that install() can swap the folder in the middle of a test; the file
    // paths built by file() change with it.
    std::unique_ptr<QTemporaryDir> dir;
};

TEST_F(InstallationTest, OpenDatabasesOpensAllThreeAndCloseDatabasesClosesThem)
{
    // A program folder given with a trailing separator finds the same files.
    AppPath::setProgramFolder(dir->path() + QStringLiteral("/"));
    ASSERT_TRUE(mdlDataBase::OpenDatabases()) << gContentDb.lastError().toStdString();
    EXPECT_TRUE(gContentDb.isOpen());
    EXPECT_TRUE(gCourseDb.isOpen());
    EXPECT_TRUE(gNewWordDb.isOpen());
    // Both paths are cleaned because the trailing separator set above can leave a doubled one in
    // the joined name, as in "x//Memory/Course.dat".
    EXPECT_EQ(
        QDir::cleanPath(gCourseDb.fileName()), QDir::cleanPath(file(QStringLiteral("Memory/Course.dat"))));
    // Counting the rows of a real table shows that the content can be read with its password,
    // which isOpen() alone does not.
    EXPECT_TRUE(gContentDb.scalar(QStringLiteral("SELECT count(*) FROM Book")).has_value());
    // Opens the option store so that CloseDatabases has an open recordset to close as well.
    ASSERT_TRUE(mdlDataBase::OpenOptionItems(QStringLiteral("Ann")));

    mdlDataBase::CloseDatabases();
    EXPECT_FALSE(gOptionRs.isOpen());
    EXPECT_FALSE(gContentDb.isOpen());
    EXPECT_FALSE(gCourseDb.isOpen());
    EXPECT_FALSE(gNewWordDb.isOpen());
    mdlDataBase::CloseDatabases(); // closing what is closed is harmless
}

// The flags of the table follow the order of opening: content, learner, word book. A file that
// fails leaves those before it open and those after it closed, even when they are intact: without
// Course.dat the expected row is true, false, false, although NewWord.dat is still there.
TEST_F(InstallationTest, OpenDatabasesStopsAtTheFirstFileThatFails)
{
    struct Case {
        const char *what;
        // Runs after install(), on the fresh folder of its own case.
        std::function<void()> spoil;
        bool content, course, newWord;
    };
    // The path is worked out when the inner function runs, not when the table is built. Each case
    // gets a new folder, and a path made earlier would point into one already deleted.
    const auto removeFile = [this](const char *name) { return [this, name] { QFile::remove(file(name)); }; };
    // ReadWrite does not truncate, so the 48 bytes overwrite the start of the file and the rest
    // stays. The file is there to be found but cannot be opened as a database.
    const auto damage = [this](const char *name) {
        return [this, name] {
            QFile f(file(name));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.write(QByteArray(48, 'x'));
        };
    };
    const auto setPasswords = [this](const QByteArray &ini) {
        return [this, ini] {
            QFile f(file(QStringLiteral("installation.ini")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(ini);
            // Closed before the reload, since the text may still be in the buffer of the QFile and
            // the settings are read from the disk.
            f.close();
            InstallationSettings::reload();
        };
    };
    // The password cases keep the right number of rounds and change one password line only;
    // without this line the content database would fail first and the learner and word-book
    // passwords would not be reached.
    const QByteArray rounds = "KdfIter=" + QByteArray::number(TestDatabases::KeyRounds) + "\n";
    const QByteArray rightContent = "Content=" + TestDatabases::ContentPassword.toUtf8() + "\n";
    const QByteArray rightLearner = "Learner=" + TestDatabases::LearnerPassword.toUtf8() + "\n";
    const QByteArray rightWordBook = "WordBook=" + TestDatabases::LearnerPassword.toUtf8() + "\n";

    const Case cases[] = {
        { "content database missing", removeFile("data/tarvessa.ecp"), false, false, false },
        { "learner database missing", removeFile("Memory/Course.dat"), true, false, false },
        { "word book missing", removeFile("Memory/NewWord.dat"), true, true, false },
        { "content database damaged", damage("data/tarvessa.ecp"), false, false, false },
        { "word book damaged", damage("Memory/NewWord.dat"), true, true, false },
        { "wrong learner password",
            setPasswords("[Databases]\n" + rounds + rightContent + "Learner=wrong\n" + rightWordBook), true,
            false, false },
        { "no word-book password", setPasswords("[Databases]\n" + rounds + rightContent + rightLearner), true,
            true, false },
        { "no installation settings",
            [this] {
                QFile::remove(file(QStringLiteral("installation.ini")));
                InstallationSettings::reload();
            },
            false, false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        install();
        c.spoil();
        // Taken after the spoiling, so that the damage done by the test does not count as a change
        // made by opening.
        const auto before = FolderSnapshot::take(dir->path());

        // The result is true only if all three opened; no case here expects that, so partial
        // success must also return false.
        EXPECT_EQ(mdlDataBase::OpenDatabases(), c.content && c.course && c.newWord);
        EXPECT_EQ(gContentDb.isOpen(), c.content);
        EXPECT_EQ(gCourseDb.isOpen(), c.course);
        EXPECT_EQ(gNewWordDb.isOpen(), c.newWord);
        // Comes before the second snapshot, so that closing is covered by the comparison too, and
        // before the next install() deletes the folder.
        mdlDataBase::CloseDatabases();
        // Nothing created, nothing changed.
        EXPECT_EQ(FolderSnapshot::changed(before, FolderSnapshot::take(dir->path())).toStdString(), "");
    }
}

// The rounds of the key derivation stand beside the passwords in the installation settings: a
// count that is missing, not a positive number or not the one the files were made with opens
// none of the three files and changes nothing.
TEST_F(InstallationTest, KeyRoundsComeFromTheInstallationSettings)
{
    // The passwords are right in all the cases, so a failure to open can only come from the count.
    const QByteArray passwords = "Content=" + TestDatabases::ContentPassword.toUtf8()
        + "\nLearner=" + TestDatabases::LearnerPassword.toUtf8()
        + "\nWordBook=" + TestDatabases::LearnerPassword.toUtf8() + "\n";
    struct Case {
        const char *what;
        // No value leaves the KdfIter line out altogether, while an empty one writes "KdfIter="
        // with nothing after it; the two are separate cases.
        std::optional<QByteArray> rounds;
        // One flag is enough for the three connections: the files share one count, so a wrong one
        // already stops at the content database.
        bool opens;
    };
    const Case cases[] = {
        { "the files' own count", QByteArray::number(TestDatabases::KeyRounds), true },
        { "missing", std::nullopt, false },
        { "empty", "", false },
        { "zero", "0", false },
        { "negative", "-" + QByteArray::number(TestDatabases::KeyRounds), false },
        { "not a number", "many", false },
        { "a number with text after it", QByteArray::number(TestDatabases::KeyRounds) + " rounds", false },
        { "another count", QByteArray::number(TestDatabases::KeyRounds * 2), false },
        // The count of files made by the library's defaults, as older installations were.
        { "the library's default count", "64000", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        install();
        QFile ini(file(QStringLiteral("installation.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[Databases]\n" + passwords + (c.rounds ? "KdfIter=" + *c.rounds + "\n" : QByteArray()));
        ini.close();
        InstallationSettings::reload();
        const auto before = FolderSnapshot::take(dir->path());

        EXPECT_EQ(mdlDataBase::OpenDatabases(), c.opens);
        EXPECT_EQ(gContentDb.isOpen(), c.opens);
        EXPECT_EQ(gCourseDb.isOpen(), c.opens);
        EXPECT_EQ(gNewWordDb.isOpen(), c.opens);
        mdlDataBase::CloseDatabases();
        EXPECT_EQ(FolderSnapshot::changed(before, FolderSnapshot::take(dir->path())).toStdString(), "");
    }
}

// Begun at start-up, the opens change no connection until they are finished, then as
// OpenDatabases would; finishing with nothing begun changes nothing.
TEST_F(InstallationTest, BegunOpensTakeEffectWhenFinished)
{
    mdlDataBase::BeginOpenDatabases();
    EXPECT_FALSE(gContentDb.isOpen());
    EXPECT_FALSE(gCourseDb.isOpen());
    EXPECT_TRUE(mdlDataBase::FinishOpenDatabases());
    EXPECT_TRUE(gContentDb.isOpen());
    EXPECT_TRUE(gCourseDb.isOpen());
    EXPECT_TRUE(gNewWordDb.isOpen());
    // Nothing has been begun since the last finish: the call still returns true and leaves the
    // open connections as they are.
    EXPECT_TRUE(mdlDataBase::FinishOpenDatabases());
    EXPECT_TRUE(gCourseDb.isOpen());
    mdlDataBase::CloseDatabases();

    // Only the first file is taken away. The learner database and the word book are intact, yet
    // must stay closed, as with OpenDatabases.
    ASSERT_TRUE(QFile::remove(file(QStringLiteral("data/tarvessa.ecp"))));
    mdlDataBase::BeginOpenDatabases();
    EXPECT_FALSE(mdlDataBase::FinishOpenDatabases());
    EXPECT_FALSE(gContentDb.isOpen());
    EXPECT_FALSE(gCourseDb.isOpen());
    EXPECT_FALSE(gNewWordDb.isOpen());
}

// Adds a logged-on learner with an open option store. The base TearDown closes the store and
// clears gUserName.
class OptionStoreTest : public InstallationTest {
protected:
    void SetUp() override
    {
        // The installation has to exist before the databases open, and the learner database has to
        // be open before the option store can be.
        InstallationTest::SetUp();
        ASSERT_TRUE(mdlDataBase::OpenDatabases());
        gUserName = learner;
        ASSERT_TRUE(mdlDataBase::OpenOptionItems(gUserName));
    }
    // Counts in the table itself, past the option store, to show what was really stored. count(*)
    // gives a row even when nothing matches, so the result can be used directly while the learner
    // database is open.
    int rows(const QString &items, const QString &user) const
    {
        return gCourseDb
            .scalar(QStringLiteral("SELECT count(*) FROM RecOption WHERE Items = ? AND UserName = ?"),
                { items, user })
            ->toInt();
    }
    // Puts a row in past the option store; the tests open the store again afterwards so that it is
    // read with the row in place. An empty QVariant is stored as NULL.
    void addRow(const QString &user, const QString &items, const QVariant &value)
    {
        ASSERT_TRUE(gCourseDb.execute(
            QStringLiteral("INSERT INTO RecOption (UserName, Items, Value) VALUES (?, ?, ?)"),
            { user, items, value }));
    }

    // The apostrophe would end a text literal if the name were pasted into an SQL statement; the
    // double quotes, the percent sign and the Chinese character must come through unchanged too.
    const QString learner = QStringLiteral("O'Brien \"张\" 100%");
};

TEST_F(OptionStoreTest, FirstOpeningReadsDefaultsAndClosingLeavesOneRowPerItem)
{
    struct Item {
        const char *items, *defaultValue, *saved;
    };
    // Two items are saved with the value that is also their default, and must still get a row of
    // their own.
    const Item items[] = {
        { "frmConverseChkChinese", "1", "0" },
        { "frmConversechkWord", "0", "0" },
        { "frmConversecmbReadTimes", "90", "60" },
        { "frmChoosetxtLesson", "", "第3课, 'x'" },
        { "frmSoundchkAutoRead", "1", "1" },
    };
    for (const Item &i : items)
        EXPECT_EQ(mdlDataBase::ReadOptionItem(i.items, i.defaultValue), QString::fromUtf8(i.defaultValue))
            << i.items;
    // The first round adds the rows and the second finds them there, so one row per item
    // afterwards means that the second write updated.
    for (int round = 0; round < 2; ++round)
        for (const Item &i : items)
            mdlDataBase::WriteOptionItem(i.items, QString::fromUtf8(i.saved));
    for (const Item &i : items) {
        SCOPED_TRACE(i.items);
        EXPECT_EQ(rows(i.items, learner), 1);
        // None of the saved values is "default", so a match can only come from the stored row.
        EXPECT_EQ(
            mdlDataBase::ReadOptionItem(i.items, QStringLiteral("default")), QString::fromUtf8(i.saved));
    }
    // Written at once: a fresh recordset sees the stored values.
    ASSERT_TRUE(mdlDataBase::OpenOptionItems(learner));
    // The default passed is "1" and the stored value "0", so falling back to the default would
    // show.
    EXPECT_EQ(mdlDataBase::ReadOptionItem(QStringLiteral("frmConversechkWord"), QStringLiteral("1")),
        QStringLiteral("0"));
    EXPECT_EQ(mdlDataBase::ReadOptionItem(QStringLiteral("frmChoosetxtLesson"), QString()),
        QStringLiteral("第3课, 'x'"));
}

TEST_F(OptionStoreTest, DuplicateRowsReadTheDefaultAndEveryWriteAddsARow)
{
    const QString item = QStringLiteral("frmSoundcmbReadTimes");
    addRow(learner, item, QStringLiteral("5"));
    addRow(learner, item, QStringLiteral("6"));
    addRow(QStringLiteral("Ann"), QStringLiteral("frmSearchchkOnlyWord"), QStringLiteral("1"));
    ASSERT_TRUE(mdlDataBase::OpenOptionItems(learner));

    // With two rows for one item neither 5 nor 6 is taken; the caller's default 2 comes back.
    EXPECT_EQ(mdlDataBase::ReadOptionItem(item, QStringLiteral("2")), QStringLiteral("2"));
    mdlDataBase::WriteOptionItem(item, QStringLiteral("7"));
    // Two rows were put in and the write added a third instead of updating one; the next write
    // makes four.
    EXPECT_EQ(rows(item, learner), 3);
    mdlDataBase::WriteOptionItem(item, QStringLiteral("8"));
    EXPECT_EQ(rows(item, learner), 4);
    EXPECT_EQ(mdlDataBase::ReadOptionItem(item, QStringLiteral("2")), QStringLiteral("2"));

    // Another learner's rows are not this learner's.
    EXPECT_EQ(mdlDataBase::ReadOptionItem(QStringLiteral("frmSearchchkOnlyWord"), QStringLiteral("0")),
        QStringLiteral("0"));
    // Ann already has a row for this item, but the write belongs to the learner whose store is
    // open, so her row keeps its value 1.
    mdlDataBase::WriteOptionItem(QStringLiteral("frmSearchchkOnlyWord"), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("frmSearchchkOnlyWord"), QStringLiteral("Ann")), 1);
    EXPECT_EQ(
        gCourseDb.scalar(QStringLiteral("SELECT Value FROM RecOption WHERE UserName = 'Ann'"))->toString(),
        QStringLiteral("1"));
}

TEST_F(OptionStoreTest, NullReadsAsEmptyAndAClosedStoreChangesNothing)
{
    addRow(learner, QStringLiteral("frmNewWordcmbSpace"), QVariant());
    ASSERT_TRUE(mdlDataBase::OpenOptionItems(learner));
    // A single row holding NULL counts as found: the answer is empty text, not the default 2.
    EXPECT_EQ(
        mdlDataBase::ReadOptionItem(QStringLiteral("frmNewWordcmbSpace"), QStringLiteral("2")), QString());

    // Closes the recordset alone. The learner database stays open, so the table can still be
    // counted below.
    gOptionRs.close();
    EXPECT_EQ(mdlDataBase::ReadOptionItem(QStringLiteral("frmNewWordcmbSpace"), QStringLiteral("2")),
        QStringLiteral("2"));
    // One write is for an item that has a row and one for an item that has none; the count of 1
    // shows that neither added anything.
    mdlDataBase::WriteOptionItem(QStringLiteral("frmNewWordcmbSpace"), QStringLiteral("9"));
    mdlDataBase::WriteOptionItem(QStringLiteral("frmNewWordchkType"), QStringLiteral("1"));
    EXPECT_EQ(gCourseDb.scalar(QStringLiteral("SELECT count(*) FROM RecOption"))->toInt(), 1);

    // With the learner database closed, the log-on cannot open the store at all.
    mdlDataBase::CloseDatabases();
    EXPECT_FALSE(mdlDataBase::OpenOptionItems(learner));
    EXPECT_EQ(mdlDataBase::ReadOptionItem(QStringLiteral("frmNewWordchkType"), QStringLiteral("1")),
        QStringLiteral("1"));
    // There is nothing left to look into here: the write only has to return without a store or a
    // database behind it.
    mdlDataBase::WriteOptionItem(QStringLiteral("frmNewWordchkType"), QStringLiteral("0"));
}

}
