/*
 * Reads a user's word rows from OurWord, writes practice results back and prepares words for
 * display. Books() and Lessons() supply the choices, while Rows() and ReadRow() both build their
 * Row values through readRow(). CountSpelling() and SetNew() write by PID and change the caller's
 * Row only once the database reports exactly one updated row, so memory and table stay in step. A
 * query that fails to open gives an empty result rather than an error.
 */
#include "wordbook/WordBook.h"

#include "frame/mdlMain.h"

namespace WordBook {
namespace {
// GROUP BY yields each book once, however many words the user has in it.
const QString kBooksSql
    = QStringLiteral("SELECT Book FROM OurWord WHERE User = ? GROUP BY Book ORDER BY Book");
const QString kLessonsSql = QStringLiteral(
    "SELECT Lesson FROM OurWord WHERE User = ? AND Book = ? GROUP BY Lesson ORDER BY Lesson");
const QString kLessonNameSql
    = QStringLiteral("SELECT LessonNameEn, LessonNameCn FROM Lesson WHERE BookID = ? AND LessonID = ?");
const QString kRowsSql
    = QStringLiteral("SELECT PID, NewWord, NewBool, Times, RightTimes, ErrTimes, Number, Book, "
                     "Lesson FROM OurWord WHERE User = ? ORDER BY PID");
const QString kRowSql
    = QStringLiteral("SELECT PID, NewWord, NewBool, Times, RightTimes, ErrTimes, Number, Book, "
                     "Lesson FROM OurWord WHERE PID = ?");
const QString kCountNewSql = QStringLiteral(
    "SELECT COUNT(*) FROM OurWord WHERE User = ? AND NewBool <> 0 AND Book = ? AND Lesson = ?");
const QString kUpdateCountersSql
    = QStringLiteral("UPDATE OurWord SET Times = ?, RightTimes = ?, ErrTimes = ?, NewBool = ? WHERE PID = ?");
const QString kUpdateNewSql = QStringLiteral("UPDATE OurWord SET NewBool = ? WHERE PID = ?");

// Brings a stored counter into the range 0 to CounterMax. NULL or text that is not a number counts
// as 0, and so does a negative value.
qint64 counter(const Recordset &rs, const char *column)
{
    const QVariant v = rs.value(QLatin1String(column));
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? std::clamp<qint64>(n, 0, CounterMax) : 0;
}

Row readRow(const Recordset &rs)
{
    Row row;
    row.pid = rs.value(QStringLiteral("PID")).toLongLong();
    row.word = ShownWord(rs.text(QStringLiteral("NewWord")));
    // NULL means not new and any non-zero number means new, which agrees with the NewBool <> 0
    // test in kCountNewSql.
    const QVariant isNew = rs.value(QStringLiteral("NewBool"));
    row.isNew = isNew.isValid() && !isNew.isNull() && isNew.toLongLong() != 0;
    row.times = counter(rs, "Times");
    row.rightTimes = counter(rs, "RightTimes");
    row.errTimes = counter(rs, "ErrTimes");
    row.number = rs.integer(QStringLiteral("Number"));
    row.book = rs.integer(QStringLiteral("Book"));
    row.lesson = rs.integer(QStringLiteral("Lesson"));
    return row;
}

// Stops at CounterMax instead of growing past it; comparing before adding also rules out overflow.
qint64 plusOne(qint64 n)
{
    return n >= CounterMax ? CounterMax : n + 1;
}
}

// Words are kept with a caret in place of the apostrophe, so "don't" is stored as "don^t".
// ShownWord() turns it back, and readRow() applies that to every row it reads.
QString StoredWord(const QString &word)
{
    QString s = word;
    return s.replace(u'\'', u'^');
}

QString ShownWord(const QString &stored)
{
    QString s = stored;
    return s.replace(u'^', u'\'');
}

// Takes what follows the first middle dot of the title: "A·B" gives "B". A title without a dot is
// used whole.
QString CourseName()
{
    const QString &title = mdlMain::AppTitle;
    const int dot = title.indexOf(u'·');
    return dot < 0 ? title : title.mid(dot + 1);
}

QVector<Choice> Books(Connection &wordBook, const QString &user)
{
    QVector<Choice> books;
    Recordset rs;
    if (!rs.open(wordBook, kBooksSql, { user }))
        return books;
    for (; !rs.eof(); rs.moveNext()) {
        const int book = rs.integer(QStringLiteral("Book"));
        books.append({ CourseName() + QStringLiteral("第%1册").arg(book), book });
    }
    return books;
}

QVector<Choice> Lessons(Connection &wordBook, Connection &content, const QString &user, int book)
{
    QVector<Choice> lessons;
    Recordset rs;
    if (!rs.open(wordBook, kLessonsSql, { user, book }))
        return lessons;
    for (; !rs.eof(); rs.moveNext()) {
        const int lesson = rs.integer(QStringLiteral("Lesson"));
        Recordset name;
        // The lesson numbers come from wordBook but their names from content. A lesson without
        // exactly one name row there is left out of the choices.
        if (!name.open(content, kLessonNameSql, { book, lesson }) || name.recordCount() != 1)
            continue;
        // Both names go into a single arg() call, so a "%3" inside the English name is not taken
        // for a placeholder.
        lessons.append({ QStringLiteral("Lesson %1: %2 %3")
                             .arg(lesson)
                             .arg(name.text(QStringLiteral("LessonNameEn")),
                                 name.text(QStringLiteral("LessonNameCn"))),
            lesson });
    }
    return lessons;
}

QVector<Row> Rows(Connection &wordBook, const QString &user)
{
    QVector<Row> rows;
    Recordset rs;
    if (!rs.open(wordBook, kRowsSql, { user }))
        return rows;
    for (; !rs.eof(); rs.moveNext())
        rows.append(readRow(rs));
    return rows;
}

std::optional<Row> ReadRow(Connection &wordBook, qint64 pid)
{
    Recordset rs;
    if (!rs.open(wordBook, kRowSql, { pid }) || rs.eof())
        return std::nullopt;
    return readRow(rs);
}

// A failed query counts as 0, so the caller cannot tell it from a lesson without new words.
int CountNewWords(Connection &wordBook, const QString &user, int book, int lesson)
{
    return wordBook.scalar(kCountNewSql, { user, book, lesson }).value_or(0).toInt();
}

// A word that is no longer new gets one leading space, so the result is not always equal to
// row.word.
QString ListText(const Row &row)
{
    return row.isNew ? row.word : QStringLiteral(" ") + row.word;
}

bool CountSpelling(Connection &wordBook, Row &row, bool right)
{
    // The new values are worked out on a copy, so a failed update leaves the caller's row as it
    // was.
    Row next = row;
    next.times = plusOne(row.times);
    if (right)
        next.rightTimes = plusOne(row.rightTimes);
    else
        next.errTimes = plusOne(row.errTimes);
    // A word stops being new when right answers exceed twice the wrong ones. With 2 errors, the
    // fourth right answer leaves it new (4 > 4 fails) and the fifth clears it (5 > 4). With no
    // errors the first right answer is enough. A wrong answer never makes a word new again.
    if (right && next.rightTimes > 2 * next.errTimes)
        next.isNew = false;
    if (wordBook
            .execute(kUpdateCountersSql,
                { next.times, next.rightTimes, next.errTimes, next.isNew ? 1 : 0, row.pid })
            .value_or(0)
        != 1)
        return false;
    row = next;
    return true;
}

bool SetNew(Connection &wordBook, Row &row, bool isNew)
{
    if (wordBook.execute(kUpdateNewSql, { isNew ? 1 : 0, row.pid }).value_or(0) != 1)
        return false;
    row.isNew = isNew;
    return true;
}

// Puts one asterisk for each character, so the text keeps its length. Matches inside longer words
// count too: "art" turns "start" into "st***".
QString Mask(const QString &text, const QString &word)
{
    if (word.isEmpty())
        return text;
    QString s = text;
    return s.replace(word, QString(word.size(), u'*'), Qt::CaseSensitive);
}

// Mask() respects letter case, so it runs once for each usual spelling: as given, all capitals,
// all small, and with a capital first letter. For "polish" this hides "polish", "POLISH" and
// "Polish", but not "pOlish".
QString MaskMeaning(const QString &text, const QString &word)
{
    if (word.isEmpty())
        return text;
    QString s = Mask(text, word);
    s = Mask(s, word.toUpper());
    s = Mask(s, word.toLower());
    return Mask(s, word.left(1).toUpper() + word.mid(1));
}
}
