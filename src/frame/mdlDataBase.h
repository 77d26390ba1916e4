#pragma once
#include "platform/Database.h"

#include <QString>
#include <QVector>

#include <optional>

// The three connections of the program, open from start-up to the end, and the learner's option rows.
inline Connection gContentDb; // data\tarvessa.ecp: Book, Lesson, Content, BaseParameter
inline Connection gCourseDb; // Memory\Course.dat: RecUser, RecStudy, RecOption
inline Connection gNewWordDb; // Memory\NewWord.dat: OurWord
// The logged-on learner's RecOption rows, opened at log-on.
inline Recordset gOptionRs;

namespace mdlDataBase {
// The database files below the program folder.
inline const QString ContentFile = QStringLiteral("data\\tarvessa.ecp");
inline const QString CourseFile = QStringLiteral("Memory\\Course.dat");
inline const QString NewWordFile = QStringLiteral("Memory\\NewWord.dat");

// The installation setting ([Databases]) of the rounds of the key derivation of every database
// file, which the installation builder writes beside the passwords.
inline const QString KeyRoundsKey = QStringLiteral("KdfIter");
// The key rounds of the installation settings; nothing when the setting is missing or is not a
// whole number above 0.
std::optional<int> KeyRounds();

// Opens content, learner and word-book databases in that order, each with its password from the
// installation settings ([Databases] Content, Learner, WordBook) and the key rounds; stops at the
// first that fails, so the later ones stay closed. True when all three are open. Completes what
// BeginOpenDatabases started, or does it all when nothing was started.
bool OpenDatabases();
// Starts opening the three files on worker threads and returns at once; the connections change
// only in OpenDatabases or FinishOpenDatabases, on the calling thread.
void BeginOpenDatabases();
// Completes what BeginOpenDatabases started, as OpenDatabases does (waiting for the workers), and
// gives its result; when nothing was started, changes nothing and gives true. The first reader of
// a connection after start-up calls it.
bool FinishOpenDatabases();
// Closes gOptionRs, then the word-book, learner and content connections (an open begun and not
// completed is waited for and dropped).
void CloseDatabases();

// A database file that did not open: its path, and whether there was no file at all.
struct UnopenedFile {
    QString path;
    bool missing = false;
};
// The file at path, after its open failed.
UnopenedFile Unopened(const QString &path);
// The files of the three that did not open when they were opened last, in the order content,
// learner, word book; empty when all three opened, and after CloseDatabases.
QVector<UnopenedFile> UnopenedFiles();
// What tells the learner of a file that did not open: a line saying what is wrong, and the file.
QString UnopenedFileText(const UnopenedFile &file);
// Opens gOptionRs on the learner's rows (called at log-on); closes it first when it is open.
bool OpenOptionItems(const QString &userName);
// The value of the logged-on learner's option item (window name + control name): a stored Null
// reads as ""; no row, more than one row or a closed gOptionRs give defaultValue.
QString ReadOptionItem(const QString &items, const QString &defaultValue);
// Stores the item's value at once; adds a row unless exactly one exists. Nothing with gOptionRs closed.
// A write the database refuses is false, and is told to the learner (once for the writes of a while).
bool WriteOptionItem(const QString &items, const QString &value);
}
