/*
 * Keeps a learner's review schedule by reading RecStudy rows into entries, sorting them against a
 * moment, and writing the two changes a lesson goes through. ReadEntries parses each row once, and
 * DueEntries and Classify then judge the entries through Entry::dueAt. On the writing side
 * AddLesson works out its own first date, while AdvanceLesson stores the date it is given, which
 * mReviewOver prepares with NextDue. Nothing is remembered between calls, and the caller passes in
 * the current time, so one moment can serve a whole pass.
 */
#include "study/mdlReviewSchedule.h"

#include "platform/Database.h"

#include <QSet>

namespace mdlReviewSchedule {
namespace {
const QString kCanonical = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The rowid at the end settles the order of rows with the same book and lesson, so that
// ReadEntries, which keeps the first of them, picks the same row on each read.
const QString kReadSql = QStringLiteral(
    "SELECT BookNameCn, BookID, LessonNameEn, LessonID, ReviewDate, ReviewNum FROM RecStudy "
    "WHERE UserName = ? ORDER BY BookID, LessonID, rowid");
const QString kInsertSql = QStringLiteral(
    "INSERT INTO RecStudy (UserName, BookNameCn, BookID, LessonNameEn, LessonID, ReviewDate, ReviewNum) "
    "VALUES (?, ?, ?, ?, ?, ?, 0)");
// The key is learner, book and lesson, so rows stored twice move along together and the one
// ReadEntries keeps holds the new values.
const QString kAdvanceSql = QStringLiteral(
    "UPDATE RecStudy SET ReviewDate = ?, ReviewNum = ? WHERE UserName = ? AND BookID = ? AND LessonID = ?");

QDateTime midnightOf(const QDateTime &when)
{
    return QDateTime(when.date(), QTime(0, 0));
}

// Reads the fields of the canonical text by hand: the schedule is read every minute and for long lists.
std::optional<QDateTime> parseCanonical(QStringView s)
{
    // The length is tested first, which keeps the fixed positions here and below inside the text.
    if (s.size() != 19 || s[4] != u'-' || s[7] != u'-' || s[10] != u' ' || s[13] != u':' || s[16] != u':')
        return std::nullopt;
    const auto number = [&](int from, int length) {
        int n = 0;
        for (int i = from; i < from + length; ++i) {
            if (!s[i].isDigit())
                return -1;
            n = n * 10 + s[i].digitValue();
        }
        return n;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2));
    // Digits in the right places are not enough: month 13 or hour 24 is turned down here, and
    // ParseDate goes on to its other formats.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}
}

QString DateText(const QDateTime &when)
{
    return when.toString(kCanonical);
}

// Tries the cheap hand-written reader first and falls back to the slower format strings only for
// text it turns down.
std::optional<QDateTime> ParseDate(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime d = value.toDateTime();
        return d.isValid() ? std::optional<QDateTime>(d) : std::nullopt;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (auto d = parseCanonical(text))
        return d;
    // Each format must fit the whole text. "2024/3/5 7:05" fits only the last one and gives
    // 07:05:00.
    for (const QString &format : {QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy-MM-dd H:mm:ss"),
                                  QStringLiteral("yyyy/M/d H:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm"),
                                  QStringLiteral("yyyy/M/d H:mm")}) {
        const QDateTime d = QDateTime::fromString(text, format);
        if (d.isValid())
            return d;
    }
    // A bare date means the start of that day, so a lesson stored this way is due all day.
    for (const QString &format : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy/M/d")}) {
        const QDate d = QDate::fromString(text, format);
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return std::nullopt;
}

QDateTime FirstDue(const QDateTime &now)
{
    return now.addSecs(20 * 60);
}

// The number is compared as text after trimming, so " 2 " counts but "02" gives nothing. The first
// three steps count hours and minutes from now; the later ones land on midnight, so a fourth
// review ended on 10 May at 21:30 makes the next one due on 11 May at 00:00.
std::optional<QDateTime> NextDue(const QString &reviewNumText, const QDateTime &now)
{
    const QString n = reviewNumText.trimmed();
    if (n == QLatin1String("1"))
        return now.addSecs(40 * 60);
    if (n == QLatin1String("2"))
        return now.addSecs(8 * 3600);
    if (n == QLatin1String("3"))
        return now.addSecs(15 * 3600);
    if (n == QLatin1String("4"))
        return midnightOf(now.addDays(1));
    if (n == QLatin1String("5"))
        return midnightOf(now.addDays(4));
    if (n == QLatin1String("6"))
        return midnightOf(now.addDays(24));
    return std::nullopt;
}

// The date at or before now counts, so a lesson due at 10:20:00 is due at exactly that second. A
// finished lesson is never due, even with no date.
bool Entry::dueAt(const QDateTime &now) const
{
    return !finished() && (!reviewDate || *reviewDate <= now);
}

// With no stored date the present moment stands in, so the text still reads back through
// ParseDate.
QString Entry::reviewDateText(const QDateTime &now) const
{
    return DateText(reviewDate ? *reviewDate : now);
}

// An empty list means the learner has no rows; nullopt means the query failed. Callers that treat
// the two differently must test the optional first.
std::optional<QVector<Entry>> ReadEntries(Connection &course, const QString &userName)
{
    Recordset rs;
    if (!rs.open(course, kReadSql, {userName}))
        return std::nullopt;
    QVector<Entry> entries;
    entries.reserve(rs.recordCount());
    QSet<qint64> seen;
    for (; !rs.eof(); rs.moveNext()) {
        Entry e;
        e.bookId = rs.integer(QStringLiteral("BookID"));
        e.lessonId = rs.integer(QStringLiteral("LessonID"));
        // Packs both ids into one key, book in the upper 32 bits: book 2, lesson 5 gives
        // 8589934597. The quint32 cast keeps a negative lesson id from spreading its sign over the
        // book half.
        const qint64 key = (qint64(e.bookId) << 32) | quint32(e.lessonId);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        e.bookName = rs.text(QStringLiteral("BookNameCn"));
        e.lessonName = rs.text(QStringLiteral("LessonNameEn"));
        e.reviewDate = ParseDate(rs.value(QStringLiteral("ReviewDate")));
        // A negative count is read as 0, as if no review had been done.
        e.reviewNum = std::max(0, rs.integer(QStringLiteral("ReviewNum")));
        entries.push_back(std::move(e));
    }
    return entries;
}

// Finished is tested first because dueAt is false for finished lessons too, and they would
// otherwise end up among the waiting ones.
Lists Classify(const QVector<Entry> &entries, const QDateTime &now)
{
    Lists lists;
    for (const Entry &e : entries) {
        if (e.finished())
            lists.finished.push_back(e);
        else if (e.dueAt(now))
            lists.due.push_back(e);
        else
            lists.waiting.push_back(e);
    }
    return lists;
}

// A failed read looks the same as nothing due, so tmrReview_Timer just disables the review button.
QVector<Entry> DueEntries(Connection &course, const QString &userName, const QDateTime &now)
{
    const auto entries = ReadEntries(course, userName);
    if (!entries)
        return {};
    QVector<Entry> due;
    for (const Entry &e : *entries)
        if (e.dueAt(now))
            due.push_back(e);
    return due;
}

bool AddLesson(Connection &course, const QString &userName, const QString &bookName, int bookId,
               const QString &lessonName, int lessonId, const QDateTime &now)
{
    const auto changed
        = course.execute(kInsertSql, {userName, bookName, bookId, lessonName, lessonId, DateText(FirstDue(now))});
    return changed && *changed > 0;
}

bool AdvanceLesson(Connection &course, const QString &userName, int bookId, int lessonId,
                   const QDateTime &reviewDate, int reviewNum)
{
    // An invalid date would turn into empty text and overwrite the stored one, so the row is left
    // alone.
    if (!reviewDate.isValid())
        return false;
    // The values follow the question marks in kAdvanceSql: the new date and number first, then the
    // key. No matching row counts as a failure, just as an error does.
    const auto changed = course.execute(kAdvanceSql, {DateText(reviewDate), reviewNum, userName, bookId, lessonId});
    return changed && *changed > 0;
}

QString ListRowText(const Entry &entry)
{
    // The ten dashes are as wide as a date, which keeps the columns after them in line.
    const QString date = entry.reviewDate ? entry.reviewDate->toString(QStringLiteral("yyyy-MM-dd"))
                                          : QStringLiteral("----------");
    return date + QStringLiteral("   ") + QString::number(entry.reviewNum) + QStringLiteral("  ") + entry.bookName
           + QStringLiteral("  ") + QString::number(entry.lessonId) + QStringLiteral(": ") + entry.lessonName;
}

QString ReviewLessonText(const Entry &entry)
{
    return QStringLiteral("Lesson ") + QString::number(entry.lessonId) + QStringLiteral(": ") + entry.lessonName;
}
}
