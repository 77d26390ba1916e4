// What the main window reads of the course and of the learner: book and lesson lists, the review
// schedule in smart review, versions, the word-book count, and the options of RecUser.
#include "platform/AppPath.h"
#include "platform/Database.h"
#include "study/CourseNavigation.h"
#include "study/LearnerOptions.h"
#include "support/TestDatabases.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Builds small content, learner and word-book databases in a temporary folder and checks what
// CourseNavigation and LearnerOptionStore make of them. Tests that need data create their own
// Fixture, so rows added in one do not reach another. Book and lesson rows pass through the
// reading functions into lists, which texts() flattens for comparison. Learner options go both
// ways: Save updates a RecUser row, and Read turns it into optional values, left empty where a
// column holds nothing usable.
struct Fixture {
    // Stays ahead of the connections: members are destroyed in reverse order, so the connections
    // go before the folder that holds their files is removed.
    QTemporaryDir dir;
    Connection content, course, words;
    Fixture()
    {
        const QString c = dir.filePath(QStringLiteral("c.db")), l = dir.filePath(QStringLiteral("l.db")),
                      w = dir.filePath(QStringLiteral("w.db"));
        TestDatabases::createContentDatabase(c);
        TestDatabases::createLearnerDatabase(l);
        TestDatabases::createWordBookDatabase(w);
        content.open(c, TestDatabases::ContentPassword, TestDatabases::KeyRounds);
        course.open(l, TestDatabases::LearnerPassword, TestDatabases::KeyRounds);
        words.open(w, TestDatabases::LearnerPassword, TestDatabases::KeyRounds);
        // Books and lessons go in out of order, so the sorted lists expected later do not just
        // mirror insertion. Book 3 has no lessons, and lesson 3 of book 1 has a Null title, to
        // cover both gaps.
        for (const char *sql : {
                 "INSERT INTO Book VALUES (2, '第二册')",
                 "INSERT INTO Book VALUES (1, '第一册')",
                 "INSERT INTO Book VALUES (3, '空册')",
                 "INSERT INTO Lesson VALUES (1, 2, 'Two', '二')",
                 "INSERT INTO Lesson VALUES (1, 1, 'One', '一')",
                 "INSERT INTO Lesson VALUES (1, 3, 'Three', NULL)",
                 "INSERT INTO Lesson VALUES (2, 1, 'Other', '他')",
                 "INSERT INTO BaseParameter VALUES ('2026.1', 'S-7')",
             })
            content.execute(QString::fromUtf8(sql));
        // Anna has lesson 2 of book 1 and the only lesson of book 2 scheduled; Ben's row shows
        // whether learners are kept apart.
        for (const char *sql : {
                 "INSERT INTO RecStudy (UserName, BookID, LessonID) VALUES ('Anna', 1, 2)",
                 "INSERT INTO RecStudy (UserName, BookID, LessonID) VALUES ('Ben', 1, 1)",
                 "INSERT INTO RecStudy (UserName, BookID, LessonID) VALUES ('Anna', 2, 1)",
             })
            course.execute(QString::fromUtf8(sql));
    }
};

// Gives one "number=text" string per item, so that a failed comparison prints readable lists. The
// text is inserted last, so a percent sign in a title cannot be taken for a place marker.
QStringList texts(const QVector<CourseNavigation::ListItem> &items)
{
    QStringList t;
    for (const auto &i : items)
        t << QStringLiteral("%1=%2").arg(i.data).arg(i.text);
    return t;
}
}

TEST(CourseNavigation, ListsBooksAndLessonsLeavingOutScheduledOnesInSmartReview)
{
    Fixture f;
    EXPECT_EQ(texts(CourseNavigation::ReadBooks(f.content)),
              (QStringList{QStringLiteral("1=第一册"), QStringLiteral("2=第二册"), QStringLiteral("3=空册")}));
    // The third entry ends in a space: the Null title adds nothing, but the separator before it
    // stays.
    const QStringList all{QStringLiteral("1=Lesson 1: One 一"), QStringLiteral("2=Lesson 2: Two 二"),
                          QStringLiteral("3=Lesson 3: Three ")};
    // With the last argument false the schedule is ignored, and Anna's lesson 2 is listed too.
    EXPECT_EQ(texts(CourseNavigation::ReadLessons(f.content, f.course, QStringLiteral("Anna"), 1, false)), all);
    // Anna's lesson 2 is scheduled; Ben's lesson 1 does not hide it for her; the learner name is
    // matched without regard to case.
    EXPECT_EQ(texts(CourseNavigation::ReadLessons(f.content, f.course, QStringLiteral("anna"), 1, true)),
              (QStringList{all[0], all[2]}));
    // Book 2 has one lesson and Anna has it scheduled, so smart review leaves nothing; the same
    // call without smart review returns it.
    EXPECT_TRUE(CourseNavigation::ReadLessons(f.content, f.course, QStringLiteral("Anna"), 2, true).isEmpty());
    EXPECT_EQ(CourseNavigation::ReadLessons(f.content, f.course, QStringLiteral("Anna"), 2, false).size(), 1);
    EXPECT_TRUE(CourseNavigation::ReadLessons(f.content, f.course, QStringLiteral("Anna"), 3, false).isEmpty());
    // A name with a quote is a value, not SQL.
    EXPECT_EQ(CourseNavigation::ReadLessons(f.content, f.course, QStringLiteral("x' OR '1'='1"), 1, true).size(), 3);

    const auto v = CourseNavigation::ReadVersions(f.content);
    EXPECT_EQ(v.dataVersion, QStringLiteral("2026.1"));
    EXPECT_EQ(v.soundVersion, QStringLiteral("S-7"));
}

TEST(CourseNavigation, ClosedDatabasesGiveEmptyResults)
{
    // Never opened, so the readers must answer with empty lists, empty text or 0.
    Connection closed;
    EXPECT_TRUE(CourseNavigation::ReadBooks(closed).isEmpty());
    EXPECT_TRUE(CourseNavigation::ReadLessons(closed, closed, QStringLiteral("Anna"), 1, true).isEmpty());
    EXPECT_TRUE(CourseNavigation::ReadVersions(closed).dataVersion.isEmpty());
    EXPECT_EQ(CourseNavigation::CountWordBookRows(closed, QStringLiteral("Anna")), 0);
}

TEST(CourseNavigation, WordBookCountAndLessonAudioFile)
{
    Fixture f;
    EXPECT_EQ(CourseNavigation::CountWordBookRows(f.words, QStringLiteral("Anna")), 0);
    f.words.execute(QStringLiteral("INSERT INTO OurWord (User, NewWord, NewBool) VALUES ('Anna', 'cat', 0)"));
    f.words.execute(QStringLiteral("INSERT INTO OurWord (User, NewWord) VALUES ('Ben', 'dog')"));
    // The table now holds two rows, but Ben's does not count for Anna.
    EXPECT_EQ(CourseNavigation::CountWordBookRows(f.words, QStringLiteral("Anna")), 1);

    AppPath::setProgramFolder(QStringLiteral("/opt/tv"));
    EXPECT_EQ(CourseNavigation::LessonAudioFile(2, 14), QStringLiteral("/opt/tv/sound/2/14.snd"));
    // The folder is set through a static call and would outlast this test, so /opt/tv is replaced
    // before leaving.
    AppPath::setProgramFolder(QString());
}

TEST(LearnerOptions, NullAndOutOfRangeColumnsReadAsNothing)
{
    Fixture f;
    // The fixture fills RecStudy but adds no RecUser row, so there is nothing to read yet.
    EXPECT_FALSE(LearnerOptionStore::Read(f.course, QStringLiteral("Anna")));
    // One row mixes usable values with a 7, a 250 and a Null, which shows that a bad column
    // empties only its own option and not the whole result.
    f.course.execute(QStringLiteral("INSERT INTO RecUser (UserName, BookID, LessonID, LogOnNum, ChineseChk, EnglishChk,"
                                    " cmbReadTimes, chkErrRead, chkType) VALUES ('Anna', 2, 1, 4, 2, 7, 250, NULL, 0)"));
    const auto o = LearnerOptionStore::Read(f.course, QStringLiteral("Anna"));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->bookId, 2);
    EXPECT_EQ(o->lessonId, 1);
    EXPECT_EQ(o->logOnNum, 4);
    EXPECT_EQ(o->chineseChk, 2);
    EXPECT_FALSE(o->englishChk); // 7 is no check-box value
    EXPECT_FALSE(o->readTimes);  // 250 is not in the list
    EXPECT_FALSE(o->errRead);    // Null
    // A stored 0 is a value, unlike Null: an empty optional would not compare equal to 0.
    EXPECT_EQ(o->type, 0);

    // Two rows of one name count as no row.
    f.course.execute(QStringLiteral("INSERT INTO RecUser (UserName) VALUES ('ANNA')"));
    EXPECT_FALSE(LearnerOptionStore::Read(f.course, QStringLiteral("Anna")));
    // Saving follows the same rule as reading: "Anna" and "ANNA" both match the name, so neither
    // row is chosen.
    EXPECT_EQ(LearnerOptionStore::Save(f.course, QStringLiteral("Anna"), {}),
        LearnerOptionStore::SaveResult::NoRow);
}

TEST(LearnerOptions, SaveWritesWhatIsSetAndCountsTheRun)
{
    Fixture f;
    f.course.execute(QStringLiteral("INSERT INTO RecUser (UserName, BookID, LessonID) VALUES ('Anna', 2, 1)"));
    // The book and lesson stay unset for the first save. The zeros below are set on purpose and
    // must be written, not taken for missing values.
    LearnerOptions o;
    o.chineseChk = 0;
    o.englishChk = 2;
    o.readTimes = 7;
    o.errRead = 0;
    o.type = 1;
    ASSERT_EQ(
        LearnerOptionStore::Save(f.course, QStringLiteral("Anna"), o), LearnerOptionStore::SaveResult::Saved);
    auto back = LearnerOptionStore::Read(f.course, QStringLiteral("Anna"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bookId, 2); // no book chosen: the stored one stays
    EXPECT_EQ(back->lessonId, 1);
    // The row was inserted without a LogOnNum; the first save makes it 1 and the second, further
    // down, makes it 2.
    EXPECT_EQ(back->logOnNum, 1);
    EXPECT_EQ(back->chineseChk, 0);
    EXPECT_EQ(back->englishChk, 2);
    EXPECT_EQ(back->readTimes, 7);
    EXPECT_EQ(back->errRead, 0);
    EXPECT_EQ(back->type, 1);
    // With both numbers set, the second save replaces the stored 2 and 1 by 1 and 3.
    o.bookId = 1;
    o.lessonId = 3;
    ASSERT_EQ(
        LearnerOptionStore::Save(f.course, QStringLiteral("Anna"), o), LearnerOptionStore::SaveResult::Saved);
    back = LearnerOptionStore::Read(f.course, QStringLiteral("Anna"));
    EXPECT_EQ(back->bookId, 1);
    EXPECT_EQ(back->lessonId, 3);
    EXPECT_EQ(back->logOnNum, 2);
}
