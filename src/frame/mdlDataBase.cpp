#include "frame/mdlDataBase.h"

#include "frame/mdlMain.h"
#include "frame/mdlMegBox.h"
#include "platform/AppPath.h"
#include "platform/InstallationSettings.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <future>
#include <optional>

namespace {
const QString SettingsSection = QStringLiteral("Databases");
// What a refused option item is told as.
const QString kWindowOptions = QStringLiteral("各窗口的设置");
const QString MissingText = QStringLiteral("找不到数据文件：");
const QString UnreadableText = QStringLiteral("数据文件无法打开（已损坏或与安装设置不符）：");

// One database being opened on a worker thread, into a connection of its own.
struct PendingOpen {
    std::unique_ptr<Connection> connection = std::make_unique<Connection>();
    QString path;
    std::future<bool> opened;
};

// The three opens under way, in the order content, learner, word book; none when idle.
std::optional<std::array<PendingOpen, 3>> &pendingOpens()
{
    static std::optional<std::array<PendingOpen, 3>> pending;
    return pending;
}

QVector<mdlDataBase::UnopenedFile> &unopenedFiles()
{
    static QVector<mdlDataBase::UnopenedFile> files;
    return files;
}

void startOne(PendingOpen &pending, const QString &file, const QString &passwordKey)
{
    // Path, password and key rounds are read here, on the calling thread; the worker only opens
    // the file.
    pending.path = AppPath::file(file);
    const QString password = InstallationSettings::value(SettingsSection, passwordKey);
    const int rounds = mdlDataBase::KeyRounds().value_or(0);
    pending.opened = std::async(
        std::launch::async, [connection = pending.connection.get(), path = pending.path, password, rounds] {
            return connection->open(path, password, rounds);
        });
}

const QString OptionTable = QStringLiteral("RecOption");
const QString OptionsOfLearner = QStringLiteral("UserName = ?");
}

namespace mdlDataBase {

std::optional<int> KeyRounds()
{
    bool isNumber = false;
    const int rounds = InstallationSettings::value(SettingsSection, KeyRoundsKey).toInt(&isNumber);
    if (!isNumber || rounds < 1)
        return std::nullopt;
    return rounds;
}

UnopenedFile Unopened(const QString &path)
{
    return { path, !QFileInfo::exists(path) };
}

QVector<UnopenedFile> UnopenedFiles()
{
    return unopenedFiles();
}

QString UnopenedFileText(const UnopenedFile &file)
{
    return (file.missing ? MissingText : UnreadableText) + QStringLiteral("\r\n")
        + QDir::toNativeSeparators(file.path);
}

void BeginOpenDatabases()
{
    auto &pending = pendingOpens();
    if (pending)
        return;
    pending.emplace();
    startOne((*pending)[0], ContentFile, QStringLiteral("Content"));
    startOne((*pending)[1], CourseFile, QStringLiteral("Learner"));
    startOne((*pending)[2], NewWordFile, QStringLiteral("WordBook"));
}

bool OpenDatabases()
{
    BeginOpenDatabases();
    return FinishOpenDatabases();
}

bool FinishOpenDatabases()
{
    if (!pendingOpens())
        return true;
    std::array<PendingOpen, 3> opens = std::move(*pendingOpens());
    pendingOpens().reset();
    std::array<bool, 3> opened {};
    unopenedFiles().clear();
    for (std::size_t i = 0; i < opens.size(); ++i) {
        opened[i] = opens[i].opened.get();
        if (!opened[i])
            unopenedFiles().append(Unopened(opens[i].path));
    }
    // Taken over in order as if opened one after the other: a failed open ends it, and the
    // connections after it keep what they held (what the worker opened for them is closed).
    Connection *const targets[] = { &gContentDb, &gCourseDb, &gNewWordDb };
    for (std::size_t i = 0; i < opens.size(); ++i) {
        targets[i]->close();
        targets[i]->swap(*opens[i].connection);
        if (!opened[i])
            return false;
    }
    return true;
}

void CloseDatabases()
{
    if (pendingOpens()) {
        for (PendingOpen &open : *pendingOpens())
            open.opened.wait();
        pendingOpens().reset();
    }
    unopenedFiles().clear();
    gOptionRs.close();
    gNewWordDb.close();
    gCourseDb.close();
    gContentDb.close();
}

bool OpenOptionItems(const QString &userName)
{
    gOptionRs.close();
    return gOptionRs.openTable(gCourseDb, OptionTable, OptionsOfLearner, { userName });
}

QString ReadOptionItem(const QString &items, const QString &defaultValue)
{
    if (!gOptionRs.isOpen())
        return defaultValue;
    gOptionRs.setFilter(QStringLiteral("Items"), items);
    if (gOptionRs.recordCount() != 1)
        return defaultValue;
    return gOptionRs.text(QStringLiteral("Value"));
}

bool WriteOptionItem(const QString &items, const QString &value)
{
    if (!gOptionRs.isOpen())
        return false;
    gOptionRs.setFilter(QStringLiteral("Items"), items);
    if (gOptionRs.recordCount() != 1) {
        gOptionRs.addNew();
        gOptionRs.setValue(QStringLiteral("UserName"), gUserName);
        gOptionRs.setValue(QStringLiteral("Items"), items);
    }
    gOptionRs.setValue(QStringLiteral("Value"), value);
    if (gOptionRs.update())
        return true;
    mdlMegBox::NoteNotSaved(kWindowOptions);
    return false;
}

}
