// A picture of the lesson text window with a loop marked, written under build/screens.
#include "exercises/ExerciseFixture.h"
#include "platform/FileListBox.h"
#include "platform/lvButtons_H.h"
#include "textsearch/frmGame.h"
#include "textsearch/frmSearch.h"
#include "textsearch/frmSound.h"

#include <QLineEdit>
#include <QTextEdit>

#include <QCheckBox>
#include <QDir>
#include <QSlider>
#include <QTreeWidget>

TEST(TextSearchScreens, LessonTextWithALoopMarked)
{
    ExerciseFixture f;
    f.shortLesson(1, 1, 30);
    mdlForms::registerForm(QStringLiteral("frmSound"), [] { return new frmSound; });
    auto *w = static_cast<frmSound *>(mdlForms::form(QStringLiteral("frmSound")));
    w->move(10, 10);
    w->show();
    // The handler is called directly, without a mouse click, so the row has to be made current
    // first.
    w->lsvContent->setCurrentItem(w->lsvContent->topLevelItem(1));
    w->chkAutoRead->setChecked(false);
    w->lsvContent_ItemClick();
    // A at 8 and B at 22 select 14 slider steps, the length checked below. The slider then moves
    // to 12, so the picture shows it between the marks.
    w->sldSound->setValue(8);
    w->cmdA_Click();
    w->sldSound->setValue(22);
    w->cmdB_Click();
    w->sldSound->setValue(12);
    // Lets the event loop deliver pending layout and paint events before the window is grabbed.
    QTest::qWait(50);
    const QString folder = QStringLiteral(TARVESSA_BINARY_DIR "/screens");
    QDir().mkpath(folder);
    EXPECT_TRUE(w->grab().toImage().save(folder + "/frmSound.png"));
    EXPECT_EQ(w->loop().selectionLength, 14);
    // Holds the window open for the given number of milliseconds; a value that is no number reads
    // as 0.
    if (qEnvironmentVariableIsSet("TARVESSA_SCREEN_HOLD"))
        QTest::qWait(qEnvironmentVariableIntValue("TARVESSA_SCREEN_HOLD"));
}

TEST(TextSearchScreens, SearchResultsAndAVideoLesson)
{
    ExerciseFixture f;
    // The index is shared by the whole program, so rows left by an earlier test would otherwise be
    // searched here.
    SearchIndex::program().Reset();
    mdlForms::registerForm(QStringLiteral("frmSearch"), [] { return new frmSearch; });
    auto *search = static_cast<frmSearch *>(mdlForms::form(QStringLiteral("frmSearch")));
    search->move(10, 10);
    search->show();
    QTest::keyClicks(search->rtbKeyWord, "the");
    QTest::keyClick(search->rtbKeyWord, Qt::Key_Return);
    // The search runs in turns of the event loop, and cmdSearch is enabled again at its end. The
    // limit on turns keeps a search that does not end from hanging the run.
    for (int turns = 0; turns < 10000 && !search->cmdSearch->isEnabled(); ++turns)
        QCoreApplication::processEvents();
    // With an empty list topLevelItem(0) would be null, so the test stops here.
    ASSERT_GT(search->lsvContent->topLevelItemCount(), 0);
    search->lsvContent->setCurrentItem(search->lsvContent->topLevelItem(0));
    search->chkAutoRead->setChecked(false);
    search->lsvContent_ItemClick();
    QTest::qWait(50);
    const QString folder = QStringLiteral(TARVESSA_BINARY_DIR "/screens");
    QDir().mkpath(folder);
    EXPECT_TRUE(search->grab().toImage().save(folder + "/frmSearch.png"));
    if (qEnvironmentVariableIsSet("TARVESSA_SCREEN_HOLD"))
        QTest::qWait(qEnvironmentVariableIntValue("TARVESSA_SCREEN_HOLD"));
    mdlForms::unload(QStringLiteral("frmSearch"));

    mdlForms::registerForm(QStringLiteral("frmGame"), [] { return new frmGame; });
    auto *game = static_cast<frmGame *>(mdlForms::form(QStringLiteral("frmGame")));
    game->move(10, 10);
    game->show();
    game->filGame->setCurrentRow(0);
    game->filGame_DblClick();
    game->cmdReadGame_Click();
    // Gives the movie time to bring up a picture before the grab.
    QTest::qWait(600);
    EXPECT_TRUE(game->grab().toImage().save(folder + "/frmGame.png"));
    if (qEnvironmentVariableIsSet("TARVESSA_SCREEN_HOLD"))
        QTest::qWait(qEnvironmentVariableIntValue("TARVESSA_SCREEN_HOLD"));
    SearchIndex::program().Reset();
}
