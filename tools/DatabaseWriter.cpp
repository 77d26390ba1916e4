/*
 * Creates the password-protected SQLite files of an installation and fills two of them from the
 * course model. Each writer goes through createDatabase, which replaces the old file and runs a
 * list of schema statements; the content and dictionary writers then insert their rows in one
 * transaction. Enciphered texts pass through encodeChecked, which deciphers its own result before
 * a row is stored. The first failure stops the work, puts its reason in error and rolls back the
 * rows inserted so far. The cipher keys come from mdlEncrypt, so the right program folder must be
 * in use before rows are written.
 */
#include "DatabaseWriter.h"

#include "frame/mdlEncrypt.h"
#include "platform/AppPath.h"
#include "platform/Database.h"
#include "platform/InstallationSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The unique indexes refuse a second row with the same ids, so a course that repeats a lesson
// number within one book fails at the insert. StartNum and EndNum are TEXT because they hold
// enciphered marks, not plain numbers.
const QStringList ContentSchema = {
    QStringLiteral("CREATE TABLE Book (BookID INTEGER NOT NULL, BookNameCn TEXT)"),
    QStringLiteral("CREATE UNIQUE INDEX BookOrder ON Book (BookID)"),
    QStringLiteral("CREATE TABLE Lesson (BookId INTEGER NOT NULL, LessonID INTEGER NOT NULL, "
                   "LessonNameEn TEXT, LessonNameCn TEXT)"),
    QStringLiteral("CREATE UNIQUE INDEX LessonOrder ON Lesson (BookId, LessonID)"),
    QStringLiteral("CREATE TABLE Content (BookID INTEGER NOT NULL, LessonID INTEGER NOT NULL, "
                   "ContentID INTEGER NOT NULL, ContentEn TEXT, ContentCn TEXT, PromptCn TEXT, "
                   "StartNum TEXT, EndNum TEXT)"),
    QStringLiteral("CREATE UNIQUE INDEX ContentOrder ON Content (BookID, LessonID, ContentID)"),
    QStringLiteral("CREATE TABLE BaseParameter (DataVersion TEXT, SoundVersion TEXT)"),
};

// An index takes over the collation of its column, so the NOCASE declared on UserName and Items
// also holds for lookups through these indexes. SQLite's NOCASE folds only the ASCII letters. The
// indexes are not unique: the tables themselves accept a second row with the same name.
const QStringList LearnerSchema = {
    QStringLiteral("CREATE TABLE RecUser ("
                   "UserName TEXT COLLATE NOCASE, UserPass TEXT, LastDate DATETIME, chkStudyPlan INTEGER, "
                   "BookID INTEGER, LessonID INTEGER, LogOnNum INTEGER DEFAULT 0, "
                   "ChineseChk INTEGER, EnglishChk INTEGER, ChkText INTEGER, ChkTo INTEGER, "
                   "ChkDisplay INTEGER, CmbSecond INTEGER, chkNext INTEGER, "
                   "cmbReadTimes INTEGER DEFAULT 3, chkErrRead INTEGER DEFAULT 1, chkType INTEGER DEFAULT 1)"),
    QStringLiteral("CREATE INDEX RecUserName ON RecUser (UserName)"),
    QStringLiteral("CREATE TABLE RecStudy (UserName TEXT COLLATE NOCASE, BookNameCn TEXT, BookID INTEGER, "
                   "LessonNameEn TEXT, LessonID INTEGER, ReviewDate DATETIME, ReviewNum INTEGER DEFAULT 0)"),
    QStringLiteral("CREATE INDEX RecStudyName ON RecStudy (UserName)"),
    QStringLiteral("CREATE TABLE RecOption (UserName TEXT COLLATE NOCASE, Items TEXT COLLATE NOCASE, Value TEXT)"),
    QStringLiteral("CREATE INDEX RecOptionItem ON RecOption (UserName, Items)"),
};

// AUTOINCREMENT keeps the PID of a deleted row from being given out again.
const QStringList WordBookSchema = {
    QStringLiteral("CREATE TABLE OurWord (PID INTEGER PRIMARY KEY AUTOINCREMENT, User TEXT COLLATE NOCASE, "
                   "NewWord TEXT, NewBool INTEGER DEFAULT 1, Times INTEGER DEFAULT 0, "
                   "RightTimes INTEGER DEFAULT 0, ErrTimes INTEGER DEFAULT 0, Book INTEGER, Lesson INTEGER, "
                   "Number INTEGER)"),
    QStringLiteral("CREATE INDEX OurWordUser ON OurWord (User, Book, Lesson)"),
};

// WordName is indexed but not unique, so a word may have several entries, told apart by WordID.
const QStringList DictionarySchema = {
    QStringLiteral("CREATE TABLE RecWord (WordID INTEGER PRIMARY KEY, WordName TEXT COLLATE NOCASE, "
                   "WordMean TEXT, WordPhonetic TEXT, EnglishExample TEXT, ChineseExample TEXT)"),
    QStringLiteral("CREATE INDEX RecWordName ON RecWord (WordName)"),
};

// The values of these statements are bound by position: a change to a column list must be matched
// in the value lists of writeContent and writeDictionary.
const QString InsertBook = QStringLiteral("INSERT INTO Book (BookID, BookNameCn) VALUES (?, ?)");
const QString InsertLesson
    = QStringLiteral("INSERT INTO Lesson (BookId, LessonID, LessonNameEn, LessonNameCn) VALUES (?, ?, ?, ?)");
const QString InsertContent = QStringLiteral(
    "INSERT INTO Content (BookID, LessonID, ContentID, ContentEn, ContentCn, PromptCn, StartNum, EndNum) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
const QString InsertBaseParameter = QStringLiteral("INSERT INTO BaseParameter (DataVersion, SoundVersion) VALUES (?, ?)");
const QString InsertWord = QStringLiteral(
    "INSERT INTO RecWord (WordID, WordName, WordMean, WordPhonetic, EnglishExample, ChineseExample) "
    "VALUES (?, ?, ?, ?, ?, ?)");

// Used for the optional columns PromptCn, EnglishExample and ChineseExample, where an absent text
// is passed on as an invalid QVariant and not as an empty string.
QVariant nullWhenEmpty(const QString &value)
{
    return value.isEmpty() ? QVariant() : QVariant(value);
}

// Opens a new database file in place of an older one and lays out its tables.
bool createDatabase(Connection &db, const QString &file, const QString &password, const QStringList &schema,
                    QString *error)
{
    // This check and the making of the folder come before the removal below, so a failure in
    // either leaves an older database in place.
    if (password.isEmpty()) {
        *error = QStringLiteral("%1: the installation settings give no password").arg(file);
        return false;
    }
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        *error = QStringLiteral("%1: the folder cannot be made").arg(file);
        return false;
    }
    // The side files go too: SQLite would take a journal or write-ahead log left by the old
    // database for one belonging to the new file of the same name. A file that does not exist is
    // no error here.
    for (const QString &stale : { file, file + QStringLiteral("-journal"), file + QStringLiteral("-wal") })
        QFile::remove(stale);
    if (!db.create(file, password, DatabaseWriter::KeyRounds)) {
        *error = QStringLiteral("%1: cannot be created: %2").arg(file, db.lastError());
        return false;
    }
    // The statements run in list order, which puts each table before its index. The message names
    // the statement that failed.
    for (const QString &sql : schema)
        if (!db.execute(sql)) {
            *error = QStringLiteral("%1: %2: %3").arg(file, sql, db.lastError());
            return false;
        }
    return true;
}

// An enciphered field, checked to read back as given (a character outside the Chinese code page
// or a text the cipher cannot keep would otherwise reach the learner changed).
std::optional<QString> encodeChecked(const QString &text, bool dictionary, const QString &where, QString *error)
{
    // The same flag picks both directions, so a dictionary text (key 1) is never checked with the
    // functions for the course texts.
    const QString stored = dictionary ? DatabaseWriter::encodeDictionaryField(text) : mdlEncrypt::EncodeField(text);
    const QString back = dictionary ? DatabaseWriter::decodeDictionaryField(stored) : mdlEncrypt::DecodeField(stored);
    // An empty stored form for a text that is not empty is refused as well, whatever it decodes
    // to.
    if (back != text || (stored.isEmpty() && !text.isEmpty())) {
        *error = QStringLiteral("%1: \"%2\" does not read back as stored (it reads \"%3\")").arg(where, text, back);
        return std::nullopt;
    }
    return stored;
}

// Turns the last database error into the message and gives false, so callers can return its result
// directly. The error is read before the rollback, which is itself a database call and could
// replace it.
bool fail(Connection &db, const QString &file, QString *error)
{
    *error = QStringLiteral("%1: %2").arg(file, db.lastError());
    db.rollback();
    return false;
}

}

namespace DatabaseWriter {

QString encodeDictionaryField(const QString &text)
{
    // The text becomes hex first because the cipher works on hex digits; the first argument 1
    // enciphers, and the 0 in decodeDictionaryField deciphers.
    return mdlEncrypt::CipherHex(1, mdlEncrypt::GetCipherKey(1), mdlEncrypt::TextToHex(text));
}

QString decodeDictionaryField(const QString &stored)
{
    return mdlEncrypt::HexToText(mdlEncrypt::CipherHex(0, mdlEncrypt::GetCipherKey(1), stored));
}

bool writeContent(const Course &course, const QString &file, const QString &password, QString *error)
{
    Connection db;
    if (!createDatabase(db, file, password, ContentSchema, error))
        return false;
    // All rows go in as one transaction: a failure part way leaves the tables empty, and SQLite
    // does not have to sync the file after each insert.
    if (!db.beginTransaction())
        return fail(db, file, error);
    for (const CourseBook &book : course.books) {
        if (!db.execute(InsertBook, { book.id, book.nameCn }))
            return fail(db, file, error);
        for (const CourseLesson &lesson : book.lessons) {
            if (!db.execute(InsertLesson, { book.id, lesson.id, lesson.nameEn, lesson.nameCn }))
                return fail(db, file, error);
            for (int i = 0; i < lesson.sentences.size(); ++i) {
                const CourseSentence &s = lesson.sentences[i];
                const QString where = QStringLiteral("book %1 lesson %2 sentence %3").arg(book.id).arg(lesson.id).arg(i + 1);
                // Each step runs only if the ones before it succeeded, so error keeps the reason
                // of the first field that failed. An empty note is not enciphered: it counts as a
                // success with an empty text, which the insert turns into a null. The marks are
                // enciphered as decimal digits, so a start of 0.5 seconds is the text "5".
                const auto en = encodeChecked(s.en, false, where, error);
                const auto cn = en ? encodeChecked(s.cn, false, where, error) : std::nullopt;
                const auto note = cn && !s.note.isEmpty() ? encodeChecked(s.note, false, where, error)
                                                          : std::optional<QString>(QString());
                const auto start = cn && note ? encodeChecked(QString::number(s.startTenths), false, where, error)
                                              : std::nullopt;
                const auto end = start ? encodeChecked(QString::number(s.endTenths), false, where, error) : std::nullopt;
                if (!en || !cn || !note || !start || !end) {
                    db.rollback();
                    return false;
                }
                // ContentID is the position in the lesson counted from 1, the same number that the
                // error messages give. The sentence texts are enciphered, while the book and
                // lesson names above are stored as they are.
                if (!db.execute(InsertContent,
                                { book.id, lesson.id, i + 1, *en, *cn, nullWhenEmpty(*note), *start, *end }))
                    return fail(db, file, error);
            }
        }
    }
    // The versions are the single row of BaseParameter and go in last, under the same commit as
    // the course.
    if (!db.execute(InsertBaseParameter, { course.dataVersion, course.soundVersion }) || !db.commit())
        return fail(db, file, error);
    return true;
}

bool writeLearner(const QString &file, const QString &password, QString *error)
{
    Connection db;
    // No rows are inserted, so there is no transaction; the new tables are the whole result.
    return createDatabase(db, file, password, LearnerSchema, error);
}

bool writeWordBook(const QString &file, const QString &password, QString *error)
{
    Connection db;
    return createDatabase(db, file, password, WordBookSchema, error);
}

bool writeDictionary(const QVector<DictionaryEntry> &entries, const QString &file, const QString &password,
                     QString *error)
{
    Connection db;
    if (!createDatabase(db, file, password, DictionarySchema, error))
        return false;
    if (!db.beginTransaction())
        return fail(db, file, error);
    for (int i = 0; i < entries.size(); ++i) {
        const DictionaryEntry &e = entries[i];
        const QString where = QStringLiteral("dictionary word \"%1\"").arg(e.word);
        // Only the meaning and the English example are enciphered. The word stays plain, since the
        // index and its case-blind comparison work on the stored text.
        const auto mean = encodeChecked(e.meaning, true, where, error);
        // A missing example passes as an empty text, but a failed meaning skips this check, so its
        // reason stays in error.
        const auto example = mean && !e.exampleEn.isEmpty() ? encodeChecked(e.exampleEn, true, where, error)
                                                            : std::optional<QString>(QString());
        if (!mean || !example) {
            db.rollback();
            return false;
        }
        // WordID is the position in the list counted from 1, so it follows the order of the
        // dictionary entries.
        if (!db.execute(InsertWord,
                        { i + 1, e.word, *mean, e.phonetic, nullWhenEmpty(*example), nullWhenEmpty(e.exampleCn) }))
            return fail(db, file, error);
    }
    if (!db.commit())
        return fail(db, file, error);
    return true;
}

bool writeDatabases(const Course &course, QString *error)
{
    // The writers store through error without testing it, so a null pointer is replaced here once
    // for all of them.
    QString ignored;
    if (!error)
        error = &ignored;
    const auto password = [](const char *key) {
        return InstallationSettings::value(QStringLiteral("Databases"), QString::fromLatin1(key));
    };
    // The chain stops at the first writer that fails: later files are not touched, and those
    // already written stay.
    return writeContent(course, AppPath::file(QString::fromLatin1(ContentFile)), password("Content"), error)
        && writeLearner(AppPath::file(QString::fromLatin1(LearnerFile)), password("Learner"), error)
        && writeWordBook(AppPath::file(QString::fromLatin1(WordBookFile)), password("WordBook"), error)
        && writeDictionary(course.dictionary, AppPath::file(QString::fromLatin1(DictionaryFile)),
                           password("Dictionary"), error);
}

}
