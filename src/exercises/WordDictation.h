#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

// The word dictation of one sentence: the sentence cut into words, punctuation and spaces, the
// cloze line drawn from them, and the check of each typed word.
//
// lstAll holds one token per entry, a mark and the token's text: "+word" not yet found, "=word"
// found, "-c" one punctuation character at the edge of a word, "- " one space. lstWord holds the
// words still to find in sentence order, lstRight the words found in the order they were found.
class WordDictation {
public:
    // How a stretch of the cloze line is drawn.
    enum class Kind { Hidden, Found, Mark };
    struct Span {
        int start = 0;
        int length = 0;
        Kind kind = Kind::Hidden;
    };
    struct Cloze {
        QString text;
        QVector<Span> spans;
    };

    // A character that belongs to a word's edge: after upper-casing, A to Z or 0 to 9.
    static bool IsAlphanumeric(QChar c);

    // Cuts the sentence into tokens (control characters 0 to 13 dropped first); clears lstRight.
    void BuildWordLists(const QString &sentence);
    // The cloze line: words not yet found as blanks of their length (digits and inner punctuation
    // stay visible), with their first character when firstChar is 1 or 2; found words, punctuation
    // and spaces as they are.
    Cloze RenderCloze(int firstChar) const;
    // Checks a typed word: the first equal word still to find (both upper-cased when ignoreCase),
    // from the left. True when found.
    bool Check(const QString &typed, bool ignoreCase);
    void Clear();

    QStringList lstAll;
    QStringList lstWord;
    QStringList lstRight;
};
