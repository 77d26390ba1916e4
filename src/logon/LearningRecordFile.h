#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

class Connection;

// The learning-record file (.mem): a learner's RecUser row and review schedule as text lines that
// travel between installations. Each line is the hexadecimal form of its text in code page 936
// followed by a four-digit check value:
//   1  the name, "'" doubled
//   2  the stored password, "'" doubled, or "BLANK123" for an account without password
//   3  the RecUser row as a value tuple
//   4… one value tuple per RecStudy row
// A value tuple is "(" values ")" separated by ",": integers as decimals or NULL, dates as #date#,
// texts as 'text' with "'" doubled.
namespace LearningRecordFile {

enum class ColumnType { Integer, DateTime, Text, Other };
struct Column {
    QString name;
    ColumnType type = ColumnType::Other;
};

// The columns of a learner table in the table's own order, with the kind each is written as.
QVector<Column> TableColumns(Connection &db, const QString &table);

// A date as the file writes it: "2026-01-05" at midnight, else "2026-01-05 10:00:00".
QString FormatDate(const QDateTime &when);
// Year-month-day with "-" or "/" and one- or two-digit month and day, optionally a blank and a time
// with one- or two-digit hours (H:MM or H:MM:SS). Nothing for any other text or an impossible date.
std::optional<QDateTime> ParseDate(QStringView text);

// One row as a value tuple; values are QString, int, QDateTime or Null (an invalid QVariant).
QString WriteTuple(const QVector<Column> &columns, const QVariantList &values);
// A tuple back into its values (QString, int, QDateTime or Null); nothing when it does not parse.
std::optional<QVariantList> ParseTuple(QStringView tuple);

// A plain line as the file stores it (hexadecimal text and check value, no line end).
QString EncodeLine(const QString &plain);
// The plain text of a stored line; nothing when the line is damaged (short, not hexadecimal, or
// a check value that does not match exactly).
std::optional<QString> DecodeLine(const QString &line);

enum class ExportResult { Done, NoLearner, WriteFailed };
// Writes the learner's file; a file of that name is replaced only when the whole file was written.
// progress(position, count) follows the study rows.
ExportResult Export(Connection &db, const QString &userName, const QString &fileName,
    const std::function<void(int, int)> &progress = {});

enum class ImportResult {
    Done,
    Damaged, // a damaged line, fewer than two lines, lines of another learner, or values no course
             // holds (a negative book, lesson or review number, a NUL inside a text)
    PasswordDiffers, // the learner exists here with another password
    PasswordNeeded, // the learner exists here; only his typed password can tell whether it is his
    WrongPassword, // the typed password opens neither the file's account nor the one here
    VersionError, // the rows do not fit the tables; nothing was changed
    WriteRefused, // the learner database refused the writes (disk full, file or folder read-only);
                  // nothing was changed
};
struct ImportOutcome {
    ImportResult result = ImportResult::Damaged;
    QString userName; // line 1, when it was read
};
// Reads a file line by line and replaces the learner's RecUser row and review schedule in one
// transaction: all of it or, on any failure, nothing. typedPassword is the password in the log-on
// window: it settles whether two stored hashes of separately created accounts stand for the same
// password. progress(bytes read, file size) follows the reading.
ImportOutcome Import(Connection &db, const QString &fileName, const QString &typedPassword,
    const std::function<void(qint64, qint64)> &progress = {});

enum class PasswordMatch {
    Same,
    Differs,
    Needed, // two hashes with salts of their own: only the password itself can compare them
    TypedWrong, // the typed password opens neither
};
// Whether a file's password (stored form, or clear from an older installation) and the stored
// password of the learner here stand for the same password.
PasswordMatch ComparePasswords(
    const QString &filePassword, const QString &storedPassword, const QString &typedPassword);

}
