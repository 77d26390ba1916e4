// The notification-area icon: its tip, its events, and a desktop without a notification area.
#include "platform/cSysTray.h"

#include <QPixmap>
#include <QSignalSpy>
#include <gtest/gtest.h>

// Checks cSysTray without a real click: the first test compares shownTip with expected strings,
// and the others drive a tray object through handleActivation and its setters. Spy counts add up
// within a test, so the order of the activations matters.
TEST(cSysTray, TipIsCutToWhatTheNotificationAreaShows)
{
    struct Case {
        QString tip;
        QString shown;
    };
    const QString forty = QString(40, QChar(u'学'));
    // The cut lengths fit a budget of 63 in which 学 takes two and a letter one: 31 × 2 = 62 leaves
    // no room for another 学, while 1 + 62 fills it exactly.
    const Case cases[] = {
        {QStringLiteral("Orbelin学习机·Tarvessa英语"), QStringLiteral("Orbelin学习机·Tarvessa英语")},
        {forty, forty.left(31)},
        {QString(70, QChar(u'a')), QString(63, QChar(u'a'))},
        {QStringLiteral("a") + forty, QStringLiteral("a") + forty.left(31)},
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cSysTray::shownTip(c.tip), c.shown);
}

TEST(cSysTray, ClicksBecomeMouseEventsWithButtonAndId)
{
    cSysTray tray;
    QSignalSpy down(&tray, &cSysTray::MouseDown);
    QSignalSpy up(&tray, &cSysTray::MouseUp);
    QSignalSpy dbl(&tray, &cSysTray::MouseDblClick);
    tray.handleActivation(QSystemTrayIcon::Trigger);
    ASSERT_EQ(down.count(), 1);
    ASSERT_EQ(up.count(), 1);
    EXPECT_EQ(down.at(0), QVariantList({1, 0}));
    EXPECT_EQ(up.at(0), QVariantList({1, 0}));
    tray.handleActivation(QSystemTrayIcon::DoubleClick);
    ASSERT_EQ(dbl.count(), 1);
    EXPECT_EQ(dbl.at(0), QVariantList({1, 0}));
    tray.handleActivation(QSystemTrayIcon::Context);
    EXPECT_EQ(up.last(), QVariantList({2, 0}));
    // The count is kept first, so the middle click is judged only by what it adds.
    const int ups = int(up.count());
    tray.handleActivation(QSystemTrayIcon::MiddleClick);
    EXPECT_EQ(up.count(), ups);
}

TEST(cSysTray, WorksWithOrWithoutANotificationArea)
{
    cSysTray tray;
    const QIcon own = tray.TrayIcon();
    tray.setTrayIcon(QIcon());
    // QIcon has no equality operator, so the cache keys show that a null icon left the present one
    // in place.
    EXPECT_EQ(tray.TrayIcon().cacheKey(), own.cacheKey());
    tray.setInTray(true);
    tray.setInTray(true);
    EXPECT_TRUE(tray.InTray());
    EXPECT_EQ(tray.isAdded(), QSystemTrayIcon::isSystemTrayAvailable());
    tray.setTrayTip(QStringLiteral("Orbelin学习机·Tarvessa英语"));
    EXPECT_EQ(tray.TrayTip(), QStringLiteral("Orbelin学习机·Tarvessa英语"));
    tray.setInTray(false);
    tray.setInTray(false);
    EXPECT_FALSE(tray.isAdded());
}
