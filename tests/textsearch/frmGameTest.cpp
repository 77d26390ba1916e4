// The video lessons: the list of Datg, a movie played from its enciphered file with no deciphered
// copy left, its note, the two window sizes, the splitter and the link.
#include "textsearch/frmGame.h"
#include "exercises/ExerciseFixture.h"
#include "frame/clsMusic.h"
#include "platform/FileListBox.h"
#include "platform/InstallationSettings.h"
#include "platform/PictureBox.h"
#include "platform/Twips.h"
#include "platform/VideoWidget.h"
#include "platform/lvButtons_H.h"

#include <QDir>
#include <QPointer>
#include <QRandomGenerator>
#include <QTextEdit>

namespace {
QPointer<frmGame> openGame()
{
    mdlForms::registerForm(QStringLiteral("frmGame"), [] { return new frmGame; });
    auto *w = static_cast<frmGame *>(mdlForms::form(QStringLiteral("frmGame")));
    gCurrentForm = w;
    w->show();
    return w;
}
void doubleClick(frmGame *w, int row)
{
    QListWidgetItem *item = w->filGame->item(row);
    w->filGame->setCurrentItem(item);
    const QPoint at = w->filGame->visualItemRect(item).center();
    QTest::mouseClick(w->filGame->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w->filGame->viewport(), Qt::LeftButton, {}, at);
}
}

TEST(frmGame, MoviesPlayFromTheirEncipheredFilesWithTheirNotes)
{
    ExerciseFixture f;
    // Something with an extension is no video lesson.
    QFile other(f.installation.file("Datg/readme.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    QPointer<frmGame> w = openGame();
    EXPECT_EQ(w->lblCaption->text(), mdlMain::AppTitle + " - 知识要积累");
    ASSERT_EQ(w->filGame->count(), 3);
    EXPECT_EQ(w->filGame->item(0)->text(), "01 冠词a和an");
    EXPECT_EQ(w->lblTele->text(), InstallationSettings::value("Game", "LinkText"));

    doubleClick(w, 0);
    EXPECT_EQ(w->lblDisplayTB->text(), "01 冠词a和an");
    EXPECT_TRUE(w->rtbReadGame->toPlainText().contains("辅音"));
    EXPECT_TRUE(w->player()->HasVideo());
    EXPECT_TRUE(w->player()->HasAudio());
    ASSERT_TRUE(waitUntil([&] {
        auto *video = w->swfGame->findChild<VideoWidget *>();
        return video && video->framesShown() > 0;
    }));
    // The picture keeps its shape: 4:3 inside the movie area.
    const QImage frame = w->swfGame->findChild<VideoWidget *>()->frame();
    EXPECT_EQ(frame.width() * 3, frame.height() * 4);
    // Loaded again: still no deciphered copy anywhere in the folder.
    doubleClick(w, 0);
    EXPECT_TRUE(QDir(f.installation.file("Datg")).entryList({ "*.gm" }).isEmpty());

    doubleClick(w, 2);
    EXPECT_EQ(w->rtbReadGame->toPlainText(), "这么简单,还需要说明吗 :)");
    EXPECT_FALSE(w->rtbReadGame->isVisible());
    QTest::mouseClick(w->cmdReadGame, Qt::LeftButton);
    EXPECT_TRUE(w->rtbReadGame->isVisible());
}

TEST(frmGame, SizesSplitterAndLink)
{
    ExerciseFixture f;
    QPointer<frmGame> w = openGame();
    const QSize small(Twips::toPixels(7620), Twips::toPixels(5520));
    EXPECT_EQ(w->size(), small);
    QTest::mouseClick(w->cmdResize, Qt::LeftButton);
    EXPECT_EQ(w->size(), QSize(Twips::toPixels(10470), Twips::toPixels(8160)));
    EXPECT_EQ(w->cmdResize->caption(), "变小");
    QTest::mouseClick(w->cmdResize, Qt::LeftButton);
    EXPECT_EQ(w->size(), small);
    EXPECT_EQ(w->cmdResize->caption(), "变大");

    // Dropped on the movie at its top: the label ends where the movie began.
    const int movieTop = w->swfGame->y();
    w->picHeight_Drop(w->swfGame, 0);
    EXPECT_NEAR(w->lblDisplayTB->geometry().bottom() + 1, movieTop, 1);
    // Dropped on the label at a small height: the movie moves up.
    const int before = w->swfGame->y();
    w->picHeight_Drop(w->lblDisplayTB, 6);
    EXPECT_LT(w->swfGame->y(), before);
    EXPECT_NEAR(w->lblDisplayTB->height(), 6, 1);

    QStringList opened;
    const auto keep = frmGame::openWithDesktop;
    frmGame::openWithDesktop = [&](const QString &a) {
        opened << a;
        return true;
    };
    QTest::mouseClick(w->lblTele, Qt::LeftButton);
    frmGame::openWithDesktop = keep;
    EXPECT_EQ(opened, QStringList { InstallationSettings::value("Game", "LinkUrl") });

    w->close();
    QTest::qWait(20);
    EXPECT_TRUE(w.isNull());
}

// Drops at 0 and far beyond the window keep the bar and the movie inside it, also after the switch
// back to the small size; the bar can still be dragged afterwards.
TEST(frmGame, SplitterStaysInsideTheWindow)
{
    ExerciseFixture f;
    QPointer<frmGame> w = openGame();
    const auto inside = [&] {
        EXPECT_GE(w->lblDisplayTB->height(), 0);
        EXPECT_GE(w->swfGame->height(), 0);
        EXPECT_LE(w->picHeight->geometry().bottom(), w->client()->height());
        EXPECT_LE(w->swfGame->geometry().bottom(), w->client()->height());
    };
    w->picHeight_Drop(w->lblDisplayTB, 0);
    EXPECT_EQ(w->lblDisplayTB->height(), 0);
    EXPECT_EQ(w->picHeight->y(), w->lblDisplayTB->y());
    inside();
    for (const int y : { 5000, 100000 }) {
        w->picHeight_Drop(w->swfGame, y);
        inside();
    }
    QTest::mouseClick(w->cmdResize, Qt::LeftButton);
    w->picHeight_Drop(w->swfGame, 100000);
    inside();
    QTest::mouseClick(w->cmdResize, Qt::LeftButton);
    inside();

    // Dragged with the mouse from the bar onto the movie: the name ends at the release point.
    w->picHeight_Drop(w->lblDisplayTB, 20);
    const int target = w->swfGame->y() + 40;
    QTest::mousePress(w->picHeight, Qt::LeftButton, {}, QPoint(20, 2));
    QTest::mouseRelease(w->picHeight, Qt::LeftButton, {}, QPoint(20, target - w->picHeight->y()));
    EXPECT_NEAR(w->picHeight->y(), target, 1);
    inside();
}

// The list runs down to the bottom of the window, like the movie and the note; the caption buttons
// follow the right edge at both sizes; texts that look like markup are shown as they are.
TEST(frmGame, LayoutFillsTheWindowAtBothSizes)
{
    ExerciseFixture f;
    QPointer<frmGame> w = openGame();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int bottom = Twips::toPixels(Twips::fromPixels(w->client()->height()) - 50);
        EXPECT_NEAR(w->filGame->geometry().bottom() + 1, bottom, 1);
        EXPECT_NEAR(w->swfGame->geometry().bottom() + 1, bottom, 1);
        EXPECT_NEAR(w->rtbReadGame->geometry().bottom() + 1, bottom, 1);
        EXPECT_LT(w->cmdResize->geometry().bottom(), w->filGame->y());
        EXPECT_LT(w->lblTele->geometry().bottom(), w->filGame->y());
        EXPECT_LE(w->filGame->geometry().right(), w->lblDisplayTB->x());
        EXPECT_EQ(w->picWindowState[0]->geometry().right() + 1, w->picWindowState[1]->x());
        EXPECT_LT(w->lblCaption->geometry().right(), w->picWindowState[0]->x());
        QTest::mouseClick(w->cmdResize, Qt::LeftButton);
    }
    for (QLabel *label : { w->lblDisplayTB, w->lblTs, w->lblTele })
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
}

// Files that hold no movie play nothing and leave no copy, yet the name and the note follow; a
// plain-text note keeps its lines, a note that cannot be read keeps the note shown before.
TEST(frmGame, FilesWithoutAMovieShowNothing)
{
    ExerciseFixture f;
    QByteArray noise(4096, '\0');
    for (char &c : noise)
        c = char(QRandomGenerator::global()->bounded(256));
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        { "empty", {} },
        { "short", QByteArray(100, 'x') },
        { "header only", QByteArray(208, 'y') },
        { "noise", noise },
        { "text", QByteArray("Not a video at all.\n").repeated(200) },
        { "<b>bold", QByteArray(300, 'z') },
    };
    const QString datg = f.installation.file("Datg");
    for (const Case &c : cases) {
        QFile out(datg + "/" + c.name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
    }
    ASSERT_TRUE(QDir().mkpath(datg + "/noise.red"));
    {
        QFile note(datg + "/text.red");
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write("first line\nsecond & third\n");
    }
    QPointer<frmGame> w = openGame();
    const auto row = [&](const QString &name) {
        const auto found = w->filGame->findItems(name, Qt::MatchExactly);
        return found.size() == 1 ? w->filGame->row(found.first()) : -1;
    };
    const int good = row("01 冠词a和an");
    ASSERT_GE(good, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        doubleClick(w, good);
        const QString goodNote = w->rtbReadGame->toPlainText();
        ASSERT_GE(row(c.name), 0);
        doubleClick(w, row(c.name));
        EXPECT_TRUE(QDir(datg).entryList({ "*.gm" }).isEmpty());
        EXPECT_FALSE(w->player()->HasVideo());
        EXPECT_NE(w->player()->State(), 1);
        EXPECT_EQ(w->lblDisplayTB->text(), c.name);
        QString expected = frmGame::kNoNote;
        if (QLatin1String(c.name) == QLatin1String("noise"))
            expected = goodNote;
        else if (QLatin1String(c.name) == QLatin1String("text"))
            expected = "first line\nsecond & third\n";
        EXPECT_EQ(w->rtbReadGame->toPlainText(), expected);
    }
    // A rich-text note keeps its formatting.
    doubleClick(w, good);
    EXPECT_TRUE(w->rtbReadGame->toHtml().contains("font-weight"));
}

// Without the folder, or with an empty one, the list is empty and a double-click changes nothing.
TEST(frmGame, AMissingOrEmptyFolderListsNothing)
{
    for (const bool folder : { false, true }) {
        SCOPED_TRACE(folder ? "empty folder" : "no folder");
        ExerciseFixture f;
        const QString datg = f.installation.file("Datg");
        ASSERT_TRUE(QDir(datg).removeRecursively());
        if (folder) {
            ASSERT_TRUE(QDir().mkpath(datg));
        }
        QPointer<frmGame> w = openGame();
        EXPECT_EQ(w->filGame->count(), 0);
        const QString name = w->lblDisplayTB->text(), note = w->rtbReadGame->toPlainText();
        w->filGame_DblClick();
        EXPECT_EQ(w->player(), nullptr);
        EXPECT_EQ(w->lblDisplayTB->text(), name);
        EXPECT_EQ(w->rtbReadGame->toPlainText(), note);
        w->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
