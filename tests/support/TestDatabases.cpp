/*
 * Builds password-protected databases whose tables have no rows, and a program folder that ties
 * three of them together with an ini file. Each database function only supplies its CREATE
 * statements; createWith() does the work for all of them. A test adds the rows it needs
 * afterwards.
 */
#include "support/TestDatabases.h"

#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace {
// Stops at the first statement that fails and returns false; the file and the tables made up to
// then are left in place.
bool createWith(const QString &file, const QString &password, const QStringList &statements)
{
    Connection db;
    // KeyRounds is also what createInstallation() writes as KdfIter, so the files and the settings
    // that describe them agree.
    if (!db.create(file, password, TestDatabases::KeyRounds))
        return false;
    for (const QString &sql : statements)
        if (!db.execute(sql))
            return false;
    return true;
}
}

namespace TestDatabases {

bool createContentDatabase(const QString &file, const QString &password)
{
    return createWith(file, password,
        {
            QStringLiteral("CREATE TABLE Book (BookID INTEGER, BookNameCn TEXT)"),
            QStringLiteral("CREATE TABLE Lesson (BookId INTEGER, LessonID INTEGER, LessonNameEn TEXT, "
                           "LessonNameCn TEXT)"),
            QStringLiteral(
                "CREATE TABLE Content (BookID INTEGER, LessonID INTEGER, ContentID INTEGER, ContentEn TEXT, "
                "ContentCn TEXT, PromptCn TEXT, StartNum TEXT, EndNum TEXT)"),
            QStringLiteral("CREATE TABLE BaseParameter (DataVersion TEXT, SoundVersion TEXT)"),
        });
}

bool createLearnerDatabase(const QString &file, const QString &password)
{
    // With NOCASE on the name columns "Anna" and "anna" compare as equal. The defaults matter to
    // inserts that leave columns out: such a RecUser row starts with LogOnNum 0 and cmbReadTimes
    // 3.
    return createWith(file, password,
        {
            QStringLiteral(
                "CREATE TABLE RecUser (UserName TEXT COLLATE NOCASE, UserPass TEXT, LastDate DATETIME, "
                "chkStudyPlan INTEGER DEFAULT 1, BookID INTEGER, LessonID INTEGER, "
                "LogOnNum INTEGER NOT NULL DEFAULT 0, ChineseChk INTEGER, EnglishChk INTEGER, ChkText "
                "INTEGER, "
                "ChkTo INTEGER, ChkDisplay INTEGER, CmbSecond INTEGER, chkNext INTEGER, "
                "cmbReadTimes INTEGER DEFAULT 3, chkErrRead INTEGER DEFAULT 1, chkType INTEGER DEFAULT 1)"),
            QStringLiteral(
                "CREATE TABLE RecStudy (UserName TEXT COLLATE NOCASE, BookNameCn TEXT, BookID INTEGER, "
                "LessonNameEn TEXT, LessonID INTEGER, ReviewDate DATETIME, ReviewNum INTEGER DEFAULT 0)"),
            QStringLiteral("CREATE TABLE RecOption (UserName TEXT COLLATE NOCASE, Items TEXT COLLATE NOCASE, "
                           "Value TEXT)"),
        });
}

bool createWordBookDatabase(const QString &file, const QString &password)
{
    // PID is assigned by SQLite, and AUTOINCREMENT keeps the number of a deleted row from being
    // used again. A row inserted with only a user and a word starts with NewBool 1 and all three
    // counters at 0.
    return createWith(file, password,
        {
            QStringLiteral(
                "CREATE TABLE OurWord (PID INTEGER PRIMARY KEY AUTOINCREMENT, User TEXT COLLATE NOCASE, "
                "NewWord TEXT, NewBool INTEGER DEFAULT 1, Times INTEGER DEFAULT 0, "
                "RightTimes INTEGER DEFAULT 0, ErrTimes INTEGER DEFAULT 0, Book INTEGER, Lesson INTEGER, "
                "Number INTEGER)"),
        });
}

bool createInstallation(const QString &folder)
{
    QDir dir(folder);
    // Both subfolders have to exist before the database files can be created in them; mkpath()
    // also succeeds when they are already there.
    if (!dir.mkpath(QStringLiteral("data")) || !dir.mkpath(QStringLiteral("Memory")))
        return false;
    QFile ini(dir.filePath(QStringLiteral("installation.ini")));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The learner password fills both %2 places, so Learner and WordBook share it, and %3 becomes
    // 4000. The calls below pass no password and so depend on the default arguments being these
    // same two constants.
    ini.write(QStringLiteral("[Databases]\nContent=%1\nLearner=%2\nWordBook=%2\nKdfIter=%3\n")
                  .arg(ContentPassword, LearnerPassword)
                  .arg(KeyRounds)
                  .toUtf8());
    // Closing writes out the buffered text, so the ini file is complete before the first database
    // is made.
    ini.close();
    return createContentDatabase(dir.filePath(QStringLiteral("data/tarvessa.ecp")))
        && createLearnerDatabase(dir.filePath(QStringLiteral("Memory/Course.dat")))
        && createWordBookDatabase(dir.filePath(QStringLiteral("Memory/NewWord.dat")));
}

}
