#include "frame/mdlFunction.h"

#include "platform/AppPath.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace mdlFunction;

TEST(mdlFunction, SplitWords)
{
    struct Case {
        QString sentence;
        QStringList words;
    };
    const Case cases[] = {
        { QStringLiteral("\"Hello,\" he said."),
            { QStringLiteral("Hello"), QStringLiteral("he"), QStringLiteral("said") } },
        { QStringLiteral("Don't  go!"), { QStringLiteral("Don't"), QString(), QStringLiteral("go") } },
        { QStringLiteral("fine\r\nday"), { QStringLiteral("fineday") } },
        { QStringLiteral("a\tb "),
            { QStringLiteral("ab"), QString() } }, // a blank at the end: empty last word
        { QStringLiteral("well-known -- x"),
            { QStringLiteral("well-known"), QString(), QStringLiteral("x") } },
        { QStringLiteral("中文 café"), { QString(), QStringLiteral("caf") } },
        { QString(), { QString() } },
    };
    for (const auto &c : cases) {
        QStringList words(8, QStringLiteral("old"));
        SplitWords(c.sentence, words);
        for (int i = 0; i < 8; ++i) {
            const QString expected = i < c.words.size() ? c.words[i] : QStringLiteral("old");
            EXPECT_EQ(words[i], expected) << c.sentence.toStdString() << " word " << i;
        }
    }
    // More words than room: the split stops at the end of the array.
    QStringList two(2);
    SplitWords(QStringLiteral("one two three"), two);
    EXPECT_EQ(two, (QStringList { QStringLiteral("one"), QStringLiteral("two") }));
}

TEST(mdlFunction, RandomNotIn)
{
    const QStringList used { QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4") };
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(RandomNotIn(1, 4, used), 1);
    // Empty and non-numeric texts count as 0; leading numbers count by their value.
    const QStringList odd { QString(), QStringLiteral("x"), QStringLiteral("1abc"), QStringLiteral(" 2") };
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(RandomNotIn(0, 3, odd), 3);
    // Draws cover every free number (no repeats from reseeding within one second).
    QSet<int> seen;
    for (int i = 0; i < 400; ++i) {
        const int r = RandomNotIn(-5, 5, { QStringLiteral("0") });
        ASSERT_GE(r, -5);
        ASSERT_LE(r, 5);
        ASSERT_NE(r, 0);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 10);
    // Every number used, or an empty range: returns Low at once instead of spinning.
    EXPECT_EQ(RandomNotIn(1, 3, { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") }), 1);
    EXPECT_EQ(RandomNotIn(5, 4, {}), 5);
    EXPECT_NE(RandomNotIn(INT_MIN, INT_MAX, { QString::number(INT_MIN) }), INT_MIN);
}

TEST(mdlFunction, RandomString)
{
    EXPECT_EQ(RandomString(QStringLiteral("ab"), 0), QString());
    EXPECT_EQ(RandomString(QString(), 3), QString());
    QSet<QString> stems;
    for (int i = 0; i < 50; ++i) {
        const QString s = RandomString(QStringLiteral("ab"), 3);
        ASSERT_EQ(s.size(), 3);
        for (const QChar c : s)
            ASSERT_TRUE(c == u'a' || c == u'b');
        stems.insert(RandomString(QStringLiteral("abcdefghijklmnopqrstuvwxyz"), 8));
    }
    EXPECT_EQ(stems.size(), 50); // distinct stems drawn in one second
}

TEST(mdlFunction, DataPath)
{
    const QString previous = AppPath::programFolder();
    AppPath::setProgramFolder(QStringLiteral("/opt/tarvessa"));
    EXPECT_EQ(DataPath(), QStringLiteral("/opt/tarvessa/data/"));
    AppPath::setProgramFolder(previous);
}
