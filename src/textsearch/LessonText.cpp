/*
 * Reads a lesson's sentences from the content database and does the calculating and formatting
 * around them. LoadSentences walks the query and hands each record to ReadSentence, which
 * SearchIndex also uses, so both see fields decoded in the same way. The functions keep nothing
 * between calls; only an ABLoop carries state from one call to the next, and its methods keep
 * marks and selection in step.
 */
#include "textsearch/LessonText.h"

#include "frame/mdlEncrypt.h"
#include "platform/AppPath.h"
#include "platform/Database.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace LessonText {

namespace {
const QString kSelect = QStringLiteral(
    "Select BookID,LessonID,ContentID,StartNum,EndNum,ContentEn,ContentCn,PromptCn from Content "
    "Where BookID = ? and LessonID = ? order by ContentID");
}

std::vector<Sentence> LoadSentences(Connection &db, int bookId, int lessonId)
{
    std::vector<Sentence> rows;
    if (!db.isOpen())
        return rows;
    Recordset rs;
    if (!rs.open(db, kSelect, { bookId, lessonId }))
        return rows;
    rows.reserve(size_t(std::max(0, rs.recordCount())));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rows.push_back(ReadSentence(rs));
    return rows;
}

// Reads the record the set stands on and does not move it; stepping and the end test are left to
// the caller.
Sentence ReadSentence(const Recordset &rs)
{
    Sentence s;
    s.id = rs.text(QStringLiteral("ContentID"));
    s.start = mdlEncrypt::DecodeField(rs.text(QStringLiteral("StartNum")));
    s.end = mdlEncrypt::DecodeField(rs.text(QStringLiteral("EndNum")));
    s.english = mdlEncrypt::DecodeField(rs.text(QStringLiteral("ContentEn")));
    s.chinese = mdlEncrypt::DecodeField(rs.text(QStringLiteral("ContentCn")));
    s.note = mdlEncrypt::DecodeField(rs.text(QStringLiteral("PromptCn")));
    return s;
}

int Tenths(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? int(std::lround(v)) : 0;
}

// With a sentence start of 100, slider 20 puts A at 120; if B is at 150 the length becomes 30.
// Moving A on to 160 drops B. A point equal to B keeps it, with length 0.
void ABLoop::SetA(int sliderValue, int sentenceStart)
{
    const int point = sliderValue + sentenceStart;
    a = point;
    selectionStart = sliderValue;
    if (b && point > *b) {
        b.reset();
        selectionLength = 0;
    } else if (b) {
        // B stays where it was.
        selectionLength = *b - point;
    }
}

// With A at 120 and a sentence start of 100, slider 50 sets B to 150 and the length to 30. Slider
// 10 gives 110, before A, so A moves there and any B is dropped.
void ABLoop::SetB(int sliderValue, int sentenceStart)
{
    const int point = sliderValue + sentenceStart;
    if (!a || *a > point) {
        a = point;
        b.reset();
        selectionStart = sliderValue;
        selectionLength = 0;
        return;
    }
    b = point;
    selectionLength = point - *a;
}

void ABLoop::Clear()
{
    a.reset();
    b.reset();
    selectionStart = 0;
    selectionLength = 0;
}

QString RecorderSeconds(qint64 milliseconds)
{
    // "###.0": whole seconds without leading zeros, then one decimal.
    const qint64 tenths = (std::max<qint64>(0, milliseconds) + 50) / 100;
    // Adding 50 before the division rounds to the nearest tenth: 949 ms gives ".9" and 950 ms
    // gives "1.0". Negative times were raised to 0 and show ".0".
    const qint64 whole = tenths / 10;
    return (whole ? QString::number(whole) : QString()) + QLatin1Char('.') + QString::number(tenths % 10)
        + QStringLiteral(" 秒");
}

QString PadLeft(const QString &text, int width, QChar fill)
{
    // rightJustified would return a longer text unchanged, so the empty result has to come from
    // this test.
    if (text.size() > width)
        return QString();
    return text.rightJustified(width, fill);
}

// Book 2, lesson 7 gives video\book2-007.rm.
QString VideoFile(int bookId, int lessonId)
{
    return AppPath::file(QStringLiteral("video\\book") + QString::number(bookId) + QLatin1Char('-')
        + PadLeft(QString::number(lessonId), 3) + QStringLiteral(".rm"));
}

void BuildPrintDocument(QTextDocument &document, const QString &siteText, const QString &bookText,
    const QString &lessonText, const std::vector<Sentence> &sentences)
{
    // A cleared document still holds one empty block. insertBlock adds a new block after it, so
    // that first one needs its format set separately.
    document.clear();
    QTextCursor c(&document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);
    // The first empty line, the title and the two empty lines after it are centred.
    c.setBlockFormat(centred);
    c.insertBlock(centred);
    c.insertText(QStringLiteral("英语课文 [ ") + siteText + QStringLiteral(" ]"));
    c.insertBlock(centred);
    c.insertBlock(centred);
    c.insertBlock(left);
    c.insertText(bookText + QStringLiteral(" - ") + lessonText);
    c.insertBlock(left);
    for (const Sentence &s : sentences) {
        c.insertBlock(left);
        c.insertText(s.id + QStringLiteral(". ") + s.english);
        c.insertBlock(left);
        c.insertText(s.chinese);
        if (!s.note.isEmpty()) {
            c.insertBlock(left);
            c.insertText(s.note);
        }
        // This block stays empty, as the next sentence opens its own, and so leaves one blank line
        // between sentences.
        c.insertBlock(left);
    }
}

}
