// The plain logic of the lesson text window: loop marks, the recorder's time text, file names.
#include "textsearch/LessonText.h"
#include "platform/AppPath.h"

#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

// A and B pressed in turn on the slider of a sentence starting at 100 tenths.
TEST(ABLoop, MarksFollowTheButtons)
{
    // The marks are absolute tenths while the selection is counted on the slider: slider 10 in a
    // sentence starting at 100 gives a = 110 and selStart = 10. The expected values hold right
    // after the step, so a case also checks the states in between.
    struct Step {
        char button; // 'A', 'B' or 'C' (取消)
        int slider;
        int a, b; // -1: not set
        int selStart, selLength;
    };
    const struct Case {
        const char *name;
        std::vector<Step> steps;
    } cases[] = {
        { "B first makes the point A", { { 'B', 20, 120, -1, 20, 0 } } },
        { "A then B", { { 'A', 10, 110, -1, 10, 0 }, { 'B', 30, 110, 130, 10, 20 } } },
        { "A equal to B", { { 'A', 10, 110, -1, 10, 0 }, { 'B', 10, 110, 110, 10, 0 } } },
        { "B before A moves A", { { 'A', 30, 130, -1, 30, 0 }, { 'B', 10, 110, -1, 10, 0 } } },
        { "A moved before B keeps B",
            { { 'A', 10, 110, -1, 10, 0 }, { 'B', 40, 110, 140, 10, 30 }, { 'A', 25, 125, 140, 25, 15 } } },
        { "A moved past B drops B",
            { { 'A', 10, 110, -1, 10, 0 }, { 'B', 20, 110, 120, 10, 10 }, { 'A', 35, 135, -1, 35, 0 } } },
        { "A onto B keeps B",
            { { 'A', 10, 110, -1, 10, 0 }, { 'B', 20, 110, 120, 10, 10 }, { 'A', 20, 120, 120, 20, 0 } } },
        { "cancel clears both",
            { { 'A', 10, 110, -1, 10, 0 }, { 'B', 20, 110, 120, 10, 10 }, { 'C', 0, -1, -1, 0, 0 } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh loop for each case, since a press builds on the marks left by the one before.
        LessonText::ABLoop loop;
        for (const Step &s : c.steps) {
            if (s.button == 'A')
                loop.SetA(s.slider, 100);
            else if (s.button == 'B')
                loop.SetB(s.slider, 100);
            else
                loop.Clear();
            EXPECT_EQ(loop.a.value_or(-1), s.a);
            EXPECT_EQ(loop.b.value_or(-1), s.b);
            EXPECT_EQ(loop.selectionStart, s.selStart);
            EXPECT_EQ(loop.selectionLength, s.selLength);
        }
    }
}

TEST(LessonText, RecorderSecondsAndFileNames)
{
    // Rounding is to the nearest tenth with the half going up: 949 ms stays .9 and 950 ms becomes
    // 1.0. Below one second no zero stands before the point, and a negative length counts as zero.
    const std::pair<qint64, const char *> seconds[] = {
        { 0, ".0 秒" },
        { 500, ".5 秒" },
        { 949, ".9 秒" },
        { 950, "1.0 秒" },
        { 2000, "2.0 秒" },
        { 61234, "61.2 秒" },
        { -5, ".0 秒" },
    };
    for (const auto &[ms, text] : seconds)
        EXPECT_EQ(LessonText::RecorderSeconds(ms), QString::fromUtf8(text)) << ms;

    EXPECT_EQ(LessonText::PadLeft("7", 3), "007");
    EXPECT_EQ(LessonText::PadLeft("123", 3), "123");
    // Text longer than the width gives an empty string; it is not cut.
    EXPECT_EQ(LessonText::PadLeft("1234", 3), "");
    AppPath::setProgramFolder("/opt/tv");
    EXPECT_EQ(LessonText::VideoFile(2, 15), "/opt/tv/video/book2-015.rm");
    // Blanks around the number are ignored and 12.6 rounds to 13; text that is no number gives 0.
    EXPECT_EQ(LessonText::Tenths(" 12.6 "), 13);
    EXPECT_EQ(LessonText::Tenths("x"), 0);
}

TEST(LessonText, PrintedLessonLines)
{
    QTextDocument doc;
    // An empty note adds no line: the first sentence takes two lines and a blank, the second three
    // and a blank. The times 0, 5 and 9 do not appear in print.
    LessonText::BuildPrintDocument(doc, "site", "Book 1", "Lesson 2: Two",
        { { "1", "0", "5", "Hello.", "你好。", "" }, { "2", "5", "9", "Bye.", "再见。", "告别" } });
    const QStringList expected = { "", "英语课文 [ site ]", "", "", "Book 1 - Lesson 2: Two", "", "1. Hello.",
        "你好。", "", "2. Bye.", "再见。", "告别", "" };
    EXPECT_EQ(doc.toPlainText().split(QChar('\n')), expected);
    // Blocks and entries of expected share their numbers, as toPlainText puts a line feed between
    // blocks: 1 is the title, 4 the lesson heading.
    EXPECT_EQ(
        doc.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(doc.findBlockByNumber(4).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}
