#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

class Connection;

// The question pool and the question draw of the listening test (frmChoose).
namespace ChoosePool {

// A typed lesson list in its normalised form: each comma-separated piece replaced by its numeric
// value ("1, 5,27" -> "1,5,27", "3,,x" -> "3,0,0", "7abc" -> "7"), and those values.
struct LessonList {
    QString text;
    QList<double> lessons;
};
LessonList NormaliseLessonList(const QString &typed);
// The leading number of a piece: blanks skipped, digits with an optional decimal part; 0 when it
// begins with no digit.
double LeadingNumber(const QString &piece);
// A number in its shortest decimal form ("5", "2.5").
QString NumberText(double value);

// One sentence of the pool; the four coded fields stay as stored and are decoded where used.
struct Row {
    int bookId = 0;
    int lessonId = 0;
    int contentId = 0;
    QString startNum, endNum, contentEn, contentCn;
};

enum class Range { Book, ThisLesson };

// The pool: the lesson's sentences, or the book's (only the listed lessons when the list is not
// empty), ordered by lesson and sentence. Nothing when the query failed.
std::optional<QVector<Row>> Load(
    Connection &db, int bookId, int lessonId, Range range, const QList<double> &lessons);

// The fewest sentences a question can be built from.
constexpr int MinimumRows = 4;

// The window title for a built pool.
QString Title(Range range, const QString &bookText, const QString &lessonText, const QString &lessonList);
}

// Draws the four choices of one question from a pool and keeps the history of right answers, so
// that sentences asked recently are avoided.
class QuestionDraw {
public:
    enum class Mode { CurrentSentence, NextSentence };
    // Slots 0..90 are compared; slot 91 takes an entry when those are full; 101 in all.
    static constexpr int HistorySlots = 101;
    static constexpr int ComparedSlots = 91;
    // Hits of the history after which a repeat is accepted.
    static constexpr int HistoryHitLimit = 10;

    struct Question {
        int rightPosition = 0; // 0..3: the choice that holds the right answer
        std::array<int, 4> rows {}; // 1-based pool rows of the four choices
        int questionRow = 0; // the row read aloud (the one before the right answer in next mode)
    };

    // Random sources, replaceable by tests: a number low..high not among used, and 0..3.
    using RandomNotInFn = std::function<int(int low, int high, const QStringList &used)>;
    using RandomPositionFn = std::function<int()>;

    QuestionDraw();

    // One question over a pool given by the ContentID of each row (row n is contentIds[n - 1]).
    // Nothing when no question can be built: fewer than four rows, or in next mode no sentence of
    // the pool has a sentence before it.
    std::optional<Question> Draw(const QVector<int> &contentIds, Mode mode);

    const QStringList &history() const { return m_history; }
    void clearHistory();

    RandomNotInFn randomNotIn;
    RandomPositionFn randomPosition;

private:
    // The history check and entry of a candidate for the right answer: false when it must be drawn
    // again (it was asked recently and fewer than HistoryHitLimit hits were counted).
    bool acceptAgainstHistory(int n, int &hits);
    void record(int n, int poolSize);
    std::optional<Question> drawRightFirst(const QVector<int> &contentIds, int rightPosition);

    QStringList m_history;
};
