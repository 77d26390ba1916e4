/*
 * Turns the text files of a course folder into a Course and stops at the first mistake. readCourse
 * walks through course.txt, gives each book file to a BookReader of its own and reads the
 * dictionary last; all text comes in through readTextLines, which also counts the lines for the
 * messages. A failure travels up as an empty optional, with the reason already written to the
 * error string by whoever found it. The callers pass that pointer on and do not add to the text.
 * The word and mark functions at the end work on a Course in memory and need no files.
 */
#include "CourseModel.h"

#include "frame/mdlPhonetic.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

namespace {

struct Line {
    // Counted from 1, with blank and comment lines included, so that it matches what a text editor
    // shows.
    int number = 0;
    QString key; // lower case; empty for a line without "key:"
    QString value;
};

// "key: value" lines of a course or book file.
std::optional<QVector<Line>> readKeyedLines(const QString &path, QString *error)
{
    const auto lines = readTextLines(path, error);
    if (!lines)
        return std::nullopt;
    QVector<Line> result;
    for (int i = 0; i < lines->size(); ++i) {
        const QString l = lines->at(i).trimmed();
        if (l.isEmpty() || l.startsWith(QLatin1Char('#')))
            continue;
        // Only the first colon splits the line, so a value may contain more of them: "note: at
        // 7:30" gives the key "note" and the value "at 7:30".
        const int colon = l.indexOf(QLatin1Char(':'));
        // The line is already trimmed, so a colon after position 0 has at least one visible
        // character before it and the key cannot be empty. The value can be; the users of the
        // lines refuse that themselves.
        if (colon <= 0) {
            *error = QStringLiteral("%1:%2: expected \"key: value\"").arg(path).arg(i + 1);
            return std::nullopt;
        }
        result.append({ i + 1, l.left(colon).trimmed().toLower(), l.mid(colon + 1).trimmed() });
    }
    return result;
}

// Refuses zero as well as text that is no int, because BookReader uses the id 0 for "no book
// number yet".
std::optional<int> positiveNumber(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n <= 0)
        return std::nullopt;
    return n;
}

// A mark in seconds with at most one decimal ("12.5"), as tenths.
std::optional<int> tenths(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d+)(?:\\.(\\d))?$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // "12.5" gives 12 * 10 + 5 = 125 and "12" gives 120; ".5" and "12.50" do not match the form.
    // Whole tenths keep the later comparisons exact.
    return m.captured(1).toInt() * 10 + (m.captured(2).isEmpty() ? 0 : m.captured(2).toInt());
}

// Reads one book file as a sequence of lines whose meaning depends on what is open: first the
// book, then a lesson, then the last sentence of that lesson. An open lesson stays in m_lesson and
// joins the book only when finishLesson finds it complete. The state is not reset between runs, so
// each object serves for one read().
class BookReader {
public:
    BookReader(const QString &path, QString *error)
        : m_path(path)
        , m_error(error)
    {
    }

    std::optional<CourseBook> read()
    {
        const auto lines = readKeyedLines(m_path, m_error);
        if (!lines)
            return std::nullopt;
        m_book.file = m_path;
        for (const Line &l : *lines) {
            m_line = l.number;
            if (!take(l))
                return std::nullopt;
        }
        // What is found missing from here on belongs to no single line, so the message names only
        // the file, unless finishSentence sets the line again.
        m_line = 0;
        // No further "lesson:" line closes the last lesson, so it is done here, before the check
        // for a book without lessons.
        if (!finishLesson())
            return std::nullopt;
        // take() refuses other keys before "book:", so this is reached only by a file with nothing
        // but blank and comment lines.
        if (m_book.id == 0)
            return fail(QStringLiteral("the file names no book (\"book: <number>\")"));
        if (m_book.nameCn.isEmpty())
            return fail(QStringLiteral("the book has no Chinese title (\"title-cn:\")"));
        if (m_book.lessons.isEmpty())
            return fail(QStringLiteral("the book has no lessons"));
        return m_book;
    }

private:
    // Records the reason with the file and line; false, to end the reading.
    bool bad(const QString &what)
    {
        *m_error = m_line > 0 ? QStringLiteral("%1:%2: %3").arg(m_path).arg(m_line).arg(what)
                              : QStringLiteral("%1: %2").arg(m_path, what);
        return false;
    }
    // The same report as bad(), in the form read() has to return.
    std::nullopt_t fail(const QString &what)
    {
        bad(what);
        return std::nullopt;
    }

    bool take(const Line &l)
    {
        // Since no empty value gets past this point, an empty field further down always means "not
        // given yet"; the checks for a second translation or note rely on it.
        if (l.value.isEmpty())
            return bad(QStringLiteral("\"%1:\" needs a value").arg(l.key));
        if (l.key == QLatin1String("book")) {
            if (m_book.id != 0)
                return bad(QStringLiteral("one book per file"));
            const auto id = positiveNumber(l.value);
            if (!id)
                return bad(QStringLiteral("a book number is a whole number from 1"));
            m_book.id = *id;
            return true;
        }
        if (m_book.id == 0)
            return bad(QStringLiteral("the file begins with \"book: <number>\""));
        if (l.key == QLatin1String("lesson")) {
            // The previous lesson must be closed first: the search for a repeated number below
            // looks only at lessons already in the book and would miss two neighbours with the
            // same number.
            if (!finishLesson())
                return false;
            const auto id = positiveNumber(l.value);
            if (!id)
                return bad(QStringLiteral("a lesson number is a whole number from 1"));
            for (const CourseLesson &other : m_book.lessons)
                if (other.id == *id)
                    return bad(QStringLiteral("lesson %1 appears twice").arg(*id));
            m_lesson = CourseLesson();
            m_lesson->id = *id;
            return true;
        }
        if (l.key == QLatin1String("title") || l.key == QLatin1String("title-cn")) {
            // Before the first lesson a title belongs to the book. After that a lesson is always
            // open here, so the book's title has to stand above all lessons.
            if (!m_lesson) {
                if (l.key == QLatin1String("title"))
                    return bad(QStringLiteral("a book has only a Chinese title (\"title-cn:\")"));
                m_book.nameCn = l.value;
                return true;
            }
            if (!m_lesson->sentences.isEmpty())
                return bad(QStringLiteral("the lesson's titles come before its sentences"));
            (l.key == QLatin1String("title") ? m_lesson->nameEn : m_lesson->nameCn) = l.value;
            return true;
        }
        if (!m_lesson)
            return bad(QStringLiteral("\"%1:\" belongs to a lesson (\"lesson: <number>\")").arg(l.key));
        if (l.key == QLatin1String("en")) {
            // A sentence has no end line of its own; the next "en:", the next "lesson:" or the end
            // of the file closes it.
            if (!finishSentence())
                return false;
            m_lesson->sentences.append(CourseSentence());
            // A missing translation shows only when the sentence is closed, lines later, so the
            // place of its "en:" is kept for the message.
            m_sentenceLine = m_line;
            m_lesson->sentences.last().en = l.value;
            return true;
        }
        if (m_lesson->sentences.isEmpty())
            return bad(QStringLiteral("\"%1:\" belongs to a sentence (\"en:\")").arg(l.key));
        CourseSentence &s = m_lesson->sentences.last();
        if (l.key == QLatin1String("cn")) {
            if (!s.cn.isEmpty())
                return bad(QStringLiteral("the sentence has two translations"));
            s.cn = l.value;
        } else if (l.key == QLatin1String("note")) {
            if (!s.note.isEmpty())
                return bad(QStringLiteral("the sentence has two notes"));
            s.note = l.value;
        } else if (l.key == QLatin1String("marks")) {
            const QStringList parts = l.value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // The count is tested before each access, so a value with one part or three ends in
            // the message below.
            const auto start = parts.size() == 2 ? tenths(parts[0]) : std::nullopt;
            const auto end = parts.size() == 2 ? tenths(parts[1]) : std::nullopt;
            // "12.5 15" is stored as 125 and 150, while "3 3" is refused. An end after the start
            // is also what makes fillMissingMarks leave the marks alone.
            if (!start || !end || *end <= *start)
                return bad(QStringLiteral("marks are \"<start> <end>\" in seconds, end after start"));
            s.startTenths = *start;
            s.endTenths = *end;
            s.marksLine = m_line;
        } else {
            return bad(QStringLiteral("unknown key \"%1\"").arg(l.key));
        }
        return true;
    }

    bool finishSentence()
    {
        if (m_lesson && !m_lesson->sentences.isEmpty() && m_lesson->sentences.last().cn.isEmpty()) {
            // Points the message at the "en:" line of the incomplete sentence instead of the line
            // that closed it.
            m_line = m_sentenceLine;
            return bad(QStringLiteral("the sentence has no translation (\"cn:\")"));
        }
        return true;
    }

    bool finishLesson()
    {
        // Having no open lesson is no mistake: it is the normal case at the first "lesson:" line.
        if (!m_lesson)
            return true;
        if (!finishSentence())
            return false;
        // When the next "lesson:" line brought us here, the message carries the number of that
        // line, so the text names the lesson itself.
        if (m_lesson->nameEn.isEmpty() || m_lesson->nameCn.isEmpty())
            return bad(QStringLiteral("lesson %1 needs \"title:\" and \"title-cn:\"").arg(m_lesson->id));
        if (m_lesson->sentences.isEmpty())
            return bad(QStringLiteral("lesson %1 has no sentences").arg(m_lesson->id));
        m_book.lessons.append(*m_lesson);
        m_lesson.reset();
        return true;
    }

    QString m_path;
    // Belongs to the caller and must not be null, as bad() writes to it unchecked.
    QString *m_error;
    int m_line = 0;
    int m_sentenceLine = 0;
    CourseBook m_book;
    // Empty until the first "lesson:" line; take() tells book lines from lesson lines by this.
    std::optional<CourseLesson> m_lesson;
};

std::optional<QVector<DictionaryEntry>> readDictionary(const QString &path, QString *error)
{
    const auto lines = readTextLines(path, error);
    if (!lines)
        return std::nullopt;
    QVector<DictionaryEntry> entries;
    QSet<QString> seen;
    for (int i = 0; i < lines->size(); ++i) {
        const QString l = lines->at(i).trimmed();
        if (l.isEmpty() || l.startsWith(QLatin1Char('#')))
            continue;
        const auto fail = [&](const QString &what) {
            *error = QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(what);
            return std::nullopt;
        };
        QStringList f = l.split(QLatin1Char('|'));
        for (QString &part : f)
            part = part.trimmed();
        if (f.size() < 3 || f.size() > 6)
            return fail(QStringLiteral("expected \"word | phonetic | meaning | example | translation | flags\""));
        // Fills up the optional fields, so that f[3] to f[5] can be read without a check: a line
        // with three fields gets three empty ones.
        while (f.size() < 6)
            f.append(QString());
        DictionaryEntry e;
        e.word = f[0];
        if (e.word.isEmpty() || f[1].isEmpty() || f[2].isEmpty())
            return fail(QStringLiteral("a word needs its phonetic and its meaning"));
        // Compared in lower case, so "Polish" and "polish" count as the same word, though the
        // entry keeps its own spelling.
        if (seen.contains(e.word.toLower()))
            return fail(QStringLiteral("\"%1\" appears twice").arg(e.word));
        seen.insert(e.word.toLower());
        QString why;
        // The file holds readable phonetics, the entry the letter code; a text that has no code
        // ends the reading with the reason from the conversion.
        const auto code = mdlPhonetic::PhoneticCode(f[1], &why);
        if (!code)
            return fail(QStringLiteral("\"%1\": %2").arg(e.word, why));
        e.phonetic = *code;
        e.meaning = f[2];
        e.exampleEn = f[3];
        e.exampleCn = f[4];
        // Both texts or neither: this refuses a line where just one of them is filled.
        if (e.exampleEn.isEmpty() != e.exampleCn.isEmpty())
            return fail(QStringLiteral("an example needs both its English and its Chinese text"));
        if (f[5] == QLatin1String("no-recording"))
            e.recording = false;
        else if (!f[5].isEmpty())
            return fail(QStringLiteral("unknown flag \"%1\"").arg(f[5]));
        entries.append(e);
    }
    return entries;
}

}

std::optional<QStringList> readTextLines(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: cannot be read").arg(path);
        return std::nullopt;
    }
    // Line by line, so that a text in another encoding is reported where it stands (a line end
    // never occurs inside a UTF-8 character).
    const QList<QByteArray> raw = file.readAll().split('\n');
    QStringList lines;
    for (int i = 0; i < raw.size(); ++i) {
        // A decoder remembers its state between calls; with a new one for each line, an error
        // belongs to that line alone.
        QStringDecoder decode(QStringDecoder::Utf8);
        QString l = decode(raw[i]);
        if (decode.hasError()) {
            *error = QStringLiteral("%1:%2: the line is not UTF-8 text (save the file as UTF-8)").arg(path).arg(i + 1);
            return std::nullopt;
        }
        // The split at '\n' leaves the '\r' of Windows line ends behind.
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        // A byte order mark left at the front would become part of the first key or hide a leading
        // '#'.
        if (l.startsWith(QChar(0xFEFF)))
            l.remove(0, 1);
        lines.append(l);
    }
    // A file that ends with a line end yields one more, empty line: "a\nb\n" gives "a", "b" and
    // "". The readers here skip blank lines, so it does no harm.
    return lines;
}

std::optional<Course> readCourse(const QString &folder, QString *error)
{
    // Stands in when the caller wants no error text, so that the functions below can write to the
    // pointer without a check.
    QString ignored;
    if (!error)
        error = &ignored;
    const QDir dir(folder);
    const auto lines = readKeyedLines(dir.filePath(QStringLiteral("course.txt")), error);
    if (!lines)
        return std::nullopt;
    Course course;
    QString dictionaryFile;
    for (const Line &l : *lines) {
        const auto fail = [&](const QString &what) {
            *error = QStringLiteral("%1:%2: %3").arg(dir.filePath(QStringLiteral("course.txt"))).arg(l.number).arg(what);
            return std::nullopt;
        };
        if (l.value.isEmpty())
            return fail(QStringLiteral("\"%1:\" needs a value").arg(l.key));
        // readKeyedLines has put the keys in lower case, so "DataVersion:" in the file matches
        // here, and the names compared must stay in lower case.
        if (l.key == QLatin1String("dataversion")) {
            course.dataVersion = l.value;
        } else if (l.key == QLatin1String("soundversion")) {
            course.soundVersion = l.value;
        } else if (l.key == QLatin1String("dictionary")) {
            // Only the name is kept; the file is read after the loop, so its place among the other
            // lines does not matter, and mistakes in the books are reported first.
            dictionaryFile = l.value;
        } else if (l.key == QLatin1String("book")) {
            // File names are taken relative to the course folder. A failed read has already set a
            // message with the book file's own line, so nothing is added to it.
            auto book = BookReader(dir.filePath(l.value), error).read();
            if (!book)
                return std::nullopt;
            // The number stands inside the book file, so a repeat can be found only after reading
            // it; the message points at the line in course.txt.
            for (const CourseBook &other : course.books)
                if (other.id == book->id)
                    return fail(QStringLiteral("book %1 appears twice").arg(book->id));
            course.books.append(*book);
        } else {
            return fail(QStringLiteral("unknown key \"%1\"").arg(l.key));
        }
    }
    if (course.dataVersion.isEmpty() || course.soundVersion.isEmpty()) {
        *error = QStringLiteral("%1: DataVersion and SoundVersion are needed").arg(dir.filePath(QStringLiteral("course.txt")));
        return std::nullopt;
    }
    if (course.books.isEmpty()) {
        *error = QStringLiteral("%1: the course has no books").arg(dir.filePath(QStringLiteral("course.txt")));
        return std::nullopt;
    }
    // The dictionary is optional: without its line the course is valid and has no entries.
    if (!dictionaryFile.isEmpty()) {
        auto dictionary = readDictionary(dir.filePath(dictionaryFile), error);
        if (!dictionary)
            return std::nullopt;
        course.dictionary = std::move(*dictionary);
    }
    return course;
}

QStringList sentenceWords(const QString &english)
{
    // "It's 7 o'clock." gives "it's" and "o'clock"; digits are left out. Only the straight
    // apostrophe joins, so a word written with a curly one falls into two.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]+(?:'[A-Za-z]+)*"));
    QStringList words;
    for (auto it = word.globalMatch(english); it.hasNext();)
        words.append(it.next().captured().toLower());
    return words;
}

QStringList courseWords(const Course &course)
{
    QSet<QString> words;
    for (const CourseBook &b : course.books)
        for (const CourseLesson &l : b.lessons)
            for (const CourseSentence &s : l.sentences)
                for (const QString &w : sentenceWords(s.en))
                    words.insert(w);
    QStringList sorted(words.begin(), words.end());
    // A set has no fixed order; sorting gives the same list for the same course on every run.
    sorted.sort();
    return sorted;
}

void fillMissingMarks(Course &course, int tenthsPerSentence)
{
    for (CourseBook &b : course.books)
        for (CourseLesson &l : b.lessons) {
            // Marks count from the start of the lesson's audio, so each lesson begins again at 0.
            int previousEnd = 0;
            for (CourseSentence &s : l.sentences) {
                // New sentences have 0 and 0 and so count as unmarked. For the filled marks to
                // count as set later, tenthsPerSentence must be above 0. marksLine stays 0, which
                // still tells them from marks given in the file.
                if (s.endTenths <= s.startTenths) {
                    s.startTenths = previousEnd;
                    s.endTenths = previousEnd + tenthsPerSentence;
                }
                // Updated for kept marks too: with 30 tenths each, the sentences none, 50 to 80,
                // none become 0 to 30, 50 to 80 and 80 to 110.
                previousEnd = s.endTenths;
            }
        }
}
