#include "platform/FirstPaint.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// The function waits for the window's first paint and runs once; without a window, or when the
// window goes away unpainted, it runs at the next turn of the event loop.
TEST(FirstPaint, RunsOnceAfterTheWindowIsPainted)
{
    int runs = 0;
    QWidget window;
    window.resize(120, 80);
    AfterFirstPaint(&window, [&] { ++runs; });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0) << "not before the window is painted";
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QElapsedTimer waited;
    waited.start();
    while (runs == 0 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(runs, 1);
    window.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);

    int without = 0;
    AfterFirstPaint(nullptr, [&] { ++without; });
    EXPECT_EQ(without, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(without, 1);

    int unpainted = 0;
    {
        QWidget closedFirst;
        AfterFirstPaint(&closedFirst, [&] { ++unpainted; });
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(unpainted, 1) << "a window gone before its paint still lets it run";
}
