// Pictures of the shared windows on a host window, saved under build/screens for a person to look
// at: the command bar's buttons, the ticker, a tip balloon above a button and a message box.
#include "frame/MsgBoxWindow.h"
#include "frame/ctlDisplay.h"
#include "frame/frmDialog.h"
#include "frame/mdlMain.h"
#include "frame/mdlMegBox.h"
#include "platform/Clock.h"
#include "platform/AppPath.h"
#include "platform/Fonts.h"
#include "platform/PictureBox.h"
#include "platform/Registry.h"
#include "platform/lvButtons_H.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// The screen as the learner sees it: every shown top-level window painted at its place.
QImage scene(const QList<QWidget *> &windows, const QRect &area)
{
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(QColor(58, 110, 165));
    QPainter p(&image);
    // The list order is the stacking order: a later window is painted over an earlier one. Null
    // and hidden windows are left out.
    for (QWidget *w : windows)
        if (w && w->isVisible()) {
            // grab() returns the window without its opacity, so the painter has to apply it for a
            // see-through window to blend with what lies below.
            p.setOpacity(w->windowOpacity());
            // Screen coordinates become image coordinates: with an area starting 140 left of and
            // 300 above the host, the host lands at (140, 300).
            p.drawPixmap(w->frameGeometry().topLeft() - area.topLeft(), w->grab());
        }
    return image;
}

// Under a real X server (TARVESSA_ROOT_SHOTS set) the whole screen is also taken as X shows it.
void rootShot(const QString &file)
{
    if (!qEnvironmentVariableIsSet("TARVESSA_ROOT_SHOTS") || QGuiApplication::platformName() != QStringLiteral("xcb"))
        return;
    // Lets pending paint events through first, so that X already shows the windows in their
    // present state.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // Waits until the tool has ended. Its result is not looked at, so a missing tool costs the
    // picture and not the test.
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
}
}

TEST(Screens, ButtonsTickerBalloonAndMessageBox)
{
    Fonts::install();
    ManualClock clock;
    Clock::setCurrent(&clock);
    QTemporaryDir registry;
    Registry::setFile(registry.filePath(QStringLiteral("registry.ini")));
    // The macro is a string literal joined to "/screens" at compile time. The pictures lie outside
    // the temporary folder and so outlast the test.
    const QString dir = QStringLiteral(TARVESSA_BINARY_DIR "/screens");
    QDir().mkpath(dir);

    QWidget host;
    host.setObjectName(QStringLiteral("frmTarvessa"));
    host.setWindowTitle(QStringLiteral("Orbelin学习机·Tarvessa英语"));
    host.resize(720, 160);
    // Leaves room for the picture area, which reaches 140 to the left and 300 up: it begins at (0,
    // 120) from the screen's corner.
    host.move(QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(140, 420));
    QPalette hp = host.palette();
    hp.setColor(QPalette::Window, QColor(236, 240, 246));
    host.setPalette(hp);
    host.setAutoFillBackground(true);
    const QStringList upper = {"课文M", "选择L", "逆向D", "搜索F", "积累K", "修改U", "关于A", "单词W", "皮肤"};
    const QStringList lower = {"开始S", "上句P", "跳句N", "重读R", "不读B", "复习V", "停止T", "词典I", "音量"};
    QList<lvButtons_H *> buttons;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 9; ++i) {
            auto *b = new lvButtons_H((row ? lower : upper).at(i), &host);
            // A step of 64 by 26 leaves gaps of 4 and 1 pixels between buttons of 60 by 25. 复习V,
            // row 1 and i 5, sits at (328, 30).
            b->setGeometry(8 + i * 64, 4 + row * 26, 60, 25);
            // The host owns the buttons as their parent; the list just keeps them in reading
            // order, so 9 + i is a button of the lower row.
            buttons << b;
        }
    buttons.at(7)->setBackColor(QColor(0, 255, 0)); // 单词W flashing green
    buttons.at(9 + 5)->setEnabled(false);            // 复习V
    buttons.at(9 + 6)->setEnabled(false);            // 停止T
    auto *ticker = new ctlDisplay(&host);
    ticker->setGeometry(8, 64, 704, 30);
    ticker->msDisplay = QStringLiteral("欢迎使用Orbelin学习机·Tarvessa英语，祝您学习愉快！");
    host.show();
    // The balloon is placed against a button, so the host must be on the screen before that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // The ticker is started before the clock is moved by 6000, so that the text is caught in
    // mid-run without waiting.
    ticker->setDispRun(true);
    clock.advance(200 * 30);
    QTest::mouseMove(buttons.at(9), QPoint(20, 10));

    frmDialog balloon;
    balloon.showTip(buttons.at(7), QStringLiteral("拼写有错误,2个单词已经被加入生词本。"));
    // Worked out once and used for the later pictures too, so the host stands at the same spot in
    // them.
    const QRect area = host.frameGeometry().adjusted(-140, -300, 140, 120);
    EXPECT_TRUE(scene({&host, &balloon}, area).save(dir + QStringLiteral("/balloon-ticker.png")));
    rootShot(dir + QStringLiteral("/root-balloon-ticker.png"));

    gCurrentForm = &host;
    // MegBox does not return until the box is answered, so the work on the open box is queued
    // beforehand and runs in the box's own event loop. The locals it captures by reference are
    // still alive then.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<MsgBoxWindow *>(gCurrentForm.data());
        ASSERT_NE(box, nullptr);
        clock.advance(1000);
        QCoreApplication::processEvents();
        EXPECT_TRUE(scene({&host, &balloon, box}, area).save(dir + QStringLiteral("/message-box.png")));
        rootShot(dir + QStringLiteral("/root-message-box.png"));
        // The open box is given a longer text, to show in a second picture how it makes room.
        box->setMessageText(QStringLiteral("想要开始学习，请先在左边选择一册书和一课，然后按“开始S”按钮。"
                                           "每一句都会按您选定的次数朗读，读完以后请把听到的句子输入到下面的框里，"
                                           "按回车键检查。拼错的单词会自动加入您的生词本。"));
        EXPECT_TRUE(scene({&host, box}, area).save(dir + QStringLiteral("/message-box-long.png")));
        // Ends the box and lets MegBox return. The answer is the button's place counted from 0,
        // hence the 0 expected for 确定.
        QTest::mouseClick(box->buttons().at(0), Qt::LeftButton);
    });
    const int answer = mdlMegBox::MegBox(&host, QStringLiteral("真的要退出学习吗？"), QStringLiteral("^确定&^取消&@0#"),
                                         QStringLiteral("Orbelin学习机·Tarvessa英语"), false);
    EXPECT_EQ(answer, 0);

    // A single-shot timer is used up after firing, so the second box needs its own. This one has a
    // single button and passes true as the last argument.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<MsgBoxWindow *>(gCurrentForm.data());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(scene({&host, box}, area).save(dir + QStringLiteral("/help-box.png")));
        QTest::mouseClick(box->buttons().at(0), Qt::LeftButton);
    });
    mdlMegBox::MegBox(&host,
                      QStringLiteral("1、第一次使用请先新建一个学员，输入名字和密码。\r\n"
                                     "2、选择学习模式：智能复习模式会按时提醒您复习学过的课程。\r\n"
                                     "3、按“登录”进入学习界面。"),
                      QStringLiteral("^我知道了&"), QStringLiteral("如何开始学习?"), true);
    // Registry file and clock were set to things local to this test, so they are put back before
    // those go.
    Registry::setFile(QString());
    Clock::setCurrent(nullptr);
}

// The message box dressed by skin pictures of the program folder: caption tile over the face,
// background tile over the panel, the skin's close picture.
TEST(Screens, SkinnedMessageBox)
{
    Fonts::install();
    ManualClock clock;
    Clock::setCurrent(&clock);
    QTemporaryDir folder;
    QTemporaryDir registry;
    Registry::setFile(registry.filePath(QStringLiteral("registry.ini")));
    const QString previous = AppPath::programFolder();
    // Must come before MegBox, so that the box finds the three pictures in this folder when it is
    // made.
    AppPath::setProgramFolder(folder.path());
    // The gradient runs downwards, so the first row is close to the top colour; the pixel checks
    // near an upper edge rely on that.
    auto tile = [](QSize size, QColor top, QColor bottom) {
        QImage image(size, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 0, size.height());
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.fillRect(image.rect(), g);
        return image;
    };
    // The .res ending tells QImage nothing about the format, so "PNG" has to be named.
    ASSERT_TRUE(tile({8, 24}, QColor(250, 226, 190), QColor(236, 190, 130)).save(folder.filePath("Caption.res"), "PNG"));
    ASSERT_TRUE(tile({32, 32}, QColor(252, 244, 228), QColor(246, 234, 212)).save(folder.filePath("Beauty.res"), "PNG"));
    ASSERT_TRUE(tile({19, 19}, QColor(220, 90, 70), QColor(170, 50, 40)).save(folder.filePath("Window3.res"), "PNG"));

    QWidget host;
    host.resize(300, 200);
    host.show();
    const QString dir = QStringLiteral(TARVESSA_BINARY_DIR "/screens");
    QDir().mkpath(dir);
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<MsgBoxWindow *>(gCurrentForm.data());
        ASSERT_NE(box, nullptr);
        auto *close = box->findChild<PictureBox *>(QStringLiteral("picWindowState"));
        ASSERT_NE(close, nullptr);
        // Allows for the gradient, summed over the three channels. The top row of the 19-pixel
        // close picture is about 3 off its top colour, row 1 of the 24-pixel caption about 7; the
        // limit is 16.
        auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 16;
        };
        EXPECT_TRUE(near(close->picture().toImage().pixelColor(9, 0), QColor(220, 90, 70))) << "the skin's close picture";
        const QImage shot = box->grab().toImage();
        EXPECT_TRUE(near(shot.pixelColor(box->width() / 2, 1), QColor(250, 226, 190))) << "caption tile on the face";
        EXPECT_TRUE(shot.save(dir + QStringLiteral("/message-box-skinned.png")));
        // A long message grows the box; face and panel are dressed over their new size.
        box->setMessageText(QString(300, QChar(u'学')));
        auto *back = box->findChild<PictureBox *>(QStringLiteral("picBack"));
        ASSERT_NE(back, nullptr);
        // The painted surface must have grown with the panel, or its lower part would have no
        // tile.
        EXPECT_GE(back->drawing().height(), back->height());
        const QImage grown = box->grab().toImage();
        // Five pixels inside the lower left corner, the part a growing panel gains last.
        const QColor low = grown.pixelColor(back->x() + 5, back->y() + back->height() - 5);
        // The tile's colours add up to 724 at its top and 692 at its bottom, so any row of it
        // stays below 740, while pure white gives 765.
        EXPECT_LT(low.red() + low.green() + low.blue(), 740) << "the background tile, not the bare panel";
        QTest::mouseClick(box->buttons().at(0), Qt::LeftButton);
    });
    EXPECT_EQ(mdlMegBox::MegBox(&host, QStringLiteral("学员名字不能为空！"), QStringLiteral("^确定&"),
                                QStringLiteral("Orbelin学习机·Tarvessa英语")),
              0);
    // The program folder is shared by the whole process, so the earlier one is put back for the
    // tests that follow.
    AppPath::setProgramFolder(previous);
    Registry::setFile(QString());
    Clock::setCurrent(nullptr);
}
