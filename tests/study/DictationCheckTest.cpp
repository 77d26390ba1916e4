// Typed sentences against the heard sentence: what is marked, where the caret goes, which words
// are missed, and what the word book holds afterwards.
#include "study/DictationCheck.h"
#include "platform/Database.h"
#include "support/RefusedWrites.h"
#include "support/TestDatabases.h"

#include <QFileInfo>
#include <memory>

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace DictationCheck;

namespace {
// One letter per typed character: r right, w wrong, x extra, . not compared (typed too short).
QString markString(const Result &r, int typedLength)
{
    QString s(typedLength, QLatin1Char('.'));
    for (const MarkRun &run : r.runs)
        for (int i = run.start; i < run.start + run.length; ++i)
            s[i] = run.mark == CharMark::Right ? QLatin1Char('r')
                : run.mark == CharMark::Wrong  ? QLatin1Char('w')
                                               : QLatin1Char('x');
    return s;
}

struct WordBook {
    QTemporaryDir dir;
    Connection db;
    // In a folder of its own, or in the folder given.
    explicit WordBook(const QString &folder = QString())
        : file((folder.isEmpty() ? dir.path() : folder) + QStringLiteral("/w.dat"))
    {
        TestDatabases::createWordBookDatabase(file);
        db.open(file, TestDatabases::LearnerPassword, TestDatabases::KeyRounds);
    }
    const QString file;
    // "word ErrTimes NewBool Times RightTimes Book Lesson Number" per row, in PID order.
    QStringList rows(const QString &user)
    {
        Recordset rs;
        rs.open(db, QStringLiteral("SELECT * FROM OurWord WHERE User = ? ORDER BY PID"), { user });
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                       .arg(rs.text(QStringLiteral("NewWord")))
                       .arg(rs.integer(QStringLiteral("ErrTimes"), -1))
                       .arg(rs.integer(QStringLiteral("NewBool"), -1))
                       .arg(rs.integer(QStringLiteral("Times"), -1))
                       .arg(rs.integer(QStringLiteral("RightTimes"), -1))
                       .arg(rs.integer(QStringLiteral("Book"), -1))
                       .arg(rs.integer(QStringLiteral("Lesson"), -1))
                       .arg(rs.integer(QStringLiteral("Number"), -1));
        return out;
    }
};
}

TEST(DictationCheck, MarksCharactersPlacesTheCaretAndCollectsMissedWords)
{
    struct Case {
        const char *heard, *typed;
        bool right;
        const char *marks;
        int caret;
        QStringList missed;
    };
    const Case cases[] = {
        { "I like it.", "I like it.", true, "rrrrrrrrrr", 10, {} },
        // Letter case counts: the capital's word is missed.
        { "Where do you work?", "where do you work?", false, "wrrrrrrrrrrrrrrrrr", 0, { "Where" } },
        // A missing full stop: nothing blue, caret at the end, every word found.
        { "Have a nice day.", "Have a nice day", false, "rrrrrrrrrrrrrrr", 15, {} },
        // One character too many: it is extra and the caret stands before it.
        { "Thanks, you too.", "Thanks, you too.!", false, "rrrrrrrrrrrrrrrrx", 16, {} },
        // Shorter and otherwise right: only the words not typed are missed.
        { "I work at the hospital.", "I work at", false, "rrrrrrrrr", 9, { "the", "hospital" } },
        { "It's a book.", "Its a book.", false, "rrwwwwwwrww", 2, { "It's" } },
        // The same word missed twice is missed twice.
        { "the cat and the dog", "a cat and a dog", false, "wwwwwwwwwwwrwww", 0, { "the", "the" } },
        // A free-standing dash is no word: the words after it are still checked.
        { "Here it comes - right on time!", "Here it comes - rite on time!", false,
            "rrrrrrrrrrrrrrrrrrwwwwwwwwwww", 18, { "right" } },
        // A double blank in the typed text does not end the typed words.
        { "Yes, it is.", "Yes,  it is.", false, "rrrrrwwwwwwx", 5, {} },
        { "Yes, it is.", "   ", false, "www", 0, { "Yes", "it", "is" } },
        { "Yes, it is.", "是的", false, "ww", 0, { "Yes", "it", "is" } },
        // A tab joins the halves of a word, as the word splitter removes it.
        { "Yes, it is.", "Yes, i\tt is.", false, "rrrrrrwwwwwx", 6, {} },
        { "I don't know.", "I don\"t know.", false, "rrrrrwrrrrrrr", 5, { "don't" } },
    };
    for (const Case &c : cases) {
        const QString heard = QString::fromUtf8(c.heard), typed = QString::fromUtf8(c.typed);
        const Result r = Check(heard, typed);
        SCOPED_TRACE(c.typed);
        EXPECT_FALSE(r.empty);
        EXPECT_EQ(r.right, c.right);
        EXPECT_EQ(markString(r, int(typed.size())), QString::fromUtf8(c.marks));
        EXPECT_EQ(r.caret, c.caret);
        EXPECT_EQ(r.missedWords, c.missed);
    }
}

TEST(DictationCheck, EmptyAndHugeTypedTexts)
{
    const Result empty = Check(QStringLiteral("Hello."), QString());
    EXPECT_TRUE(empty.empty);
    EXPECT_FALSE(empty.right);
    EXPECT_TRUE(empty.runs.isEmpty());
    EXPECT_TRUE(empty.missedWords.isEmpty());

    // 10,000 characters: one run of wrong, one of extra characters; the sentence's word is missed.
    const Result huge = Check(QStringLiteral("Hello."), QString(10000, QLatin1Char('z')));
    ASSERT_EQ(huge.runs.size(), 2);
    EXPECT_EQ(huge.runs[0], (MarkRun { 0, 6, CharMark::Wrong }));
    EXPECT_EQ(huge.runs[1], (MarkRun { 6, 9994, CharMark::Extra }));
    EXPECT_EQ(huge.missedWords, QStringList { QStringLiteral("Hello") });

    // A sentence with an empty text (a damaged or missing field): everything typed is extra.
    const Result noSentence = Check(QString(), QStringLiteral("abc"));
    EXPECT_EQ(markString(noSentence, 3), QStringLiteral("xxx"));
    EXPECT_EQ(noSentence.caret, 0);

    // Only the first 201 pieces of a sentence count.
    QStringList many;
    for (int i = 0; i < 210; ++i)
        many << QStringLiteral("w%1").arg(i);
    EXPECT_EQ(Check(many.join(QLatin1Char(' ')), QStringLiteral("x")).missedWords.size(), kWordSlots);
}

TEST(DictationCheck, MarkingColoursTheTypedText)
{
    QTextEdit box;
    box.setPlainText(QStringLiteral("Hallo!!"));
    // A right character keeps an underline it had.
    QTextCursor c(box.document());
    c.setPosition(0);
    c.setPosition(1, QTextCursor::KeepAnchor);
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    c.mergeCharFormat(underlined);

    const Result r = Check(QStringLiteral("Hello!"), box.toPlainText());
    MarkTypedText(&box, r);
    const auto formatAt = [&](int i) {
        QTextCursor at(box.document());
        at.setPosition(i + 1);
        return at.charFormat();
    };
    EXPECT_EQ(formatAt(0).foreground().color(), QColor(0, 0, 0));
    EXPECT_TRUE(formatAt(0).fontUnderline());
    EXPECT_NE(formatAt(0).fontWeight(), QFont::Bold);
    const QTextCharFormat wrong = formatAt(1);
    EXPECT_EQ(wrong.foreground().color(), QColor(0, 0, 255));
    EXPECT_TRUE(wrong.fontUnderline());
    EXPECT_EQ(wrong.fontWeight(), QFont::Bold);
    EXPECT_FALSE(formatAt(2).fontStrikeOut());
    const QTextCharFormat extra = formatAt(6);
    EXPECT_EQ(extra.foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(extra.fontStrikeOut());
    EXPECT_EQ(box.textCursor().position(), 1);
    EXPECT_FALSE(box.currentCharFormat().fontUnderline());
    EXPECT_FALSE(box.currentCharFormat().fontStrikeOut());
}

TEST(DictationCheck, FeedsMissedWordsIntoTheWordBook)
{
    WordBook book;
    const WordPlace anna { QStringLiteral("Anna"), 1, 2, 3 };

    // Two new words, one with an apostrophe; the repeated word is added, then found again.
    FeedResult fed = FeedWordBook(
        book.db, anna, { QStringLiteral("don't"), QStringLiteral("the"), QStringLiteral("the") });
    EXPECT_EQ(fed.added, 2);
    EXPECT_EQ(fed.renewed, 1);
    EXPECT_EQ(fed.debugLog, QStringLiteral("new:don^t,1,2,3| new:the,1,2,3| renew:the| "));
    EXPECT_EQ(book.rows(QStringLiteral("Anna")),
        (QStringList { QStringLiteral("don^t 1 1 0 0 1 2 3"), QStringLiteral("the 2 1 0 0 1 2 3") }));
    EXPECT_EQ(ReportText(fed.added, fed.renewed),
        QStringLiteral("拼写有错误,2个单词已经被加入生词本。\r\n1个曾经拼写错误的单词再次错误。"));

    // Learnt meanwhile (no longer new), missed again on a later day: marked new, one more error.
    book.db.execute(QStringLiteral("UPDATE OurWord SET NewBool = 0"));
    EXPECT_EQ(CountNewWords(book.db, QStringLiteral("Anna"), 1, 2), 0);
    fed = FeedWordBook(book.db, anna, { QStringLiteral("don't") });
    EXPECT_EQ(fed.added, 0);
    EXPECT_EQ(fed.renewed, 1);
    EXPECT_EQ(
        ReportText(fed.added, fed.renewed), QStringLiteral("拼写有错误,1个曾经拼写错误的单词再次错误。"));
    EXPECT_EQ(book.rows(QStringLiteral("Anna")).first(), QStringLiteral("don^t 2 1 0 0 1 2 3"));

    // Another sentence, another learner, a word with quotes that must stay a value: new rows each.
    FeedWordBook(book.db, { QStringLiteral("Anna"), 1, 2, 4 }, { QStringLiteral("the") });
    FeedWordBook(book.db, { QStringLiteral("Ben"), 1, 2, 3 }, { QStringLiteral("x' OR '1'='1") });
    EXPECT_EQ(book.rows(QStringLiteral("Anna")).size(), 3);
    EXPECT_EQ(book.rows(QStringLiteral("Ben")), QStringList { QStringLiteral("x^ OR ^1^=^1 1 1 0 0 1 2 3") });
    // A word is found again whatever its case ("The" at the start of the sentence is "the").
    fed = FeedWordBook(book.db, { QStringLiteral("Anna"), 1, 2, 4 }, { QStringLiteral("The") });
    EXPECT_EQ(fed.added, 0);
    EXPECT_EQ(fed.renewed, 1);

    QString log;
    EXPECT_EQ(CountNewWords(book.db, QStringLiteral("Anna"), 1, 2, &log), 2);
    EXPECT_EQ(log, QStringLiteral(" | don^t | the"));
    EXPECT_EQ(ReportText(0, 0), QString());

    // A closed word book feeds nothing and reports nothing.
    Connection closed;
    fed = FeedWordBook(closed, anna, { QStringLiteral("word") });
    EXPECT_EQ(fed.added + fed.renewed, 0);
    EXPECT_EQ(CountNewWords(closed, QStringLiteral("Anna"), 1, 2), 0);
}

// A word book that refuses writing (the file or its folder read only, the disk full) takes none of
// the sentence's words, the words missed before among them, and says so; its rows stay as they were.
TEST(DictationCheck, AWordBookThatRefusesWritingTakesNoWordOfTheSentence)
{
    enum class Refusal { File, Folder, FullDisk };
    for (const Refusal refusal : { Refusal::File, Refusal::Folder, Refusal::FullDisk }) {
        SCOPED_TRACE(int(refusal));
        SmallDisk disk(256 * 1024);
        if (refusal == Refusal::FullDisk && !disk.isMounted()) {
            ADD_FAILURE() << "no small disk could be mounted here";
            continue;
        }
        WordBook book(refusal == Refusal::FullDisk ? disk.folder() : QString());
        const WordPlace anna { QStringLiteral("Anna"), 1, 2, 3 };
        ASSERT_EQ(FeedWordBook(book.db, anna, { QStringLiteral("the") }).added, 1);
        const QStringList before = book.rows(QStringLiteral("Anna"));
        book.db.close();

        std::unique_ptr<RefusedWrites> readOnly;
        if (refusal == Refusal::FullDisk)
            ASSERT_TRUE(disk.fillLeaving(0));
        else
            readOnly = std::make_unique<RefusedWrites>(
                refusal == Refusal::File ? book.file : QFileInfo(book.file).path());
        ASSERT_TRUE(!readOnly || readOnly->isActive());
        ASSERT_TRUE(book.db.open(book.file, TestDatabases::LearnerPassword, TestDatabases::KeyRounds));
        const FeedResult fed = FeedWordBook(
            book.db, anna, { QStringLiteral("new"), QStringLiteral("the"), QStringLiteral("words") });
        EXPECT_TRUE(fed.refused);
        EXPECT_EQ(fed.added, 0);
        EXPECT_EQ(fed.renewed, 0);
        EXPECT_EQ(fed.debugLog, QString());
        EXPECT_EQ(book.rows(QStringLiteral("Anna")), before);
        book.db.close();
    }
    // A word book that takes the words says nothing of a refusal.
    WordBook book;
    EXPECT_FALSE(
        FeedWordBook(book.db, { QStringLiteral("Anna"), 1, 2, 3 }, { QStringLiteral("the") }).refused);
}
