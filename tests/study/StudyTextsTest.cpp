// The main window's texts: greeting, quit question, study clock, update check, list items.
#include "study/StudyTexts.h"

#include <gtest/gtest.h>

using namespace StudyTexts;

TEST(StudyTexts, GreetingAndQuitQuestionCountStudyRuns)
{
    // The stored count is of finished runs: a new learner's 0 is welcomed, a later run named.
    EXPECT_EQ(Greeting(QStringLiteral("小明"), 0), QStringLiteral("欢迎新同学 小明。"));
    // The number named is the stored count plus one: 1 finished run gives 第2次, 4 give 第5次.
    EXPECT_EQ(Greeting(QStringLiteral("小明"), 1), QStringLiteral("小明 同学你好，这是你第2次开始学习。"));
    EXPECT_EQ(Greeting(QStringLiteral("小明"), 4), QStringLiteral("小明 同学你好，这是你第5次开始学习。"));
    // There is no welcome branch here: a count of 0 still names run 1. For the same count the
    // number must match the greeting's, 5 for 4.
    EXPECT_EQ(QuitQuestion(QStringLiteral("小明"), 0), QStringLiteral("小明 同学，确定要结束你的第1次学习吗？"));
    EXPECT_EQ(QuitQuestion(QStringLiteral("小明"), 4), QStringLiteral("小明 同学，确定要结束你的第5次学习吗？"));
}

TEST(StudyTexts, StudyClockCountsCalendarMinutes)
{
    // One second before a minute boundary: adding 1 s reaches 10:01:00, which counts as a minute,
    // where elapsed seconds divided by 60 would give 0.
    const QDateTime start(QDate(2026, 1, 5), QTime(10, 0, 59));
    EXPECT_EQ(CalendarMinutes(start, start.addSecs(1)), 1);
    EXPECT_EQ(CalendarMinutes(start, start.addSecs(0)), 0);
    struct Case {
        int minutes;
        bool review;
        const char *tail;
    };
    // Hours and minutes are both written even when zero, and the flag picks the mode's name.
    const Case cases[] = {
        {61, false, "（[小明]已经在自由学习模式下学习了1小时1分钟)"},
        {59, false, "（[小明]已经在自由学习模式下学习了0小时59分钟)"},
        {120, true, "（[小明]已经在智能复习模式下学习了2小时0分钟)"},
    };
    // From a full minute, calendar minutes equal elapsed ones, so c.minutes * 60 seconds yield
    // exactly c.minutes.
    const QDateTime whole(QDate(2026, 1, 5), QTime(10, 0, 0));
    for (const auto &c : cases)
        EXPECT_EQ(StudyClockCaption(QStringLiteral("头"), QStringLiteral("小明"), c.review, whole,
                                    whole.addSecs(c.minutes * 60)),
                  QStringLiteral("头") + QString::fromUtf8(c.tail))
            << c.minutes;
}

TEST(StudyTexts, UpdateCheckComparesVersionsAsText)
{
    struct Case {
        const char *web, *local;
        bool newer;
    };
    // Text order decides at the first differing character: "2.0.9" beats "2.0.10" because '9'
    // sorts after '1'. Equal versions and an empty web version are not newer.
    const Case cases[] = {
        {"2.0.10", "2.0.09", true}, {"2.0.09", "2.0.10", false}, {"2.0.10", "2.0.10", false},
        {"2.0.9", "2.0.10", true},  {"", "2.0.10", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsNewerVersion(QLatin1String(c.web), QLatin1String(c.local)), c.newer) << c.web << " " << c.local;
    // The installed version goes first here, the reverse of IsNewerVersion's order.
    EXPECT_EQ(UpdateQuestion(QStringLiteral("2.0.09"), QStringLiteral("2.0.10")),
              QStringLiteral("您现在使用的版本2.0.09，发现一个更新版本2.0.10，请访问主页之《免费下载》栏目。"));
}

TEST(StudyTexts, ListItemsAndLessonTexts)
{
    const QStringList reads = ReadTimesItems();
    EXPECT_EQ(reads.size(), 28);
    EXPECT_EQ(reads.last(), QStringLiteral("100"));
    const QStringList spaces = SpaceItems();
    EXPECT_EQ(spaces.size(), 24);
    EXPECT_EQ(spaces.last(), QStringLiteral("60"));
    EXPECT_EQ(LessonItemText(3, QStringLiteral("At the Station"), QStringLiteral("在车站")),
              QStringLiteral("Lesson 3: At the Station 在车站"));
    // The blank between the names stays when one is empty: at the end here, doubled after the
    // colon below.
    EXPECT_EQ(LessonItemText(12, QStringLiteral("Rain"), QString()), QStringLiteral("Lesson 12: Rain "));
    EXPECT_EQ(LessonItemText(7, QString(), QStringLiteral("雨")), QStringLiteral("Lesson 7:  雨"));
}

TEST(StudyTexts, HomePageAddressFollowsTheLabel)
{
    EXPECT_EQ(HomePageAddress(QStringLiteral("主　　页：www.orbelin.example")),
              QStringLiteral("http://www.orbelin.example"));
    EXPECT_EQ(HomePageAddress(QStringLiteral("www.orbelin.example")), QStringLiteral("http://www.orbelin.example"));
    // An address with its own scheme gets no second one, and its closing slash is kept.
    EXPECT_EQ(HomePageAddress(QStringLiteral("主　　页：https://orbelin.example/")),
              QStringLiteral("https://orbelin.example/"));
}
