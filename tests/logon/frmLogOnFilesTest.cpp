// The log-on window when the program's database files are missing or do not open, and when a new
// account cannot be written: the learner is told which file, and nothing on disk changes.
#include "frame/MsgBoxWindow.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlForms.h"
#include "frame/mdlMain.h"
#include "frame/mdlMegBox.h"
#include "logon/WebFetch.h"
#include "logon/frmLogOn.h"
#include "platform/InstallationSettings.h"
#include "platform/lvButtons_H.h"
#include "LogOnForms.h"
#include "support/BoxSeen.h"
#include "support/FolderSnapshot.h"
#include "support/RefusedWrites.h"
#include "support/TestInstallation.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// The settings file of colours and fonts, which every window writes as it closes, aside.
FolderSnapshot::Hashes snapshot(const QString &folder)
{
    return FolderSnapshot::take(folder, { QStringLiteral("tq4815.dat") });
}

// A copy of the demo installation whose log-on window is made as start-up makes it: the three
// databases begun on their workers, then the window, with a stand-in for the main window.
class LogOnFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterLogOnForms();
    }
    void TearDown() override { closeAll(); }
    void closeAll()
    {
        for (const QString &name : mdlForms::loadedNames())
            mdlForms::unload(name);
        QCoreApplication::sendPostedEvents();
        mdlDataBase::CloseDatabases();
    }

    // Starts as the program does; the first message box, if one comes by itself, is noted in
    // `seen` and answered.
    frmLogOn *start(BoxSeen *seen)
    {
        mdlDataBase::BeginOpenDatabases();
        auto *w = qobject_cast<frmLogOn *>(mdlForms::form(QStringLiteral("frmLogOn")));
        answerNextBox(seen);
        EXPECT_TRUE(w && QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        return w;
    }
    void answerNextBox(BoxSeen *seen)
    {
        QTimer::singleShot(0, [seen] {
            if (auto *box = qobject_cast<MsgBoxWindow *>(gCurrentForm.data())) {
                seen->note(*box);
                QTest::mouseClick(box->buttons().at(0), Qt::LeftButton);
            }
        });
    }
    template <typename T = QWidget> T *child(const char *name)
    {
        QWidget *w = mdlForms::loaded(QStringLiteral("frmLogOn"));
        return w ? w->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    // Types a name and a password and presses "开始学习"; the message box it brings, if any, is
    // noted in `seen` and answered.
    void logOn(const QString &name, const QString &password, BoxSeen *seen)
    {
        auto *names = child<QComboBox>("cmbUserName");
        auto *pass = child<QLineEdit>("txtUserPass");
        ASSERT_TRUE(names && pass);
        names->setEditText(name);
        pass->setText(password);
        answerNextBox(seen);
        QTest::mouseClick(child("cmdLogOn"), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // A fresh copy of the demo installation, made the program folder.
    void install()
    {
        inst.reset();
        inst = std::make_unique<TestInstallation>();
        ASSERT_TRUE(inst->isValid());
    }
    QString shown(const QString &relative) const { return QDir::toNativeSeparators(inst->file(relative)); }

    std::unique_ptr<TestInstallation> inst;
};

}

// Each database file of the start-up missing or replaced by random bytes, and a key-rounds setting
// that is no count: a message names the file when the log-on window comes up, "开始学习" says it
// again and opens no main window, and no file of the installation changes.
TEST_F(LogOnFiles, AFileThatDoesNotOpenIsNamedAndNothingChanges)
{
    const QString files[] = { QStringLiteral("data/tarvessa.ecp"), QStringLiteral("Memory/Course.dat"),
        QStringLiteral("Memory/NewWord.dat") };
    struct Case {
        QString file;
        bool missing;
    };
    QVector<Case> cases;
    for (const QString &file : files)
        for (const bool missing : { true, false })
            cases.push_back({ file, missing });
    for (const Case &c : cases) {
        SCOPED_TRACE(
            (c.file + (c.missing ? QStringLiteral(" missing") : QStringLiteral(" random"))).toStdString());
        install();
        if (c.missing) {
            ASSERT_TRUE(QFile::remove(inst->file(c.file)));
        } else {
            ASSERT_TRUE(inst->scramble(c.file));
        }
        const auto before = snapshot(inst->folder());

        BoxSeen atStart;
        ASSERT_NE(start(&atStart), nullptr);
        EXPECT_TRUE(atStart.shown) << "no message when the log-on window came up";
        EXPECT_TRUE(atStart.text.contains(shown(c.file))) << atStart.text.toStdString();
        EXPECT_TRUE(atStart.text.contains(c.missing ? QStringLiteral("找不到") : QStringLiteral("无法打开")))
            << atStart.text.toStdString();
        EXPECT_EQ(atStart.caption, mdlMain::AppTitle);
        EXPECT_EQ(atStart.buttons, QStringList { QStringLiteral("确定") });

        BoxSeen atLogOn;
        logOn(QStringLiteral("Tester"), QStringLiteral("pw-Tester1"), &atLogOn);
        EXPECT_TRUE(atLogOn.shown) << "开始学习 did nothing without a word";
        EXPECT_EQ(atLogOn.text, atStart.text);
        EXPECT_EQ(mdlForms::loaded(QStringLiteral("frmTarvessa")), nullptr);
        ASSERT_NE(mdlForms::loaded(QStringLiteral("frmLogOn")), nullptr);
        EXPECT_TRUE(mdlForms::loaded(QStringLiteral("frmLogOn"))->isVisible());

        closeAll();
        EXPECT_EQ(FolderSnapshot::changed(before, snapshot(inst->folder())).toStdString(), "");
    }
}

// Installation settings that do not fit the files: key rounds missing, no whole number above 0, or
// a wrong password. The files that do not open are named (as there, not as missing), and nothing
// changes.
TEST_F(LogOnFiles, SettingsThatDoNotFitAreSaid)
{
    const QStringList all = { QStringLiteral("data/tarvessa.ecp"), QStringLiteral("Memory/Course.dat"),
        QStringLiteral("Memory/NewWord.dat") };
    struct Case {
        const char *what;
        QByteArray key;
        std::optional<QByteArray> value; // nothing: the key's line is removed
        QStringList unopened;
    };
    const Case cases[] = {
        { "no key rounds", "KdfIter", std::nullopt, all },
        { "zero key rounds", "KdfIter", "0", all },
        { "negative key rounds", "KdfIter", "-4000", all },
        { "key rounds that are no number", "KdfIter", "four thousand", all },
        { "a wrong word-book password", "WordBook", "wrong", { QStringLiteral("Memory/NewWord.dat") } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        closeAll();
        install();
        QFile f(inst->file(QStringLiteral("installation.ini")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = f.readAll().split('\n');
        f.close();
        const auto line = std::find_if(
            lines.begin(), lines.end(), [&c](const QByteArray &l) { return l.startsWith(c.key + '='); });
        ASSERT_NE(line, lines.end());
        if (c.value)
            *line = c.key + '=' + *c.value;
        else
            lines.erase(line);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines.join('\n'));
        f.close();
        InstallationSettings::reload();
        const auto before = snapshot(inst->folder());

        BoxSeen atStart;
        ASSERT_NE(start(&atStart), nullptr);
        for (const QString &file : all)
            EXPECT_EQ(atStart.text.contains(shown(file)), c.unopened.contains(file))
                << file.toStdString() << ": " << atStart.text.toStdString();
        EXPECT_FALSE(atStart.text.contains(QStringLiteral("找不到"))) << atStart.text.toStdString();
        closeAll();
        EXPECT_EQ(FolderSnapshot::changed(before, snapshot(inst->folder())).toStdString(), "");
    }
}

// A new learner whose account cannot be written (the learner database or its folder refuses
// writes) is told so and stays in the log-on window; nothing changes.
TEST_F(LogOnFiles, ANewAccountThatCannotBeWrittenIsSaid)
{
    for (const char *refused : { "Memory/Course.dat", "Memory" }) {
        SCOPED_TRACE(refused);
        install();
        const auto before = snapshot(inst->folder());
        RefusedWrites readOnly(inst->file(QLatin1String(refused)));
        ASSERT_TRUE(readOnly.isActive());

        BoxSeen atStart;
        ASSERT_NE(start(&atStart), nullptr);
        EXPECT_FALSE(atStart.shown) << atStart.text.toStdString();
        BoxSeen atLogOn;
        logOn(QStringLiteral("Tester"), QStringLiteral("pw-Tester1"), &atLogOn);
        EXPECT_TRUE(atLogOn.shown) << "开始学习 did nothing without a word";
        EXPECT_EQ(atLogOn.text, mdlMegBox::NotSavedText({ QStringLiteral("新同学的帐户") }));
        EXPECT_EQ(mdlForms::loaded(QStringLiteral("frmTarvessa")), nullptr);
        EXPECT_TRUE(gUserName.isEmpty());
        closeAll();
        EXPECT_EQ(FolderSnapshot::changed(before, snapshot(inst->folder())).toStdString(), "");
    }
}
