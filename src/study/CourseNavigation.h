#pragma once
#include <QString>
#include <QVector>

class Connection;

// What the main window reads of the course and of the learner's schedule to fill its lists.
// A closed or failing connection gives empty results, never an error.
namespace CourseNavigation {
struct ListItem {
    QString text;
    int data = 0; // BookID or LessonID
};

struct Versions {
    QString dataVersion;
    QString soundVersion;
};

// Every book, in BookID order.
QVector<ListItem> ReadBooks(Connection &content);
// The lessons of a book in LessonID order; in smart review the learner's scheduled lessons are left out.
QVector<ListItem> ReadLessons(Connection &content, Connection &course, const QString &userName, int bookId,
                              bool smartReview);
// The LessonIDs of the learner's RecStudy rows of that book.
QVector<int> ScheduledLessons(Connection &course, const QString &userName, int bookId);
// DataVersion and SoundVersion of the first BaseParameter row; empty texts when there is none.
Versions ReadVersions(Connection &content);
// The learner's word-book rows, new or not; 0 when the word book cannot be read.
int CountWordBookRows(Connection &newWord, const QString &userName);
// The lesson audio file of the program folder: sound\<BookID>\<LessonID>.snd.
QString LessonAudioFile(int bookId, int lessonId);
}
