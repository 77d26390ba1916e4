/*
 * Generates a course and a word list, checks their shape in memory, then writes both to databases
 * and counts the rows read back. Program folder, settings and cipher keys are shared by the whole
 * process, so they are switched to a temporary folder before writing and reset at the end.
 */
#include "CourseFixtures.h"
#include "DatabaseWriter.h"

#include "frame/mdlEncrypt.h"
#include "platform/AppPath.h"
#include "platform/Database.h"
#include "platform/InstallationSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The generated fixtures have the asked-for size and shape and go through the database writer.
TEST(Fixtures, GeneratedCourseAndDictionaryBuildIntoDatabases)
{
    // 250 sentences at 10 a lesson make 25 lessons; at 20 lessons a book, that is 20 and 5.
    const Course course = CourseFixtures::generatedCourse(250, 10, 20);
    ASSERT_EQ(course.books.size(), 2);
    EXPECT_EQ(course.books[0].lessons.size(), 20);
    EXPECT_EQ(course.books[1].lessons.size(), 5);
    EXPECT_EQ(course.books[1].lessons.last().sentences.size(), 10);
    // Ten sentences of 30 tenths each.
    EXPECT_EQ(course.books[0].lessons[0].sentences[9].endTenths, 300);
    // A second call, with the other arguments left to their defaults, must give the same text in
    // the same place.
    EXPECT_EQ(CourseFixtures::generatedCourse(250).books[1].lessons[3].sentences[4].en,
              course.books[1].lessons[3].sentences[4].en);
    const QVector<DictionaryEntry> words = CourseFixtures::generatedDictionary(120);
    ASSERT_EQ(words.size(), 120);
    EXPECT_EQ(words[9].word, QStringLiteral("word10's"));

    QTemporaryDir dir;
    // The settings file must be in place before the reload below.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVESSA_SOURCE_DIR "/course/installation.ini"), dir.filePath("installation.ini")));
    AppPath::setProgramFolder(dir.path());
    InstallationSettings::reload();
    mdlEncrypt::ForgetCipherKeys();
    QString error;
    ASSERT_TRUE(DatabaseWriter::writeContent(course, dir.filePath("c.db"), "pw", &error)) << qPrintable(error);
    ASSERT_TRUE(DatabaseWriter::writeDictionary(words, dir.filePath("d.db"), "pw", &error)) << qPrintable(error);
    Connection content, dictionary;
    ASSERT_TRUE(content.open(dir.filePath("c.db"), "pw", DatabaseWriter::KeyRounds));
    ASSERT_TRUE(dictionary.open(dir.filePath("d.db"), "pw", DatabaseWriter::KeyRounds));
    EXPECT_EQ(content.scalar("SELECT COUNT(*) FROM Content")->toInt(), 250);
    // 84 sentences have a prompt; the other 166 must hold NULL, as an empty text would not be
    // counted here.
    EXPECT_EQ(content.scalar("SELECT COUNT(*) FROM Content WHERE PromptCn IS NULL")->toInt(), 250 - 84);
    EXPECT_EQ(dictionary.scalar("SELECT COUNT(*) FROM RecWord")->toInt(), 120);
    EXPECT_FALSE(DatabaseWriter::writeContent(course, dir.filePath("e.db"), "", &error)) << "no password";

    AppPath::setProgramFolder(QString());
    InstallationSettings::reload();
    mdlEncrypt::ForgetCipherKeys();
}
