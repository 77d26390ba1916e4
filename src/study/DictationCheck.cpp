/*
 * Compares a typed sentence with the one heard, character by character for the marks and word by
 * word for the word book. Check returns marks, caret and missed words without touching a widget or
 * database; MarkTypedText applies the marks and caret to a text box, and FeedWordBook writes
 * missed words in one transaction. Its counts of added and renewed words fit ReportText, and
 * CountNewWords reads back the rows still marked as new.
 */
#include "study/DictationCheck.h"

#include "frame/mdlFunction.h"
#include "platform/Database.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace DictationCheck {
namespace {
// A word is the same word whatever its case, as the word book has always compared words.
const QString kFindWordSql = QStringLiteral(
    "SELECT PID FROM OurWord WHERE NewWord = ? COLLATE NOCASE AND Book = ? AND Lesson = ? AND Number = ? "
    "AND User = ? ORDER BY PID LIMIT 1");
// An ErrTimes of NULL counts as 0, so a renewal makes it 1 rather than leaving it NULL.
const QString kRenewWordSql
    = QStringLiteral("UPDATE OurWord SET NewBool = 1, ErrTimes = COALESCE(ErrTimes, 0) + 1 WHERE PID = ?");
const QString kAddWordSql = QStringLiteral(
    "INSERT INTO OurWord (User, NewWord, ErrTimes, Book, Lesson, Number) VALUES (?, ?, 1, ?, ?, ?)");
const QString kNewWordsSql = QStringLiteral(
    "SELECT NewWord FROM OurWord WHERE User = ? AND Book = ? AND Lesson = ? AND NewBool <> 0 ORDER BY PID");

const QColor kRightColour(0, 0, 0);
const QColor kWrongColour(0, 0, 255);
const QColor kExtraColour(255, 0, 0);

void appendMark(QVector<MarkRun> &runs, int at, CharMark mark)
{
    // A run grows only while mark and position both continue: three right characters from 0 end as
    // one run with start 0 and length 3.
    if (!runs.isEmpty() && runs.back().mark == mark && runs.back().start + runs.back().length == at)
        ++runs.back().length;
    else
        runs.push_back({ at, 1, mark });
}
}

QStringList Words(const QString &sentence)
{
    QStringList pieces(kWordSlots);
    mdlFunction::SplitWords(sentence, pieces);
    // A free-standing dash or a double blank gives an empty piece: it is no word, and the words
    // after it still count.
    pieces.removeAll(QString());
    return pieces;
}

Result Check(const QString &heard, const QString &typed)
{
    Result result;
    if (typed.isEmpty()) {
        result.empty = true;
        return result;
    }
    bool right = true;
    int firstWrong = -1;
    int i = 0;
    for (; i < heard.size(); ++i) {
        // A text that is too short gets no mark for what is missing, but it is not right.
        if (i >= typed.size()) {
            right = false;
            break;
        }
        if (typed[i] != heard[i]) {
            appendMark(result.runs, i, CharMark::Wrong);
            right = false;
            if (firstWrong < 0)
                firstWrong = i;
        } else {
            appendMark(result.runs, i, CharMark::Right);
        }
    }
    for (; i < typed.size(); ++i) {
        appendMark(result.runs, i, CharMark::Extra);
        right = false;
    }
    result.right = right;
    // Against "cat", the typed "cut" is wrong at 1 and puts the caret there; "ca" has only right
    // marks and caret 2; "cats" has an extra mark at 3 and caret 3.
    if (right)
        result.caret = int(typed.size());
    else
        result.caret = firstWrong >= 0 ? firstWrong : int(std::min(heard.size(), typed.size()));

    // The place and number of a word do not matter here: one occurrence in the typed text covers
    // each occurrence heard. Case does matter, since contains compares exactly.
    const QStringList typedWords = Words(typed);
    for (const QString &word : Words(heard))
        if (!typedWords.contains(word))
            result.missedWords << word;
    return result;
}

void MarkTypedText(QTextEdit *box, const Result &result)
{
    if (!box)
        return;
    QTextCursor cursor(box->document());
    cursor.beginEditBlock();
    for (const MarkRun &run : result.runs) {
        cursor.setPosition(run.start);
        cursor.setPosition(run.start + run.length, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        switch (run.mark) {
        case CharMark::Wrong:
            format.setForeground(kWrongColour);
            format.setFontUnderline(true);
            format.setFontWeight(QFont::Bold);
            break;
        case CharMark::Right:
            format.setForeground(kRightColour);
            format.setFontStrikeOut(false);
            format.setFontWeight(QFont::Normal);
            break;
        case CharMark::Extra:
            format.setForeground(kExtraColour);
            format.setFontStrikeOut(true);
            break;
        }
        // Merging changes only the properties set above and leaves the font family and size of the
        // text alone.
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();

    QTextCursor caret = box->textCursor();
    // characterCount includes the closing paragraph separator, so "abc" counts 4 and the last
    // caret position is 3.
    caret.setPosition(std::clamp(result.caret, 0, box->document()->characterCount() - 1));
    box->setTextCursor(caret);
    // Text typed next would otherwise take on the underline or strikeout at the caret.
    QTextCharFormat plain;
    plain.setFontUnderline(false);
    plain.setFontStrikeOut(false);
    box->mergeCurrentCharFormat(plain);
}

QString StoredWord(const QString &word)
{
    QString stored = word;
    // "don't" becomes "don^t"; FeedWordBook uses this form for both lookup and insert, so they
    // match.
    stored.replace(QLatin1Char('\''), QLatin1Char('^'));
    return stored;
}

FeedResult FeedWordBook(Connection &wordBook, const WordPlace &place, const QStringList &missedWords)
{
    FeedResult fed;
    if (missedWords.isEmpty())
        return fed;
    // The words of one sentence go in together or not at all; each word is still looked up after
    // the words before it were written.
    const auto refused = [&wordBook] {
        wordBook.rollback();
        FeedResult none;
        none.refused = true;
        return none;
    };
    if (!wordBook.beginTransaction())
        return refused();
    for (const QString &missed : missedWords) {
        const QString word = StoredWord(missed);
        // A word missed twice in a sentence and not yet stored for this place is added the first
        // time and renewed the second, so it counts in both totals.
        const auto found
            = wordBook.scalar(kFindWordSql, { word, place.book, place.lesson, place.number, place.user });
        if (found && found->isValid()) {
            const auto renewed = wordBook.execute(kRenewWordSql, { *found });
            if (!renewed)
                return refused();
            if (*renewed > 0) {
                fed.debugLog += QStringLiteral("renew:") + word + QStringLiteral("| ");
                ++fed.renewed;
            }
            continue;
        }
        // A failed insert and one that writes no row are refused alike.
        if (wordBook.execute(kAddWordSql, { place.user, word, place.book, place.lesson, place.number })
                .value_or(0)
            <= 0)
            return refused();
        ++fed.added;
        fed.debugLog += QStringLiteral("new:%1,%2,%3,%4| ")
                            .arg(word)
                            .arg(place.book)
                            .arg(place.lesson)
                            .arg(place.number);
    }
    if (!wordBook.commit())
        return refused();
    return fed;
}

QString ReportText(int added, int renewed)
{
    QString message;
    if (added > 0)
        message = QStringLiteral("拼写有错误,") + QString::number(added)
            + QStringLiteral("个单词已经被加入生词本。");
    if (renewed > 0) {
        const QString again = QString::number(renewed) + QStringLiteral("个曾经拼写错误的单词再次错误。");
        // The opening words stand only once: with added 2 and renewed 1 the second sentence
        // follows on its own line without them. With both 0 the text stays empty.
        message = message.isEmpty() ? QStringLiteral("拼写有错误,") + again
                                    : message + QStringLiteral("\r\n") + again;
    }
    return message;
}

int CountNewWords(Connection &wordBook, const QString &user, int book, int lesson, QString *debugLog)
{
    Recordset rows;
    // Cleared before the query, so a failed one leaves no old text in it.
    if (debugLog)
        debugLog->clear();
    if (!rows.open(wordBook, kNewWordsSql, { user, book, lesson }))
        return 0;
    int count = 0;
    for (; !rows.eof(); rows.moveNext()) {
        if (debugLog)
            *debugLog += QStringLiteral(" | ") + rows.text(QStringLiteral("NewWord"));
        ++count;
    }
    return count;
}
}
