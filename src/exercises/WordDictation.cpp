/*
 * Cuts a sentence into marked tokens, draws a gap line from them and ticks off the words the
 * learner types. BuildWordLists fills lstAll and lstWord, RenderCloze reads the marks in lstAll,
 * and Check changes a found word in both lists so that they stay in step. BuildWordLists must
 * therefore run before the other two have something to work on.
 */
#include "exercises/WordDictation.h"

bool WordDictation::IsAlphanumeric(QChar c)
{
    const QChar u = c.toUpper();
    return (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

void WordDictation::Clear()
{
    lstAll.clear();
    lstWord.clear();
    lstRight.clear();
}

void WordDictation::BuildWordLists(const QString &sentence)
{
    QString text;
    text.reserve(sentence.size());
    for (QChar c : sentence)
        if (c.unicode() > 13)
            text += c;
    Clear();
    if (text.isEmpty())
        return;

    const QStringList chunks = text.split(u' ');
    for (int k = 0; k < chunks.size(); ++k) {
        QString chunk = chunks[k];
        int from = 0;
        while (from < chunk.size() && !IsAlphanumeric(chunk[from])) {
            lstAll << QStringLiteral("-") + chunk[from].toUpper();
            ++from;
        }
        QString word = chunk.mid(from);
        if (!word.isEmpty()) {
            const int insertAt = int(lstAll.size());
            // Insertion at a fixed index turns the backward scan into sentence order: "go?!"
            // inserts -!, then -?, then +go, giving +go, -?, -!. The word cannot run empty, as its
            // first character is alphanumeric.
            while (!word.isEmpty() && !IsAlphanumeric(word.back())) {
                lstAll.insert(insertAt, QStringLiteral("-") + word.back().toUpper());
                word.chop(1);
            }
            lstAll.insert(insertAt, QStringLiteral("+") + word);
            lstWord << word;
        }
        if (k + 1 < chunks.size())
            lstAll << QStringLiteral("- ");
    }
}

WordDictation::Cloze WordDictation::RenderCloze(int firstChar) const
{
    Cloze cloze;
    for (const QString &entry : lstAll) {
        if (entry.isEmpty())
            continue;
        const QChar mark = entry[0];
        const QString body = entry.mid(1);
        Span span;
        span.start = int(cloze.text.size());
        span.length = int(body.size());
        if (mark == u'+') {
            QString shown;
            int i = 0;
            if (firstChar == 1 || firstChar == 2) {
                shown += body.left(1);
                i = 1;
            }
            for (; i < body.size(); ++i) {
                // Each character yields one character, so the span lengths fit: "don't" with
                // firstChar 1 becomes d, two blanks, the apostrophe and a blank.
                const QChar u = body[i].toUpper();
                shown += (u >= u'A' && u <= u'Z') ? QChar(u' ') : u;
            }
            cloze.text += shown;
            span.kind = Kind::Hidden;
        } else {
            cloze.text += body;
            span.kind = mark == u'=' ? Kind::Found : Kind::Mark;
        }
        cloze.spans << span;
    }
    return cloze;
}

bool WordDictation::Check(const QString &typed, bool ignoreCase)
{
    const auto same = [ignoreCase](const QString &a, const QString &b) {
        return ignoreCase ? a.toUpper() == b.toUpper() : a == b;
    };
    bool found = false;
    for (int i = 0; i < lstWord.size(); ++i) {
        // One occurrence is taken per call, so a word that stands twice must be typed twice.
        // lstRight gets the typed spelling, lstAll keeps the sentence's.
        if (same(lstWord[i], typed)) {
            lstWord.removeAt(i);
            lstRight << typed;
            found = true;
            break;
        }
    }
    for (QString &entry : lstAll) {
        if (entry.startsWith(u'+') && same(entry.mid(1), typed)) {
            entry = QStringLiteral("=") + entry.mid(1);
            found = true;
            break;
        }
    }
    return found;
}
