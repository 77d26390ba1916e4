#include "logon/frmLogOn.h"
#include "LogOnForms.h"
#include "RecordFixture.h"
#include "frame/MsgBoxWindow.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlForms.h"
#include "frame/mdlFunctionSound.h"
#include "frame/mdlMain.h"
#include "logon/LearningRecordFile.h"
#include "logon/WebFetch.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/EffectPlayer.h"
#include "platform/PasswordHash.h"
#include "platform/lvButtons_H.h"
#include "support/BoxSeen.h"
#include "support/MediaFiles.h"
#include "support/RefusedWrites.h"
#include "support/TestDatabases.h"
#include "support/TestInstallation.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {
const QString kTitle = QStringLiteral("Orbelin学习机·Tarvessa英语");

// Types text as key presses; characters beyond ASCII arrive as keys carrying their text.
void typeText(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClick(w, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// What a message box showed, and what its window's owner looked like meanwhile.
struct LogOnBoxSeen : BoxSeen {
    bool ownerHidden = false;
    // Looks for the box at the turns of the event loop; it goes with this object.
    std::unique_ptr<QTimer> waiting;
};

// The demo installation copied to a temporary folder with its databases open, the log-on window
// registered as start-up registers it, a stand-in main window, and a manual clock.
class LogOnWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(inst.isValid());
        Clock::setCurrent(&clock);
        ASSERT_TRUE(mdlDataBase::OpenDatabases());
        gCourseDb.execute(QStringLiteral("DELETE FROM RecUser"));
        gCourseDb.execute(QStringLiteral("DELETE FROM RecStudy"));
        RegisterLogOnForms();
    }
    void TearDown() override
    {
        for (const QString &name : mdlForms::loadedNames())
            mdlForms::unload(name);
        QCoreApplication::sendPostedEvents();
        mdlDataBase::CloseDatabases();
        Clock::setCurrent(nullptr);
    }

    frmLogOn *open()
    {
        auto *w = qobject_cast<frmLogOn *>(mdlForms::form(QStringLiteral("frmLogOn")));
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }
    template <typename T = QWidget> T *child(const char *name)
    {
        QWidget *w = mdlForms::loaded(QStringLiteral("frmLogOn"));
        // "chkStudyPlan(1)" names element 1 of a control array.
        const QString text = QLatin1String(name);
        const qsizetype open = text.indexOf(QLatin1Char('('));
        T *found = nullptr;
        if (w && open > 0)
            found = qobject_cast<T *>(
                Controls::element(w, text.left(open), text.mid(open + 1).chopped(1).toInt()));
        else if (w)
            found = w->findChild<T *>(text);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QComboBox *nameBox() { return child<QComboBox>("cmbUserName"); }
    QLineEdit *passBox() { return child<QLineEdit>("txtUserPass"); }
    void click(const char *name) { QTest::mouseClick(child(name), Qt::LeftButton); }
    void typeName(const QString &text)
    {
        nameBox()->lineEdit()->setFocus();
        nameBox()->lineEdit()->selectAll();
        QTest::keyClick(nameBox()->lineEdit(), Qt::Key_Delete);
        typeText(nameBox()->lineEdit(), text);
    }
    void typePassword(const QString &text)
    {
        passBox()->setFocus();
        passBox()->selectAll();
        QTest::keyClick(passBox(), Qt::Key_Delete);
        typeText(passBox(), text);
    }

    // Acts on the next message box when it shows: presses a button, or lets time run.
    void onNextBox(LogOnBoxSeen *seen, std::function<void(MsgBoxWindow *)> act)
    {
        seen->waiting = std::make_unique<QTimer>();
        QTimer *turn = seen->waiting.get();
        QObject::connect(turn, &QTimer::timeout, [seen, act, turn] {
            auto *box = qobject_cast<MsgBoxWindow *>(gCurrentForm.data());
            QWidget *logOn = mdlForms::loaded(QStringLiteral("frmLogOn"));
            if (!box) {
                // An export or import lets the window paint while its progress bar shows: the box
                // comes after it. Otherwise the next turn of the event loop was the box's.
                const auto *bar = logOn ? logOn->findChild<QWidget *>(QStringLiteral("shpMax")) : nullptr;
                if (!bar || !bar->isVisible())
                    turn->stop();
                return;
            }
            turn->stop();
            seen->note(*box);
            seen->ownerHidden = logOn && logOn->isHidden();
            act(box);
        });
        turn->start(0);
    }
    void pressOnNextBox(LogOnBoxSeen *seen, int button)
    {
        onNextBox(seen,
            [button](MsgBoxWindow *box) { QTest::mouseClick(box->buttons().at(button), Qt::LeftButton); });
    }

    void addLearner(const QString &name, const QString &password, const QDateTime &last, int plan)
    {
        const auto changed = gCourseDb.execute(
            QStringLiteral(
                "INSERT INTO RecUser (UserName, UserPass, LastDate, chkStudyPlan) VALUES (?,?,?,?)"),
            { name, PasswordHash::hash(password).value(), last, plan });
        ASSERT_EQ(changed.value_or(0), 1);
    }
    QStringList learnerRows()
    {
        QStringList out;
        for (const char *table : { "RecUser", "RecStudy", "RecOption" }) {
            Recordset rs;
            EXPECT_TRUE(rs.open(gCourseDb,
                QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(QLatin1String(table))));
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                QStringList values;
                for (const QString &f : rs.fieldNames())
                    values << rs.value(f).toString();
                out << QLatin1String(table) + QLatin1Char(':') + values.join(QLatin1Char('|'));
            }
        }
        return out;
    }
    int count(const QString &sql, const QVariantList &params = {})
    {
        return gCourseDb.scalar(sql, params).value_or(QVariant()).toInt();
    }

    TestInstallation inst;
    ManualClock clock { QDateTime(QDate(2026, 3, 2), QTime(8, 30)) };
};

QDateTime day(int d)
{
    return QDateTime(QDate(2026, 2, d), QTime(9, 0));
}
}

// An empty learner table: every control with its text and tip, smart review, the password box.
TEST_F(LogOnWindow, EmptyTableShowsTheDesignState)
{
    frmLogOn *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), kTitle);
    EXPECT_EQ(child<QLabel>("lblCaption")->text(), kTitle + QStringLiteral(" - 登录"));
    struct Text {
        const char *name;
        const char *text;
        const char *tip;
    };
    const Text texts[] = {
        { "lblUserName", "用户：", "" },
        { "lblUserPass", "密码：", "" },
        { "lblStudyPlan(0)", "自由学习模式", "自由学习，不作学习记录，不会提示复习。" },
        { "lblStudyPlan(1)", "智能复习模式", "依据“艾滨濠斯记忆曲线”，智能提醒用户复习。" },
        { "lblHelp", "如何开始学习?我知道", "" },
        { "picWindowState(0)", nullptr, "最小化" },
        { "picWindowState(3)", nullptr, "关闭" },
        { "cmbUserName", nullptr, "起一个你喜欢的名字，写在这。" },
        { "txtUserPass", nullptr, "输入一个密码，保护你的学习记录。一定不能忘记噢！" },
        { "cmdLogOn", "开始学习", "按这里就可以开始学习了。好的开始是成功的一半！加油吧！" },
        { "cmdDelete", "删除当前用户", "按这里会删除当前用户的所有学习记录和软件设置，千万小心！" },
        { "cmdExport", "导出学习记录", "" },
        { "cmdImport", "导入学习记录", "" },
    };
    for (const Text &t : texts) {
        QWidget *c = child(t.name);
        ASSERT_NE(c, nullptr);
        if (auto *label = qobject_cast<QLabel *>(c); label && t.text) {
            EXPECT_EQ(label->text(), QString::fromUtf8(t.text)) << t.name;
        }
        if (auto *button = qobject_cast<lvButtons_H *>(c); button && t.text) {
            EXPECT_EQ(button->caption(), QString::fromUtf8(t.text)) << t.name;
        }
        EXPECT_EQ(c->toolTip(), QString::fromUtf8(t.tip)) << t.name;
    }
    EXPECT_EQ(child<QLineEdit>("txtNoPass")->text(), QStringLiteral("帐户没有密码"));
    EXPECT_FALSE(child<QLineEdit>("txtNoPass")->isEnabled());
    EXPECT_EQ(child<QLineEdit>("txtNoPass")->geometry(), passBox()->geometry());
    EXPECT_EQ(passBox()->echoMode(), QLineEdit::Password);
    typePassword(QStringLiteral("a1密"));
    EXPECT_EQ(passBox()->displayText(), QStringLiteral("***")) << "the password box masks with \"*\"";
    typePassword(QString());

    EXPECT_EQ(nameBox()->count(), 0);
    EXPECT_EQ(nameBox()->currentText(), QString());
    EXPECT_FALSE(child<QCheckBox>("chkStudyPlan(0)")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("chkStudyPlan(1)")->isChecked());
    EXPECT_EQ(gReviewMode, 1);
    EXPECT_TRUE(passBox()->isVisible());
    EXPECT_FALSE(child("txtNoPass")->isVisible());
    EXPECT_FALSE(child("lblNewUser")->isVisible());
    EXPECT_FALSE(child("shpMax")->isVisible());
    EXPECT_FALSE(child("shpValue")->isVisible());
    auto *fetch = qobject_cast<WebFetch *>(w->webFetch());
    ASSERT_NE(fetch, nullptr);
    EXPECT_TRUE(fetch->tmrDisplay()->isEnabled());
    EXPECT_TRUE(fetch->tmrVersion()->isEnabled());
}

// The most recent learner is preselected with his stored mode; typing resets to smart review and
// a new name shows the hint and the password box.
TEST_F(LogOnWindow, NameBoxFollowsTheLearners)
{
    addLearner(QStringLiteral("Ann"), QStringLiteral("pw"), day(1), 1);
    addLearner(QStringLiteral("O'Neil"), QString(), day(9), 0);
    addLearner(QStringLiteral("王小明"), QStringLiteral("密码"), day(5), 1);
    frmLogOn *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(nameBox()->count(), 3);
    EXPECT_EQ(nameBox()->itemText(0), QStringLiteral("Ann"));
    EXPECT_EQ(nameBox()->currentText(), QStringLiteral("O'Neil"));
    EXPECT_TRUE(child<QCheckBox>("chkStudyPlan(0)")->isChecked());
    EXPECT_EQ(gReviewMode, 0);
    EXPECT_TRUE(child("txtNoPass")->isVisible());
    EXPECT_FALSE(passBox()->isVisible());
    EXPECT_FALSE(child("lblNewUser")->isVisible());

    typeName(QStringLiteral("新来的"));
    EXPECT_TRUE(child("lblNewUser")->isVisible());
    EXPECT_EQ(child<QLabel>("lblNewUser")->text(), QStringLiteral("新用户"));
    EXPECT_TRUE(passBox()->isVisible());
    EXPECT_FALSE(child("txtNoPass")->isVisible());
    EXPECT_EQ(gReviewMode, 1);

    typeName(QStringLiteral("王小明"));
    EXPECT_FALSE(child("lblNewUser")->isVisible());
    EXPECT_TRUE(passBox()->isVisible());
    EXPECT_TRUE(child<QCheckBox>("chkStudyPlan(1)")->isChecked());

    // The mode pair acts as two radio buttons; a caption selects its mode.
    click("chkStudyPlan(1)");
    EXPECT_TRUE(child<QCheckBox>("chkStudyPlan(0)")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("chkStudyPlan(1)")->isChecked());
    EXPECT_EQ(gReviewMode, 0);
    click("lblStudyPlan(1)");
    EXPECT_TRUE(child<QCheckBox>("chkStudyPlan(1)")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("chkStudyPlan(0)")->isChecked());
    EXPECT_EQ(gReviewMode, 1);
    click("lblStudyPlan(0)");
    EXPECT_EQ(gReviewMode, 0);
}

// Commas never enter either box; the name stops at 40 characters but Backspace still works.
TEST_F(LogOnWindow, RefusesCommasAndOverlongNames)
{
    open();
    typeName(QStringLiteral("Li,Lei"));
    EXPECT_EQ(nameBox()->currentText(), QStringLiteral("LiLei"));
    typePassword(QStringLiteral("a,b"));
    EXPECT_EQ(passBox()->text(), QStringLiteral("ab"));
    const QString forty = QString(38, QLatin1Char('x')) + QStringLiteral("学习");
    typeName(forty);
    EXPECT_EQ(nameBox()->currentText(), forty);
    typeText(nameBox()->lineEdit(), QStringLiteral("y学"));
    EXPECT_EQ(nameBox()->currentText(), forty);
    QTest::keyClick(nameBox()->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(nameBox()->currentText(), forty.left(39));
    QTest::keyClicks(nameBox()->lineEdit(), QStringLiteral("z"));
    EXPECT_EQ(nameBox()->currentText(), forty.left(39) + QLatin1Char('z'));
    // Pasted text meets the same rules.
    QGuiApplication::clipboard()->setText(QStringLiteral("a,b"));
    nameBox()->lineEdit()->selectAll();
    QTest::keyClick(nameBox()->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(nameBox()->currentText(), forty.left(39) + QLatin1Char('z'));
}

// A new name logs on as a new account with a hashed password, the main window shows and the
// log-on window goes; the next time only the right password logs on.
TEST_F(LogOnWindow, LogOnCreatesTheAccountAndShowsTheMainWindow)
{
    const QString names[] = { QStringLiteral("O'Brien \"Bob\" 100%"), QString(40, QChar(0x738B)) };
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        open();
        typeName(name);
        typePassword(QStringLiteral("it's 密码%"));
        click("lblStudyPlan(0)");
        click("cmdLogOn");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(0);
        EXPECT_EQ(mdlForms::loaded(QStringLiteral("frmLogOn")), nullptr);
        QWidget *main = mdlForms::loaded(QStringLiteral("frmTarvessa"));
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(gCurrentForm.data(), main);
        EXPECT_EQ(gUserName, name);
        EXPECT_EQ(gReviewMode, 0);
        EXPECT_TRUE(gOptionRs.isOpen());
        const QString stored
            = gCourseDb.scalar(QStringLiteral("SELECT UserPass FROM RecUser WHERE UserName = ?"), { name })
                  .value_or(QVariant())
                  .toString();
        EXPECT_TRUE(PasswordHash::isStoredForm(stored));
        EXPECT_TRUE(PasswordHash::verify(QStringLiteral("it's 密码%"), stored));
        EXPECT_EQ(
            count(
                QStringLiteral(
                    "SELECT COUNT(*) FROM RecUser WHERE UserName = ? AND chkStudyPlan = 0 AND LastDate = ?"),
                { name, clock.now() }),
            1);
        mdlForms::unload(QStringLiteral("frmTarvessa"));
    }

    // Again: the wrong password is refused with the window hidden meanwhile.
    open();
    typeName(names[0]);
    EXPECT_TRUE(passBox()->isVisible());
    typePassword(QStringLiteral("it's 密码"));
    LogOnBoxSeen seen;
    pressOnNextBox(&seen, 0);
    click("cmdLogOn");
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, QStringLiteral("用户密码错误！"));
    EXPECT_EQ(seen.caption, kTitle);
    EXPECT_EQ(seen.buttons, QStringList { QStringLiteral("确定") });
    EXPECT_TRUE(seen.ownerHidden);
    EXPECT_TRUE(mdlForms::loaded(QStringLiteral("frmLogOn"))->isVisible());
    EXPECT_EQ(mdlForms::loaded(QStringLiteral("frmTarvessa")), nullptr);

    LogOnBoxSeen empty;
    typeName(QString());
    pressOnNextBox(&empty, 0);
    click("cmdLogOn");
    EXPECT_EQ(empty.text, QStringLiteral("用户姓名不能为空！"));
    EXPECT_TRUE(empty.ownerHidden);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RecUser")), 2);
}

// A name of blanks alone (ASCII or full-width) is an empty name: no hint, no account, and neither a
// log-on nor an export.
TEST_F(LogOnWindow, NamesOfBlanksAloneAreEmpty)
{
    open();
    for (const QString &blank :
        { QStringLiteral(" "), QStringLiteral("   "), QStringLiteral("\u3000 \u3000") }) {
        typeName(blank);
        EXPECT_FALSE(child("lblNewUser")->isVisible()) << "no new learner";
        LogOnBoxSeen logOn;
        pressOnNextBox(&logOn, 0);
        click("cmdLogOn");
        EXPECT_EQ(logOn.text, QStringLiteral("用户姓名不能为空！"));
        EXPECT_TRUE(logOn.ownerHidden);
        LogOnBoxSeen exported;
        pressOnNextBox(&exported, 0);
        click("cmdExport");
        EXPECT_EQ(exported.text, QStringLiteral("用户姓名不能为空，也不能是新用户！"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RecUser")), 0);
    EXPECT_TRUE(gUserName.isEmpty());
    typeName(QStringLiteral(" Ann "));
    EXPECT_TRUE(child("lblNewUser")->isVisible()) << "blanks around a name leave it a name";
}

// Text left in the hidden password box counts as no password.
TEST_F(LogOnWindow, HiddenPasswordBoxCountsAsEmpty)
{
    addLearner(QStringLiteral("Ann"), QStringLiteral("pw"), day(1), 1);
    addLearner(QStringLiteral("Ben"), QString(), day(2), 1);
    open();
    typeName(QStringLiteral("Ann"));
    typePassword(QStringLiteral("pw"));
    typeName(QStringLiteral("Ben"));
    EXPECT_FALSE(passBox()->isVisible());
    EXPECT_EQ(passBox()->text(), QStringLiteral("pw")) << "the box keeps its text";
    click("cmdLogOn");
    EXPECT_EQ(gUserName, QStringLiteral("Ben"));
}

// Enter in the password box, or in the name box of a learner without password, logs on; a wrong
// password is refused as by the button.
TEST_F(LogOnWindow, EnterInTheNameOrPasswordBoxLogsOn)
{
    addLearner(QStringLiteral("Ann"), QStringLiteral("pw"), day(1), 1);
    open();
    typeName(QStringLiteral("Ann"));
    typePassword(QStringLiteral("px"));
    LogOnBoxSeen seen;
    pressOnNextBox(&seen, 0);
    QTest::keyClick(passBox(), Qt::Key_Return);
    EXPECT_EQ(seen.text, QStringLiteral("用户密码错误！"));
    EXPECT_TRUE(gUserName.isEmpty());
    typePassword(QStringLiteral("pw"));
    QTest::keyClick(passBox(), Qt::Key_Enter);
    EXPECT_EQ(gUserName, QStringLiteral("Ann"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(0);
    EXPECT_EQ(mdlForms::loaded(QStringLiteral("frmLogOn")), nullptr);
    mdlForms::unload(QStringLiteral("frmTarvessa"));

    gUserName.clear();
    open();
    typeName(QStringLiteral("Cleo"));
    QTest::keyClick(nameBox()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(gUserName, QStringLiteral("Cleo"));
    EXPECT_EQ(nameBox()->count(), 1) << "Enter adds nothing to the list";
}

// Deleting: the account test, the password test, the confirmation whose default (cancel) presses
// itself, and the deletion of the row and the schedule (option items stay).
TEST_F(LogOnWindow, DeleteAsksAndDeletesOnlyOnConfirmation)
{
    addLearner(QStringLiteral("Ann"), QStringLiteral("pw"), day(1), 1);
    addLearner(QStringLiteral("Ben"), QString(), day(2), 0);
    gCourseDb.execute(QStringLiteral(
        "INSERT INTO RecStudy (UserName, BookID, LessonID, ReviewNum) VALUES ('Ann', 1, 1, 0)"));
    gCourseDb.execute(
        QStringLiteral("INSERT INTO RecOption (UserName, Items, Value) VALUES ('Ann', 'frmX', '1')"));
    open();
    const QStringList before = learnerRows();

    LogOnBoxSeen none;
    typeName(QStringLiteral("Nobody"));
    pressOnNextBox(&none, 0);
    click("cmdDelete");
    EXPECT_EQ(none.text, QStringLiteral("不存在这个帐户！"));
    EXPECT_FALSE(none.ownerHidden);

    LogOnBoxSeen wrong;
    typeName(QStringLiteral("Ann"));
    typePassword(QStringLiteral("PW"));
    pressOnNextBox(&wrong, 0);
    click("cmdDelete");
    EXPECT_EQ(wrong.text, QStringLiteral("用户密码错误！"));
    EXPECT_EQ(wrong.caption, kTitle);
    EXPECT_FALSE(wrong.ownerHidden);
    EXPECT_EQ(passBox()->text(), QString());

    LogOnBoxSeen question;
    typeName(QStringLiteral("Ann"));
    typePassword(QStringLiteral("pw"));
    onNextBox(&question, [this](MsgBoxWindow *) { clock.advance(10000); });
    click("cmdDelete");
    EXPECT_EQ(question.text.replace(QLatin1String("\r\n"), QLatin1String("\n")),
        QStringLiteral("将删除 Ann 的学习记录！\n删除过程不可恢复，你确信！"));
    EXPECT_EQ(question.caption, QStringLiteral("要小心啊！"));
    EXPECT_EQ(question.buttons, (QStringList { QStringLiteral("确定"), QStringLiteral("取消") }));
    EXPECT_TRUE(question.ownerHidden);
    EXPECT_EQ(learnerRows(), before);
    EXPECT_EQ(nameBox()->currentText(), QStringLiteral("Ben")) << "list reloaded";
    EXPECT_EQ(passBox()->text(), QString());

    LogOnBoxSeen yes;
    typeName(QStringLiteral("Ann"));
    typePassword(QStringLiteral("pw"));
    pressOnNextBox(&yes, 0);
    click("cmdDelete");
    EXPECT_TRUE(yes.shown);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RecUser WHERE UserName = 'Ann'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RecStudy WHERE UserName = 'Ann'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RecOption WHERE UserName = 'Ann'")), 1);
    EXPECT_EQ(nameBox()->count(), 1);
    EXPECT_EQ(nameBox()->currentText(), QStringLiteral("Ben"));

    LogOnBoxSeen last;
    pressOnNextBox(&last, 0);
    click("cmdDelete");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RecUser")), 0);
    EXPECT_EQ(nameBox()->count(), 0);
    EXPECT_EQ(nameBox()->currentText(), QString());
}

// The help text in the large box; minimise; close and Alt+F4 unload the window.
TEST_F(LogOnWindow, HelpAndCaptionButtonsAndAltF4)
{
    open();
    LogOnBoxSeen help;
    onNextBox(&help, [](MsgBoxWindow *box) { QTest::mouseClick(box->buttons().at(0), Qt::LeftButton); });
    QTest::mouseClick(child("lblHelp"), Qt::LeftButton);
    EXPECT_TRUE(help.shown);
    EXPECT_EQ(help.caption, QStringLiteral("如何开始学习?"));
    EXPECT_TRUE(help.text.startsWith(QStringLiteral("在用户姓名框中输入你的名字")));
    EXPECT_TRUE(help.text.endsWith(QStringLiteral("否则将不能以此用户身份学习。")));
    EXPECT_EQ(help.buttons, QStringList { QStringLiteral("我知道了") });
    // The right button opens the colour and font menu on the label instead.
    LogOnBoxSeen none;
    pressOnNextBox(&none, 0);
    bool menuShown = false;
    QTimer::singleShot(0, [&] {
        if (QWidget *menu = QApplication::activePopupWidget()) {
            menuShown = true;
            menu->close();
        }
    });
    QTest::mouseClick(child("lblHelp"), Qt::RightButton);
    QTest::qWait(0);
    EXPECT_FALSE(none.shown);
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(gPopupTarget.data(), child("lblHelp"));

    QTest::mouseClick(child("picWindowState(0)"), Qt::LeftButton);
    EXPECT_TRUE(mdlForms::loaded(QStringLiteral("frmLogOn"))->isMinimized());
    mdlForms::loaded(QStringLiteral("frmLogOn"))->showNormal();

    QTest::mouseClick(child("picWindowState(3)"), Qt::LeftButton);
    QTest::qWait(0);
    EXPECT_EQ(mdlForms::loaded(QStringLiteral("frmLogOn")), nullptr);

    frmLogOn *w = open();
    auto *fetch = qobject_cast<WebFetch *>(w->webFetch());
    ASSERT_NE(fetch, nullptr);
    QTest::keyClick(nameBox()->lineEdit(), Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(fetch->tmrDisplay()->isEnabled()) << "the fetch stops before the unload";
    QTest::qWait(0);
    EXPECT_EQ(mdlForms::loaded(QStringLiteral("frmLogOn")), nullptr);
}

namespace {
// The log-on window with the sound effects of export and import in the installation.
class LogOnRecords : public LogOnWindow {
protected:
    void SetUp() override
    {
        LogOnWindow::SetUp();
        QDir().mkpath(inst.file(QStringLiteral("Sound")));
        for (const char *name : { "Button", "Finish" }) {
            const QString file = inst.file(QStringLiteral("Sound/%1.wav").arg(QLatin1String(name)));
            if (!QFile::exists(file)) {
                ASSERT_TRUE(MediaFiles::writeTone(file, 0.2, 880));
            }
        }
        ASSERT_TRUE(m_files.isValid());
    }
    QString file(const QString &name) const { return m_files.filePath(name); }
    EffectPlayer &sound() { return mdlFunction::UiSoundLogOnDevice(); }
    QString lastSound() { return QFileInfo(sound().currentFile()).baseName(); }
    QLabel *status() { return child<QLabel>("lblNewUser"); }

    QTemporaryDir m_files;
};
}

// Export needs a known learner and his password; it shows its progress, reports success on the
// status line for five seconds, and a file that cannot be written is a failure with no file left.
TEST_F(LogOnRecords, ExportThroughTheWindow)
{
    addLearner(QStringLiteral("Tom"), QStringLiteral("pw"), day(3), 1);
    for (int i = 1; i <= 3; ++i)
        gCourseDb.execute(
            QStringLiteral("INSERT INTO RecStudy VALUES ('Tom', '第一册', 1, 'Lesson', ?, ?, 0)"),
            { i, day(i) });
    frmLogOn *w = open();
    ASSERT_NE(w, nullptr);
    const QString target = file(QStringLiteral("Tom.mem"));

    LogOnBoxSeen wrong;
    typePassword(QStringLiteral("wrong"));
    w->answerNextFileDialog(target);
    pressOnNextBox(&wrong, 0);
    click("cmdExport");
    EXPECT_EQ(wrong.text, QStringLiteral("用户密码错误！"));
    EXPECT_TRUE(wrong.ownerHidden);
    EXPECT_FALSE(QFile::exists(target));

    typePassword(QStringLiteral("pw"));
    w->answerNextFileDialog(QString()); // cancelled
    click("cmdExport");
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(status()->isVisible());

    const int before = sound().started();
    w->answerNextFileDialog(target);
    click("cmdExport");
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(RecordFixture::plainLines(target).size(), 6);
    EXPECT_TRUE(status()->isVisible());
    EXPECT_EQ(status()->text(), QStringLiteral("导出成功"));
    EXPECT_FALSE(child("shpMax")->isVisible());
    EXPECT_EQ(sound().started() - before, 2);
    EXPECT_EQ(lastSound(), QStringLiteral("Finish"));
    clock.advance(4900);
    EXPECT_TRUE(status()->isVisible());
    clock.advance(100);
    EXPECT_FALSE(status()->isVisible());

    LogOnBoxSeen failed;
    const QString nowhere = file(QStringLiteral("missing/folder/Tom.mem"));
    w->answerNextFileDialog(nowhere);
    pressOnNextBox(&failed, 0);
    const int beforeFailure = sound().started();
    click("cmdExport");
    EXPECT_EQ(failed.text, QStringLiteral("学习记录文件没能保存：磁盘已满，或所选的文件夹不能写入。"));
    EXPECT_EQ(failed.caption, kTitle);
    EXPECT_EQ(failed.buttons, QStringList { QStringLiteral("确定") });
    EXPECT_EQ(sound().started() - beforeFailure, 1) << "Button only, no Finish";
    EXPECT_FALSE(QFile::exists(nowhere));
    EXPECT_FALSE(status()->isVisible());

    LogOnBoxSeen newUser;
    typeName(QStringLiteral("Nobody"));
    w->answerNextFileDialog(file(QStringLiteral("n.mem")));
    pressOnNextBox(&newUser, 0);
    click("cmdExport");
    EXPECT_EQ(newUser.text, QStringLiteral("用户姓名不能为空，也不能是新用户！"));
    EXPECT_TRUE(newUser.ownerHidden);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("n.mem"))));
}

// Import through the window: the messages of a bad file (nothing changes), and success, which
// reloads the list and selects the learner. A file of an older installation with a clear
// password imports and then logs on with that password.
TEST_F(LogOnRecords, ImportThroughTheWindowAndLogOn)
{
    addLearner(QStringLiteral("Ann"), QStringLiteral("pw"), day(3), 1);
    frmLogOn *w = open();
    ASSERT_NE(w, nullptr);
    const QStringList before = learnerRows();

    struct Bad {
        const char *what;
        QStringList lines;
        QByteArray raw;
        const char *message;
    };
    QStringList fifteen = RecordFixture::oldFile(QStringLiteral("Li"), QString(), 1);
    fifteen[2].chop(1);
    fifteen[2] += QStringLiteral(",3)");
    const Bad bad[] = {
        { "damaged", {}, QByteArray("41424344\r\n"), "学习记录文件无效或被损坏，导入停止！" },
        { "other password", RecordFixture::oldFile(QStringLiteral("Ann"), QStringLiteral("nope"), 1), {},
            "存在相同“姓名”的学习记录，但是密码不同，导入停止！" },
        { "15 values", fifteen, {}, "学习记录文件版本错误，导入停止！" },
    };
    for (const Bad &b : bad) {
        const QString f = file(QStringLiteral("bad.mem"));
        if (b.lines.isEmpty())
            RecordFixture::writeBytes(f, b.raw);
        else
            RecordFixture::writeLines(f, b.lines);
        LogOnBoxSeen seen;
        w->answerNextFileDialog(f);
        pressOnNextBox(&seen, 0);
        click("cmdImport");
        EXPECT_EQ(seen.text, QString::fromUtf8(b.message)) << b.what;
        EXPECT_EQ(seen.caption, kTitle) << b.what;
        EXPECT_EQ(learnerRows(), before) << b.what;
        EXPECT_FALSE(status()->isVisible());
    }

    const QString old = file(QStringLiteral("old.mem"));
    RecordFixture::writeLines(
        old, RecordFixture::oldFile(QStringLiteral("Li'Lei"), QStringLiteral("pa'ss"), 2));
    w->answerNextFileDialog(old);
    const int sounds = sound().started();
    click("cmdImport");
    EXPECT_EQ(status()->text(), QStringLiteral("导入成功"));
    EXPECT_TRUE(status()->isVisible());
    EXPECT_EQ(sound().started() - sounds, 2);
    EXPECT_EQ(nameBox()->count(), 2);
    EXPECT_EQ(nameBox()->currentText(), QStringLiteral("Li'Lei"));
    EXPECT_TRUE(passBox()->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RecStudy WHERE UserName = ?"),
                  { QStringLiteral("Li'Lei") }),
        2);

    typePassword(QStringLiteral("pa'ss"));
    click("cmdLogOn");
    EXPECT_EQ(gUserName, QStringLiteral("Li'Lei"));
    EXPECT_NE(mdlForms::loaded(QStringLiteral("frmTarvessa")), nullptr);
}

// A learner made apart on another installation with the same password: the import chooses him in
// the name box and asks for his password, refuses a wrong one and imports with the right one;
// until then nothing changes.
TEST_F(LogOnRecords, ImportAsksForThePasswordOfALearnerMadeApart)
{
    addLearner(QStringLiteral("Ann"), QStringLiteral("pw"), day(3), 1);
    addLearner(QStringLiteral("Ben"), QString(), day(5), 0);
    gCourseDb.execute(
        QStringLiteral("INSERT INTO RecStudy VALUES ('Ann', '第一册', 1, 'Lesson', 1, ?, 0)"), { day(4) });
    const QString elsewhere = file(QStringLiteral("elsewhere.dat"));
    ASSERT_TRUE(TestDatabases::createLearnerDatabase(elsewhere));
    Connection other;
    ASSERT_TRUE(other.open(elsewhere, TestDatabases::LearnerPassword, TestDatabases::KeyRounds));
    other.execute(
        QStringLiteral("INSERT INTO RecUser (UserName, UserPass, LastDate, chkStudyPlan) VALUES (?,?,?,1)"),
        { QStringLiteral("Ann"), PasswordHash::hash(QStringLiteral("pw")).value(), day(1) });
    for (int i = 1; i <= 3; ++i)
        other.execute(QStringLiteral("INSERT INTO RecStudy VALUES ('Ann', '第二册', 2, 'Lesson', ?, ?, 1)"),
            { i, day(i) });
    const QString mem = file(QStringLiteral("Ann.mem"));
    ASSERT_EQ(LearningRecordFile::Export(other, QStringLiteral("Ann"), mem),
        LearningRecordFile::ExportResult::Done);

    frmLogOn *w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(nameBox()->currentText(), QStringLiteral("Ben"));
    ASSERT_FALSE(passBox()->isVisible());
    const QStringList before = learnerRows();
    struct Step {
        const char *typed;
        const char *message;
    };
    const Step refused[] = {
        { nullptr, "存在相同“姓名”的学习记录，请在密码框中输入这个用户的密码后重新导入！" },
        { "px", "用户密码错误！" },
    };
    for (const Step &step : refused) {
        if (step.typed)
            typePassword(QLatin1String(step.typed));
        LogOnBoxSeen seen;
        w->answerNextFileDialog(mem);
        pressOnNextBox(&seen, 0);
        const int sounds = sound().started();
        click("cmdImport");
        EXPECT_EQ(seen.text, QString::fromUtf8(step.message));
        EXPECT_EQ(seen.caption, kTitle);
        EXPECT_FALSE(seen.ownerHidden);
        EXPECT_EQ(nameBox()->currentText(), QStringLiteral("Ann")) << "the file's learner is chosen";
        EXPECT_TRUE(passBox()->isVisible());
        EXPECT_EQ(learnerRows(), before) << step.message;
        EXPECT_FALSE(status()->isVisible());
        EXPECT_EQ(sound().started() - sounds, 1) << "Button only, no Finish";
    }

    typePassword(QStringLiteral("pw"));
    LogOnBoxSeen none;
    w->answerNextFileDialog(mem);
    pressOnNextBox(&none, 0);
    click("cmdImport");
    EXPECT_FALSE(none.shown);
    EXPECT_EQ(status()->text(), QStringLiteral("导入成功"));
    EXPECT_EQ(lastSound(), QStringLiteral("Finish"));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM RecStudy WHERE UserName = 'Ann' AND BookID = 2")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RecStudy WHERE UserName = 'Ann'")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RecUser WHERE UserName = 'Ben'")), 1);
}

// A learner database that refuses writes is said as such: no success text and no "Finish", and the
// learner's databases are row by row as before. With the word book or the settings file read-only
// the import, which writes neither, goes through.
TEST_F(LogOnRecords, RefusedWritesAreToldAndNothingIsLost)
{
    addLearner(QStringLiteral("Ann"), QStringLiteral("pw"), day(3), 1);
    for (int i = 1; i <= 3; ++i)
        gCourseDb.execute(
            QStringLiteral("INSERT INTO RecStudy VALUES ('Ann', '第一册', 1, 'Lesson', ?, ?, 0)"),
            { i, day(i) });
    gNewWordDb.execute(QStringLiteral("INSERT INTO OurWord (User, NewWord, ErrTimes, Book, Lesson, Number) "
                                      "VALUES ('Ann', 'stop', 1, 1, 1, 1)"));
    const QString mem = file(QStringLiteral("Ann.mem"));
    ASSERT_EQ(LearningRecordFile::Export(gCourseDb, QStringLiteral("Ann"), mem),
        LearningRecordFile::ExportResult::Done);
    frmLogOn *w = open();
    ASSERT_NE(w, nullptr);
    auto words
        = [] { return RecordFixture::select(gNewWordDb, QStringLiteral("SELECT * FROM OurWord"), {}); };
    auto reopen = [] {
        mdlDataBase::CloseDatabases();
        return mdlDataBase::OpenDatabases();
    };

    struct Case {
        const char *refused;
        bool reopen; // the program started with the file read-only
        bool imports;
    };
    const Case cases[] = {
        { "Memory/Course.dat", true, false },
        { "Memory", false, false },
        { "Memory/NewWord.dat", true, true },
        { "tq4815.dat", false, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.refused);
        // A row the file does not hold: an import that went through would remove it.
        gCourseDb.execute(
            QStringLiteral("INSERT INTO RecStudy VALUES ('Ann', '第一册', 1, 'Extra', 9, ?, 0)"), { day(9) });
        {
            RefusedWrites refused(inst.file(QLatin1String(c.refused)));
            ASSERT_TRUE(refused.isActive());
            if (c.reopen) {
                ASSERT_TRUE(reopen());
            }
            typeName(QStringLiteral("Ann"));
            typePassword(QStringLiteral("pw"));
            const QStringList before = learnerRows();
            const QStringList wordsBefore = words();
            LogOnBoxSeen seen;
            w->answerNextFileDialog(mem);
            pressOnNextBox(&seen, 0);
            const int sounds = sound().started();
            click("cmdImport");
            if (c.imports) {
                EXPECT_FALSE(seen.shown) << qPrintable(seen.text);
                EXPECT_EQ(status()->text(), QStringLiteral("导入成功"));
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RecStudy WHERE UserName = 'Ann'")), 3);
            } else {
                EXPECT_EQ(
                    seen.text, QStringLiteral("导入的学习记录没能保存：磁盘已满，或程序文件夹不能写入。"));
                EXPECT_EQ(seen.caption, kTitle);
                EXPECT_EQ(learnerRows(), before);
                EXPECT_FALSE(status()->isVisible());
                EXPECT_EQ(sound().started() - sounds, 1) << "Button only, no Finish";
            }
            EXPECT_EQ(words(), wordsBefore);
        }
        if (c.reopen) {
            ASSERT_TRUE(reopen());
        }
        clock.advance(5000);
    }

    // Deleting the learner from a read-only learner database: refused, said, nothing lost.
    {
        RefusedWrites refused(inst.file(QStringLiteral("Memory/Course.dat")));
        ASSERT_TRUE(refused.isActive());
        ASSERT_TRUE(reopen());
        typeName(QStringLiteral("Ann"));
        typePassword(QStringLiteral("pw"));
        const QStringList before = learnerRows();
        LogOnBoxSeen question;
        LogOnBoxSeen told;
        onNextBox(&question, [this, &told](MsgBoxWindow *box) {
            pressOnNextBox(&told, 0);
            QTest::mouseClick(box->buttons().at(0), Qt::LeftButton);
        });
        click("cmdDelete");
        EXPECT_TRUE(question.shown);
        EXPECT_EQ(told.text, QStringLiteral("学习记录没能删除：磁盘已满，或程序文件夹不能写入。"));
        EXPECT_EQ(learnerRows(), before);
        EXPECT_EQ(nameBox()->currentText(), QStringLiteral("Ann"));
    }
    ASSERT_TRUE(reopen());

    // An export to a full disk: said, and no part of a file is left there.
    SmallDisk disk(256 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << "no right to mount a small disk";
    gCourseDb.beginTransaction();
    for (int i = 10; i < 2000; ++i)
        gCourseDb.execute(
            QStringLiteral("INSERT INTO RecStudy VALUES ('Ann', '第一册', 1, 'Lesson', ?, ?, 0)"),
            { i, day(1) });
    gCourseDb.commit();
    ASSERT_TRUE(disk.fillLeaving(8 * 1024));
    const QStringList files = QDir(disk.folder()).entryList(QDir::Files);
    const QString target = QDir(disk.folder()).filePath(QStringLiteral("Ann.mem"));
    typeName(QStringLiteral("Ann"));
    typePassword(QStringLiteral("pw"));
    LogOnBoxSeen full;
    w->answerNextFileDialog(target);
    pressOnNextBox(&full, 0);
    const int sounds = sound().started();
    click("cmdExport");
    EXPECT_EQ(full.text, QStringLiteral("学习记录文件没能保存：磁盘已满，或所选的文件夹不能写入。"));
    EXPECT_EQ(sound().started() - sounds, 1) << "Button only, no Finish";
    EXPECT_EQ(QDir(disk.folder()).entryList(QDir::Files), files);
    EXPECT_FALSE(child("shpMax")->isVisible());
}

// A big file: while it is read the window paints its progress and its timers run, while the
// learner's clicks, keys and the close button do nothing; the import ends as a whole.
TEST_F(LogOnRecords, ABigImportKeepsTheWindowPaintingAndTakesNoInput)
{
    addLearner(QStringLiteral("Ann"), QString(), day(3), 1);
    const QString mem = file(QStringLiteral("Tom.mem"));
    RecordFixture::writeLines(mem, RecordFixture::oldFile(QStringLiteral("Tom"), QString(), 20000, 17));
    frmLogOn *w = open();
    ASSERT_NE(w, nullptr);
    QWidget *bar = child("shpValue");

    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    bar->installEventFilter(&counter);
    QSet<int> widths;
    bool tried = false;
    QTimer turn; // runs at every turn of the event loop
    QObject::connect(&turn, &QTimer::timeout, [&] {
        if (!bar->isVisible())
            return;
        widths << bar->width();
        if (tried)
            return;
        tried = true;
        click("cmdLogOn");
        typeName(QStringLiteral("Ann"));
        QTest::mouseClick(child("picWindowState(3)"), Qt::LeftButton);
        QTest::keyClick(nameBox()->lineEdit(), Qt::Key_F4, Qt::AltModifier);
        w->close();
    });
    turn.start(0);
    w->answerNextFileDialog(mem);
    click("cmdImport");
    turn.stop();
    bar->removeEventFilter(&counter);

    EXPECT_TRUE(tried) << "the event loop did not run during the import";
    EXPECT_GT(widths.size(), 20) << "the progress was not seen growing";
    EXPECT_GT(counter.paints, 20) << "the progress bar was not painted";
    QTest::qWait(0);
    EXPECT_EQ(mdlForms::loaded(QStringLiteral("frmLogOn")), w) << "the window closed during the import";
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(gUserName.isEmpty()) << "a click during the import logged on";
    EXPECT_EQ(nameBox()->currentText(), QStringLiteral("Tom"));
    EXPECT_EQ(status()->text(), QStringLiteral("导入成功"));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RecStudy WHERE UserName = 'Tom'")), 20000);
}

// The installed learner database: an export writes its date-time columns (LastDate, ReviewDate)
// as dates between "#", a midnight date as the date alone.
TEST_F(LogOnRecords, ExportWritesTheInstalledDateColumnsAsDates)
{
    addLearner(QStringLiteral("Tom"), QString(), day(3), 1);
    gCourseDb.execute(QStringLiteral("INSERT INTO RecStudy VALUES ('Tom', '第一册', 1, 'Lesson', 1, ?, 0)"),
        { QDateTime(QDate(2026, 2, 5), QTime(0, 0)) });
    const QString target = file(QStringLiteral("Tom.mem"));
    ASSERT_EQ(LearningRecordFile::Export(gCourseDb, QStringLiteral("Tom"), target),
        LearningRecordFile::ExportResult::Done);
    const QStringList lines = RecordFixture::plainLines(target);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("('Tom','',#2026-02-03 09:00:00#,1,")))
        << qPrintable(lines[2]);
    EXPECT_TRUE(lines[3].contains(QStringLiteral(",#2026-02-05#,"))) << qPrintable(lines[3]);
}

// A new name that begins like a known learner's name stays the typed name: the hint "新用户" shows
// and logging on creates the new account, not a log-on of the other learner.
TEST_F(LogOnWindow, ANewNameThatBeginsLikeAKnownNameStaysNew)
{
    addLearner(QStringLiteral("Annabel"), QString(), day(1), 0);
    frmLogOn *w = open();
    ASSERT_NE(w, nullptr);
    typeName(QStringLiteral("Ann"));
    EXPECT_EQ(nameBox()->currentText(), QStringLiteral("Ann"));
    EXPECT_TRUE(child("lblNewUser")->isVisible());
    EXPECT_TRUE(passBox()->isVisible());
    click("cmdLogOn");
    EXPECT_EQ(gUserName, QStringLiteral("Ann"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RecUser")), 2);
}

// Alt+F4 on the log-on window, the only window before a log-on, ends the program as the close
// button does: a program left running without a window would take every later start for a second
// copy.
TEST_F(LogOnWindow, AltF4OnTheLogOnWindowEndsTheProgram)
{
    open();
    QTimer::singleShot(0, [this] { QTest::keyClick(nameBox()->lineEdit(), Qt::Key_F4, Qt::AltModifier); });
    // The guard against a program that goes on running lives only as long as this test: fired in
    // a later test, its exit would end every event loop of that test at once.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(77); });
    guard.start(2000);
    EXPECT_EQ(QCoreApplication::exec(), 0) << "the program went on running after Alt+F4";
    EXPECT_EQ(mdlForms::loaded(QStringLiteral("frmLogOn")), nullptr);
}

// Keys typed into the name box arrive as the system delivers them, at the focused control: a comma
// is dropped, a 41st character is dropped, and Enter logs on as it does in the password box.
TEST_F(LogOnWindow, NameBoxKeysFromTheKeyboardAreHandled)
{
    addLearner(QStringLiteral("Ben"), QString(), day(2), 0);
    frmLogOn *w = open();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    nameBox()->setFocus();
    QWindow *win = w->windowHandle();
    auto type = [win](const QString &text) {
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, win,
                ch.unicode() < 128 ? Qt::Key(ch.toUpper().unicode()) : Qt::Key_unknown, QString(ch),
                Qt::NoModifier);
    };
    auto retype = [&](const QString &text) {
        QTest::keyClick(win, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(win, Qt::Key_Delete);
        type(text);
    };
    const QString forty = QString(38, QLatin1Char('x')) + QStringLiteral("学习");
    struct Case {
        QString typed;
        QString expected;
    };
    const Case cases[] = {
        { QStringLiteral("Li,Lei"), QStringLiteral("LiLei") },
        { forty + QStringLiteral("y学"), forty },
    };
    for (const Case &c : cases) {
        retype(c.typed);
        EXPECT_EQ(nameBox()->currentText().toStdString(), c.expected.toStdString());
    }
    retype(QStringLiteral("Ben"));
    QTest::keyClick(win, Qt::Key_Return);
    EXPECT_EQ(gUserName.toStdString(), "Ben") << "Enter in the name box did not log on";
}

// The name box takes a known learner's name in any letter case; the review rows written after such
// a log-on must still travel: the learner's exported file imports again.
TEST_F(LogOnWindow, LogOnInAnotherCaseKeepsTheRecordFileImportable)
{
    addLearner(QStringLiteral("Tom"), QStringLiteral("pw"), day(1), 1);
    open();
    typeName(QStringLiteral("tom"));
    EXPECT_FALSE(child("lblNewUser")->isVisible()) << "taken as the known learner";
    typePassword(QStringLiteral("pw"));
    click("cmdLogOn");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(0);
    ASSERT_FALSE(gUserName.isEmpty());
    // A finished lesson enters the schedule under gUserName, as the main study window does.
    gCourseDb.execute(QStringLiteral("INSERT INTO RecStudy VALUES (?, '第一册', 1, 'Lesson 1', 1, ?, 0)"),
        { gUserName, day(2) });

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Tom.mem"));
    ASSERT_EQ(LearningRecordFile::Export(gCourseDb, QStringLiteral("Tom"), file),
        LearningRecordFile::ExportResult::Done);
    gCourseDb.execute(QStringLiteral("DELETE FROM RecStudy"));
    gCourseDb.execute(QStringLiteral("DELETE FROM RecUser"));
    const auto outcome = LearningRecordFile::Import(gCourseDb, file, QStringLiteral("pw"));
    EXPECT_EQ(int(outcome.result), int(LearningRecordFile::ImportResult::Done))
        << "the program refuses the file it wrote itself";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RecStudy")), 1);
}
