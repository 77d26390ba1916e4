#include "frame/mdlDataBase.h"

#include "frame/mdlMain.h"
#include "frame/mdlMegBox.h"
#include "platform/AppPath.h"
#include "platform/InstallationSettings.h"
#include "platform/StartupProcessor.h"

#include <array>
#include <future>
#include <optional>

namespace {
const QString SettingsSection = QStringLiteral("Databases");
// What a refused option item is told as.
const QString kWindowOptions = QStringLiteral("各窗口的设置");

// One database being opened on a worker thread, into a connection of its own.
struct PendingOpen {
    std::unique_ptr<Connection> connection = std::make_unique<Connection>();
    std::future<bool> opened;
};

// The three opens under way, in the order content, learner, word book; none when idle.
std::optional<std::array<PendingOpen, 3>> &pendingOpens()
{
    static std::optional<std::array<PendingOpen, 3>> pending;
    return pending;
}

void startOne(PendingOpen &pending, const QString &file, const QString &passwordKey)
{
    // Path and password are read here, on the calling thread; the worker only opens the file
    // (the key derivation is what takes the time).
    const QString path = AppPath::file(file);
    const QString password = InstallationSettings::value(SettingsSection, passwordKey);
    Connection *connection = pending.connection.get();
    const StartupProcessor::WorkersAnywhere anywhere;
    pending.opened = std::async(std::launch::async, [connection, path, password] {
        return connection->open(path, password);
    });
}

const QString OptionTable = QStringLiteral("RecOption");
const QString OptionsOfLearner = QStringLiteral("UserName = ?");
}

namespace mdlDataBase {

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
    for (std::size_t i = 0; i < opens.size(); ++i)
        opened[i] = opens[i].opened.get();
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
