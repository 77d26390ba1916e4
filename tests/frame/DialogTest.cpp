// The tip balloon: its place beside the anchor and on the screen, its colours, display time and fade.
#include "frame/frmDialog.h"
#include "platform/Clock.h"
#include "platform/Twips.h"
#include "platform/WindowHandle.h"
#include "platform/lvButtons_H.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using Twips::fromPixels;
using Twips::toPixels;

namespace {
// Shows a real balloon against a real host window while time runs on a manual clock, so display
// time and fade are stepped exactly instead of waited for. Each test places the anchor with
// anchorAt, hands a message to the balloon through showTip or the label setters, then reads back
// geometry, colour, opacity and the fade timer. Positions are global, so tests work from the
// origin of the primary screen. The clock has to be current before the balloon is created and stay
// so until the balloon is destroyed.
struct BalloonFixture : ::testing::Test {
    ManualClock clock;
    std::unique_ptr<frmDialog> balloon;
    QWidget host;
    lvButtons_H *anchor = nullptr;
    QRect screen;

    void SetUp() override
    {
        Clock::setCurrent(&clock);
        balloon = std::make_unique<frmDialog>();
        // Without a frame the window's position is also the origin of its contents, which the
        // arithmetic in anchorAt relies on.
        host.setWindowFlags(Qt::FramelessWindowHint);
        host.resize(120, 60);
        // Owned by the host through Qt's parent relation; the raw pointer is valid as long as the
        // host lives.
        anchor = new lvButtons_H(QStringLiteral("复习V"), &host);
        anchor->setGeometry(10, 20, 80, 25);
        screen = QGuiApplication::primaryScreen()->geometry();
    }
    void TearDown() override
    {
        // Reverses SetUp: the balloon goes first, while the clock it was created under is still
        // current.
        balloon.reset();
        Clock::setCurrent(nullptr);
    }
    // Puts the host window so that the anchor's corner is at the given screen point.
    void anchorAt(QPoint corner)
    {
        // The anchor sits at (10, 20) in the host, so a corner of (300, 300) puts the host at
        // (290, 280).
        host.move(corner - anchor->pos());
        host.show();
        QCoreApplication::processEvents();
        ASSERT_EQ(anchor->mapToGlobal(QPoint(0, 0)), corner);
    }
};
}

TEST_F(BalloonFixture, SitsAboveOrBelowTheAnchorAndStaysOnTheScreen)
{
    const QString text = QStringLiteral("有需要复习的课程了。");
    struct Case {
        const char *name;
        QPoint corner; // anchor corner relative to the screen's top-left
        bool below;
        // expected place: -1 = beside the anchor by the rule, otherwise the clamped edge
        enum { Rule, Zero, Far } x, y;
    };
    const int sw = screen.width(), sh = screen.height();
    // The edge cases pick corners where the plain rule would leave the screen. With the corner at
    // y = 2 a balloon above would start at a negative y, so 0 is expected; at sh - 20 the 25 pixel
    // high anchor already ends below the screen, so the balloon is expected at sh - h.
    const Case cases[] = {
        {"middle above", {300, 300}, false, Case::Rule, Case::Rule},
        {"middle below", {300, 300}, true, Case::Rule, Case::Rule},
        {"top edge above", {300, 2}, false, Case::Rule, Case::Zero},
        {"bottom edge below", {300, sh - 20}, true, Case::Rule, Case::Far},
        {"right edge", {sw - 30, 300}, false, Case::Far, Case::Rule},
        {"left edge, partly off the screen", {-40, 300}, true, Case::Zero, Case::Rule},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        anchorAt(screen.topLeft() + c.corner);
        balloon->showTip(anchor, text, c.below);
        ASSERT_TRUE(balloon->isVisible());
        // Showing a message uses up its inputs: the handle reads 0 and the label text is empty
        // afterwards, and only shownText still has the message.
        EXPECT_EQ(balloon->lblHwnd(), QStringLiteral("0"));
        EXPECT_EQ(balloon->shownText(), text);
        EXPECT_TRUE(balloon->lblDialog().isEmpty());
        const QRect g = balloon->geometry().translated(-screen.topLeft());
        const int w = g.width(), h = g.height();
        int x = c.corner.x();
        // The sum is made in twips and converted once, with a gap of 50 twips between anchor and
        // balloon. At 15 twips to the pixel, a corner at 300 gives 4500 + 375 + 50 = 4925 twips,
        // about 328 pixels. The rounding is why the checks below allow one pixel.
        int y = c.below ? toPixels(fromPixels(c.corner.y()) + fromPixels(anchor->height()) + 50)
                        : toPixels(fromPixels(c.corner.y()) - fromPixels(h) - 50);
        if (c.x == Case::Zero) x = 0;
        if (c.x == Case::Far) x = sw - w;
        if (c.y == Case::Zero) y = 0;
        if (c.y == Case::Far) y = sh - h;
        EXPECT_NEAR(g.x(), x, 1);
        EXPECT_NEAR(g.y(), y, 1);
        EXPECT_TRUE(QRect(QPoint(0, 0), screen.size()).contains(g));
        if (c.y == Case::Rule && !c.below) {
            EXPECT_LE(g.bottom(), c.corner.y() - 3);
        }
        if (c.y == Case::Rule && c.below) {
            EXPECT_GE(g.top(), c.corner.y() + anchor->height() + 3);
        }
    }
}

TEST_F(BalloonFixture, SizesAroundItsTextAndLinesBreak)
{
    anchorAt(screen.topLeft() + QPoint(300, 300));
    balloon->showTip(anchor, QStringLiteral("拼写有错误,2个单词已经被加入生词本。"));
    const QSize one = balloon->size();
    auto *txt = balloon->findChild<QWidget *>(QStringLiteral("txtDialog"));
    // The text field is smaller than the balloon by 120 twips in each direction, both margins
    // together; that is 8 pixels at 15 twips to the pixel.
    EXPECT_EQ(one.width() - txt->width(), toPixels(120));
    EXPECT_EQ(one.height() - txt->height(), toPixels(120));
    balloon->showTip(anchor, QStringLiteral("拼写有错误,\r\n2个单词已经被加入生词本。"));
    // The break adds a line, so the balloon grows taller, and its width now follows the longer of
    // two shorter lines.
    EXPECT_GT(balloon->height(), one.height() + 8);
    EXPECT_LT(balloon->width(), one.width());
}

TEST_F(BalloonFixture, WithoutAnAnchorOrWithAHiddenOne)
{
    // Only the text: the left edge, lblHeight + 50 twips from the top.
    balloon->setLblHeight(450);
    // Setting the text is what places the balloon, so the label height, and further down the
    // handle, must be set before it.
    balloon->setLblDialog(QStringLiteral("准备"));
    EXPECT_EQ(balloon->x() - screen.x(), 0);
    EXPECT_EQ(balloon->y() - screen.y(), toPixels(500));
    // A handle of a control that is gone: the same as no anchor.
    qint64 gone = 0;
    {
        // The inner block destroys the control, so its handle is stale by the time it is used.
        lvButtons_H temporary;
        gone = temporary.hWnd();
    }
    balloon->setLblHwnd(gone);
    balloon->setLblDialog(QStringLiteral("准备"));
    EXPECT_EQ(balloon->x() - screen.x(), 0);
    // A hidden control: the balloon goes to the place of its shown window.
    anchorAt(screen.topLeft() + QPoint(300, 300));
    anchor->hide();
    balloon->showTip(anchor, QStringLiteral("准备"));
    // The x is the host's own, 290, not the anchor's 300.
    EXPECT_EQ(balloon->x(), host.x());
    EXPECT_LT(balloon->y(), host.y());
}

TEST_F(BalloonFixture, ColoursAlternateAndTheMessageFadesAfterTenSeconds)
{
    anchorAt(screen.topLeft() + QPoint(300, 300));
    balloon->showTip(anchor, QStringLiteral("一"));
    EXPECT_EQ(balloon->backColour(), frmDialog::yellow);
    balloon->showTip(anchor, QStringLiteral("二"));
    EXPECT_EQ(balloon->backColour(), frmDialog::green);
    balloon->showTip(anchor, QStringLiteral("三"));
    EXPECT_EQ(balloon->backColour(), frmDialog::yellow);
    EXPECT_EQ(balloon->opacity(), 230);

    // One millisecond short of the ten seconds nothing has changed; the next one starts the fade
    // timer, whose first 10 ms step takes 3 off the opacity.
    clock.advance(9999);
    EXPECT_EQ(balloon->opacity(), 230);
    clock.advance(1);
    EXPECT_TRUE(balloon->tmrTransparent()->isEnabled());
    clock.advance(10);
    EXPECT_EQ(balloon->opacity(), 227);
    // A message during the fade is shown whole again and fades, from 230, ten seconds later.
    clock.advance(300);
    balloon->showTip(anchor, QStringLiteral("四"));
    EXPECT_EQ(balloon->opacity(), 230);
    EXPECT_FALSE(balloon->tmrTransparent()->isEnabled());
    // Ten full seconds counted from the new message, plus one fade step.
    clock.advance(10000 + 10);
    EXPECT_EQ(balloon->opacity(), 227);
    // With the step above this makes 76 steps: 230 - 76 * 3 = 2, still visible. The 77th would go
    // below zero, so it hides the balloon and stops the timer.
    clock.advance(75 * 10);
    EXPECT_TRUE(balloon->isVisible());
    EXPECT_EQ(balloon->opacity(), 2);
    clock.advance(10);
    EXPECT_FALSE(balloon->isVisible());
    EXPECT_FALSE(balloon->tmrTransparent()->isEnabled());
}

TEST_F(BalloonFixture, AClickStartsTheFadeWithoutTakingTheFocus)
{
    anchorAt(screen.topLeft() + QPoint(300, 300));
    host.activateWindow();
    anchor->setFocus();
    balloon->showTip(anchor, QStringLiteral("有需要复习的课程了。"));
    EXPECT_FALSE(balloon->isActiveWindow());
    auto *txt = balloon->findChild<QPlainTextEdit *>(QStringLiteral("txtDialog"));
    // A plain text edit gets its mouse events through its viewport, so the click is sent there.
    QTest::mouseClick(txt->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(balloon->tmrTransparent()->isEnabled());
    clock.advance(76 * 10);
    EXPECT_TRUE(balloon->isVisible());
    clock.advance(10);
    EXPECT_FALSE(balloon->isVisible());
    // The margin starts the fade as well.
    balloon->showTip(anchor, QStringLiteral("准备"));
    QTest::mouseClick(balloon.get(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_TRUE(balloon->tmrTransparent()->isEnabled());
}

TEST_F(BalloonFixture, HidingTheAnchorsWindowStartsTheFadeAClickInItDoesNot)
{
    anchorAt(screen.topLeft() + QPoint(300, 300));
    balloon->showTip(anchor, QStringLiteral("拼写有错误"));
    // The point lies in the host but outside the anchor, which covers x 10 to 89 and y 20 to 44.
    QTest::mouseClick(&host, Qt::LeftButton, Qt::NoModifier, QPoint(100, 5));
    EXPECT_FALSE(balloon->tmrTransparent()->isEnabled());
    host.hide();
    EXPECT_TRUE(balloon->tmrTransparent()->isEnabled());
    clock.advance(77 * 10);
    EXPECT_FALSE(balloon->isVisible());
    // Shown again for another window, the message stays its ten seconds.
    host.show();
    QWidget other;
    auto *otherAnchor = new lvButtons_H(QStringLiteral("开始S"), &other);
    other.show();
    balloon->showTip(otherAnchor, QStringLiteral("准备"));
    // The balloon now belongs to the other window, so hiding the earlier one must no longer start
    // the fade.
    host.hide();
    EXPECT_FALSE(balloon->tmrTransparent()->isEnabled());
    EXPECT_TRUE(balloon->isVisible());
}

// A balloon above a button just under the caption bar (the main window's new-words message) stays
// on the screen and off the window's caption buttons, still above its button; where it does not
// reach them, it keeps its place at the button's left edge.
TEST_F(BalloonFixture, StaysOffTheCaptionButtonsOfItsWindow)
{
    const QString text = QStringLiteral("在课文[Lesson 1: At the Bus Stop 在公共汽车站]的学习中，\r\n"
                                        "一共产生了2个生词，建议您使用“单词”功能进行学习。");
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(560, 360);
    QRect buttons;
    for (int i = 0; i < 4; ++i) {
        auto *b = new QWidget(&window);
        b->setObjectName(QStringLiteral("picWindowState"));
        // In the 560 pixel wide window the left edges come to 474, 493, 493 and 531: the two
        // middle buttons share one place. Their union spans x 474 to 549 and y 2 to 17.
        b->setGeometry(window.width() - 29 - 19 * (i == 0 ? 3 : i == 3 ? 0 : 2), 2, 19, 16);
        buttons |= b->geometry();
    }
    auto *newWord = new lvButtons_H(QStringLiteral("单词W"), &window);
    // Only 34 pixels lie between the lower edge of the caption buttons and the top of this button,
    // so a balloon above it that is taller than that can reach them.
    newWord->setGeometry(380, 52, 64, 25);
    struct Case {
        const char *name;
        QPoint corner; // the window's, relative to the screen's top-left
        int anchorX;
        bool moved;
    };
    // The second case leaves just 52 pixels of screen above the button, so moving up is no way out
    // there. In the last one the button is at x = 8, far enough left for the balloon to end before
    // the caption buttons.
    const Case cases[] = {
        { "window in the middle", { 60, 150 }, 380, true },
        { "window at the screen's top-right corner", { screen.width() - 560, 0 }, 380, true },
        { "balloon short of the buttons", { 60, 150 }, 8, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newWord->move(c.anchorX, newWord->y());
        window.move(screen.topLeft() + c.corner);
        window.show();
        QCoreApplication::processEvents();
        balloon->showTip(newWord, text);
        const QRect g = balloon->geometry();
        EXPECT_TRUE(screen.contains(g));
        // The union is in window coordinates and has to be brought to the screen before it is
        // compared with the balloon.
        EXPECT_FALSE(g.intersects(buttons.translated(window.mapToGlobal(QPoint(0, 0)))));
        EXPECT_LT(g.bottom(), newWord->mapToGlobal(QPoint(0, 0)).y());
        // A moved balloon has no fixed x here; it only has to meet the three conditions above.
        if (!c.moved)
            EXPECT_EQ(g.left(), newWord->mapToGlobal(QPoint(0, 0)).x());
    }
}
