// The ticker: its steps, its passes, pausing, and the default line for an empty text.
#include "frame/ctlDisplay.h"
#include "platform/AppPath.h"
#include "platform/Clock.h"
#include "platform/InstallationSettings.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
struct TickerFixture : ::testing::Test {
    ManualClock clock;
    QTemporaryDir folder;
    QString previousFolder;
    std::unique_ptr<ctlDisplay> ticker;
    const QString defaultLine = QStringLiteral("默认的一行");

    void SetUp() override
    {
        Clock::setCurrent(&clock);
        QFile ini(folder.filePath(QStringLiteral("installation.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Display]\nTickerDefaultText=%1\n").arg(defaultLine).toUtf8());
        ini.close();
        previousFolder = AppPath::programFolder();
        AppPath::setProgramFolder(folder.path());
        InstallationSettings::reload();
        ticker = std::make_unique<ctlDisplay>();
        ticker->resize(300, 30);
    }
    void TearDown() override
    {
        ticker.reset();
        AppPath::setProgramFolder(previousFolder);
        InstallationSettings::reload();
        Clock::setCurrent(nullptr);
    }
    // Steps until the pass ends; -1 when it does not end within the limit.
    int stepsOfPass(int limit = 10000)
    {
        QSignalSpy again(ticker.get(), &ctlDisplay::DispAgain);
        for (int step = 1; step <= limit; ++step) {
            clock.advance(200);
            if (again.count() > 0)
                return step;
        }
        return -1;
    }
};
}

TEST_F(TickerFixture, TextEntersAtTheRightAndEachPassIsReported)
{
    ticker->msDisplay = QStringLiteral("有需要复习的课程了。");
    EXPECT_FALSE(ticker->DispRun());
    clock.advance(1000);
    EXPECT_EQ(ticker->offset(), 0) << "a new ticker stands still";
    ticker->setDispRun(true);
    clock.advance(200);
    EXPECT_EQ(ticker->drawnRect().left(), 300) << "the first step draws the text at the right edge";
    EXPECT_EQ(ticker->offset(), -10);
    clock.advance(200);
    EXPECT_EQ(ticker->drawnRect().left(), 290);

    const int w = ticker->textSize(ticker->msDisplay).width();
    // The pass ends when the right end has passed the point 10 pixels from the left edge.
    const int expected = (300 + w) / 10 + 1;
    EXPECT_EQ(stepsOfPass() + 2, expected);
    EXPECT_EQ(ticker->offset(), 0);
    EXPECT_EQ(stepsOfPass(), expected);
}

TEST_F(TickerFixture, EmptyAndOverlongTexts)
{
    struct Case {
        QString text;
        bool showsDefault;
    };
    const Case cases[] = {
        {QString(), true},
        {QString(400, QChar(u'长')), false},
        {QStringLiteral("第一行\r\n第二行比第一行长"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.left(8).toStdString());
        ticker = std::make_unique<ctlDisplay>();
        ticker->resize(300, 30);
        ticker->msDisplay = c.text;
        ticker->setDispRun(true);
        const QString shown = c.showsDefault ? defaultLine : c.text;
        const int w = ticker->textSize(shown).width();
        EXPECT_EQ(stepsOfPass(), (300 + w) / 10 + 1);
        EXPECT_EQ(ticker->msDisplay, shown);
        EXPECT_EQ(ticker->drawnText(), shown);
        if (w > 300) {
            EXPECT_GT(w, 3000) << "the whole long text scrolled through";
        }
    }
    // No default line either: the strip stays empty and its passes still end.
    ticker = std::make_unique<ctlDisplay>();
    ticker->resize(300, 30);
    QFile::remove(folder.filePath(QStringLiteral("installation.ini")));
    InstallationSettings::reload();
    ticker->setDispRun(true);
    EXPECT_EQ(stepsOfPass(), 31);
}

TEST_F(TickerFixture, PausingFreezesAndResumingContinuesWhereItStood)
{
    ticker->msDisplay = QStringLiteral("准备");
    ticker->setDispRun(true);
    clock.advance(200 * 7);
    const QRect stood = ticker->drawnRect();
    ticker->setDispRun(false);
    clock.advance(5000);
    EXPECT_EQ(ticker->drawnRect(), stood);
    ticker->setDispRun(true);
    clock.advance(200);
    EXPECT_EQ(ticker->drawnRect().left(), stood.left() - 10);

    // A new text in the middle of a pass goes on from the current offset.
    ticker->msDisplay = QStringLiteral("新的公告文字，比原来的长得多得多得多");
    clock.advance(200);
    EXPECT_EQ(ticker->drawnRect().left(), stood.left() - 20);
    EXPECT_EQ(ticker->drawnRect().width(), ticker->textSize(ticker->msDisplay).width());
}

TEST_F(TickerFixture, MouseEventsReachTheHost)
{
    ticker->show();
    QSignalSpy click(ticker.get(), &ctlDisplay::Click);
    QSignalSpy up(ticker.get(), &ctlDisplay::MouseUp);
    QTest::mouseClick(ticker.get(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_EQ(click.count(), 1);
    ASSERT_EQ(up.count(), 1);
    EXPECT_EQ(up.at(0).at(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(up.at(0).at(2).toDouble(), 20.0);
    QTest::mouseClick(ticker.get(), Qt::RightButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(up.at(1).at(0).toInt(), 2);
}

// Setting a running ticker running again (as every layout of its host does) leaves it running at
// its pace: 10 pixels every 200 ms, however often it is set.
TEST_F(TickerFixture, SettingARunningTickerRunningAgainKeepsItsPace)
{
    ticker->msDisplay = QStringLiteral("准备");
    ticker->setDispRun(true);
    for (int i = 0; i < 10; ++i) {
        clock.advance(150);
        ticker->setDispRun(true);
    }
    EXPECT_EQ(ticker->offset(), -70) << "1.5 seconds of running make seven steps";
}
