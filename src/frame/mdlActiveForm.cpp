#include "frame/mdlActiveForm.h"

#include "frame/mdlMain.h"
#include "frame/mdlRegedit.h"
#include "platform/AppPath.h"
#include "platform/SingleInstance.h"
#include "platform/WindowHandle.h"

namespace {
constexpr char ActivateCommand[] = "activate";

// What this copy recorded last. The registry is shared by every installation of the user, so a copy
// running in another program folder may have rewritten it since; its handles mean nothing here.
struct Recorded {
    qint64 handle = 0;
    QByteArray state;
};
Recorded &recorded()
{
    static Recorded r;
    return r;
}

void writeContentValue(const QString &name, const QString &value)
{
    mdlRegedit::RegValueRec rec;
    rec.SubKey = mdlRegedit::ContentKey;
    rec.ValueName = name;
    rec.Value = value;
    mdlRegedit::RegWriteValue(rec);
}

QString readContentValue(const QString &name)
{
    mdlRegedit::RegValueRec rec;
    rec.SubKey = mdlRegedit::ContentKey;
    rec.ValueName = name;
    mdlRegedit::RegReadValue(rec); // a missing value leaves the empty text
    return rec.Value;
}
}

namespace mdlActiveForm {

void GiveScreenBack(QWidget *window)
{
    gCurrentForm = window;
    if (window && !gMainWindowEnding)
        window->show();
}

QString InstallPathText(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

void SaveInstallPath()
{
    writeContentValue(mdlRegedit::EnPathValue, InstallPathText(AppPath::programFolder()));
}

void SaveFormHandle(qint64 hWnd, int State)
{
    recorded() = {hWnd, QByteArray::number(State)};
    writeContentValue(mdlRegedit::FormHandleValue, QString::number(hWnd));
    writeContentValue(mdlRegedit::FormStateValue, QString::number(State));
}

void SaveFormHandle(QWidget *window, int State)
{
    SaveFormHandle(WindowHandle::of(window), State);
}

QByteArray ActivationRequest()
{
    const QString handle = readContentValue(mdlRegedit::FormHandleValue).trimmed();
    const QString state = readContentValue(mdlRegedit::FormStateValue).trimmed();
    return QByteArray(ActivateCommand) + ' ' + QByteArray::number(handle.toLongLong()) + ' '
        + (state.isEmpty() ? QByteArray("-") : state.toUtf8());
}

void ActivatePrevInstance()
{
    SingleInstance::send(AppPath::programFolder(), ActivationRequest());
}

QByteArray AnswerActivation(const QByteArray &request)
{
    const QList<QByteArray> parts = request.simplified().split(' ');
    if (parts.size() != 3 || parts[0] != ActivateCommand)
        return QByteArray();
    qint64 handle = parts[1].toLongLong();
    QByteArray state = parts[2];
    if (recorded().handle != 0 && handle != recorded().handle) {
        handle = recorded().handle;
        state = recorded().state;
    }
    QWidget *window = WindowHandle::widget(handle);
    if (!window)
        return QByteArray();
    window = window->window();
    if (state == "1")
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
    return window->objectName().toUtf8();
}

}
