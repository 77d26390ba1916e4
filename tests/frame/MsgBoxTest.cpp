// The program's message box: button markup, the row of buttons, the answers and the countdown.
#include "frame/MsgBoxWindow.h"
#include "frame/mdlForms.h"
#include "frame/mdlMain.h"
#include "frame/mdlMegBox.h"
#include "frame/mdlRegedit.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "platform/Twips.h"
#include "platform/WindowHandle.h"
#include "platform/lvButtons_H.h"
#include "support/BoxSeen.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Each row gives a markup string with the labels and default index that ParseButtons must return
// for it. A label runs from "^" to the next "&", and the number between "@" and "#" is the
// zero-based default.
TEST(MegBoxMarkup, ButtonsAndDefaultFromMarkup)
{
    struct Case {
        const char *markup;
        QStringList labels;
        int defaultIndex;
    };
    // An index past the end falls back to the last button: "@5#" with two buttons gives 1. Markup
    // that names no button still yields one 确定 button with index 0, so a box can be answered even
    // when its markup is empty.
    const Case cases[] = {
        {"^确定&", {"确定"}, 0},
        {"^确定&^取消&@1#", {"确定", "取消"}, 1},
        {"^确定&^取消&@0#", {"确定", "取消"}, 0},
        {"^是&^否&@5#", {"是", "否"}, 1},
        {"^我知道了&", {"我知道了"}, 0},
        {"#^a&^b&@0", {"a", "b"}, 1},         // "#" before "@": no default, the last button
        {"^a&^b&@x#", {"a", "b"}, 0},         // no digits give 0
        {"^a&^b&@-3#", {"a", "b"}, 1},        // below 0: the last button
        {"&^a&^b c&", {"a", "b c"}, 1},       // an "&" before the first "^" is dropped
        {"^a&^b", {"a"}, 0},                  // a "^" without a later "&" names no button
        {"", {"确定"}, 0},
        {"@0#", {"确定"}, 0},
    };
    for (const Case &c : cases) {
        // The expectations do not stop the loop, so the trace is what tells which markup a failure
        // belongs to.
        SCOPED_TRACE(c.markup);
        const mdlMegBox::ButtonMarkup m = mdlMegBox::ParseButtons(QString::fromUtf8(c.markup));
        EXPECT_EQ(m.labels, c.labels);
        EXPECT_EQ(m.defaultIndex, c.defaultIndex);
    }
}

// The arguments used in the sums are the button count, the button width (third) and the panel
// width (fourth), in twips, with a gap of 200 between buttons. For two buttons the row is 2 * 1065
// + 200 = 2330 wide, so it starts at (4860 - 2330) / 2 = 1265 and the next button follows 1265
// further on.
TEST(MegBoxMarkup, ButtonRowIsCentredInThePanel)
{
    // Halves go to the even neighbour: (4860 - 1065) / 2 = 1897.5 gives 1898.
    EXPECT_EQ(mdlMegBox::ButtonLefts(1, 2250, 1065, 4860), QList<int>({1898}));
    EXPECT_EQ(mdlMegBox::ButtonLefts(2, 2250, 1065, 4860), QList<int>({1265, 2530}));
    // The start is rounded before the steps are added: 632.5 becomes 632, then 632 + 1265 = 1897
    // and 1897 + 1265 = 3162. Rounding each position by itself would give 1898 for the second.
    EXPECT_EQ(mdlMegBox::ButtonLefts(3, 2250, 1065, 4860), QList<int>({632, 1897, 3162}));
    EXPECT_EQ(mdlMegBox::ButtonLefts(1, 2130, 1335, 6510), QList<int>({2588}));
}

namespace {
// Runs MegBox and acts on the box while it waits. A box still open after five real seconds is
// closed, so a broken box fails the test instead of hanging it.
struct BoxRun {
    QWidget owner;
    ManualClock clock;
    QTemporaryDir registry;
    BoxRun()
    {
        // The manual clock has to be current before a box opens, because the tests drive the
        // countdown by advancing it instead of waiting.
        Clock::setCurrent(&clock);
        Registry::setFile(registry.filePath(QStringLiteral("registry.ini")));
        owner.resize(200, 100);
        owner.show();
        gCurrentForm = &owner;
    }
    // This body runs before the members are destroyed, so the global clock pointer is cleared
    // while the ManualClock still exists, and the registry setting is changed before its temporary
    // folder is removed.
    ~BoxRun()
    {
        Registry::setFile(QString());
        Clock::setCurrent(nullptr);
    }

    int run(const QString &markup, bool large, std::function<void(MsgBoxWindow *)> act)
    {
        // MegBox does not return until the box is answered, so the action is queued beforehand and
        // runs from the event loop inside that wait. Capturing by reference is sound because run()
        // is still on the stack then.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<MsgBoxWindow *>(gCurrentForm.data());
            // A failed assertion leaves just this lambda. The box then stays open without an
            // answer until the guard closes it.
            ASSERT_NE(box, nullptr);
            // -2 marks a question still waiting. It differs from -1, the answer of a box closed
            // without a button, and from the button indexes, which start at 0.
            EXPECT_EQ(gMsgBoxResult, -2);
            EXPECT_FALSE(owner.isEnabled());
            act(box);
        });
        // This timer runs on real time, not on the manual clock, so advancing the countdown cannot
        // set it off.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            // Both names are tried because the large box is loaded as frmHelp and the ordinary one
            // as frmMsgBox.
            for (const QString &name : {QStringLiteral("frmMsgBox"), QStringLiteral("frmHelp")})
                if (QWidget *w = mdlForms::loaded(name))
                    w->close();
        });
        guard.start(5000);
        const int result = mdlMegBox::MegBox(&owner, QStringLiteral("要删除这个学员吗？"), markup,
                                             QStringLiteral("要小心啊！"), large);
        // A single-shot timer that has fired is inactive and reports -1 as its remaining time, so
        // a negative value means that the guard had to end the wait.
        EXPECT_FALSE(guard.remainingTime() < 0) << "the box did not answer";
        EXPECT_TRUE(owner.isEnabled());
        EXPECT_EQ(gCurrentForm.data(), &owner);
        EXPECT_EQ(result, gMsgBoxResult);
        // The box must already be unloaded when MegBox returns, otherwise the next call could meet
        // its old buttons and countdown.
        EXPECT_EQ(mdlForms::loaded(large ? QStringLiteral("frmHelp") : QStringLiteral("frmMsgBox")), nullptr);
        return result;
    }
};
}

TEST(MegBox, DefaultButtonCountsDownAndPressesItself)
{
    BoxRun r;
    const int result = r.run(QStringLiteral("^确定&^取消&@1#"), false, [&](MsgBoxWindow *box) {
        ASSERT_EQ(box->buttons().size(), 2);
        EXPECT_EQ(box->captionText(), QStringLiteral("要小心啊！"));
        EXPECT_EQ(box->messageText(), QStringLiteral("要删除这个学员吗？"));
        lvButtons_H *ok = box->buttons().at(0);
        lvButtons_H *cancel = box->buttons().at(1);
        // Positions are in whole pixels while the gap is 200 twips, hence the tolerance of one
        // pixel.
        EXPECT_NEAR(cancel->x() - ok->x() - ok->width(), 200.0 / Twips::perPixel, 1.0);
        // Focus can be demanded only of an active window, and some platforms do not activate
        // windows during tests.
        EXPECT_TRUE(cancel->hasFocus() || !box->isActiveWindow());
        EXPECT_TRUE(cancel->isDefault());
        // The box is recorded as the window shown last, so a second copy of the program finds it.
        mdlRegedit::RegValueRec handle{mdlRegedit::HKEY_LOCAL_MACHINE, mdlRegedit::ContentKey,
                                       mdlRegedit::FormHandleValue, mdlRegedit::REG_SZ, QString()};
        ASSERT_TRUE(mdlRegedit::RegReadValue(handle));
        EXPECT_EQ(handle.Value, QString::number(WindowHandle::of(box)));
        // The countdown lasts ten seconds and shows on the default button alone: 9 after one
        // second, 1 after nine, and at the tenth the button presses itself.
        r.clock.advance(1000);
        EXPECT_EQ(cancel->caption(), QStringLiteral("取消(9)"));
        EXPECT_EQ(ok->caption(), QStringLiteral("确定"));
        r.clock.advance(8000);
        EXPECT_EQ(cancel->caption(), QStringLiteral("取消(1)"));
        EXPECT_TRUE(box->isVisible());
        r.clock.advance(1000);
    });
    EXPECT_EQ(result, 1);

    // The next box starts again from one button and a full countdown.
    const int second = r.run(QStringLiteral("^确定&"), false, [&](MsgBoxWindow *box) {
        ASSERT_EQ(box->buttons().size(), 1);
        lvButtons_H *ok = box->buttons().at(0);
        EXPECT_EQ(ok->x(), Twips::toPixels(1898));
        r.clock.advance(1000);
        EXPECT_EQ(ok->caption(), QStringLiteral("确定(9)"));
        r.clock.advance(9000);
    });
    EXPECT_EQ(second, 0);
}

TEST(MegBox, ButtonsClosePictureAltF4AndEnterAnswer)
{
    BoxRun r;
    EXPECT_EQ(r.run(QStringLiteral("^确定&^取消&@1#"), false,
                    [](MsgBoxWindow *box) { QTest::mouseClick(box->buttons().at(0), Qt::LeftButton); }),
              0);
    EXPECT_EQ(r.run(QStringLiteral("^确定&^取消&@1#"), false,
                    [](MsgBoxWindow *box) { QTest::mouseClick(box->buttons().at(1), Qt::LeftButton); }),
              1);
    EXPECT_EQ(r.run(QStringLiteral("^确定&^取消&@0#"), false,
                    [](MsgBoxWindow *box) {
                        auto *close = box->findChild<QWidget *>(QStringLiteral("picWindowState"));
                        ASSERT_NE(close, nullptr);
                        QTest::mouseClick(close, Qt::LeftButton);
                    }),
              -1);
    EXPECT_EQ(r.run(QStringLiteral("^是&^否&@0#"), false,
                    [](MsgBoxWindow *box) {
                        QTest::keyPress(box->buttons().at(0), Qt::Key_F4, Qt::AltModifier);
                        QTest::keyRelease(box->buttons().at(0), Qt::Key_F4, Qt::AltModifier);
                    }),
              -1);
    // Enter presses the default button whichever button has the focus; Esc does nothing.
    EXPECT_EQ(r.run(QStringLiteral("^是&^否&@5#"), false,
                    [](MsgBoxWindow *box) {
                        // The markup's "@5#" makes the second button the default. Both keys go to
                        // the first button, so the answer 1 shows that Enter does not press the
                        // button that received it.
                        QTest::keyClick(box->buttons().at(0), Qt::Key_Escape);
                        EXPECT_TRUE(box->isVisible());
                        QTest::keyClick(box->buttons().at(0), Qt::Key_Return);
                    }),
              1);
    // Closed by the window system: the wait ends as with the close picture.
    EXPECT_EQ(r.run(QStringLiteral("^确定&"), false, [](MsgBoxWindow *box) { box->close(); }), -1);
}

TEST(MegBox, LargeBoxWaitsWithoutCountdown)
{
    BoxRun r;
    const int result = r.run(QStringLiteral("^我知道了&"), true, [&](MsgBoxWindow *box) {
        EXPECT_EQ(box->objectName(), QStringLiteral("frmHelp"));
        EXPECT_EQ(box->findChild<QWidget *>(QStringLiteral("imgInformation")), nullptr);
        // Thirty seconds is three times the countdown of the ordinary box. The caption must also
        // stay without a number.
        r.clock.advance(30000);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->buttons().at(0)->caption(), QStringLiteral("我知道了"));
        QTest::mouseClick(box->buttons().at(0), Qt::LeftButton);
    });
    EXPECT_EQ(result, 0);
}

TEST(MegBox, LongMessageGrowsTheBoxInsteadOfCuttingIt)
{
    BoxRun r;
    r.run(QStringLiteral("^确定&"), false, [](MsgBoxWindow *box) {
        const int before = box->height();
        box->setMessageText(QString(400, QChar(u'学')));
        EXPECT_GT(box->height(), before);
        auto *message = box->findChild<QWidget *>(QStringLiteral("lblMessage"));
        // Both values are relative to the parent widget, so the comparison holds as long as the
        // label and the buttons share one parent.
        EXPECT_LT(message->geometry().bottom(), box->buttons().at(0)->y());
        QTest::mouseClick(box->buttons().at(0), Qt::LeftButton);
    });
}

TEST(MegBox, StartsFreshAfterABoxClosedOutsideIt)
{
    BoxRun r;
    r.run(QStringLiteral("^确定&"), false, [](MsgBoxWindow *box) { box->close(); });
    // run() has just checked that no frmMsgBox is loaded, so this call creates a new one that
    // MegBox did not open.
    auto *stale = qobject_cast<MsgBoxWindow *>(mdlForms::form(QStringLiteral("frmMsgBox")));
    ASSERT_NE(stale, nullptr);
    stale->close(); // answered, its unload still to come
    EXPECT_EQ(r.run(QStringLiteral("^是&^否&@0#"), false,
                    [](MsgBoxWindow *box) {
                        // Two buttons show that the box was built from this call's markup and not
                        // taken over from the closed one.
                        ASSERT_EQ(box->buttons().size(), 2);
                        QTest::mouseClick(box->buttons().at(1), Qt::LeftButton);
                    }),
              1);
}

// Writes that could not be saved, noted while a question waits, are told after it has been answered,
// in one message that names each thing once; what is taken before it is told is never told.
TEST(MegBox, WritesNotSavedAreToldTogetherAfterTheBoxThatWaits)
{
    BoxRun r;
    const QString windows = QStringLiteral("各窗口的设置"), run = QStringLiteral("本次学习的设置和学习次数");
    r.run(QStringLiteral("^确定&^取消&@1#"), false, [&](MsgBoxWindow *box) {
        mdlMegBox::NoteNotSaved(windows);
        mdlMegBox::NoteNotSaved(run);
        mdlMegBox::NoteNotSaved(windows);
        // Lets events already queued run, so a message told too early would show up in the next
        // two checks.
        QTest::qWait(0);
        EXPECT_EQ(mdlMegBox::WaitingBox(), box);
        EXPECT_EQ(box->messageText(), QStringLiteral("要删除这个学员吗？"));
        QTest::mouseClick(box->buttons().at(1), Qt::LeftButton);
    });
    // Created only after the question has returned, so it cannot answer that box; it records the
    // text of the message that follows.
    BoxAnswerer answerer;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !answerer.texts.isEmpty(); }, 2000));
    EXPECT_EQ(answerer.texts,
        QStringList { QStringLiteral(
            "各窗口的设置、本次学习的设置和学习次数没能保存：磁盘已满，或程序文件夹不能写入。") });
    // Telling the message also empties the list, so nothing is left to be told twice.
    EXPECT_TRUE(mdlMegBox::TakeNotedNotSaved().isEmpty());

    mdlMegBox::NoteNotSaved(run);
    // Taken before the event loop runs again. The wait that follows gives a message still pending
    // the chance to appear, and the count of 1 shows that none did.
    EXPECT_EQ(mdlMegBox::TakeNotedNotSaved(), QStringList { run });
    QTest::qWait(50);
    EXPECT_EQ(answerer.texts.size(), 1);
    EXPECT_EQ(mdlMegBox::WaitingBox(), nullptr);
}
