// The question pool and the question draw of the listening test.
#include "exercises/ChooseQuestion.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlEncrypt.h"
#include "support/TestInstallation.h"

#include <QSet>
#include <gtest/gtest.h>

// Pool tests turn a typed lesson list into numbers, build the caption text and load rows from the
// demo content database. Draw tests need no database, because a pool reaches the draw as a plain
// list of ContentIDs in which a 1 begins a lesson. Rows in a question are 1-based places in that
// list. A QuestionDraw keeps the rows it asked from one call to the next, so tests that draw
// repeatedly on one object depend on the order of their calls.
TEST(ChoosePool, TypedLessonListsAreNormalised)
{
    struct Case {
        const char *typed, *text;
        QList<double> lessons;
    };
    // Each part between commas gives one number, read from its start: "7abc" gives 7. A part
    // without a number, such as "" or "x", gives 0, and so does -1. The text is rebuilt from the
    // numbers, so "5.0" comes back as "5". Repeats are kept here. An empty text gives no lessons,
    // while a single blank is one part and gives one 0.
    const Case cases[] = {
        { "1,5,27", "1,5,27", { 1, 5, 27 } },
        { "1, 5,27", "1,5,27", { 1, 5, 27 } },
        { "3,,x", "3,0,0", { 3, 0, 0 } },
        { "2.5", "2.5", { 2.5 } },
        { "7abc", "7", { 7 } },
        { "5.0", "5", { 5 } },
        { "2,2,2", "2,2,2", { 2, 2, 2 } },
        { "  4 ,-1", "4,0", { 4, 0 } },
        { "", "", {} },
        { " ", "0", { 0 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const ChoosePool::LessonList list = ChoosePool::NormaliseLessonList(QString::fromUtf8(c.typed));
        EXPECT_EQ(list.text, QString::fromUtf8(c.text));
        EXPECT_EQ(list.lessons, c.lessons);
    }
    // A number too large for any lesson is still a number, and matches nothing.
    EXPECT_GT(ChoosePool::NormaliseLessonList(QStringLiteral("99999999999999999999999")).lessons[0], 1e20);
}

// The typed list counts only for Range::Book, where an empty list stands for the whole book. For
// Range::ThisLesson the title takes the lesson's name and ignores the list, here "3".
TEST(ChoosePool, TitleNamesTheRange)
{
    using ChoosePool::Range;
    EXPECT_EQ(ChoosePool::Title(Range::Book, "第一册", "Lesson 1", "1,5,27"),
        "Orbelin学习机·Tarvessa英语 - 选择(第一册·选定课文：1,5,27)");
    EXPECT_EQ(ChoosePool::Title(Range::Book, "第一册", "Lesson 1", ""),
        "Orbelin学习机·Tarvessa英语 - 选择(第一册·全册课文)");
    EXPECT_EQ(ChoosePool::Title(Range::ThisLesson, "第一册", "Lesson 1: At the Bus Stop", "3"),
        "Orbelin学习机·Tarvessa英语 - 选择(第一册·Lesson 1: At the Bus Stop)");
}

TEST(ChoosePool, LoadsLessonBookAndListedLessonsOfTheDemoCourse)
{
    TestInstallation installation;
    ASSERT_TRUE(mdlDataBase::OpenDatabases());
    using ChoosePool::Range;
    // The list { 1, 3 } leaves out lesson 2 on purpose: for ThisLesson the list must have no
    // effect, so every row still belongs to lesson 2.
    const auto lesson = ChoosePool::Load(gContentDb, 1, 2, Range::ThisLesson, { 1, 3 });
    ASSERT_TRUE(lesson);
    ASSERT_GE(lesson->size(), 4);
    for (int i = 0; i < lesson->size(); ++i) {
        EXPECT_EQ((*lesson)[i].lessonId, 2);
        EXPECT_EQ((*lesson)[i].contentId, i + 1);
    }
    const auto book = ChoosePool::Load(gContentDb, 1, 2, Range::Book, {});
    ASSERT_TRUE(book);
    int previous = 0;
    QSet<int> lessons;
    for (const ChoosePool::Row &r : *book) {
        EXPECT_EQ(r.bookId, 1);
        // Lesson and sentence are folded into one number to compare the order: lesson 2, sentence
        // 3 gives 2003. This works while a lesson has fewer than 1000 sentences. The order matters
        // because the draw's next-sentence mode takes the row before the answer as the sentence
        // before it.
        EXPECT_GE(r.lessonId * 1000 + r.contentId, previous);
        previous = r.lessonId * 1000 + r.contentId;
        lessons << r.lessonId;
    }
    EXPECT_EQ(lessons.size(), 4);
    // Repeats, lessons that do not exist, numbers of other books' lessons and non-whole numbers.
    const auto one = ChoosePool::Load(gContentDb, 1, 2, Range::Book, { 1 });
    // Only the two 1s match a lesson, and its rows must be loaded once, so the size equals that of
    // the list { 1 }. 1e22 also lies far outside the range of an int.
    const auto listed = ChoosePool::Load(gContentDb, 1, 2, Range::Book, { 1, 1, 0, 99, 2.5, 1e22 });
    ASSERT_TRUE(one && listed);
    EXPECT_EQ(listed->size(), one->size());
    // A list that matches nothing is a successful load with an empty pool, which a caller can tell
    // from a failed load.
    const auto none = ChoosePool::Load(gContentDb, 1, 2, Range::Book, { 0, 99 });
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
    // Fields stay coded until used.
    EXPECT_FALSE(mdlEncrypt::DecodeField(one->first().contentEn).isEmpty());
    EXPECT_NE(mdlEncrypt::DecodeField(one->first().contentEn), one->first().contentEn);
    mdlDataBase::CloseDatabases();
}

namespace {
// A pool's ContentIDs from the sizes of its lessons, in order.
QVector<int> poolOf(std::initializer_list<int> lessonSizes)
{
    // Numbering starts again at 1 for each lesson: sizes { 1, 1, 2 } give 1, 1, 1, 2.
    QVector<int> ids;
    for (int size : lessonSizes)
        for (int i = 1; i <= size; ++i)
            ids << i;
    return ids;
}
}

TEST(QuestionDraw, EveryDrawEndsWithFourDifferentRowsAndOneRightAnswer)
{
    struct Case {
        const char *name;
        QVector<int> pool;
        // False where no row can be the answer in next-sentence mode. In { 2, 1, 1, 1 } row 1 has
        // nothing before it and the others begin lessons. In 1, 1, 1, 2 row 4 is the one possible
        // answer, with row 3 as its question.
        bool nextPossible;
    };
    const Case cases[] = {
        { "one lesson of 4", poolOf({ 4 }), true },
        { "4 rows, one sentence after another", poolOf({ 1, 1, 2 }), true },
        { "4 rows, all first sentences", poolOf({ 1, 1, 1, 1 }), false },
        { "5 rows", poolOf({ 5 }), true },
        { "5 rows, one sentence after another", poolOf({ 1, 1, 1, 2 }), true },
        // Damaged course data: the pool's first row is no lesson's first sentence, yet nothing
        // comes before it.
        { "a pool beginning inside a lesson", { 2, 3, 1, 2, 3 }, true },
        { "a pool beginning inside a lesson, one sentence after another", { 2, 1, 1, 1 }, false },
        { "100 rows in lessons", poolOf({ 12, 30, 8, 1, 1, 48 }), true },
        { "100 rows, one sentence after another",
            poolOf({ 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                1, 1, 1, 1, 1, 1, 2 }),
            true },
    };
    for (const Case &c : cases) {
        for (auto mode : { QuestionDraw::Mode::CurrentSentence, QuestionDraw::Mode::NextSentence }) {
            const bool next = mode == QuestionDraw::Mode::NextSentence;
            SCOPED_TRACE(std::string(c.name) + (next ? ", next sentence" : ", current sentence"));
            QuestionDraw draw;
            // One slot more than the pool has rows, so that the 1-based row numbers index it
            // directly; slot 0 stays unused.
            QVector<int> rightCount(c.pool.size() + 1, 0);
            for (int k = 0; k < 10000; ++k) {
                const auto q = draw.Draw(c.pool, mode);
                if (next && !c.nextPossible) {
                    ASSERT_FALSE(q);
                    break;
                }
                ASSERT_TRUE(q);
                ASSERT_GE(q->rightPosition, 0);
                ASSERT_LE(q->rightPosition, 3);
                QSet<int> rows;
                for (int r : q->rows) {
                    ASSERT_GE(r, 1);
                    ASSERT_LE(r, c.pool.size());
                    rows << r;
                }
                // The set drops duplicates, so it holds four entries only if all four rows differ.
                ASSERT_EQ(rows.size(), 4);
                const int right = q->rows[q->rightPosition];
                ++rightCount[right];
                if (next) {
                    // The pool is 0-based and rows are 1-based, hence the - 1: in 1, 1, 1, 2 the
                    // answer row 4 reads pool[3], which is 2, and the question is row 3.
                    ASSERT_NE(c.pool[right - 1], 1) << "a lesson's first sentence has no sentence before it";
                    ASSERT_EQ(q->questionRow, right - 1);
                    ASSERT_GE(q->questionRow, 1) << "the pool's first row has no row before it";
                } else {
                    ASSERT_EQ(q->questionRow, right);
                }
            }
            // Not checked for next-sentence mode, where a row that begins a lesson can never be
            // the answer and its count stays 0.
            if (!next) {
                // Every row is asked in turn.
                for (int r = 1; r <= c.pool.size(); ++r)
                    EXPECT_GT(rightCount[r], 0) << "row " << r;
            }
        }
    }
}

TEST(QuestionDraw, RightPositionIsWhereTheRandomSourcePutsIt)
{
    QuestionDraw draw;
    for (int position = 0; position < 4; ++position) {
        // Replaces just the choice of position; the rows still come from the draw's own random
        // source.
        draw.randomPosition = [position] { return position; };
        const auto q = draw.Draw(poolOf({ 4 }), QuestionDraw::Mode::CurrentSentence);
        ASSERT_TRUE(q);
        EXPECT_EQ(q->rightPosition, position);
    }
}

TEST(QuestionDraw, HistoryAvoidsRecentRowsAndForgetsThemOncePoolSizeIsReached)
{
    QuestionDraw draw;
    const QVector<int> pool = poolOf({ 5 });
    QSet<int> asked;
    for (int k = 0; k < 4; ++k) {
        const auto q = draw.Draw(pool, QuestionDraw::Mode::CurrentSentence);
        ASSERT_TRUE(q);
        asked << q->rows[q->rightPosition];
        // The history fills from slot 0, one slot a question, and holds the row numbers as text.
        EXPECT_EQ(draw.history()[k].toInt(), q->rows[q->rightPosition]);
    }
    // With ten hits allowed before a repeat, four different rows are by far the likeliest; the
    // fifth entry empties the history.
    EXPECT_GE(asked.size(), 3);
    // Four slots are filled by now. This fifth question brings the history to the pool's five
    // rows, so every compared slot is emptied, the one for this question included.
    ASSERT_TRUE(draw.Draw(pool, QuestionDraw::Mode::CurrentSentence));
    for (int k = 0; k < QuestionDraw::ComparedSlots; ++k)
        EXPECT_TRUE(draw.history()[k].isEmpty()) << k;

    // A row in the history is drawn again only after ten hits.
    QuestionDraw fixed;
    fixed.randomPosition = [] { return 0; };
    int calls = 0;
    // Returns the lowest number not in the used list and ignores the bounds. It therefore offers
    // row 1 first each time, unless the caller lists it as used.
    fixed.randomNotIn = [&calls](int, int, const QStringList &used) {
        ++calls;
        for (int n = 1;; ++n)
            if (!used.contains(QString::number(n)))
                return n;
    };
    ASSERT_TRUE(fixed.Draw(poolOf({ 100 }), QuestionDraw::Mode::CurrentSentence)); // asks row 1
    // The first draw's calls must not count towards the total checked below.
    calls = 0;
    const auto again = fixed.Draw(poolOf({ 100 }), QuestionDraw::Mode::CurrentSentence);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->rows[0], 1);
    // Row 1 is in the history, and the source offers it again on every try. It is accepted after
    // ten calls, and three more calls find the wrong answers.
    EXPECT_EQ(calls, 10 + 3);
}

TEST(QuestionDraw, FewerThanFourRowsGiveNoQuestion)
{
    QuestionDraw draw;
    // Three rows is the largest pool that must be refused, as a question needs four different
    // ones.
    for (const QVector<int> &pool : { QVector<int> {}, poolOf({ 1 }), poolOf({ 3 }) })
        EXPECT_FALSE(draw.Draw(pool, QuestionDraw::Mode::CurrentSentence));
}
