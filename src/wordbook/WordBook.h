#pragma once
#include "platform/Database.h"

#include <QString>
#include <QVector>
#include <optional>

// The learner's word book (OurWord of the word-book database): the books and lessons that hold
// words, the words of one lesson, the practice counters and the rule that makes a word mastered.
namespace WordBook {
// The largest value a counter holds; a counter there stays there.
inline constexpr qint64 CounterMax = 2147483647;

struct Row {
    qint64 pid = 0;
    QString word; // with its apostrophes (stored as "^")
    bool isNew = false; // NewBool; Null counts as mastered
    qint64 times = 0, rightTimes = 0, errTimes = 0; // Null counts as 0
    int book = 0, lesson = 0, number = 0;
};

struct Choice {
    QString text;
    int data = 0;
};

// The word as it is stored and back: an apostrophe is kept as "^".
QString StoredWord(const QString &word);
QString ShownWord(const QString &stored);

// The learner's books in ascending order: "<course>第<n>册" with the book number.
QVector<Choice> Books(Connection &wordBook, const QString &user);
// The course name shown before the book number: the part of the product title behind "·".
QString CourseName();
// The learner's lessons of a book that the course still has, in ascending order:
// "Lesson <n>: <LessonNameEn> <LessonNameCn>" with the lesson number.
QVector<Choice> Lessons(Connection &wordBook, Connection &content, const QString &user, int book);
// All of the learner's rows, in the order they were entered.
QVector<Row> Rows(Connection &wordBook, const QString &user);
// How many of the learner's words of the lesson are still new.
int CountNewWords(Connection &wordBook, const QString &user, int book, int lesson);

// The list entry of a word: the word when new, one blank and the word when mastered.
QString ListText(const Row &row);

// One more spelling of the row's word, right or wrong: the counters grow by one (never past
// CounterMax) and are written; a right spelling masters the word when RightTimes > 2 × ErrTimes.
// False when the row could not be written (the row is then as it was).
bool CountSpelling(Connection &wordBook, Row &row, bool right);
// Sets the new-word state by hand; the counters stay.
bool SetNew(Connection &wordBook, Row &row, bool isNew);
// Re-reads the row from the database (nothing when it is gone).
std::optional<Row> ReadRow(Connection &wordBook, qint64 pid);

// Every exact, case-sensitive occurrence of word in text replaced by as many "*" as it has letters.
QString Mask(const QString &text, const QString &word);
// The meaning text masked for the word in four spellings: as listed, upper case, lower case, and
// with its first letter in upper case.
QString MaskMeaning(const QString &text, const QString &word);
}
