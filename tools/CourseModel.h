#pragma once
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// The demo course as the installation builder reads it from the course folder (the format is
// described in course/README.md).
struct CourseSentence {
    QString en;
    QString cn;
    QString note; // empty: no note (stored as Null)
    int startTenths = 0; // marks in the lesson audio, filled in by the media maker unless given
    int endTenths = 0;
    int marksLine = 0; // the line of its "marks:" in the book file; 0 when the course gives none
};

struct CourseLesson {
    int id = 0;
    QString nameEn;
    QString nameCn;
    QVector<CourseSentence> sentences;
};

struct CourseBook {
    int id = 0;
    QString nameCn;
    QVector<CourseLesson> lessons;
    QString file = {}; // the book file it was read from
};

struct DictionaryEntry {
    QString word;
    QString phonetic; // the stored letter code of the dictionary
    QString meaning;
    QString exampleEn; // empty: no example
    QString exampleCn;
    bool recording = true; // false: no WordSound file is made for it
};

struct Course {
    QString dataVersion;
    QString soundVersion;
    QVector<CourseBook> books;
    QVector<DictionaryEntry> dictionary;
};

// The lines of a UTF-8 text file, without their line ends; nothing and an error text with the file
// and the line when the file cannot be read or a line is not UTF-8.
std::optional<QStringList> readTextLines(const QString &path, QString *error);

// Reads the course folder; nothing and an error text when it is not a valid course.
std::optional<Course> readCourse(const QString &folder, QString *error);

// The words of an English text as the dictionary knows them: runs of letters with inner
// apostrophes ("don't", "o'clock"), lower case, in order of appearance.
QStringList sentenceWords(const QString &english);
// Every distinct word of the course's sentences, lower case, sorted.
QStringList courseWords(const Course &course);

// Gives every sentence without marks (end not after start) a stretch of audio of its own: three
// seconds, starting where the previous sentence of the lesson ends. Marks already set are kept.
void fillMissingMarks(Course &course, int tenthsPerSentence = 30);
