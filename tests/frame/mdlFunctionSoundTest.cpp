#include "frame/mdlFunctionSound.h"
#include "frame/mdlForms.h"
#include "platform/AppPath.h"
#include "platform/Clock.h"
#include "platform/EffectPlayer.h"
#include "support/MediaFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A program folder whose Sound folder holds a long "Finish" and a short "Button" effect.
class EffectFolder {
public:
    EffectFolder()
    {
        QDir(m_dir.path()).mkpath("Sound");
        m_valid = MediaFiles::writeTone(file("Finish.wav"), 2.0, 660)
            && MediaFiles::writeTone(file("Button.wav"), 0.2, 880);
        AppPath::setProgramFolder(m_dir.path());
    }
    ~EffectFolder() { AppPath::setProgramFolder(QString()); }
    QString file(const QString &name) const { return m_dir.path() + "/Sound/" + name; }
    bool isValid() const { return m_valid; }

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};
}

// Effect names find their files as a case-ignoring file system would; unknown names find nothing.
TEST(mdlFunctionSound, FindsEffectFilesIgnoringCase)
{
    EffectFolder folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(mdlFunction::UiSoundFile("Finish"), folder.file("Finish.wav"));
    EXPECT_EQ(mdlFunction::UiSoundFile("finish"), folder.file("Finish.wav"));
    EXPECT_EQ(mdlFunction::UiSoundFile("BUTTON"), folder.file("Button.wav"));
    EXPECT_EQ(mdlFunction::UiSoundFile("WordOver"), QString());
    EXPECT_EQ(mdlFunction::UiSoundFile(""), QString());
    EXPECT_EQ(mdlFunction::UiSoundFile("../Sound/Finish"), QString());
}

// One effect at a time: a second one within milliseconds cuts off the first; a missing one only
// stops what plays; an effect lets go of the device when it has ended.
TEST(mdlFunctionSound, ANewEffectCutsOffTheLast)
{
    EffectFolder folder;
    ASSERT_TRUE(folder.isValid());
    EffectPlayer &device = mdlFunction::UiSoundDevice();
    mdlFunction::PlayUiSound("finish");
    EXPECT_EQ(device.currentFile(), folder.file("Finish.wav"));
    QElapsedTimer clock;
    clock.start();
    mdlFunction::PlayUiSound("Button");
    EXPECT_EQ(device.currentFile(), folder.file("Button.wav"));
    ASSERT_TRUE(waitUntil([&] { return !device.isPlaying(); }, 3000));
    // The short effect ended on time: the long one no longer plays.
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_NEAR(double(device.meter().endNs()) / 1e9, 0.2, 0.03);

    mdlFunction::PlayUiSound("Finish");
    ASSERT_TRUE(device.isPlaying());
    mdlFunction::PlayUiSound("NoSuchEffect");
    EXPECT_FALSE(device.isPlaying());
    mdlFunction::PlayUiSound("Finish");
    mdlFunction::PlayUiSound("");
    EXPECT_FALSE(device.isPlaying());

    // The log-on window's device is a device of its own.
    mdlFunction::PlayUiSoundLogOn("Button");
    EXPECT_TRUE(mdlFunction::UiSoundLogOnDevice().isPlaying());
    EXPECT_FALSE(device.isPlaying());
    EXPECT_TRUE(waitUntil([&] { return !mdlFunction::UiSoundLogOnDevice().isPlaying(); }, 3000));
}

// A button press dismisses a showing tip balloon by starting its fade; other effects do not.
TEST(mdlFunctionSound, ButtonStartsTheFadeOfAShowingTip)
{
    EffectFolder folder;
    ManualClock clock;
    Clock::setCurrent(&clock);
    mdlForms::registerForm("frmDialog", [] {
        auto *tip = new QWidget;
        auto *fade = new Timer(tip);
        fade->setObjectName("tmrTransparent");
        fade->setInterval(50);
        return tip;
    });
    QWidget *tip = mdlForms::form("frmDialog");
    auto *fade = tip->findChild<Timer *>("tmrTransparent");
    tip->show();
    mdlFunction::PlayUiSound("Check");
    EXPECT_FALSE(fade->isEnabled());
    mdlFunction::PlayUiSound("button");
    EXPECT_TRUE(fade->isEnabled());
    fade->setEnabled(false);
    tip->hide();
    mdlFunction::PlayUiSound("Button");
    EXPECT_FALSE(fade->isEnabled());
    mdlForms::unload("frmDialog");
    mdlFunction::PlayUiSound("Button");
    Clock::setCurrent(nullptr);
}
