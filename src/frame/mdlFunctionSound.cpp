#include "frame/mdlFunctionSound.h"

#include "frame/mdlForms.h"
#include "frame/mdlLessonModule.h"
#include "platform/AppPath.h"
#include "platform/Clock.h"
#include "platform/EffectPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
// The entry of folder named name, matched exactly first and then ignoring case.
QString entryIgnoringCase(const QString &folder, const QString &name)
{
    const QString exact = folder + QLatin1Char('/') + name;
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries
        = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + QLatin1Char('/') + entry;
    return {};
}

EffectPlayer &device(QPointer<EffectPlayer> &slot)
{
    if (!slot)
        slot = new EffectPlayer(QCoreApplication::instance());
    return *slot;
}

void play(EffectPlayer &player, const QString &name)
{
    player.play(mdlFunction::UiSoundFile(name));
}

// Any button press dismisses a showing tip balloon: its fade-out timer starts.
void fadeTipBalloon()
{
    QWidget *tip = mdlForms::loaded(QStringLiteral("frmDialog"));
    if (!tip || !tip->isVisible())
        return;
    QObject *timer = tip->findChild<QObject *>(QStringLiteral("tmrTransparent"));
    if (auto *windowTimer = qobject_cast<Timer *>(timer))
        windowTimer->setEnabled(true);
    else if (auto *qtimer = qobject_cast<QTimer *>(timer))
        qtimer->start();
}
}

namespace mdlFunction {

QString UiSoundFile(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return {};
    const QString folder = entryIgnoringCase(AppPath::programFolder(), QStringLiteral("Sound"));
    if (folder.isEmpty())
        return {};
    const QString file = entryIgnoringCase(folder, name + QStringLiteral(".wav"));
    return QFileInfo(file).isFile() ? file : QString();
}

EffectPlayer &UiSoundDevice()
{
    static QPointer<EffectPlayer> slot;
    return device(slot);
}

EffectPlayer &UiSoundLogOnDevice()
{
    static QPointer<EffectPlayer> slot;
    return device(slot);
}

void PlayUiSound(const QString &name)
{
    play(UiSoundDevice(), name);
    if (name.toUpper() == QStringLiteral("BUTTON"))
        fadeTipBalloon();
}

}

namespace {
// The log-on window, which is up before the lesson module is loaded, plays its effects through here.
const bool logOnSoundPlayerSet = [] {
    mdlLessonModule::SetLogOnSoundPlayer(
        [](const QString &name) { play(mdlFunction::UiSoundLogOnDevice(), name); });
    return true;
}();
}
