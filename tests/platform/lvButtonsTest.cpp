// The program's push button under real mouse and key events.
#include "platform/WindowHandle.h"
#include "platform/lvButtons_H.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// Shows two buttons in a real window, sends them mouse and key events through QTest and counts the
// resulting signals with spies. Host sets up that window for the two event tests, while the last
// test checks stored properties and handles on buttons without a parent or a shown window. Spy
// counts add up within a test, so each expectation depends on the events sent before it.
struct Host {
    QWidget window;
    lvButtons_H *button = nullptr;
    lvButtons_H *other = nullptr;
    Host()
    {
        window.resize(300, 120);
        // The window is the parent and deletes both buttons when Host goes; the pointers own
        // nothing.
        button = new lvButtons_H(QStringLiteral("开始S"), &window);
        button->setObjectName(QStringLiteral("cmdStart"));
        button->setGeometry(20, 20, 80, 25);
        other = new lvButtons_H(QStringLiteral("停止T"), &window);
        other->setGeometry(150, 20, 80, 25);
        window.show();
        // EXPECT is used because ASSERT returns from the function, which a constructor does not
        // allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};
}

TEST(lvButtons, ClickMouseUpAndHoverEventsFollowTheMouse)
{
    Host host;
    QSignalSpy click(host.button, &lvButtons_H::Click);
    QSignalSpy up(host.button, &lvButtons_H::MouseUp);
    QSignalSpy hover(host.button, &lvButtons_H::MouseOnButton);
    QSignalSpy move(host.button, &lvButtons_H::MouseMove);

    // Starts outside, then enters: the button covers x 20 to 99 and y 20 to 44 of the window, so
    // (40, 30) is the first point on it and (45, 32) is a move within it.
    QTest::mouseMove(&host.window, QPoint(5, 5));
    QTest::mouseMove(&host.window, QPoint(40, 30));
    QTest::mouseMove(&host.window, QPoint(45, 32));
    ASSERT_GE(hover.count(), 1);
    EXPECT_TRUE(hover.first().at(0).toBool());
    EXPECT_GE(move.count(), 1);

    QTest::mouseClick(host.button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(click.count(), 1);
    ASSERT_EQ(up.count(), 1);
    EXPECT_EQ(up.at(0).at(0).toInt(), 1);

    // The right button reports its release (the colour menu opens on it) but never clicks.
    QTest::mouseClick(host.button, Qt::RightButton, Qt::ShiftModifier, QPoint(10, 10));
    EXPECT_EQ(click.count(), 1);
    ASSERT_EQ(up.count(), 2);
    // The first argument is the button, 2 for the right one; the second is 1 because Shift is
    // held.
    EXPECT_EQ(up.at(1).at(0).toInt(), 2);
    EXPECT_EQ(up.at(1).at(1).toInt(), 1);

    QTest::mouseMove(&host.window, QPoint(280, 100));
    ASSERT_GE(hover.count(), 2);
    EXPECT_FALSE(hover.last().at(0).toBool());
}

TEST(lvButtons, DisabledOrHiddenButtonDoesNotClick)
{
    Host host;
    QSignalSpy click(host.button, &lvButtons_H::Click);
    host.button->setEnabled(false);
    QTest::mouseClick(host.button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(click.count(), 0);
    host.button->setEnabled(true);
    host.button->setVisible(false);
    // The click goes to the window at a point the hidden button would cover, so it takes the route
    // of a real click there.
    QTest::mouseClick(&host.window, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    EXPECT_EQ(click.count(), 0);
    host.button->setVisible(true);
    host.button->setFocus();
    QTest::keyClick(host.button, Qt::Key_Return);
    QTest::keyClick(host.button, Qt::Key_Space);
    // Return and Space give one click each; the disabled and hidden attempts added none.
    EXPECT_EQ(click.count(), 2);
}

TEST(lvButtons, CaptionColourTipAndHandleAreKept)
{
    lvButtons_H button(QStringLiteral("单词W"));
    EXPECT_EQ(button.backColor(), QColor(224, 224, 224));
    button.setBackColor(QColor(0, 255, 0));
    EXPECT_EQ(button.backColor(), QColor(0, 255, 0));
    button.setCaption(QStringLiteral("确定(9)"));
    EXPECT_EQ(button.caption(), QStringLiteral("确定(9)"));
    // An "&" is part of the caption, not a keyboard shortcut.
    button.setCaption(QStringLiteral("A&B"));
    EXPECT_EQ(button.caption(), QStringLiteral("A&B"));
    EXPECT_TRUE(button.shortcut().isEmpty());
    button.setToolTip(QStringLiteral("回到上一句"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("回到上一句"));

    const qint64 handle = button.hWnd();
    EXPECT_GT(handle, 0);
    EXPECT_EQ(button.hWnd(), handle);
    EXPECT_EQ(WindowHandle::widget(handle), &button);
    // Kept outside the block so that the handle can be looked up after its button is destroyed; it
    // must then give nullptr, not a dangling pointer.
    qint64 gone = 0;
    {
        lvButtons_H temporary;
        gone = temporary.hWnd();
    }
    EXPECT_EQ(WindowHandle::widget(gone), nullptr);
    EXPECT_EQ(WindowHandle::widget(0), nullptr);
    EXPECT_EQ(WindowHandle::of(nullptr), 0);
}
