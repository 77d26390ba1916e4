#include "frame/mdlFunction.h"

#include "platform/AppPath.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The numeric value of a text the way a stored number reads: leading blanks, a sign, digits and a
// fraction; anything after them is ignored, and a text without digits counts as 0.
double leadingNumber(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    while (i < n && text[i] >= u'0' && text[i] <= u'9')
        ++i;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9')
            ++i;
    }
    bool ok = false;
    const double v = QStringView(text).mid(start, i - start).toDouble(&ok);
    return ok ? v : 0.0;
}

bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

}

namespace mdlFunction {

int RandomNotIn(int low, int high, const QStringList &used)
{
    if (high < low)
        return low;
    // The used numbers inside the range, each once and in order, so the free ones can be counted
    // and the k-th of them found without drawing again and again.
    std::vector<qint64> taken;
    taken.reserve(used.size());
    for (const QString &u : used) {
        const double v = leadingNumber(u);
        if (v >= low && v <= high && v == std::floor(v))
            taken.push_back(static_cast<qint64>(v));
    }
    std::sort(taken.begin(), taken.end());
    taken.erase(std::unique(taken.begin(), taken.end()), taken.end());

    const qint64 span = qint64(high) - qint64(low) + 1;
    const qint64 free = span - qint64(taken.size());
    if (free <= 0)
        return low;
    qint64 r = qint64(low) + qint64(QRandomGenerator::global()->bounded(quint64(free)));
    // Step past every taken number at or below the candidate: r becomes the k-th free number.
    for (const qint64 t : taken) {
        if (t <= r)
            ++r;
        else
            break;
    }
    return static_cast<int>(r);
}

QString RandomString(const QString &alphabet, int count)
{
    QString out;
    if (count <= 0 || alphabet.isEmpty())
        return out;
    out.reserve(count);
    QRandomGenerator *gen = QRandomGenerator::global();
    for (int i = 0; i < count; ++i)
        out.append(alphabet[gen->bounded(int(alphabet.size()))]);
    return out;
}

void SplitWords(const QString &sentence, QStringList &words)
{
    QString clean;
    clean.reserve(sentence.size());
    for (const QChar c : sentence)
        if (c.unicode() > 13)
            clean.append(c);

    qsizetype index = 0;
    for (const QStringView token : QStringView(clean).split(u' ')) {
        if (index >= words.size())
            break;
        qsizetype first = 0;
        qsizetype last = token.size();
        while (first < last && !isWordChar(token[first]))
            ++first;
        while (last > first && !isWordChar(token[last - 1]))
            --last;
        words[index++] = token.mid(first, last - first).toString();
    }
}

QString DataPath()
{
    return AppPath::programFolder() + QStringLiteral("/data/");
}

}
