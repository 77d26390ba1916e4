/*
 * Builds a small course into a temporary installation and reads the result back through the
 * program's own database, settings and cipher code. The fixture writes the course text files,
 * parses them into a model and runs the builder. The tests then open the databases with passwords
 * from the built settings and compare the deciphered fields with that model. Program folder,
 * settings and cipher keys are shared by the whole process, so they are reset after each fixture
 * test. The remaining tests check the text transformations of the settings files directly, and
 * compare the ready-made demo installation with its course source.
 */
#include "CourseModel.h"
#include "DatabaseWriter.h"
#include "InstallationBuilder.h"
#include "InstallationFiles.h"

#include "frame/mdlDataBase.h"
#include "frame/mdlEncrypt.h"
#include "platform/AppPath.h"
#include "platform/Database.h"
#include "platform/InstallationSettings.h"
#include "support/TestInstallation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The path is joined by literal concatenation, so the macro must expand to a quoted string.
const QString CourseSource = QStringLiteral(TARVESSA_SOURCE_DIR "/course");

// A long text crosses the cipher's pieces of 128 bytes.
const QString LongEnglish = QStringLiteral(
    "When the 8:15 train didn't come, we waited - and waited - on the cold platform, and at last "
    "a man said, \"It's not coming today, I'm afraid.\"");

// Lesson 2 stands before lesson 1, so model order and database order differ. Only the first
// sentence has marks and the second has no note, which exercises the computed marks and the Null
// note. The quotes, apostrophes and full-width signs must survive both the SQL and the cipher. %1
// becomes LongEnglish, whose 140 characters pass 128 bytes even at one byte each.
const char *const FixtureBook = R"(book: 3
title-cn: 测试用书

lesson: 2
title: Tom's "Big" Day
title-cn: 汤姆的“大”日子

en: Don't go - it's only 5 o'clock!
cn: 别走——才5点钟！
note: Don't 是 do not 的缩写。
marks: 0.5 2.5

en: %1
cn: 8点15分的火车没来，我们在寒冷的站台上等了又等，最后一个男人说：“恐怕它今天不来了。”

en: Yes.
cn: 是的。
note: 简短回答。

lesson: 1
title: First
title-cn: 第一课

en: Hello, Anna.
cn: 你好，安娜。
)";

// The columns are word, phonetic, meaning, English example, Chinese example and an optional flag.
// "hello" leaves both examples blank to reach the Null case, and two words carry an apostrophe to
// test quoting in filters and queries.
const char *const FixtureDictionary = R"(don't | dəʊnt | 不（do not 的缩写） | Don't worry, it's fine. | 别担心，没事。
hello | həˈləʊ | 你好 | |
o'clock | əˈklɒk | ……点钟 | It's 5 o'clock. | 现在5点钟。 | no-recording
)";

// ASSERT_TRUE returns from the function it stands in and therefore needs one that returns void.
// The file is flushed and closed when f goes out of scope, before the course is read.
void writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A course folder in a temporary folder, with the demo course's installation settings.
class BuiltFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString course = m_dir.filePath("course");
        QDir().mkpath(course);
        writeFile(course + "/course.txt", "DataVersion: 7.1 beta\nSoundVersion: 2026-06\nbook: book.txt\ndictionary: dictionary.txt\n");
        writeFile(course + "/book.txt", QString::fromUtf8(FixtureBook).arg(LongEnglish).toUtf8());
        writeFile(course + "/dictionary.txt", FixtureDictionary);
        // The passwords that open() looks up later come from this settings file, so the build
        // needs it in the course folder.
        ASSERT_TRUE(QFile::copy(CourseSource + "/installation.ini", course + "/installation.ini"));
        ASSERT_TRUE(QFile::copy(CourseSource + "/tq4815.ini", course + "/tq4815.ini"));
        QString error;
        m_course = *readCourse(course, &error);
        InstallationBuilder::Options options;
        // The tests on this fixture look only at databases and settings, so the build can do
        // without the sound files.
        options.withMedia = false;
        ASSERT_TRUE(InstallationBuilder::build(course, out(), options, &error)) << qPrintable(error);
    }
    void TearDown() override
    {
        // The temporary folder is deleted with the fixture, after this runs. The folder is reset
        // before the reload so that neither the settings nor the cached cipher keys of this
        // installation reach the next test.
        AppPath::setProgramFolder(QString());
        InstallationSettings::reload();
        mdlEncrypt::ForgetCipherKeys();
    }
    QString out() const { return m_dir.filePath("install"); }
    bool open(Connection &db, const char *file, const char *passwordKey)
    {
        // File name and password are both looked up in the current installation, so this works
        // only after SetUp has built one. The key rounds must equal those the file was made with,
        // or the right password fails too.
        return db.open(AppPath::file(QString::fromLatin1(file)),
            InstallationSettings::value("Databases", QString::fromLatin1(passwordKey)),
            DatabaseWriter::KeyRounds);
    }

    QTemporaryDir m_dir;
    Course m_course;
};
}

// Every field written by the builder reads back through the program's own reading path.
TEST_F(BuiltFixture, ContentFieldsReadBackThroughTheProgramsDecoding)
{
    // SetUp never sets the program folder itself. The build must leave it on the new installation,
    // because open() finds its files and passwords through it.
    EXPECT_EQ(AppPath::programFolder(), QDir(out()).absolutePath());
    Connection db;
    ASSERT_TRUE(open(db, DatabaseWriter::ContentFile, "Content"));

    Recordset books;
    ASSERT_TRUE(books.open(db, "SELECT BookID, BookNameCn FROM Book ORDER BY BookID"));
    ASSERT_EQ(books.recordCount(), 1);
    EXPECT_EQ(books.integer("BookID"), 3);
    EXPECT_EQ(books.text("BookNameCn"), QStringLiteral("测试用书"));

    Recordset lessons;
    ASSERT_TRUE(lessons.open(db, "SELECT * FROM Lesson WHERE BOOKID = ? ORDER BY LessonID", { 3 }));
    ASSERT_EQ(lessons.recordCount(), 2);
    // Lesson 1 comes first here because of the ORDER BY, although the book text lists lesson 2
    // first.
    EXPECT_EQ(lessons.integer("LessonID"), 1);
    lessons.moveNext();
    EXPECT_EQ(lessons.text("LessonNameEn"), QStringLiteral("Tom's \"Big\" Day"));
    EXPECT_EQ(lessons.text("LessonNameCn"), QStringLiteral("汤姆的“大”日子"));

    Recordset base;
    ASSERT_TRUE(base.open(db, "SELECT DataVersion, SoundVersion FROM BaseParameter"));
    ASSERT_EQ(base.recordCount(), 1);
    EXPECT_EQ(base.text("DataVersion"), QStringLiteral("7.1 beta"));
    EXPECT_EQ(base.text("SoundVersion"), QStringLiteral("2026-06"));

    // The model keeps the order of the book text, so lessons[0] is the lesson numbered 2, the one
    // the query below selects.
    const CourseLesson &expected = m_course.books[0].lessons[0];
    Recordset rows;
    ASSERT_TRUE(rows.open(db, "SELECT * FROM Content WHERE BookID = ? AND LessonID = ? ORDER BY ContentID", { 3, 2 }));
    ASSERT_EQ(rows.recordCount(), expected.sentences.size());
    // Marks are stored in tenths of a second: "0.5 2.5" becomes 5 and 25. A sentence without marks
    // starts where the one before it ended and lasts 3 seconds, so the next two run from 25 to 55
    // and from 55 to 85.
    const int marks[][2] = { { 5, 25 }, { 25, 55 }, { 55, 85 } };
    for (int i = 0; i < expected.sentences.size(); ++i, rows.moveNext()) {
        const CourseSentence &s = expected.sentences[i];
        EXPECT_EQ(rows.integer("ContentID"), i + 1) << "no gaps";
        // ContentID must count from 1 within the lesson without a break, because it has to equal
        // the row's position in the recordset.
        EXPECT_EQ(rows.absolutePosition(), rows.integer("ContentID"));
        EXPECT_EQ(mdlEncrypt::DecodeField(rows.text("ContentEn")), s.en);
        EXPECT_EQ(mdlEncrypt::DecodeField(rows.text("ContentCn")), s.cn);
        if (s.note.isEmpty())
            EXPECT_FALSE(rows.value("PromptCn").isValid()) << "no note is stored as Null";
        else
            EXPECT_EQ(mdlEncrypt::DecodeField(rows.text("PromptCn")), s.note);
        EXPECT_EQ(mdlEncrypt::DecodeField(rows.text("StartNum")).toInt(), marks[i][0]);
        EXPECT_EQ(mdlEncrypt::DecodeField(rows.text("EndNum")).toInt(), marks[i][1]);
        // Comparing with the plain hex form shows that the text was really enciphered and not just
        // written as hex.
        EXPECT_NE(rows.text("ContentEn"), mdlEncrypt::TextToHex(s.en)) << "stored enciphered";
    }
    // No lesson is needed in this query: lesson 1 has a single sentence, so only lesson 2 has a
    // second one.
    EXPECT_EQ(mdlEncrypt::DecodeField(db.scalar("SELECT ContentEn FROM Content WHERE ContentID = 2")->toString()), LongEnglish);

    // The key rounds are right and only the password differs, so the refusal comes from the
    // password.
    Connection wrong;
    EXPECT_FALSE(
        wrong.open(AppPath::file("data\\tarvessa.ecp"), "Pt5sGk8bWq3nHz6cUy2D", DatabaseWriter::KeyRounds));
}

// The builder chooses the key rounds of the files it makes and keeps them in installation.ini
// beside the passwords, where the program's start-up finds them. Files made by the library's
// default rounds, as older builds of the builder made them, do not open with these settings: such
// an installation is built anew.
TEST_F(BuiltFixture, TheFilesOpenWithTheKeyRoundsOfTheirSettings)
{
    EXPECT_EQ(
        InstallationSettings::value("Databases", "KdfIter"), QString::number(DatabaseWriter::KeyRounds));
    EXPECT_TRUE(mdlDataBase::OpenDatabases());
    mdlDataBase::CloseDatabases();

    // The learner file is replaced by one with the same password but 64000 rounds, so the rounds
    // alone make the open fail. This holds only while KeyRounds is a different number. The
    // databases are closed before the file is removed, and the new file is closed before the
    // program tries it.
    const QString older = AppPath::file(QString::fromLatin1(DatabaseWriter::LearnerFile));
    ASSERT_TRUE(QFile::remove(older));
    Connection made;
    ASSERT_TRUE(made.create(older, InstallationSettings::value("Databases", "Learner"), 64000));
    made.close();
    EXPECT_FALSE(mdlDataBase::OpenDatabases());
    // One unreadable file makes the whole call fail, yet the list names just that file and not the
    // others.
    ASSERT_EQ(mdlDataBase::UnopenedFiles().size(), 1);
    EXPECT_EQ(mdlDataBase::UnopenedFiles()[0].path, older);
    mdlDataBase::CloseDatabases();
}

// The key rounds go into the [Databases] section of the settings text and nothing else changes.
TEST(InstallationSettingsText, KeyRoundsAreSetInTheDatabasesSection)
{
    const QByteArray added = "; Rounds of the key derivation of the database files, set by the installation "
                             "builder.\nKdfIter=4000\n";
    struct Case {
        const char *what;
        QByteArray text, expected;
    };
    // The first case keeps KdfIter=9 under [Web], since the key counts only inside [Databases]. A
    // replaced line loses the spaces around "=" and gets no comment line. In the third case the
    // text lacks its last newline, which is supplied before the blank line and the new section.
    const Case cases[] = {
        { "added first in the section", "; top\n[Databases]\nContent=a\n\n[Web]\nKdfIter=9\n",
            "; top\n[Databases]\n" + added + "Content=a\n\n[Web]\nKdfIter=9\n" },
        { "replaced where it stands", "[Databases]\nContent=a\nKdfIter = 64000\nLearner=b\n",
            "[Databases]\nContent=a\nKdfIter=4000\nLearner=b\n" },
        { "a section of its own when there is none", "[Web]\nHome=x",
            "[Web]\nHome=x\n\n[Databases]\n" + added },
        { "a longer key is another key", "[Databases]\nKdfIterations=1\n",
            "[Databases]\n" + added + "KdfIterations=1\n" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(InstallationFiles::settingsWithKeyRounds(c.text, 4000), c.expected);
    }
}

TEST_F(BuiltFixture, DictionaryFieldsReadBackWithKeyOne)
{
    Connection db;
    ASSERT_TRUE(open(db, DatabaseWriter::DictionaryFile, "Dictionary"));
    Recordset rs;
    ASSERT_TRUE(rs.open(db, "Select WordID, WordName, WordMean, WordPhonetic, EnglishExample, ChineseExample From RecWord"));
    ASSERT_EQ(rs.recordCount(), m_course.dictionary.size());
    // Dictionary fields are enciphered with key 1, while DecodeField, used for the lesson content,
    // reads key 0; hence this separate decoding.
    const auto key1 = [](const QString &v) {
        return mdlEncrypt::HexToText(mdlEncrypt::CipherHex(0, mdlEncrypt::GetCipherKey(1), v));
    };
    for (const DictionaryEntry &e : m_course.dictionary) {
        // Each filter replaces the one before. The upper-case word must still find its row, so
        // "DON'T" finds "don't": the comparison ignores case and copes with the apostrophe.
        rs.setFilter("WordName", e.word.toUpper());
        ASSERT_EQ(rs.recordCount(), 1) << qPrintable(e.word);
        EXPECT_EQ(rs.text("WordName"), e.word);
        EXPECT_EQ(key1(rs.text("WordMean")), e.meaning);
        EXPECT_NE(rs.text("WordMean"), e.meaning);
        // Only the meaning and the English example are enciphered; the phonetic and the Chinese
        // example are compared as stored.
        EXPECT_EQ(rs.text("WordPhonetic"), e.phonetic);
        if (e.exampleEn.isEmpty()) {
            EXPECT_FALSE(rs.value("EnglishExample").isValid());
            EXPECT_FALSE(rs.value("ChineseExample").isValid());
        } else {
            EXPECT_EQ(key1(rs.text("EnglishExample")), e.exampleEn);
            EXPECT_EQ(rs.text("ChineseExample"), e.exampleCn);
        }
    }
    // Reading the course turns the phonetic signs into plain ASCII: "dəʊnt" becomes "d@Unt", with
    // ə as @ and ʊ as U.
    EXPECT_EQ(m_course.dictionary[0].phonetic, QStringLiteral("d@Unt"));
    EXPECT_EQ(*db.scalar("SELECT COUNT(*) FROM RecWord WHERE WordName = ?", { "DON'T" }), 1);
    // After the loop the recordset still stands on the row of the last entry, which is why the
    // comparison is with last().
    EXPECT_EQ(mdlEncrypt::DecodeField(rs.text("WordMean")) == m_course.dictionary.last().meaning, false)
        << "key 0 does not read the dictionary";
}

// The learner and word-book databases start empty, and rows added as the program adds them take the defaults.
TEST_F(BuiltFixture, LearnerAndWordBookStartEmptyWithTheirDefaults)
{
    Connection learner, words;
    ASSERT_TRUE(open(learner, DatabaseWriter::LearnerFile, "Learner"));
    ASSERT_TRUE(open(words, DatabaseWriter::WordBookFile, "WordBook"));
    for (const char *table : { "RecUser", "RecStudy", "RecOption" })
        EXPECT_EQ(learner.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table))->toInt(), 0) << table;
    EXPECT_EQ(words.scalar("SELECT COUNT(*) FROM OurWord")->toInt(), 0);

    Recordset user;
    ASSERT_TRUE(user.openTable(learner, "RecUser"));
    EXPECT_EQ(user.fieldNames().size(), 17);
    EXPECT_EQ(user.fieldNames().first(), QStringLiteral("UserName"));
    // Of the 17 fields, mid(14) leaves the last three, so both the names and their order at the
    // end of the table are fixed.
    EXPECT_EQ(user.fieldNames().mid(14), (QStringList { "cmbReadTimes", "chkErrRead", "chkType" }));
    user.addNew();
    user.setValue("UserName", QStringLiteral("小明"));
    user.setValue("UserPass", QString(""));
    ASSERT_TRUE(user.update());
    EXPECT_EQ(user.value("LogOnNum").toInt(), 0);
    // toInt() gives 0 for Null as well, so the line above cannot tell a stored default from a
    // missing one; this check does.
    EXPECT_TRUE(user.value("LogOnNum").isValid());
    EXPECT_EQ(user.integer("cmbReadTimes"), 3);
    EXPECT_EQ(learner.scalar("SELECT COUNT(*) FROM RecUser WHERE UserName = ?", { "小明" })->toInt(), 1);

    Recordset study;
    ASSERT_TRUE(study.openTable(learner, "RecStudy"));
    EXPECT_EQ(study.fieldNames(),
              (QStringList { "UserName", "BookNameCn", "BookID", "LessonNameEn", "LessonID", "ReviewDate", "ReviewNum" }));

    ASSERT_TRUE(learner.execute("INSERT INTO RecOption (UserName, Items, Value) VALUES (?, ?, ?)",
                                { "Anna", "frmTarvessacmbSpeed", "3" }));
    // The row was added as "Anna" and is found as "ANNA": user and item names compare without
    // regard to case.
    EXPECT_EQ(learner.scalar("SELECT Value FROM RecOption WHERE UserName = ? AND Items = ?",
                             { "ANNA", "FRMTARVESSACMBSPEED" })->toString(), QStringLiteral("3"));

    ASSERT_TRUE(words.execute("INSERT INTO OurWord (User, NewWord, ErrTimes, Book, Lesson, Number) VALUES (?, ?, 1, 1, 2, 3)",
                              { "Anna", "don^t" }));
    Recordset word;
    ASSERT_TRUE(word.open(words, "SELECT * FROM OurWord WHERE User = ?", { "anna" }));
    ASSERT_EQ(word.recordCount(), 1);
    // The insert names neither PID nor the three columns after it, so their values come from the
    // table. The fallback of -1 keeps a missing value apart from a stored 0.
    EXPECT_EQ(word.integer("PID"), 1);
    EXPECT_EQ(word.integer("NewBool", -1), 1);
    EXPECT_EQ(word.integer("Times", -1), 0);
    EXPECT_EQ(word.integer("RightTimes", -1), 0);
}

// The look settings are in the Chinese code page with "?" after every value.
TEST(LookSettings, ValuesEndInAQuestionMarkInTheChineseCodePage)
{
    QString error;
    const auto bytes = InstallationFiles::lookSettings(
        QStringLiteral("; comment\n[FONTfrmTarvessa]\ntxtChinese_NAME = 宋体\n\n[COLOURfrmSkin]\nlblCaption_FONT=12582912\n"), &error);
    ASSERT_TRUE(bytes) << qPrintable(error);
    // The comment and the blank lines are dropped, the spaces around "=" go, and section lines get
    // no "?". The two characters of 宋体 come out as four bytes.
    EXPECT_EQ(*bytes, QByteArray("[FONTfrmTarvessa]\ntxtChinese_NAME=\xCB\xCE\xCC\xE5?\n[COLOURfrmSkin]\nlblCaption_FONT=12582912?\n"));
    // A line that is neither a section, a comment nor a key with "=" makes the whole conversion
    // fail instead of being skipped.
    EXPECT_FALSE(InstallationFiles::lookSettings(QStringLiteral("[A]\nnot a setting\n"), &error));
}

// The demo installation that every window's tests copy holds real databases.
TEST(DemoInstallation, HoldsTheDemoCourse)
{
    TestInstallation install;
    ASSERT_TRUE(install.isValid());
    // Keys cached from an installation used earlier in the process would decipher this one
    // wrongly, so they are dropped before the first read and again at the end.
    mdlEncrypt::ForgetCipherKeys();
    Connection content;
    ASSERT_TRUE(content.open(install.file("data/tarvessa.ecp"),
        InstallationSettings::value("Databases", "Content"), DatabaseWriter::KeyRounds));
    QString error;
    const auto course = readCourse(CourseSource, &error);
    ASSERT_TRUE(course) << qPrintable(error);
    // The expected numbers come from the course source, so a changed course needs a rebuilt demo
    // installation and no edit here.
    EXPECT_EQ(content.scalar("SELECT COUNT(*) FROM Book")->toInt(), course->books.size());
    // This relies on the course listing lesson 1 of book 1 first, since the model is indexed by
    // position and the query by number.
    EXPECT_EQ(mdlEncrypt::DecodeField(content.scalar("SELECT ContentEn FROM Content WHERE BookID = 1 AND LessonID = 1 AND ContentID = 1")->toString()),
              course->books[0].lessons[0].sentences[0].en);
    Connection dictionary;
    ASSERT_TRUE(dictionary.open(install.file("data/ResourceAl.dat"),
        InstallationSettings::value("Databases", "Dictionary"), DatabaseWriter::KeyRounds));
    EXPECT_EQ(dictionary.scalar("SELECT COUNT(*) FROM RecWord")->toInt(), course->dictionary.size());
    QFile look(install.file("tq4815.dat"));
    ASSERT_TRUE(look.open(QIODevice::ReadOnly));
    EXPECT_TRUE(look.readAll().contains("lblCaption_FONT=12582912?"));
    mdlEncrypt::ForgetCipherKeys();
}
