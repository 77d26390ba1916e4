// Pictures of the exercise windows in the middle of a question, written under build/screens.
#include "exercises/ExerciseFixture.h"
#include "exercises/frmChoose.h"
#include "exercises/frmConverse.h"

#include <QDir>
#include <QLineEdit>
#include <QTextEdit>

namespace {
// Drives the choice window and the dictation window to a state partway through a question and
// saves what each draws as PNG files. Both are registered as forms, created through mdlForms and
// shown before any input is sent. The short real-time waits let Qt process pending events before a
// grab, while the fixture's clock is moved by hand.
QString screensFolder()
{
    const QString folder = QStringLiteral(TARVESSA_BINARY_DIR "/screens");
    QDir().mkpath(folder);
    return folder;
}
}

TEST(ExerciseScreens, ChooseAndConverseInTheMiddleOfAQuestion)
{
    ExerciseFixture f;
    f.setLesson(1, 2);
    mdlForms::registerForm(QStringLiteral("frmChoose"), [] { return new frmChoose; });
    auto *choose = static_cast<frmChoose *>(mdlForms::form(QStringLiteral("frmChoose")));
    choose->move(10, 10);
    choose->show();
    ASSERT_TRUE(choose->question());
    f.clock.advance(400);
    // One position past the right one, wrapped at four, is a wrong answer: right 3 gives 0.
    choose->lblAnswer_Click((choose->rightPosition() + 1) % 4);
    QTest::qWait(50);
    const QImage chooseShot = choose->grab().toImage();
    EXPECT_TRUE(chooseShot.save(screensFolder() + "/frmChoose.png"));
    EXPECT_GT(chooseShot.width(), 600);
    choose->picWindowState_Click(2);
    QTest::qWait(50);
    EXPECT_TRUE(choose->grab().toImage().save(screensFolder() + "/frmChoose-maximised.png"));
    mdlForms::unload(QStringLiteral("frmChoose"));

    mdlForms::registerForm(QStringLiteral("frmConverse"), [] { return new frmConverse; });
    auto *converse = static_cast<frmConverse *>(mdlForms::form(QStringLiteral("frmConverse")));
    converse->move(10, 10);
    converse->show();
    QTest::keyClick(converse, Qt::Key_S, Qt::AltModifier);
    const QString first = converse->dictation().lstWord.value(0);
    QTest::keyClicks(converse->rtbKeyWord, first);
    QTest::keyClick(converse->rtbKeyWord, Qt::Key_Space);
    // No Space follows, so this text stays in the box unchecked, beside the word already found.
    QTest::keyClicks(converse->rtbKeyWord, "wrod");
    QTest::qWait(50);
    EXPECT_TRUE(converse->rtbInput->toPlainText().startsWith(first));
    EXPECT_TRUE(converse->grab().toImage().save(screensFolder() + "/frmConverse.png"));
    // The value is in milliseconds; text that is not a number counts as 0.
    if (qEnvironmentVariableIsSet("TARVESSA_SCREEN_HOLD"))
        QTest::qWait(qEnvironmentVariableIntValue("TARVESSA_SCREEN_HOLD"));
}
