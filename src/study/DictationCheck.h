#pragma once
#include "frame/mdlMegBox.h"

#include <QString>
#include <QStringList>
#include <QVector>

class Connection;
class QTextEdit;

// The check of a sentence typed from hearing: which characters are right, wrong or extra, where
// the caret goes, and which words of the heard sentence were missed; and the word book fed with
// the missed words. Nothing here knows the window; the window shows what the check found.
namespace DictationCheck {
// Both word lists hold at most this many pieces of a sentence; later pieces are dropped.
constexpr int kWordSlots = 201;

enum class CharMark { Right, Wrong, Extra };

// A stretch of the typed text that gets one kind of marking.
struct MarkRun {
    int start = 0;
    int length = 0;
    CharMark mark = CharMark::Right;
    bool operator==(const MarkRun &) const = default;
};

struct Result {
    // True only when the typed text equals the heard sentence character for character.
    bool right = false;
    // Nothing was typed: the learner is asked to type, nothing is marked or fed.
    bool empty = false;
    // Stretches in text order; characters past the heard sentence's length are Extra.
    QVector<MarkRun> runs;
    // Where the caret goes after the check.
    int caret = 0;
    // Words of the heard sentence that are not among the typed words, in sentence order, once per
    // occurrence; each is fed into the word book by itself.
    QStringList missedWords;
};

// Compares typed with the heard sentence exactly (letter case and punctuation count).
Result Check(const QString &heard, const QString &typed);

// The words of a sentence as the check compares them, empty pieces left out.
QStringList Words(const QString &sentence);

// Colours the typed text by the runs: wrong characters blue, bold and underlined; extra ones red
// and struck through; right ones black, not bold and not struck through (their underline stays).
// The caret goes where the check says, and typing on is neither underlined nor struck through.
void MarkTypedText(QTextEdit *box, const Result &result);

// Where a missed word goes: the learner, the book, the lesson and the sentence.
struct WordPlace {
    QString user;
    int book = 0;
    int lesson = 0;
    int number = 0;
};

struct FeedResult {
    int added = 0; // new rows
    int renewed = 0; // rows of words missed before, marked new again
    // One entry per word: "new:word,book,lesson,number| " or "renew:word| ".
    QString debugLog;
    // The word book refused the writing (the disk full, the file or its folder read only): none of
    // the words went in, and the counts are 0.
    bool refused = false;
};

// The word as the word book stores it: every "'" becomes "^".
QString StoredWord(const QString &word);

// Feeds every missed word into OurWord, each looked up and written in turn: a row of the same
// learner, word, book, lesson and sentence is marked new and its error count raised; any other
// word gets a new row with one error. The words go in together: a write that fails leaves the
// word book as it was and the result refused.
FeedResult FeedWordBook(Connection &wordBook, const WordPlace &place, const QStringList &missedWords);

// The balloon text for a check that fed words; "" when nothing was fed.
QString ReportText(int added, int renewed);

// The learner's words of that book and lesson still marked new; the words go into debugLog as
// " | word" each.
int CountNewWords(
    Connection &wordBook, const QString &user, int book, int lesson, QString *debugLog = nullptr);

// The window's texts of the check.
inline const QString kEmptyInput = QStringLiteral("您没有输入句子。请输入您听到的句子。");
inline const QString kChecking = QStringLiteral("正在检查……");
inline const QString kWrong = QStringLiteral("有错误！");
inline const QString kRight = QStringLiteral("答对了，太棒了！");
inline const QString kWordBookRefused
    = QStringLiteral("拼写有错误，漏掉的单词没能加入生词本：") + mdlMegBox::kWriteRefusedReason;
}
