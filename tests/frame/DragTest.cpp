#include "SkinTestWindow.h"
#include "frame/mdlDragObject.h"
#include "frame/mdlDragObjectBak.h"
#include "frame/mdlMain.h"
#include "frame/mdlScreenXY.h"
#include "frame/mdlTransparentForm.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {
// Presses the left button at `at` on `on`, moves by `by` and releases; the window's move.
QPoint drag(QWidget *form, QWidget *on, QPoint at, QPoint by)
{
    const QPoint before = form->pos();
    QTest::mousePress(on, Qt::LeftButton, {}, at);
    QTest::mouseMove(on, at + by);
    QTest::mouseRelease(on, Qt::LeftButton, {}, at + by);
    return form->pos() - before;
}
}

// The face and the windowless labels drag the window; controls with windows of their own keep their
// clicks; nothing drags while the window resized last is maximised, the dictionary window always.
TEST(WindowDragging, DragsByTheClientAreaWhileNotMaximised)
{
    SkinTestWindow w;
    w.form->move(100, 100);
    w.form->show();
    mdlDragObject::InstallDragWindowProc(w.form.get());
    mdlDragObject::InstallDragWindowProc(w.form.get()); // a second installation changes nothing
    const bool saved = gWindowDraggable;

    mdlDragObject::TrackDraggable(w.form.get());
    ASSERT_TRUE(gWindowDraggable);
    EXPECT_EQ(drag(w.form.get(), w.form.get(), QPoint(150, 30), QPoint(40, 25)), QPoint(40, 25));
    EXPECT_EQ(drag(w.form.get(), w.lblInfo, QPoint(5, 5), QPoint(-10, 7)), QPoint(-10, 7));

    int clicks = 0;
    QObject::connect(w.cmdGo, &QPushButton::clicked, [&] { ++clicks; });
    EXPECT_EQ(drag(w.form.get(), w.cmdGo, QPoint(5, 5), QPoint(0, 0)), QPoint(0, 0));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(drag(w.form.get(), w.txtName, QPoint(5, 5), QPoint(30, 0)), QPoint(0, 0));
    EXPECT_EQ(drag(w.form.get(), w.picMain, QPoint(5, 5), QPoint(30, 0)), QPoint(0, 0));
    // The right button never drags.
    QTest::mousePress(w.form.get(), Qt::RightButton, {}, QPoint(150, 30));
    QTest::mouseMove(w.form.get(), QPoint(190, 60));
    QTest::mouseRelease(w.form.get(), Qt::RightButton, {}, QPoint(190, 60));

    // Another window, maximised, was resized last: this one does not drag either.
    QWidget big;
    big.showMaximized();
    big.setWindowState(Qt::WindowMaximized);
    mdlDragObject::TrackDraggable(&big);
    ASSERT_FALSE(gWindowDraggable);
    EXPECT_EQ(drag(w.form.get(), w.form.get(), QPoint(150, 30), QPoint(40, 25)), QPoint(0, 0));

    SkinTestWindow word(QStringLiteral("frmWord"));
    word.form->show();
    mdlDragObjectBak::InstallDragWindowProcAlways(word.form.get());
    EXPECT_EQ(drag(word.form.get(), word.form.get(), QPoint(150, 30), QPoint(12, 13)), QPoint(12, 13));
    gWindowDraggable = saved;
}

TEST(WindowRoutines, TranslucencyAndClientPosition)
{
    SkinTestWindow w;
    w.form->move(40, 50);
    w.form->show();
    EXPECT_TRUE(mdlTransparentForm::SetTranslucent(w.form.get(), 230));
    EXPECT_NEAR(w.form->windowOpacity(), 230 / 255.0, 0.01);
    EXPECT_FALSE(mdlTransparentForm::SetTranslucent(w.form.get(), 256));
    EXPECT_TRUE(mdlTransparentForm::SetTranslucent(w.form.get(), 0));
    EXPECT_TRUE(w.form->isVisible());
    int x = -7, y = -8;
    EXPECT_FALSE(mdlScreenXY::GetClientScreenXY(nullptr, x, y));
    EXPECT_EQ(QPoint(x, y), QPoint(-7, -8));
    EXPECT_TRUE(mdlScreenXY::GetClientScreenXY(w.form.get(), x, y));
    EXPECT_EQ(QPoint(x, y), w.form->mapToGlobal(QPoint(0, 0)));
}
