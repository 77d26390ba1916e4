#pragma once
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class Connection;
class Recordset;
class QTextDocument;

// The plain logic of the lesson text window: the lesson's sentences, the A-B loop marks, the
// recorder's time text, the printed lesson and the lesson's video file.
namespace LessonText {

// One sentence of a lesson as the table shows it; marks in tenths of a second from the start of
// the lesson audio.
struct Sentence {
    QString id;
    QString start;
    QString end;
    QString english;
    QString chinese;
    QString note;
};

// The sentences of a lesson in ContentID order, every field decoded; empty when there are none
// or the content database cannot be read.
std::vector<Sentence> LoadSentences(Connection &db, int bookId, int lessonId);

// The sentence at the current record of a Content query that selects ContentID, StartNum, EndNum,
// ContentEn, ContentCn and PromptCn, every field but the number decoded.
Sentence ReadSentence(const Recordset &rs);

// A decimal text as a whole number of tenths (rounded; not a number gives 0).
int Tenths(const QString &text);

// The A and B points of the loop on the slider. The slider counts tenths from the sentence start;
// the points are absolute marks (slider value + sentence start). The selection (start, length) is
// what the slider shows of the loop.
struct ABLoop {
    std::optional<int> a;
    std::optional<int> b;
    int selectionStart = 0;
    int selectionLength = 0;

    // "开始点": the current point becomes A; B stays where it was, or is dropped when A moved past it.
    void SetA(int sliderValue, int sentenceStart);
    // "结束点": the current point becomes B; with no A, or A after it, the point becomes A instead.
    void SetB(int sliderValue, int sentenceStart);
    // "取消".
    void Clear();
};

// The recorder's time text: seconds with one decimal and no leading zero below one second
// ("  .5 秒" is written ".5 秒").
QString RecorderSeconds(qint64 milliseconds);

// Pads text on the left with fill to width; a text longer than width gives "".
QString PadLeft(const QString &text, int width, QChar fill = QLatin1Char('0'));
// The lesson's video file below the program folder: video\book<B>-<LLL>.rm.
QString VideoFile(int bookId, int lessonId);

// Lays the printed lesson into the document: the centred title "英语课文 [ site ]", the book and
// lesson line, then every sentence with its translation and its note.
void BuildPrintDocument(QTextDocument &document, const QString &siteText, const QString &bookText,
    const QString &lessonText, const std::vector<Sentence> &sentences);

}
