/*
 * Reads books, lessons, versions and the word count with fixed SQL queries and copies what they
 * return into plain values, so callers hold no recordset. A closed connection or a failed query
 * ends a function early with an empty or zero result. ReadLessons works on two connections: the
 * lessons come from one, and ScheduledLessons reads from the other what to leave out.
 */
#include "study/CourseNavigation.h"

#include "platform/AppPath.h"
#include "platform/Database.h"
#include "study/StudyTexts.h"

namespace {
const QString kBooksSql = QStringLiteral("Select BookNameCn,BookID from Book order by BookID");
const QString kLessonsSql = QStringLiteral(
    "Select LessonNameEn,LessonID,LessonNameCn from Lesson where BookId=? order by LessonID");
const QString kScheduledSql = QStringLiteral("Select LessonID from RecStudy where UserName=? and BookID=?");
const QString kVersionsSql = QStringLiteral("Select DataVersion,SoundVersion from BaseParameter");
const QString kWordCountSql = QStringLiteral("Select COUNT(PID) from OurWord where User=?");
}

namespace CourseNavigation {

QVector<ListItem> ReadBooks(Connection &content)
{
    QVector<ListItem> books;
    if (!content.isOpen())
        return books;
    Recordset rs;
    if (!rs.open(content, kBooksSql))
        return books;
    for (; !rs.eof(); rs.moveNext())
        books.push_back({rs.text(QStringLiteral("BookNameCn")), rs.integer(QStringLiteral("BookID"))});
    return books;
}

QVector<int> ScheduledLessons(Connection &course, const QString &userName, int bookId)
{
    QVector<int> lessons;
    if (!course.isOpen())
        return lessons;
    Recordset rs;
    if (!rs.open(course, kScheduledSql, {userName, bookId}))
        return lessons;
    for (; !rs.eof(); rs.moveNext()) {
        const QVariant id = rs.value(QStringLiteral("LessonID"));
        // A row without a valid LessonID is skipped rather than turned into lesson 0.
        if (id.isValid())
            lessons.push_back(id.toInt());
    }
    return lessons;
}

QVector<ListItem> ReadLessons(Connection &content, Connection &course, const QString &userName, int bookId,
                              bool smartReview)
{
    QVector<ListItem> lessons;
    if (!content.isOpen())
        return lessons;
    // The schedule is read only for smart review. If it cannot be read, this list is empty and no
    // lesson is left out.
    const QVector<int> scheduled = smartReview ? ScheduledLessons(course, userName, bookId) : QVector<int>();
    Recordset rs;
    if (!rs.open(content, kLessonsSql, {bookId}))
        return lessons;
    for (; !rs.eof(); rs.moveNext()) {
        const int id = rs.integer(QStringLiteral("LessonID"));
        // With lessons 1 to 4 in the book and 2 and 4 scheduled, 1 and 3 remain, still in query
        // order.
        if (scheduled.contains(id))
            continue;
        lessons.push_back({StudyTexts::LessonItemText(id, rs.text(QStringLiteral("LessonNameEn")),
                                                      rs.text(QStringLiteral("LessonNameCn"))),
                           id});
    }
    return lessons;
}

Versions ReadVersions(Connection &content)
{
    Versions v;
    if (!content.isOpen())
        return v;
    Recordset rs;
    // Only the first row counts; a failed query or an empty table leaves both texts empty.
    if (rs.open(content, kVersionsSql) && !rs.eof()) {
        v.dataVersion = rs.text(QStringLiteral("DataVersion"));
        v.soundVersion = rs.text(QStringLiteral("SoundVersion"));
    }
    return v;
}

int CountWordBookRows(Connection &newWord, const QString &userName)
{
    if (!newWord.isOpen())
        return 0;
    const auto count = newWord.scalar(kWordCountSql, {userName});
    // No value from the query counts as 0 rows.
    return count ? count->toInt() : 0;
}

QString LessonAudioFile(int bookId, int lessonId)
{
    // Book 3, lesson 12 gives sound\3\12.snd: the numbers are not padded.
    return AppPath::file(QStringLiteral("sound\\%1\\%2.snd").arg(bookId).arg(lessonId));
}

}
