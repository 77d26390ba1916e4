/*
 * Tests reading a course from two sides: the demo course in the source tree must read in full, and
 * small faulty courses written to a temporary folder must be refused. A refusal is judged by a
 * fragment of the message that readCourse or writeLookSettings leaves in error, so the fault
 * itself is checked and not just the failure. Word splitting and the filling of missing marks work
 * on values in memory, without files. Each test reads or builds its own course.
 */
#include "CourseModel.h"
#include "InstallationFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QString demoCourseFolder()
{
    return QStringLiteral(TARVESSA_SOURCE_DIR "/course");
}

// Writes the text as UTF-8 whatever the locale. A failed ASSERT leaves only this helper, not the
// test that called it. The file is closed when f goes out of scope, so the text is on disk before
// a reader opens it.
void writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}
}

// The demo course is what learners and the other windows' tests see: it must stay complete.
TEST(DemoCourse, ReadsAndHasTheLessonsAndTextsTheProgramShows)
{
    QString error;
    const auto course = readCourse(demoCourseFolder(), &error);
    // The lines below dereference the optional, so the test must stop here when there is no
    // course.
    ASSERT_TRUE(course) << qPrintable(error);
    EXPECT_FALSE(course->dataVersion.isEmpty());
    EXPECT_FALSE(course->soundVersion.isEmpty());
    ASSERT_GE(course->books.size(), 2);
    int withNote = 0, withoutNote = 0;
    QString allEnglish;
    for (const CourseBook &b : course->books) {
        EXPECT_FALSE(b.nameCn.isEmpty());
        EXPECT_GE(b.lessons.size(), 3) << "book " << b.id;
        for (const CourseLesson &l : b.lessons) {
            EXPECT_FALSE(l.nameEn.isEmpty());
            EXPECT_FALSE(l.nameCn.isEmpty());
            EXPECT_GE(l.sentences.size(), 6) << "book " << b.id << " lesson " << l.id;
            EXPECT_LE(l.sentences.size(), 12) << "book " << b.id << " lesson " << l.id;
            for (const CourseSentence &s : l.sentences) {
                EXPECT_FALSE(s.cn.isEmpty());
                (s.note.isEmpty() ? withoutNote : withNote)++;
                // The line break keeps the searches below from matching text made up of the end of
                // one sentence and the start of the next.
                allEnglish += s.en + QLatin1Char('\n');
            }
        }
    }
    EXPECT_GT(withNote, 0);
    EXPECT_GT(withoutNote, 0);
    // These look through the whole course at once: one sentence anywhere with a contraction, a
    // quotation mark, a comma, a spaced dash or a digit is enough.
    EXPECT_TRUE(allEnglish.contains(QLatin1String("don't")));
    EXPECT_TRUE(allEnglish.contains(QLatin1String("It's")));
    EXPECT_TRUE(allEnglish.contains(QLatin1Char('"')));
    EXPECT_TRUE(allEnglish.contains(QLatin1Char(',')));
    EXPECT_TRUE(allEnglish.contains(QLatin1String(" - ")));
    EXPECT_TRUE(allEnglish.contains(QRegularExpression(QStringLiteral("\\d"))));
}

// Nearly every word of the course is in the dictionary; the few left out show the "not found" path.
TEST(DemoCourse, DictionaryCoversTheCourseButAFewWords)
{
    QString error;
    const auto course = readCourse(demoCourseFolder(), &error);
    ASSERT_TRUE(course) << qPrintable(error);
    QSet<QString> known;
    int withoutExample = 0, withoutRecording = 0, contractions = 0;
    for (const DictionaryEntry &e : course->dictionary) {
        // Lower case, so that an entry written with a capital still matches a course word in lower
        // case.
        known.insert(e.word.toLower());
        EXPECT_FALSE(e.phonetic.isEmpty()) << qPrintable(e.word);
        EXPECT_FALSE(e.meaning.isEmpty()) << qPrintable(e.word);
        // Each condition adds 0 or 1, which makes these plain counts of the entries that lack
        // something.
        withoutExample += e.exampleEn.isEmpty();
        withoutRecording += !e.recording;
        contractions += e.word.contains(QLatin1Char('\''));
    }
    QStringList missing;
    for (const QString &w : courseWords(*course))
        if (!known.contains(w))
            missing.append(w);
    // Both bounds matter: under 3 missing words the "not found" path has too little to show, over
    // 10 the dictionary has fallen behind the course. The message lists the words.
    EXPECT_GE(missing.size(), 3) << qPrintable(missing.join(QLatin1Char(' ')));
    EXPECT_LE(missing.size(), 10) << qPrintable(missing.join(QLatin1Char(' ')));
    EXPECT_GT(withoutExample, 0);
    EXPECT_GE(withoutRecording, 3);
    EXPECT_GE(contractions, 5);
}

TEST(CourseWords, SplitsLettersAndInnerApostrophes)
{
    // Quotes, the comma, the dash and the digit 7 only separate words. An apostrophe between
    // letters stays, as in o'clock, and "I" comes out as "i".
    EXPECT_EQ(sentenceWords(QStringLiteral("\"I don't know,\" he said - at 7 o'clock.")),
              (QStringList { "i", "don't", "know", "he", "said", "at", "o'clock" }));
    // The outer apostrophes of 'Tom's' are dropped and the inner one is kept.
    EXPECT_EQ(sentenceWords(QStringLiteral("'Tom's' cat")), (QStringList { "tom's", "cat" }));
}

// Faults in a course file are refused with the file and line, never built half-way.
TEST(CourseReader, RefusesBrokenCourseFilesWithFileAndLine)
{
    // The text of the two files, and a fragment that the error message must contain.
    struct Case { const char *book, *dictionary, *expected; };
    const Case cases[] = {
        { "book: 1\ntitle-cn: 书\nlesson: 1\ntitle: A\ntitle-cn: 甲\nen: Hi.\n", "", "book.txt:6" },
        { "book: 1\ntitle-cn: 书\nlesson: 1\ntitle: A\nen: Hi.\ncn: 嗨。\n", "", "title-cn" },
        { "book: 1\ntitle-cn: 书\nlesson: 1\ntitle: A\ntitle-cn: 甲\n", "", "no sentences" },
        { "book: 1\ntitle-cn: 书\nlesson: 1\ntitle: A\ntitle-cn: 甲\nen: Hi.\ncn: 嗨。\nlesson: 1\n", "", "twice" },
        { "book: 1\ntitle-cn: 书\nlesson: 1\ntitle: A\ntitle-cn: 甲\nen: Hi.\ncn: 嗨。\nmarks: 3 2\n", "", "book.txt:8" },
        { "book: 1\ntitle-cn: 书\nlesson: 1\ntitle: A\ntitle-cn: 甲\nen: Hi.\ncn: 嗨。\nwhat: x\n", "", "unknown key" },
        { "book: x\n", "", "book.txt:1" },
        { "book: 1\ntitle-cn: 书\nlesson: 1\ntitle: A\ntitle-cn: 甲\nen: Hi.\ncn: 嗨。\n", "hi | haɪ\n", "dictionary.txt:1" },
        { "book: 1\ntitle-cn: 书\nlesson: 1\ntitle: A\ntitle-cn: 甲\nen: Hi.\ncn: 嗨。\n", "hi | ɹaɪ | 嗨\n", "U+0279" },
        { "book: 1\ntitle-cn: 书\nlesson: 1\ntitle: A\ntitle-cn: 甲\nen: Hi.\ncn: 嗨。\n", "hi | haɪ | 嗨\nHi | haɪ | 嗨\n", "dictionary.txt:2" },
        { "book: 1\ntitle-cn: 书\nlesson: 1\ntitle: A\ntitle-cn: 甲\nen: Hi.\ncn: 嗨。\n", "hi | haɪ | 嗨 | Hi! |\n", "both" },
    };
    for (const Case &c : cases) {
        // A new folder for each case, so no file of an earlier case can affect the result.
        QTemporaryDir dir;
        writeFile(dir.filePath("course.txt"), QStringLiteral("DataVersion: 1\nSoundVersion: 1\nbook: book.txt\ndictionary: dictionary.txt\n"));
        writeFile(dir.filePath("book.txt"), QString::fromUtf8(c.book));
        writeFile(dir.filePath("dictionary.txt"), QString::fromUtf8(c.dictionary));
        QString error;
        EXPECT_FALSE(readCourse(dir.path(), &error)) << c.book << c.dictionary;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected))) << qPrintable(error) << " / " << c.expected;
    }
}

// A course file saved in another encoding (here the Chinese code page) is refused with the file
// and the line of the first text that is not UTF-8, the look template as well as the course files.
TEST(CourseReader, RefusesTextThatIsNotUtf8WithFileAndLine)
{
    const QByteArray book = "book: 1\ntitle-cn: 书\nlesson: 1\ntitle: A\ntitle-cn: 甲\nen: Hi.\ncn: 嗨。\n";
    struct Case { const char *file; QByteArray text; const char *expected; };
    const Case cases[] = {
        { "course.txt", "DataVersion: 1\r\nSoundVersion: \xB0\xE6\r\nbook: book.txt\r\n", "course.txt:2: " },
        { "book.txt", book + "note: \xC4\xE3\xBA\xC3\n", "book.txt:8: " },
        { "dictionary.txt", "hi | haɪ | 嗨\n# \xFF\n", "dictionary.txt:2: " },
        { "tq4815.ini", "[FONTfrmTarvessa]\ntxtChinese_NAME=\xCB\xCE\xCC\xE5\n", "tq4815.ini:2: " },
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        writeFile(dir.filePath("course.txt"), QStringLiteral("DataVersion: 1\nSoundVersion: 1\nbook: book.txt\ndictionary: dictionary.txt\n"));
        writeFile(dir.filePath("book.txt"), QString::fromUtf8(book));
        writeFile(dir.filePath("dictionary.txt"), QStringLiteral("hi | haɪ | 嗨\n"));
        writeFile(dir.filePath("tq4815.ini"), QStringLiteral("[FONTfrmTarvessa]\n"));
        // One file of the valid set is replaced here. It is written directly because writeFile
        // would turn the text into valid UTF-8.
        QFile bad(dir.filePath(c.file));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write(c.text);
        // Closed now, so that the bytes are written out before readCourse opens the file.
        bad.close();
        QString error;
        // The look settings are written only if the course was read, so error holds the message of
        // the step that refused.
        const bool read = readCourse(dir.path(), &error).has_value()
            && InstallationFiles::writeLookSettings(dir.path(), dir.path(), &error);
        EXPECT_FALSE(read) << c.file;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected)) && error.contains(QLatin1String("UTF-8")))
            << qPrintable(error) << " / " << c.expected;
    }
}

TEST(CourseReader, FillsMissingMarksAfterTheLastKnownOne)
{
    Course course;
    course.books.append({ 1, QStringLiteral("书"), { { 1, "A", "甲", {} } } });
    // A reference into the course: fillMissingMarks works in place, and the checks below see its
    // result through this.
    auto &sentences = course.books[0].lessons[0].sentences;
    // Marks are in tenths of a second, and 0, 0 stands for missing ones. Only the second sentence
    // has its own.
    sentences = { { "One.", "一。", {}, 0, 0 }, { "Two.", "二。", {}, 40, 75 }, { "Three.", "三。", {}, 0, 0 } };
    fillMissingMarks(course);
    // A filled sentence gets 30 tenths from the end of the one before, or from 0 at the start: 0
    // to 30, then 75 + 30 = 105 for the third. The known marks 40 to 75 stay, and so does the gap
    // from 30 to 40.
    EXPECT_EQ(sentences[0].startTenths, 0);
    EXPECT_EQ(sentences[0].endTenths, 30);
    EXPECT_EQ(sentences[1].startTenths, 40);
    EXPECT_EQ(sentences[1].endTenths, 75);
    EXPECT_EQ(sentences[2].startTenths, 75);
    EXPECT_EQ(sentences[2].endTenths, 105);
}
