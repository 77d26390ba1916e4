// The word dictation of one sentence: tokens, the cloze line and the word check.
#include "exercises/WordDictation.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

// Checks how a sentence is cut into tokens, how typed words are matched against them and how the
// cloze line is drawn from the result. BuildWordLists comes first and fills lstAll with tokens and
// lstWord with the words still to find. A successful Check changes a token's mark from "+" to "="
// and moves its word from lstWord to lstRight. RenderCloze reads that state, so its text depends
// on the checks made before it.
TEST(WordDictation, SentencesAreCutIntoWordsPunctuationAndSpaces)
{
    struct Case {
        const char *sentence;
        // In lstAll the first character of an entry is its mark: "+" for a word still hidden, "-"
        // for a single other character. A dash in the sentence therefore becomes "--".
        QStringList all, words;
        const char *cloze; // first letters hidden
        const char *withFirst; // first letters shown
    };
    // Apostrophes and digits stay visible inside a hidden word, so "3rd" shows as "3" and two
    // blanks. A full stop between letters belongs to the word, a final one does not: "U.S." gives
    // "+U.S" and "-.". Accented and Chinese characters are cut off as marks, and marks are stored
    // in upper case, hence "-É".
    const Case cases[] = {
        { "Hello, Mr. Smith!", { "+Hello", "-,", "- ", "+Mr", "-.", "- ", "+Smith", "-!" },
            { "Hello", "Mr", "Smith" }, "     ,   .      !", "H    , M . S    !" },
        { "", {}, {}, "", "" },
        { "a  b", { "+a", "- ", "- ", "+b" }, { "a", "b" }, "    ", "a  b" },
        { "Yes!", { "+Yes", "-!" }, { "Yes" }, "   !", "Y  !" },
        { "I'm", { "+I'm" }, { "I'm" }, " ' ", "I' " },
        { "don't it's", { "+don't", "- ", "+it's" }, { "don't", "it's" }, "   '    ' ", "d  '  i ' " },
        { "--", { "--", "--" }, {}, "--", "--" },
        { "Here it comes - right on time!",
            { "+Here", "- ", "+it", "- ", "+comes", "- ", "--", "- ", "+right", "- ", "+on", "- ", "+time",
                "-!" },
            { "Here", "it", "comes", "right", "on", "time" }, "              -              !",
            "H    i  c     - r     o  t   !" },
        { "3rd in 1990s", { "+3rd", "- ", "+in", "- ", "+1990s" }, { "3rd", "in", "1990s" }, "3      1990 ",
            "3   i  1990 " },
        { "Yes ", { "+Yes", "- " }, { "Yes" }, "    ", "Y   " },
        { "(well, U.S.", { "-(", "+well", "-,", "- ", "+U.S", "-." }, { "well", "U.S" }, "(    ,  . .",
            "(w   , U. ." },
        { "\tLine\r\nbreak", { "+Linebreak" }, { "Linebreak" }, "         ", "L        " },
        { "你好，Tom。", { "-你", "-好", "-，", "+Tom", "-。" }, { "Tom" }, "你好，   。", "你好，T  。" },
        { "!?", { "-!", "-?" }, {}, "!?", "!?" },
        { "café", { "+caf", "-É" }, { "caf" }, "   É", "c  É" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sentence);
        WordDictation d;
        d.BuildWordLists(QString::fromUtf8(c.sentence));
        EXPECT_EQ(d.lstAll, c.all);
        EXPECT_EQ(d.lstWord, c.words);
        EXPECT_TRUE(d.lstRight.isEmpty());
        EXPECT_EQ(d.RenderCloze(0).text, QString::fromUtf8(c.cloze));
        EXPECT_EQ(d.RenderCloze(1).text, QString::fromUtf8(c.withFirst));
        EXPECT_EQ(d.RenderCloze(2).text, QString::fromUtf8(c.withFirst));
        // The tokens joined give the sentence without its control characters.
        QString joined;
        for (const QString &e : d.lstAll)
            joined += e.mid(1);
        QString plain = QString::fromUtf8(c.sentence);
        // The range takes in tab, line feed and carriage return, which are dropped before cutting;
        // that is why "Line" and "break" join into one word.
        plain.remove(QRegularExpression(QStringLiteral("[\\x00-\\x0d]")));
        // Both sides are raised to upper case because the token for "é" holds "É".
        EXPECT_EQ(joined.toUpper(), plain.toUpper());
    }
}

TEST(WordDictation, TypedWordsAreFoundOneOccurrenceAtATimeFromTheLeft)
{
    WordDictation d;
    d.BuildWordLists(QStringLiteral("The cat saw the dog, the end."));
    // Case counts unless it is ignored.
    EXPECT_TRUE(d.Check(QStringLiteral("the"), false));
    EXPECT_EQ(d.lstAll[0], "+The");
    // Each space is a token too, so the fourth word stands at index 6.
    EXPECT_EQ(d.lstAll[6], "=the");
    WordDictation exact;
    exact.BuildWordLists(QStringLiteral("The end."));
    EXPECT_FALSE(exact.Check(QStringLiteral("the"), false));
    EXPECT_TRUE(exact.Check(QStringLiteral("THE"), true));
    // The token keeps the sentence's spelling, not the typed "THE".
    EXPECT_EQ(exact.lstAll[0], "=The");

    WordDictation twice;
    twice.BuildWordLists(QStringLiteral("the cat saw the dog"));
    EXPECT_TRUE(twice.Check(QStringLiteral("the"), false));
    EXPECT_EQ(twice.lstAll[0], "=the");
    EXPECT_EQ(twice.lstAll[6], "+the");
    EXPECT_TRUE(twice.Check(QStringLiteral("the"), false));
    EXPECT_EQ(twice.lstAll[6], "=the");
    EXPECT_EQ(twice.lstWord, QStringList({ "cat", "saw", "dog" }));
    EXPECT_EQ(twice.lstRight, QStringList({ "the", "the" }));
    // Both occurrences are used up, and a found word does not match again.
    EXPECT_FALSE(twice.Check(QStringLiteral("the"), false));

    // Punctuation is never part of a word; an empty text matches nothing.
    WordDictation marks;
    marks.BuildWordLists(QStringLiteral("Yes, don't go."));
    EXPECT_FALSE(marks.Check(QStringLiteral("Yes,"), true));
    EXPECT_FALSE(marks.Check(QString(), true));
    EXPECT_TRUE(marks.Check(QStringLiteral("DON'T"), true));
    EXPECT_FALSE(marks.Check(QStringLiteral("dont"), true));
    // The found word is spelled out, while "Yes" and "go" remain three and two blanks.
    EXPECT_EQ(marks.RenderCloze(0).text, "   , don't   .");
}

TEST(WordDictation, ClozeSpansMarkHiddenFoundAndPunctuation)
{
    WordDictation d;
    d.BuildWordLists(QStringLiteral("Hi, Tom!"));
    ASSERT_TRUE(d.Check(QStringLiteral("Hi"), false));
    const WordDictation::Cloze c = d.RenderCloze(0);
    EXPECT_EQ(c.text, "Hi,    !");
    using K = WordDictation::Kind;
    // The spans cover all eight characters without gaps: 2 + 1 + 1 + 3 + 1. Of the four blanks
    // from position 3, the first is the real space, a Mark, and the other three are the hidden
    // "Tom"; only the kind tells them apart.
    const QVector<std::tuple<int, int, K>> expected = { { 0, 2, K::Found }, { 2, 1, K::Mark },
        { 3, 1, K::Mark }, { 4, 3, K::Hidden }, { 7, 1, K::Mark } };
    // Fatal on a mismatch, since the loop indexes the spans by the expected count.
    ASSERT_EQ(c.spans.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(c.spans[i].start, std::get<0>(expected[i]));
        EXPECT_EQ(c.spans[i].length, std::get<1>(expected[i]));
        EXPECT_EQ(c.spans[i].kind, std::get<2>(expected[i]));
    }
}
