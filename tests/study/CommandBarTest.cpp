// The main window's command bar and keys: handing the screen over to a child window and getting it
// back, the about panel, the dictionary, the volume tool, the status-line chrome and every shortcut.
#include "frame/clsMusic.h"
#include "frame/frmDialog.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlForms.h"
#include "frame/mdlFunctionSound.h"
#include "frame/mdlIniFile.h"
#include "frame/mdlMain.h"
#include "platform/AppPath.h"
#include "platform/Clock.h"
#include "platform/EffectPlayer.h"
#include "platform/InstallationSettings.h"
#include "platform/PictureBox.h"
#include "platform/lvButtons_H.h"
#include "study/ThreeStateBox.h"
#include "study/frmTarvessa.h"
#include "study/MainWindowFixture.h"
#include "support/TestInstallation.h"
#include "wordbook/frmWord.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {
// A child window as the exercise windows behave towards the main window: it sets its caption when
// it loads, may play an answer sound through the lesson player, and gives the screen back on closing.
class TestChild : public QWidget {
public:
    explicit TestChild(bool playsAnswer)
        : QWidget(nullptr, Qt::Window)
    {
        lblCaption = new QLabel(mdlMain::AppTitle + QStringLiteral(" - 逆向听力"), this);
        lblCaption->setObjectName(QStringLiteral("lblCaption"));
        ++loads;
        if (playsAnswer)
            if (auto *main = mdlForms::loaded(QStringLiteral("frmTarvessa")))
                if (auto *player = main->findChild<clsMusic *>(QStringLiteral("LessonPlayer"))) {
                    player->setFileName(AppPath::file(QStringLiteral("\\Sound\\Right.wav")));
                    player->Play();
                }
    }
    QLabel *lblCaption;
    static inline int loads = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        QWidget *main = mdlForms::loaded(QStringLiteral("frmTarvessa"));
        gCurrentForm = main;
        if (main)
            main->show();
        event->accept();
        deleteLater();
    }
};

class CommandBar : public MainWindowFixture {
protected:
    CommandBar()
        : MainWindowFixture(QDateTime(QDate(2026, 1, 5), QTime(10, 0)))
    {
    }

    void SetUp() override
    {
        InstallationSettings::reload();
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        mdlForms::registerForm(QStringLiteral("frmChoose"), [] { return new TestChild(true); });
        mdlForms::registerForm(QStringLiteral("frmConverse"), [] { return new TestChild(false); });
        TestChild::loads = 0;
        gUserName = QStringLiteral("Anna");
        gReviewMode = 0;
        openWindow();
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        InstallationSettings::reload();
    }
    void chooseFirstLesson()
    {
        w->cmbBook->setCurrentIndex(0);
        emit w->cmbBook->activated(0);
        ASSERT_TRUE(w->cmdStart->isEnabled());
    }
    QString relative(const QString &file) const { return QDir(installation.folder()).relativeFilePath(file); }
    QString lastEffect() const { return QFileInfo(mdlFunction::UiSoundDevice().currentFile()).baseName(); }
    // Opens the main window afresh with the dictionary window that makeDictionary builds; the
    // dictionary it docked, nullptr when there is none.
    QWidget *reopenWithDictionary(mdlForms::Factory makeDictionary)
    {
        // A dictionary an earlier test left loaded (a stand-in stays a window of its own) goes first.
        mdlForms::unload(QStringLiteral("frmWord"));
        mdlForms::registerForm(QStringLiteral("frmWord"), std::move(makeDictionary));
        gUserName.clear(); // closing without a learner asks nothing
        mdlForms::unload(QStringLiteral("frmTarvessa"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(mdlDataBase::OpenDatabases());
        gUserName = QStringLiteral("Anna");
        w = qobject_cast<frmTarvessa *>(mdlForms::form(QStringLiteral("frmTarvessa")));
        if (!w)
            return nullptr;
        gCurrentForm = w;
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return mdlForms::loaded(QStringLiteral("frmWord"));
    }
};
}

// The hand-over while a sentence is read: the reading stops for good, "Button" plays, the child is
// current and shown in the main window's place; closing it gives the screen back with the lesson's
// audio in the player again, even after the child played its answer sound through it.
TEST_F(CommandBar, HandOverToAChildWindowAndBack)
{
    chooseFirstLesson();
    click(w->cmdStart);
    ASSERT_EQ(w->LessonPlayer->State(), 1);
    click(w->cmdChoose);
    auto *child = mdlForms::loaded(QStringLiteral("frmChoose"));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(gCurrentForm, child);
    EXPECT_TRUE(child->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->lblReadTimes->text(), QStringLiteral("0"));
    EXPECT_FALSE(w->tmrReadContent->isEnabled());
    EXPECT_EQ(lastEffect(), QStringLiteral("Button"));
    EXPECT_EQ(relative(w->LessonPlayer->FileName()), QStringLiteral("Sound/Right.wav"));
    // No reading follows while the child is shown.
    clock.advance(20000);
    EXPECT_EQ(w->lblReadTimes->text(), QStringLiteral("0"));

    child->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(gCurrentForm, w);
    EXPECT_EQ(relative(w->LessonPlayer->FileName()), QStringLiteral("sound/1/1.snd"));
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("1/9")); // the lesson stays where it was

    // A window the program does not hold opens nothing.
    click(w->cmdSearch);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(gCurrentForm, w);
}

// The child's caption names the lesson at hand, the review lesson during a review, "()" with none;
// a child opened again carries one lesson text, not two.
TEST_F(CommandBar, CaptionAdditionNamesTheLessonAtHand)
{
    const auto captionAfterOpening = [&] {
        w->ShowChildWindow(QStringLiteral("frmConverse"), frmTarvessa::ChildStep::CaptionAddition);
        auto *child = static_cast<TestChild *>(mdlForms::loaded(QStringLiteral("frmConverse")));
        const QString caption = child ? child->lblCaption->text() : QString();
        if (child)
            child->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return caption.mid(mdlMain::AppTitle.size());
    };
    EXPECT_EQ(captionAfterOpening(), QStringLiteral(" - 逆向听力()"));
    chooseFirstLesson();
    click(w->cmdConverse);
    auto *child = static_cast<TestChild *>(mdlForms::loaded(QStringLiteral("frmConverse")));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->lblCaption->text().mid(mdlMain::AppTitle.size()),
              QStringLiteral(" - 逆向听力(") + w->cmbLesson->currentText() + QLatin1Char(')'));
    child->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    w->cmbReviewBook->clear();
    w->cmbReviewBook->addItem(QStringLiteral("日常英语 第二册"), 2);
    w->cmbReviewLesson->clear();
    w->cmbReviewLesson->addItem(QStringLiteral("Lesson 3: At the Market"), 3);
    w->txtReviewDate->setText(QStringLiteral("2026-01-05 09:00:00"));
    w->txtReviewNum->setText(QStringLiteral("2"));
    w->Review();
    EXPECT_EQ(captionAfterOpening(), QStringLiteral(" - 逆向听力(Lesson 3: At the Market)"));
    EXPECT_EQ(TestChild::loads, 3);
    EXPECT_EQ(relative(w->LessonPlayer->FileName()), QStringLiteral("sound/2/3.snd"));
}

// The about panel hides the dictionary and stops the reading; the dictionary button toggles it; the
// review and word-book buttons end their flashing; hovering puts tool tips into the status line.
TEST_F(CommandBar, InPlaceButtonsAndStatusLineChrome)
{
    // The window docks frmWord when the program holds one; a stand-in is enough for the toggle.
    QWidget *dictionary = reopenWithDictionary([] {
        auto *stand = new QWidget;
        stand->resize(100, 80);
        return stand;
    });
    ASSERT_NE(w, nullptr);
    ASSERT_NE(dictionary, nullptr);
    ASSERT_TRUE(dictionary->isVisible());

    click(w->cmdRict);
    EXPECT_FALSE(dictionary->isVisible());
    click(w->cmdRict);
    EXPECT_TRUE(dictionary->isVisible());

    chooseFirstLesson();
    click(w->cmdStart);
    click(w->cmdAbout);
    EXPECT_FALSE(dictionary->isVisible());
    EXPECT_TRUE(w->picAbout->isVisible());
    EXPECT_EQ(w->LessonPlayer->State(), 0);
    EXPECT_EQ(w->lblReadTimes->text(), QStringLiteral("0"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(gCurrentForm, w);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->picAbout->isVisible());
    QTest::keyClick(w, Qt::Key_Escape); // nothing more
    EXPECT_FALSE(w->picAbout->isVisible());

    w->tmrFlash->setEnabled(true);
    w->cmdNewWord->setBackColor(QColor(0, 255, 0));
    w->cmdNewWord->setEnabled(true);
    click(w->cmdNewWord); // frmNewWord is not in this program: only the flashing ends
    EXPECT_FALSE(w->tmrFlash->isEnabled());
    EXPECT_EQ(w->cmdNewWord->backColor(), QColor(224, 224, 224));

    QTest::mouseMove(w->cmdNext, QPoint(5, 5));
    QTest::mouseMove(w->cmdNext, QPoint(8, 8));
    EXPECT_EQ(w->lblPrompt->text(), QStringLiteral("跳过当前这一句"));
    emit w->cmdNext->MouseOnButton(false);
    EXPECT_EQ(w->lblPrompt->text(), QStringLiteral("准备"));
    emit w->cmdAbout->MouseMove(0, 0, 1, 1);
    EXPECT_EQ(w->lblPrompt->text(), QStringLiteral("准备"));
    emit w->cmdStart->MouseOnButton(true);
    EXPECT_EQ(w->lblPrompt->text(), QStringLiteral("开始学习或是复习指定的这一课"));
    EXPECT_EQ(w->cmdChoose->toolTip(),
              QStringLiteral("学过的课程究竟掌握了多少？打乱课文顺序又能听懂多少？来这里检查一下吧！"));
    EXPECT_TRUE(w->cmdVolume->toolTip().isEmpty());
}

// The volume tool named by the installation starts directly; a tool that cannot start gives the
// "Error" sound and disables the button for the rest of the run.
TEST_F(CommandBar, VolumeToolStartsOrTheButtonGoesOut)
{
    const auto setTool = [&](const QString &command) {
        QFile ini(installation.file(QStringLiteral("installation.ini")));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(ini.readAll());
        ini.close();
        text.replace(QRegularExpression(QStringLiteral("\\nVolume=[^\\n]*")), QStringLiteral("\nVolume=") + command);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(text.toUtf8());
        ini.close();
        InstallationSettings::reload();
    };
    setTool(QStringLiteral("true --ignored 'two words'"));
    click(w->cmdVolume);
    EXPECT_EQ(lastEffect(), QStringLiteral("Button"));
    EXPECT_TRUE(w->cmdVolume->isEnabled());
    setTool(QStringLiteral("no-such-volume-tool-here"));
    click(w->cmdVolume);
    EXPECT_EQ(lastEffect(), QStringLiteral("Error"));
    EXPECT_FALSE(w->cmdVolume->isEnabled());
}

// Every Alt key of the window as a real key event into the input box: it runs its button when the
// button itself is enabled, and nothing else.
TEST_F(CommandBar, AltKeysRunTheirButtons)
{
    chooseFirstLesson();
    click(w->cmdStart);
    struct Key {
        Qt::Key key;
        lvButtons_H *frmTarvessa::*button;
    };
    const Key keys[] = {
        {Qt::Key_B, &frmTarvessa::cmdReadStop}, {Qt::Key_D, &frmTarvessa::cmdConverse},
        {Qt::Key_F, &frmTarvessa::cmdSearch},   {Qt::Key_I, &frmTarvessa::cmdRict},
        {Qt::Key_K, &frmTarvessa::cmdKnowledge}, {Qt::Key_L, &frmTarvessa::cmdChoose},
        {Qt::Key_M, &frmTarvessa::cmdSound},    {Qt::Key_N, &frmTarvessa::cmdNext},
        {Qt::Key_P, &frmTarvessa::cmdPrevious}, {Qt::Key_R, &frmTarvessa::cmdRepeat},
        {Qt::Key_S, &frmTarvessa::cmdStart},    {Qt::Key_T, &frmTarvessa::cmdStop},
        {Qt::Key_U, &frmTarvessa::cmdPrefect},  {Qt::Key_V, &frmTarvessa::cmdReview},
        {Qt::Key_W, &frmTarvessa::cmdNewWord},  {Qt::Key_A, &frmTarvessa::cmdAbout},
    };
    // Every button enabled and its clicks counted; the windows they open are not in this program,
    // except the two test children, which the test closes at once.
    std::map<lvButtons_H *, std::unique_ptr<QSignalSpy>> spies;
    for (const Key &k : keys) {
        lvButtons_H *b = w->*(k.button);
        b->setEnabled(true);
        spies[b] = std::make_unique<QSignalSpy>(b, &lvButtons_H::Click);
    }
    w->cmdStop->setEnabled(false);
    for (const Key &k : keys) {
        lvButtons_H *target = w->*(k.button);
        if (!w->isVisible()) {
            if (QWidget *child = gCurrentForm)
                child->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        w->rtbInput->setEnabled(true);
        QTest::keyClick(w->rtbInput, k.key, Qt::AltModifier);
        for (auto &[button, spy] : spies) {
            const int expected = button == target && button != w->cmdStop ? 1 : 0;
            EXPECT_EQ(spy->count(), expected) << button->objectName().toStdString() << " for key " << k.key;
            spy->clear();
        }
    }
    EXPECT_FALSE(w->rtbInput->toPlainText().contains(QLatin1Char('s')));
    // The about panel disables the panels, not the buttons: Alt keys still run them.
    ASSERT_TRUE(w->picAbout->isVisible());
    QTest::keyClick(w, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(spies[w->cmdRepeat]->count(), 1);
}

// F9 to F11 whatever the modifiers, the check-box cycle, Alt alone only, Alt+Space, the debug frame,
// and keys that do nothing.
TEST_F(CommandBar, FunctionKeysCyclesAndKeysThatDoNothing)
{
    chooseFirstLesson();
    click(w->cmdStart);
    QSignalSpy repeat(w->cmdRepeat, &lvButtons_H::Click);
    QTest::keyClick(w->rtbInput, Qt::Key_F9);
    QTest::keyClick(w->rtbInput, Qt::Key_F9, Qt::ControlModifier);
    QTest::keyClick(w->rtbInput, Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(repeat.count(), 3);

    QSignalSpy start(w->cmdStart, &lvButtons_H::Click);
    QTest::keyClick(w->rtbInput, Qt::Key_S, Qt::AltModifier | Qt::ControlModifier);
    QTest::keyClick(w->rtbInput, Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(start.count(), 0);
    for (Qt::Key k : {Qt::Key_O, Qt::Key_Q, Qt::Key_G, Qt::Key_H, Qt::Key_J, Qt::Key_X, Qt::Key_Y, Qt::Key_Z})
        QTest::keyClick(w->rtbInput, k, Qt::AltModifier);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->picAbout->isVisible());

    // The display check boxes run 0 -> 1 -> 2 -> 0, by Alt or by their function key.
    for (auto [box, key, alt] : {std::tuple{w->chkEnglish, Qt::Key_E, true}, std::tuple{w->chkChinese, Qt::Key_F11, false},
                                 std::tuple{w->chkEnglish, Qt::Key_F10, false}}) {
        const int first = ThreeStateBox::value(box);
        QStringList seen;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(w->rtbInput, key, alt ? Qt::AltModifier : Qt::NoModifier);
            seen << QString::number(ThreeStateBox::value(box));
        }
        EXPECT_EQ(ThreeStateBox::value(box), first) << seen.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(seen.size(), 3);
    }
    ThreeStateBox::setValue(w->chkEnglish, 0);
    QTest::keyClick(w->rtbInput, Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(ThreeStateBox::value(w->chkEnglish), 1);
    EXPECT_FALSE(w->txtEnglish->toPlainText().isEmpty());

    // A disabled button does nothing: Previous on the first sentence.
    ASSERT_FALSE(w->cmdPrevious->isEnabled());
    QTest::keyClick(w->rtbInput, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("1/9"));
    QTest::keyClick(w->rtbInput, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("2/9"));
    QTest::keyClick(w->rtbInput, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(w->lblPosition->text(), QStringLiteral("1/9"));

    const bool maximised = w->isMaximized();
    QTest::keyClick(w->rtbInput, Qt::Key_Space, Qt::AltModifier);
    EXPECT_NE(w->isMaximized(), maximised);
    QTest::keyClick(w->rtbInput, Qt::Key_Space, Qt::AltModifier);
    EXPECT_EQ(w->isMaximized(), maximised);

    const auto debugKey = [&] {
        QTest::keyClick(w->rtbInput, Qt::Key_V, Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    };
    debugKey();
    EXPECT_TRUE(w->fraDebug->isVisible());
    EXPECT_EQ(w->fraDebug->pos(), QPoint(0, 0));
    debugKey();
    EXPECT_FALSE(w->fraDebug->isVisible());
    EXPECT_EQ(w->fraDebug->pos(), QPoint(0, 0));

    // Alt+F4 is the close request's, not a shortcut's.
    QTest::keyRelease(w->rtbInput, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(w->isVisible());
}

// The right mouse button opens the colour and font menu over the buttons and labels that offer it,
// and over the others does nothing.
TEST_F(CommandBar, RightButtonOpensTheColourMenuWhereOffered)
{
    const auto rightClick = [&](QWidget *control) {
        gPopupTarget = nullptr;
        bool menuShown = false;
        QTimer::singleShot(0, [&] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                menuShown = true;
                popup->close();
            }
        });
        QTest::mouseClick(control, Qt::RightButton, {}, control->rect().center());
        QCoreApplication::processEvents();
        return menuShown && gPopupTarget == control;
    };
    EXPECT_TRUE(rightClick(w->cmdStart));
    EXPECT_TRUE(rightClick(w->lblPosition));
    for (QWidget *control : std::initializer_list<QWidget *>{w->cmdNewWord, w->cmdSkin, w->cmdRict, w->cmdVolume})
        EXPECT_FALSE(rightClick(control)) << control->objectName().toStdString();
}

// Alt+C, F11, Alt+E and F10 set the new value of their check box and run its click handling once:
// one "Check" sound per key, as a click on the box gives.
TEST_F(CommandBar, CheckBoxKeysRunTheBoxClickHandlingOnce)
{
    chooseFirstLesson();
    click(w->cmdStart);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_C, Qt::AltModifier}, {Qt::Key_F11, Qt::NoModifier},
                {Qt::Key_E, Qt::AltModifier}, {Qt::Key_F10, Qt::NoModifier}};
    for (const auto &k : keys) {
        const int before = mdlFunction::UiSoundDevice().started();
        QTest::keyClick(w->rtbInput, k.key, k.modifiers);
        EXPECT_EQ(mdlFunction::UiSoundDevice().started() - before, 1) << "key " << k.key;
        EXPECT_EQ(lastEffect(), QStringLiteral("Check"));
    }
}

// At load the dictionary is placed as the English box's mouse-up places a hidden dictionary: in
// the bottom-right corner of the main window, flush with both edges.
TEST_F(CommandBar, DictionaryStartsFlushInTheBottomRightCorner)
{
    QWidget *dictionary = reopenWithDictionary([] { return new frmWord; });
    ASSERT_NE(w, nullptr);
    ASSERT_NE(dictionary, nullptr);
    ASSERT_EQ(dictionary->parentWidget(), w);
    EXPECT_TRUE(dictionary->isVisible());
    EXPECT_EQ(dictionary->geometry().bottomRight(), w->rect().bottomRight());

    // The English box's own mouse-up puts a hidden dictionary there.
    dictionary->hide();
    QTest::mouseClick(w->txtEnglish->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dictionary->geometry().bottomRight(), w->rect().bottomRight());
}
