#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

class Connection;

// The review schedule kept in RecStudy: one row per learner and lesson, a due date and the number of
// reviews done (7 closes the schedule). Dates are written and compared as "yyyy-MM-dd HH:mm:ss" local
// time, so they order correctly as text and as dates alike.
namespace mdlReviewSchedule {
// The number of reviews that closes a lesson's schedule.
constexpr int kLastReview = 7;

// "yyyy-MM-dd HH:mm:ss".
QString DateText(const QDateTime &when);
// A stored or typed schedule date: the canonical text, an ISO text with "T", "yyyy/M/d H:mm:ss" or a
// bare date; nothing for Null, empty or unreadable values.
std::optional<QDateTime> ParseDate(const QVariant &value);

// When a lesson just studied falls due for its first review.
QDateTime FirstDue(const QDateTime &now);
// When the next review falls due after the review numbered reviewNumText ("1" to "7") ended at now;
// nothing when the due date stays as it is (the seventh review, or any other text).
std::optional<QDateTime> NextDue(const QString &reviewNumText, const QDateTime &now);

// One lesson of the learner's schedule.
struct Entry {
    QString bookName;
    int bookId = 0;
    QString lessonName;
    int lessonId = 0;
    // The due date; nothing when the stored date is Null or unreadable (such a lesson counts as due,
    // so that its next review writes a proper date).
    std::optional<QDateTime> reviewDate;
    int reviewNum = 0;

    bool finished() const { return reviewNum >= kLastReview; }
    // Due at that moment: not finished, and the date at or before it.
    bool dueAt(const QDateTime &now) const;
    // The date as the review list and the main window's review box hold it.
    QString reviewDateText(const QDateTime &now) const;
};

// The learner's lessons in BookID, LessonID order; a lesson stored twice is taken once (its first
// row). Nothing when the learner database cannot be read.
std::optional<QVector<Entry>> ReadEntries(Connection &course, const QString &userName);

struct Lists {
    QVector<Entry> due, waiting, finished;
};
// The lessons due at now, those still waiting, and those whose schedule is done, each in order.
Lists Classify(const QVector<Entry> &entries, const QDateTime &now);
// The learner's due lessons at now (empty when none or when the database cannot be read).
QVector<Entry> DueEntries(Connection &course, const QString &userName, const QDateTime &now);

// Enters a lesson just studied into the schedule (ReviewNum 0, due 20 minutes from now). False when
// the row could not be written.
bool AddLesson(Connection &course, const QString &userName, const QString &bookName, int bookId,
               const QString &lessonName, int lessonId, const QDateTime &now);
// Moves the learner's lesson along: its due date and the number of the review just finished.
// False when nothing was written.
bool AdvanceLesson(Connection &course, const QString &userName, int bookId, int lessonId,
                   const QDateTime &reviewDate, int reviewNum);

// A row of the review list: "yyyy-MM-dd   <num>  <book>  <LessonID>: <lesson>".
QString ListRowText(const Entry &entry);
// The lesson as the main window's review lesson list shows it: "Lesson <id>: <name>".
QString ReviewLessonText(const Entry &entry);
}
