/*
 * Turns the learner's lesson list into a query, loads the matching sentences as a pool, and draws
 * four-choice questions from that pool. NormaliseLessonList supplies the numbers Load filters by,
 * and Load's ordering gives the row numbers QuestionDraw works with: row n is the n-th sentence,
 * and row n - 1 the one before it. Draw picks the choices one after another and falls back to
 * drawRightFirst when earlier wrong choices have used up the possible right answers. The history
 * of right-answer candidates lives in the QuestionDraw object and carries over from one question
 * to the next.
 */
#include "exercises/ChooseQuestion.h"

#include "frame/mdlFunction.h"
#include "frame/mdlMain.h"
#include "platform/Database.h"

#include <QRandomGenerator>
#include <cmath>

namespace ChoosePool {

double LeadingNumber(const QString &piece)
{
    int i = 0;
    while (i < piece.size() && (piece[i] == u' ' || piece[i] == u'\t'))
        ++i;
    const int start = i;
    while (i < piece.size() && piece[i] >= u'0' && piece[i] <= u'9')
        ++i;
    if (i == start)
        return 0;
    if (i < piece.size() && piece[i] == u'.') {
        int j = i + 1;
        while (j < piece.size() && piece[j] >= u'0' && piece[j] <= u'9')
            ++j;
        i = j;
    }
    bool ok = false;
    const double v = piece.mid(start, i - start).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

QString NumberText(double value)
{
    return QString::number(value, 'g', 15);
}

LessonList NormaliseLessonList(const QString &typed)
{
    LessonList list;
    // An empty text has no pieces at all: it stands for the whole book.
    if (typed.isEmpty())
        return list;
    const QStringList pieces = typed.split(u',');
    QStringList texts;
    for (const QString &piece : pieces) {
        const double v = LeadingNumber(piece);
        list.lessons << v;
        texts << NumberText(v);
    }
    list.text = texts.join(u',');
    return list;
}

namespace {
const QString kSelect = QStringLiteral(
    "Select BookID,LessonID,ContentID,StartNum,EndNum,ContentEn,ContentCn from Content Where BookID = ?");
const QString kOrder = QStringLiteral(" order by BookID,LessonID,ContentID");
}

// Returns nothing on a failed query, but an empty vector when the query ran and matched no row.
// The lesson list counts for Range::Book alone.
std::optional<QVector<Row>> Load(
    Connection &db, int bookId, int lessonId, Range range, const QList<double> &lessons)
{
    QString sql = kSelect;
    QVariantList params { bookId };
    if (range == Range::ThisLesson) {
        sql += QStringLiteral(" and LessonID = ?");
        params << lessonId;
    } else if (!lessons.isEmpty()) {
        QStringList terms;
        for (double v : lessons) {
            terms << QStringLiteral("LessonID = ?");
            params << v;
        }
        // The parentheses hold the or-terms together under the BookID test: and binds tighter than
        // or, so without them lessons 5 and 27 of a list 1,5,27 would come from every book.
        sql += QStringLiteral(" and (") + terms.join(QStringLiteral(" or ")) + u')';
    }
    sql += kOrder;
    Recordset rs;
    if (!rs.open(db, sql, params))
        return std::nullopt;
    QVector<Row> rows;
    rows.reserve(rs.recordCount());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        Row r;
        r.bookId = rs.integer(QStringLiteral("BookID"));
        r.lessonId = rs.integer(QStringLiteral("LessonID"));
        r.contentId = rs.integer(QStringLiteral("ContentID"));
        r.startNum = rs.text(QStringLiteral("StartNum"));
        r.endNum = rs.text(QStringLiteral("EndNum"));
        r.contentEn = rs.text(QStringLiteral("ContentEn"));
        r.contentCn = rs.text(QStringLiteral("ContentCn"));
        rows << r;
    }
    return rows;
}

QString Title(Range range, const QString &bookText, const QString &lessonText, const QString &lessonList)
{
    QString bracket;
    if (range == Range::ThisLesson)
        bracket = lessonText;
    else if (lessonList.isEmpty())
        bracket = QStringLiteral("全册课文");
    else
        bracket = QStringLiteral("选定课文：") + lessonList;
    return mdlMain::AppTitle + QStringLiteral(" - 选择(") + bookText + QStringLiteral("·") + bracket + u')';
}
}

QuestionDraw::QuestionDraw()
    : randomNotIn(&mdlFunction::RandomNotIn)
    , randomPosition([] { return int(QRandomGenerator::global()->bounded(4)); })
{
    clearHistory();
}

// The full slot count is made here because acceptAgainstHistory and record index m_history without
// looking at its size.
void QuestionDraw::clearHistory()
{
    m_history = QStringList(HistorySlots, QString());
}

// hits counts over all candidates of one question, so the caller passes the same variable on each
// retry. The first nine hits refuse the candidate; from the tenth on repeats pass, which ends the
// search when the usable rows are all in the history.
bool QuestionDraw::acceptAgainstHistory(int n, int &hits)
{
    for (int k = 0; k < ComparedSlots; ++k) {
        // record fills the slots from 0 without gaps, so the first empty one ends the entries.
        if (m_history[k].isEmpty())
            break;
        if (m_history[k].toInt() == n) {
            ++hits;
            if (hits < HistoryHitLimit)
                return false;
        }
    }
    return true;
}

void QuestionDraw::record(int n, int poolSize)
{
    int slot = ComparedSlots; // the extra slot, never compared
    for (int k = 0; k < ComparedSlots; ++k) {
        if (m_history[k].isEmpty()) {
            slot = k;
            break;
        }
    }
    m_history[slot] = QString::number(n);
    // When as many entries are held as the pool has rows, a new round begins: in a pool of 4 the
    // fourth entry lands in slot 3, 3 + 1 equals 4, and the compared slots are emptied.
    if (slot + 1 == poolSize) {
        for (int k = 0; k < ComparedSlots; ++k)
            m_history[k].clear();
    }
}

std::optional<QuestionDraw::Question> QuestionDraw::Draw(const QVector<int> &contentIds, Mode mode)
{
    const int count = int(contentIds.size());
    if (count < ChoosePool::MinimumRows)
        return std::nullopt;
    const bool next = mode == Mode::NextSentence;
    // A row with no sentence before it: a lesson's first sentence, or the pool's first row (which
    // only damaged course data leaves inside a lesson).
    const auto isFirst = [&](int n) { return n == 1 || contentIds[n - 1] == 1; };
    const auto inList = [](const QStringList &list, int n) {
        for (const QString &s : list)
            if (!s.isEmpty() && s.toInt() == n)
                return true;
        return false;
    };

    // Slots 0-3 the choices, slot 4 the last row rejected as a right answer in next mode.
    QStringList list(5, QString());
    int right = randomPosition();
    if (right < 0 || right > 3)
        right = 0;
    int hits = 0;
    for (int i = 0; i < 4; ++i) {
        if (i == right && next) {
            // Every row not taken by an earlier choice begins a lesson: no draw in this order can
            // ever give a right answer, so the right answer is drawn first instead.
            bool any = false;
            for (int n = 1; n <= count && !any; ++n)
                any = !isFirst(n) && !inList(list.mid(0, i), n);
            if (!any)
                return drawRightFirst(contentIds, right);
        }
        for (;;) {
            QStringList used = list;
            used[i].clear();
            // In a pool of 4, say row 1 is rejected, row 3 becomes the right answer and rows 2 and
            // 4 are taken. The last choice then finds free = 0, so row 1 is released; otherwise
            // randomNotIn would have no number left to give.
            if (!used[4].isEmpty() && i != right) {
                int free = 0;
                for (int n = 1; n <= count && free == 0; ++n)
                    free += inList(used, n) ? 0 : 1;
                // Only the rejected row is left for this choice; it is a valid wrong answer.
                if (free == 0)
                    used[4].clear();
            }
            const int n = randomNotIn(1, count, used);
            if (i == right) {
                if (!acceptAgainstHistory(n, hits))
                    continue;
                // Recorded before the first-sentence test below, so a row rejected there also
                // takes a history slot.
                record(n, count);
            }
            list[i] = QString::number(n);
            if (i == right && next && isFirst(n)) {
                list[4] = list[i];
                continue;
            }
            break;
        }
    }
    Question q;
    q.rightPosition = right;
    for (int i = 0; i < 4; ++i)
        q.rows[i] = list[i].toInt();
    // isFirst has ruled out row 1 in next mode, so the row before the right answer exists.
    q.questionRow = next ? q.rows[right] - 1 : q.rows[right];
    return q;
}

std::optional<QuestionDraw::Question> QuestionDraw::drawRightFirst(const QVector<int> &contentIds, int right)
{
    const int count = int(contentIds.size());
    QStringList notCandidates;
    for (int n = 1; n <= count; ++n)
        if (n == 1 || contentIds[n - 1] == 1)
            notCandidates << QString::number(n);
    if (notCandidates.size() == count)
        return std::nullopt;
    // A sole candidate already held once in the history is refused nine times and accepted on the
    // tenth draw, so the loop ends.
    int hits = 0;
    int n = 0;
    do {
        n = randomNotIn(1, count, notCandidates);
    } while (!acceptAgainstHistory(n, hits));
    record(n, count);
    QStringList list(4, QString());
    list[right] = QString::number(n);
    for (int i = 0; i < 4; ++i) {
        if (i == right)
            continue;
        // list grows with each draw, which keeps the four rows distinct.
        list[i] = QString::number(randomNotIn(1, count, list));
    }
    Question q;
    q.rightPosition = right;
    for (int i = 0; i < 4; ++i)
        q.rows[i] = list[i].toInt();
    q.questionRow = q.rows[right] - 1;
    return q;
}
