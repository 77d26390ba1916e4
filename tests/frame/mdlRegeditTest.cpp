// The registry values of the program: the store's round trip, the install path and the record of
// the window shown last, and how the running copy answers a request to bring that window forward.
#include "frame/mdlRegedit.h"
#include "frame/mdlActiveForm.h"
#include "platform/AppPath.h"
#include "platform/Registry.h"
#include "platform/WindowHandle.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace mdlRegedit;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previousRegistry = Registry::file();
        Registry::setFile(dir.filePath(QStringLiteral("config/registry.ini")));
    }
    void TearDown() override
    {
        Registry::setFile(previousRegistry);
        AppPath::setProgramFolder(QString());
    }
    static RegValueRec content(const QString &name, const QString &value = QString())
    {
        RegValueRec rec;
        rec.SubKey = ContentKey;
        rec.ValueName = name;
        rec.Value = value;
        return rec;
    }
    static QString stored(const QString &name)
    {
        RegValueRec rec = content(name);
        return RegReadValue(rec) ? rec.Value : QStringLiteral("<missing>");
    }
    QTemporaryDir dir;
    QString previousRegistry;
};

TEST_F(RegistryTest, ValuesRoundTripAndFailuresKeepTheRecord)
{
    RegValueRec missing = content(EnPathValue, QStringLiteral("kept"));
    missing.ValueType = 7;
    EXPECT_FALSE(RegReadValue(missing));
    EXPECT_EQ(missing.Value, QStringLiteral("kept"));
    EXPECT_EQ(missing.ValueType, 7);

    for (const QString &value :
        { QStringLiteral("/opt/学习机/Course/"), QString(), QStringLiteral("a=b;c \"d\" \\e") }) {
        RegValueRec w = content(EnPathValue, value);
        ASSERT_TRUE(RegWriteValue(w));
        RegValueRec r = content(EnPathValue, QStringLiteral("old"));
        r.ValueType = 0;
        ASSERT_TRUE(RegReadValue(r));
        EXPECT_EQ(r.Value, value);
        EXPECT_EQ(r.ValueType, REG_SZ);
    }
    // Other keys and roots are other values.
    RegValueRec other = content(EnPathValue);
    other.SubKey = QStringLiteral("Software\\Pravodel\\Other");
    EXPECT_FALSE(RegReadValue(other));
    other = content(EnPathValue);
    other.Root = HKEY_CURRENT_USER;
    EXPECT_FALSE(RegReadValue(other));

    // Only text values, under the known roots, are stored.
    RegValueRec number = content(FormStateValue, QStringLiteral("1"));
    number.ValueType = 4;
    EXPECT_FALSE(RegWriteValue(number));
    RegValueRec badRoot = content(FormStateValue, QStringLiteral("1"));
    badRoot.Root = 42;
    EXPECT_FALSE(RegWriteValue(badRoot));
    EXPECT_EQ(stored(FormStateValue), QStringLiteral("<missing>"));

    // A store that cannot be written reports it.
    Registry::setFile(QStringLiteral("/proc/no-such-folder/registry.ini"));
    RegValueRec w = content(EnPathValue, QStringLiteral("x"));
    EXPECT_FALSE(RegWriteValue(w));
}

// Another copy of the program shares the file: what it wrote is read, and written over when this
// copy writes a different value; writing a value that stands already leaves the file alone.
TEST_F(RegistryTest, AnotherCopysValuesAreSeenAndAValueThatStandsIsNotWrittenAgain)
{
    const QString path = Registry::file();
    QString key;
    auto inode = [&path] {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    auto otherCopy = [&](const QString &value) {
        QSettings other(path, QSettings::IniFormat);
        other.setValue(key, value);
        other.sync();
    };

    RegValueRec w = content(EnPathValue, QStringLiteral("/a/"));
    ASSERT_TRUE(RegWriteValue(w));
    const QStringList keys = QSettings(path, QSettings::IniFormat).allKeys();
    ASSERT_EQ(keys.size(), 1);
    key = keys.first();
    otherCopy(QStringLiteral("/other/"));
    EXPECT_EQ(stored(EnPathValue), QStringLiteral("/other/"));
    ASSERT_TRUE(RegWriteValue(w));
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value(key).toString(), QStringLiteral("/a/"));

    const auto before = inode();
    ASSERT_NE(before, ino_t(0));
    ASSERT_TRUE(RegWriteValue(w));
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(stored(EnPathValue), QStringLiteral("/a/"));
}

TEST_F(RegistryTest, InstallPathEndsWithExactlyOneSeparator)
{
    const std::pair<const char *, const char *> cases[] = {
        { "/", "/" },
        { "/opt/Course", "/opt/Course/" },
        { "/opt/Course/", "/opt/Course/" },
        { "/home/学生/英语", "/home/学生/英语/" },
    };
    for (const auto &[folder, expected] : cases)
        EXPECT_EQ(mdlActiveForm::InstallPathText(QString::fromUtf8(folder)), QString::fromUtf8(expected))
            << folder;

    AppPath::setProgramFolder(dir.path());
    mdlActiveForm::SaveInstallPath();
    EXPECT_EQ(stored(EnPathValue), dir.path() + QStringLiteral("/"));
}

TEST_F(RegistryTest, RecordedWindowIsBroughtForwardAsItsStateSays)
{
    QWidget logOn;
    logOn.setObjectName(QStringLiteral("frmLogOn"));
    logOn.resize(200, 100);
    QWidget study;
    study.setObjectName(QStringLiteral("frmTarvessa"));

    mdlActiveForm::SaveFormHandle(&logOn, 1);
    EXPECT_EQ(stored(FormHandleValue), QString::number(WindowHandle::of(&logOn)));
    EXPECT_EQ(stored(FormStateValue), QStringLiteral("1"));

    // State 1 (the log-on window): a minimised window is restored.
    logOn.showMinimized();
    EXPECT_EQ(mdlActiveForm::AnswerActivation(mdlActiveForm::ActivationRequest()), QByteArray("frmLogOn"));
    EXPECT_TRUE(logOn.isVisible());
    EXPECT_FALSE(logOn.isMinimized());

    // State 0: the window is shown in the state it has.
    mdlActiveForm::SaveFormHandle(&study, 0);
    study.setWindowState(Qt::WindowMaximized);
    study.hide();
    EXPECT_EQ(mdlActiveForm::AnswerActivation(mdlActiveForm::ActivationRequest()), QByteArray("frmTarvessa"));
    EXPECT_TRUE(study.isVisible());
    EXPECT_TRUE(study.isMaximized());

    // Values written meanwhile by a copy in another program folder: this copy's own record counts.
    logOn.showMinimized();
    mdlActiveForm::SaveFormHandle(&logOn, 1);
    RegValueRec foreignHandle = content(FormHandleValue, QString::number(WindowHandle::of(&study)));
    RegValueRec foreignState = content(FormStateValue, QStringLiteral("0"));
    ASSERT_TRUE(RegWriteValue(foreignHandle) && RegWriteValue(foreignState));
    EXPECT_EQ(mdlActiveForm::AnswerActivation(mdlActiveForm::ActivationRequest()), QByteArray("frmLogOn"));
    EXPECT_FALSE(logOn.isMinimized());

    // A handle that names no window of this copy, or a request of another kind, does nothing.
    const qint64 gone = [] {
        QWidget w;
        return WindowHandle::of(&w);
    }();
    mdlActiveForm::SaveFormHandle(gone, 1);
    for (const QByteArray &request : { mdlActiveForm::ActivationRequest(), QByteArray(),
             QByteArray("activate"), QByteArray("activate x 1"), QByteArray("show 1 1") })
        EXPECT_EQ(mdlActiveForm::AnswerActivation(request), QByteArray()) << request.constData();
    RegValueRec handle = content(FormHandleValue, QString());
    ASSERT_TRUE(RegWriteValue(handle));
    EXPECT_EQ(mdlActiveForm::AnswerActivation(mdlActiveForm::ActivationRequest()), QByteArray());
}

}
