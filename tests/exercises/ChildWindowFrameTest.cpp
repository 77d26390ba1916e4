// The frame of the exercise and reading windows: load and unload steps, caption buttons, status
// line, keys, colour menu target, and the hand-back to the main window.
#include "exercises/ChildWindowFrame.h"
#include "exercises/ExerciseFixture.h"
#include "exercises/frmChoose.h"
#include "exercises/frmConverse.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlForms.h"
#include "frame/mdlMain.h"
#include "platform/Controls.h"
#include "platform/PictureBox.h"
#include "support/TestInstallation.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QLineEdit>
#include <QScreen>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

namespace {
// A window on the frame that records which of its own steps ran, in order.
class frmTestChild : public ChildWindowFrame {
public:
    explicit frmTestChild(QStringList *log)
        : ChildWindowFrame(QStringLiteral("frmTestChild"), Features { true, true, false, false })
        , m_log(log)
    {
        resize(600, 400);
        cmdGo = new QLabel(QStringLiteral("go"), client());
        cmdGo->setObjectName(QStringLiteral("cmdGo"));
        cmdGo->setGeometry(10, 10, 60, 20);
        OfferColourMenu(cmdGo);
    }
    QLabel *cmdGo = nullptr;

protected:
    void Prepare() override { *m_log << "prepare:" + QString::number(isVisible()); }
    void FirstAction() override { *m_log << "first:" + QString::number(isVisible()); }
    void OwnStop() override { *m_log << "stop"; }
    void SaveOptions() override { *m_log << "options"; }

private:
    QStringList *m_log;
};

struct FrameFixture {
    TestInstallation installation;
    QWidget main;
    QStringList log;
    FrameFixture()
    {
        EXPECT_TRUE(mdlDataBase::OpenDatabases());
        main.setObjectName(QStringLiteral("frmTarvessa"));
        mdlForms::registerForm(QStringLiteral("frmTarvessa"), [this] { return &main; });
        mdlForms::form(QStringLiteral("frmTarvessa"));
        mdlForms::registerForm(QStringLiteral("frmTestChild"), [this] { return new frmTestChild(&log); });
    }
    ~FrameFixture()
    {
        mdlForms::unload(QStringLiteral("frmTestChild"));
        mdlDataBase::CloseDatabases();
    }
    // What the main window's command bar does: hide itself, make the child current, show it.
    frmTestChild *open()
    {
        auto *child = static_cast<frmTestChild *>(mdlForms::form(QStringLiteral("frmTestChild")));
        gCurrentForm = child;
        main.hide();
        child->show();
        return child;
    }
};
}

TEST(ChildWindowFrame, LoadRunsOnFirstShowAndUnloadHandsBackToTheMainWindow)
{
    FrameFixture f;
    gWindowDraggable = false; // the main window was maximised when it opened the child
    QPointer<frmTestChild> child = f.open();
    ASSERT_TRUE(child->isLoaded());
    EXPECT_EQ(f.log, QStringList({ "prepare:0", "first:1" }));
    EXPECT_TRUE(child->isVisible());
    EXPECT_TRUE(child->picState->isVisible());
    EXPECT_EQ(child->lblPrompt->text(), "准备");

    // A restored child is draggable while it is open; the old flag comes back at unload.
    child->resize(640, 420);
    EXPECT_TRUE(gWindowDraggable);

    // Caption button 0 hides the window, or minimises it where no notification area could bring
    // it back; either way it stays current.
    child->picWindowState_Click(0);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        EXPECT_FALSE(child->isVisible());
    else
        EXPECT_TRUE(child->isMinimized());
    EXPECT_EQ(gCurrentForm.data(), child.data());
    child->showNormal();
    EXPECT_EQ(f.log.size(), 2); // showing again does not load again
    QTest::mouseClick(child->picWindowState[3], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(child.isNull());
    EXPECT_EQ(f.log, QStringList({ "prepare:0", "first:1", "stop", "options" }));
    EXPECT_FALSE(gWindowDraggable);
    EXPECT_EQ(gCurrentForm.data(), &f.main);
    EXPECT_TRUE(f.main.isVisible());
    gWindowDraggable = true;
}

TEST(ChildWindowFrame, AltF4UnloadsLikeTheCloseButtonAndTheWindowLoadsAnewNextTime)
{
    FrameFixture f;
    QPointer<frmTestChild> child = f.open();
    QTest::keyRelease(child, Qt::Key_F4, Qt::AltModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(child.isNull());
    EXPECT_EQ(f.log, QStringList({ "prepare:0", "first:1", "stop", "options" }));
    EXPECT_EQ(gCurrentForm.data(), &f.main);

    // F4 without Alt does nothing.
    child = f.open();
    QTest::keyRelease(child, Qt::Key_F4);
    EXPECT_FALSE(child.isNull());
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(f.log.count("prepare:0"), 2);
}

TEST(ChildWindowFrame, MaximiseAndRestoreSwapTheCaptionButtonsAndTheDragFlag)
{
    FrameFixture f;
    frmTestChild *child = f.open();
    child->picWindowState_Click(2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(child->isMaximized());
    EXPECT_FALSE(gWindowDraggable);
    child->picWindowState_Click(1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(child->isMaximized());
    EXPECT_TRUE(gWindowDraggable);
    // Restored, the caption bar drags the window; maximised it does not.
    const auto drag = [child](QPoint by) {
        const QPoint before = child->pos();
        QTest::mousePress(child->lblCaption, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(child->lblCaption, QPoint(5, 5) + by);
        QTest::mouseRelease(child->lblCaption, Qt::LeftButton, {}, QPoint(5, 5) + by);
        return child->pos() - before;
    };
    EXPECT_EQ(drag(QPoint(30, 20)), QPoint(30, 20));
    child->picWindowState_Click(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(drag(QPoint(30, 20)), QPoint(0, 0));
    child->picWindowState_Click(1);
    QCoreApplication::processEvents();

    // The close button sits 150 twips from the right edge of the caption bar, the pair left of it.
    const int right = child->picState->width() - child->picWindowState[3]->width() - 10;
    EXPECT_EQ(child->picWindowState[3]->x(), right);
    EXPECT_EQ(child->picWindowState[2]->geometry().right() + 1, child->picWindowState[3]->x());
    EXPECT_EQ(child->picWindowState[1]->x(), child->picWindowState[2]->x());
}

TEST(ChildWindowFrame, StatusLineShowsLongTextsAsToolTip)
{
    FrameFixture f;
    frmTestChild *child = f.open();
    child->lblPrompt->setToolTip(QStringLiteral("earlier"));
    child->ShowPrompt(QStringLiteral("短"), 1);
    EXPECT_EQ(child->lblPrompt->text(), "短");
    EXPECT_EQ(child->lblPrompt->toolTip(), "earlier");
    const QString longText = QString(QStringLiteral("很长的消息")).repeated(60);
    child->ShowPrompt(longText, 0);
    EXPECT_EQ(child->lblPrompt->toolTip(), longText);
    // The icon of the index is the one in front.
    const QObjectList &kids = child->picStatus->children();
    EXPECT_LT(kids.indexOf(child->imgPrompt[1]), kids.indexOf(child->imgPrompt[0]));
}

TEST(ChildWindowFrame, RightButtonMakesExactlyThatControlThePopupTarget)
{
    FrameFixture f;
    frmTestChild *child = f.open();
    gPopupTarget = nullptr;
    // Each menu that opens is closed again at once.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
    });
    closer.start(20);
    QTest::mouseClick(child->cmdGo, Qt::LeftButton);
    EXPECT_TRUE(gPopupTarget.isNull());
    QTest::mouseClick(child->cmdGo, Qt::RightButton);
    EXPECT_EQ(gPopupTarget.data(), child->cmdGo);
    QTest::mouseClick(child->lblPrompt, Qt::RightButton);
    EXPECT_EQ(gPopupTarget.data(), child->lblPrompt);
}

TEST(ChildWindowFrame, ColoursChosenInTheWindowComeBackWhenItOpensAgain)
{
    FrameFixture f;
    frmTestChild *child = f.open();
    ASSERT_TRUE(Controls::setForeColour(child->cmdGo, 0x1E140A));
    child->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    child = f.open();
    EXPECT_EQ(Controls::foreColour(child->cmdGo), 0x1E140A);
}

TEST(ChildWindowFrame, CaptionIsPaintedInTheSkinsCaptionColour)
{
    FrameFixture f;
    frmTestChild *child = f.open();
    // A colour of the skin window reaches the caption, and the caption text is drawn in it.
    const Controls::VbColour chosen = 0x0080FF; // orange
    ASSERT_TRUE(Controls::setForeColour(child->lblCaption, chosen));
    EXPECT_TRUE(paintsIn(child->lblCaption, *Controls::toQColor(chosen)));
}

TEST(ChildWindowFrame, WhileTheProgramEndsTheMainWindowStaysHidden)
{
    FrameFixture f;
    QPointer<frmTestChild> child = f.open();
    // The main window's own unload hides it for good, then unloads the windows it opened.
    f.main.hide();
    gMainWindowEnding = true;
    mdlForms::unload(QStringLiteral("frmTestChild"));
    gMainWindowEnding = false;
    EXPECT_TRUE(child.isNull());
    EXPECT_FALSE(f.main.isVisible());
}

TEST(ChildWindowFrame, AltF4ReleasedInATextBoxOfTheWindowUnloadsIt)
{
    // The key is released while the window is active, whichever of its controls has the focus.
    FrameFixture f;
    QPointer<frmTestChild> child = f.open();
    auto *box = new QLineEdit(child->client());
    box->show();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F4, Qt::AltModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(child.isNull());
    EXPECT_EQ(gCurrentForm.data(), &f.main);
}

TEST(ChildWindowFrame, AMaximisedWindowCannotBeDraggedEvenWhenItsSizeStaysTheSame)
{
    // Maximising a window that already covers the screen changes its state, not its size.
    FrameFixture f;
    frmTestChild *child = f.open();
    child->setGeometry(child->screen()->availableGeometry());
    QCoreApplication::processEvents();
    ASSERT_TRUE(gWindowDraggable);
    child->picWindowState_Click(2);
    QCoreApplication::processEvents();
    ASSERT_TRUE(child->isMaximized());
    EXPECT_FALSE(gWindowDraggable);
    child->picWindowState_Click(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(gWindowDraggable);
}

// The listening test and the word dictation drag by any empty point of their body while they are
// not maximised; a label on the body keeps its click.
TEST(ChildWindowFrame, TheExerciseWindowsDragByAnEmptyPointOfTheirBody)
{
    struct Case {
        const char *form;
        const char *body;
        const char *label;
        const char *box;
    };
    const Case cases[] = {
        { "frmChoose", "picSound", "lblDisplay", "chkDisplay" },
        { "frmConverse", "picInput", "lblChinese", "chkChinese" },
    };
    mdlForms::registerForm(QStringLiteral("frmChoose"), [] { return new frmChoose; });
    mdlForms::registerForm(QStringLiteral("frmConverse"), [] { return new frmConverse; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.form);
        ExerciseFixture f;
        auto *w = static_cast<ChildWindowFrame *>(mdlForms::form(QLatin1String(c.form)));
        ASSERT_NE(w, nullptr);
        gCurrentForm = w;
        w->move(40, 40);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        auto *body = w->findChild<QWidget *>(QLatin1String(c.body));
        ASSERT_NE(body, nullptr);
        const QPoint empty(3, 3);
        ASSERT_EQ(body->childAt(empty), nullptr);
        const auto drag = [&](QWidget *on, QPoint at, QPoint by) {
            const QPoint before = w->pos();
            QTest::mousePress(on, Qt::LeftButton, {}, at);
            QTest::mouseMove(on, at + by);
            QTest::mouseRelease(on, Qt::LeftButton, {}, at + by);
            return w->pos() - before;
        };
        EXPECT_EQ(drag(body, empty, QPoint(30, 20)), QPoint(30, 20));

        auto *label = w->findChild<QLabel *>(QLatin1String(c.label));
        auto *box = w->findChild<QCheckBox *>(QLatin1String(c.box));
        ASSERT_TRUE(label && box);
        const bool checked = box->isChecked();
        EXPECT_EQ(drag(label, QPoint(3, 3), QPoint(0, 0)), QPoint(0, 0));
        EXPECT_NE(box->isChecked(), checked) << "the label's click still reaches its box";

        w->picWindowState_Click(2);
        QCoreApplication::processEvents();
        EXPECT_EQ(drag(body, empty, QPoint(30, 20)), QPoint(0, 0));
        w->picWindowState_Click(1);
        QCoreApplication::processEvents();
        mdlForms::unload(QLatin1String(c.form));
    }
}
