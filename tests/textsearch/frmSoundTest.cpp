// The lesson text window: readings that stop at their end marks, the A-B loop, the recorder,
// printing, options, and closing the window in the middle of things.
#include "textsearch/frmSound.h"
#include "textsearch/frmSearch.h"
#include "exercises/ExerciseFixture.h"
#include "frame/SkinTestWindow.h"
#include "frame/clsMusic.h"
#include "platform/InstallationSettings.h"
#include "platform/MediaPipeline.h"
#include "platform/VoiceRecorder.h"
#include "platform/lvButtons_H.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QMenu>
#include <QComboBox>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>

namespace {
struct SoundFixture : ExerciseFixture {
    std::vector<double> ends; // where the sound really stopped, seconds, at each end of a reading
    std::vector<int> endRows; // the row read at each end

    QPointer<frmSound> open()
    {
        mdlForms::registerForm(QStringLiteral("frmSound"), [] { return new frmSound; });
        auto *w = static_cast<frmSound *>(mdlForms::form(QStringLiteral("frmSound")));
        // The main window adds the lesson to the caption before it shows the window.
        w->lblCaption->setText(w->lblCaption->text() + "(" + cmbLesson->currentText() + ")");
        QObject::connect(w, &ChildWindowFrame::promptShown, [this](const QString &t) { prompts << t; });
        gCurrentForm = w;
        w->show();
        QObject::connect(w, &frmSound::ReadingEnded, [this, w] {
            ends.push_back(double(w->player()->pipeline().meter().endNs()) / 1e9);
            endRows.push_back(w->currentRow());
        });
        return w;
    }
    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
    bool idle(frmSound *w) { return w->lblReadTimes->text() == "0" && !w->readingTimerRunning(); }
};
}

TEST(frmSound, OneSentenceReadTheChosenTimesStoppingAtItsEndMark)
{
    SoundFixture f;
    f.shortLesson(1, 1, 6);
    QPointer<frmSound> w = f.open();
    EXPECT_EQ(w->lblCaption->text(), mdlMain::AppTitle + " - 课文(Lesson 1)");
    ASSERT_GE(w->lsvContent->topLevelItemCount(), 3);
    // Loading never reads, even with auto-read on.
    EXPECT_TRUE(w->chkAutoRead->isChecked());
    EXPECT_EQ(w->player()->State(), 0);
    EXPECT_EQ(w->cmbReadTimes->count(), 28);
    EXPECT_EQ(w->cmbReadTimes->currentText(), "2");

    // Second row: the texts and the slider follow it.
    w->chkAutoRead->setChecked(false);
    QTreeWidgetItem *second = w->lsvContent->topLevelItem(1);
    QTest::mouseClick(
        w->lsvContent->viewport(), Qt::LeftButton, {}, w->lsvContent->visualItemRect(second).center());
    EXPECT_EQ(w->currentRow(), 1);
    EXPECT_EQ(w->txtStart->text(), "6");
    EXPECT_EQ(w->txtEnd->text(), "12");
    EXPECT_EQ(w->sldSound->maximum(), 6);
    EXPECT_EQ(w->rtbEnglish->toPlainText().toStdString(), w->sentences()[1].english.toStdString());
    EXPECT_TRUE(w->rtbChinese->toPlainText().startsWith(w->sentences()[1].chinese + "\n"));

    w->cmbReadTimes->setCurrentText("3");
    f.prompts.clear();
    QTest::keyClick(w, Qt::Key_F9);
    EXPECT_EQ(w->lblReview->text(), "朗读当前句");
    ASSERT_TRUE(f.runUntil([&] { return f.idle(w); }));
    EXPECT_TRUE(f.prompts.contains("正在朗读英语原文，正在朗读第2遍。"));
    EXPECT_TRUE(f.prompts.contains("正在朗读英语原文，正在朗读第3遍。"));
    EXPECT_EQ(f.prompts.last(), "准备");
    ASSERT_EQ(f.ends.size(), 3u);
    for (double end : f.ends)
        EXPECT_NEAR(end, 1.2, 0.04);
    EXPECT_EQ(w->sldSound->value(), w->sldSound->maximum());
    EXPECT_FALSE(w->imgSound[0]->isVisible());
    EXPECT_TRUE(w->imgSound[1]->isVisible());
}

TEST(frmSound, RowChosenWithTheKeyboardBecomesTheCurrentSentence)
{
    SoundFixture f;
    f.shortLesson(1, 1, 6);
    QPointer<frmSound> w = f.open();
    w->chkAutoRead->setChecked(false);
    ASSERT_GE(w->lsvContent->topLevelItemCount(), 3);
    ASSERT_EQ(w->currentRow(), 0);
    // The arrow key selects the second row: its marks and texts are the current sentence, the one
    // "读这句" reads.
    w->lsvContent->setFocus();
    QTest::keyClick(w->lsvContent, Qt::Key_Down);
    ASSERT_EQ(w->currentRow(), 1);
    EXPECT_EQ(w->txtStart->text().toStdString(), w->sentences()[1].start.toStdString());
    EXPECT_EQ(w->txtEnd->text().toStdString(), w->sentences()[1].end.toStdString());
    EXPECT_EQ(w->rtbEnglish->toPlainText().toStdString(), w->sentences()[1].english.toStdString());
}

TEST(frmSound, WholeTextReadSentenceBySentenceToTheEnd)
{
    SoundFixture f;
    f.keepSentences(1, 1, 3);
    f.shortLesson(1, 1, 5);
    QPointer<frmSound> w = f.open();
    w->cmbReadTimes->setCurrentText("1");
    f.click(w->cmdReal[0]);
    EXPECT_TRUE(w->wholeTextReading());
    EXPECT_EQ(w->lblReview->text(), "朗读全文");
    for (QWidget *c : std::initializer_list<QWidget *> {
             w->cmdA, w->cmdB, w->cmdAB, w->cmdNoAB, w->sldSound, w->cmdReal[1] })
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    // Compare during the whole text only says so.
    w->cmdMci_Click(3);
    ASSERT_TRUE(f.runUntil([&] { return !w->wholeTextReading(); }));
    EXPECT_EQ(f.endRows, (std::vector<int> { 0, 1, 2 }));
    ASSERT_EQ(f.ends.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(f.ends[i], 0.5 * double(i + 1), 0.04) << i;
    EXPECT_EQ(f.prompts.last(), "准备");
    EXPECT_TRUE(w->lblReview->text().isEmpty());
    EXPECT_TRUE(w->cmdReal[1]->isEnabled());
    EXPECT_TRUE(w->cmdA->isEnabled());
}

TEST(frmSound, ABLoopRepeatsTheMarkedStretch)
{
    SoundFixture f;
    f.shortLesson(1, 1, 10);
    QPointer<frmSound> w = f.open();
    w->chkAutoRead->setChecked(false);
    w->cmbReadTimes->setCurrentText("3");
    // A at 0.3 s into the first sentence, B at 0.7 s.
    w->sldSound->setValue(3);
    f.click(w->cmdA);
    w->sldSound->setValue(7);
    f.click(w->cmdB);
    EXPECT_EQ(w->txtA->text(), "3");
    EXPECT_EQ(w->txtB->text(), "7");
    // Each pass: where its sound began and ended.
    std::vector<double> starts;
    QObject::connect(w, &frmSound::ReadingEnded, [&] {
        starts.push_back(double(w->player()->pipeline().meter().firstStartNs()) / 1e9);
        w->player()->pipeline().meter().reset();
    });
    w->player()->pipeline().meter().reset();
    f.click(w->cmdAB);
    ASSERT_TRUE(f.runUntil([&] { return f.idle(w); }));
    ASSERT_EQ(f.ends.size(), 3u);
    for (double end : f.ends)
        EXPECT_NEAR(end, 0.7, 0.04);
    ASSERT_EQ(starts.size(), 3u);
    for (double start : starts)
        EXPECT_NEAR(start, 0.3, 0.04);

    // A row click keeps the marks; "读这句" drops them and reads the whole sentence.
    w->lsvContent_ItemClick();
    EXPECT_EQ(w->txtA->text(), "3");
    f.ends.clear();
    w->cmbReadTimes->setCurrentText("1");
    f.click(w->cmdReal[1]);
    EXPECT_TRUE(w->txtA->text().isEmpty());
    EXPECT_TRUE(w->txtB->text().isEmpty());
    ASSERT_TRUE(f.runUntil([&] { return f.idle(w); }));
    ASSERT_EQ(f.ends.size(), 1u);
    EXPECT_NEAR(f.ends[0], 1.0, 0.04);
}

TEST(frmSound, EmptyLessonAndLessonWithoutAudio)
{
    SoundFixture f;
    f.keepSentences(1, 1, 0);
    QPointer<frmSound> w = f.open();
    EXPECT_EQ(w->lsvContent->topLevelItemCount(), 0);
    f.click(w->cmdReal[0]);
    EXPECT_EQ(f.prompts.last(), "本课没有内容");
    f.click(w->cmdReal[1]);
    EXPECT_EQ(f.prompts.last(), "没有当前句，请指定当前句。");
    f.click(w->cmdMci[3]);
    EXPECT_EQ(f.prompts.last(), "你还没有录音");
    w->close();
    QTest::qWait(20);

    f.setLesson(1, 2);
    QFile::remove(f.installation.file("sound/1/2.snd"));
    w = f.open();
    ASSERT_GE(w->lsvContent->topLevelItemCount(), 1);
    f.click(w->cmdReal[0]);
    EXPECT_EQ(f.prompts.last(), "没找到语音文件。");
    EXPECT_FALSE(w->wholeTextReading());
    EXPECT_TRUE(w->cmdReal[1]->isEnabled());
    EXPECT_FALSE(w->readingTimerRunning());
}

TEST(frmSound, RecorderRecordsPlaysAndCompares)
{
    qputenv("TARVESSA_AUDIO_SOURCE", "test");
    SoundFixture f;
    f.shortLesson(1, 1, 5);
    QPointer<frmSound> w = f.open();
    w->chkAutoRead->setChecked(false);
    EXPECT_TRUE(frmSound::RecordingFile().startsWith(f.installation.file("data")));
    f.click(w->cmdMci[1]); // stop without a recording
    EXPECT_EQ(f.prompts.last(), "准备");
    f.click(w->cmdMci[3]);
    EXPECT_EQ(f.prompts.last(), "你还没有录音");

    QTest::keyClick(w, Qt::Key_F10);
    ASSERT_TRUE(w->recorder()->isRecording());
    QTest::keyClick(w, Qt::Key_F10); // pressed twice: a new recording
    ASSERT_TRUE(w->recorder()->isRecording());
    QTest::qWait(1200);
    f.clock.advance(500);
    EXPECT_TRUE(f.prompts.last().startsWith("正在录音，")) << f.prompts.last().toStdString();
    EXPECT_TRUE(f.prompts.last().endsWith(" 秒"));
    f.click(w->cmdMci[1]);
    EXPECT_FALSE(w->recorder()->isRecording());
    EXPECT_NEAR(w->recorder()->lengthMs(), 1200, 300);
    EXPECT_TRUE(QFile::exists(frmSound::RecordingFile()));

    // Compare: the sentence once, then the recording.
    w->cmbReadTimes->setCurrentText("3");
    f.prompts.clear();
    QTest::keyClick(w, Qt::Key_F11);
    EXPECT_TRUE(w->comparePending());
    ASSERT_TRUE(f.runUntil([&] { return !w->comparePending(); }));
    EXPECT_EQ(f.ends.size(), 1u);
    EXPECT_EQ(w->recordingPlayer()->State(), 1);
    EXPECT_TRUE(f.runUntil([&] { return f.prompts.last().startsWith("正在播放录音，"); }, 2000));
    ASSERT_TRUE(waitUntil([&] { return w->recordingPlayer()->pipeline().atEnd(); }, 5000));
    f.clock.advance(500);
    EXPECT_EQ(f.prompts.last(), "准备");
    EXPECT_FALSE(w->recorderUpdating());
    EXPECT_EQ(f.ends.size(), 1u); // the sentence was read once only

    // Closing during a recording stops it and removes the file.
    f.click(w->cmdMci[0]);
    ASSERT_TRUE(w->recorder()->isRecording());
    QTest::keyClick(w, Qt::Key_F4, Qt::AltModifier);
    QTest::qWait(20);
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(QFile::exists(frmSound::RecordingFile()));
}

TEST(frmSound, ClosedDuringReadingAndLoopLeavesNothingRunning)
{
    SoundFixture f;
    f.shortLesson(1, 1, 20);
    QPointer<frmSound> w = f.open();
    w->cmbReadTimes->setCurrentText("5");
    f.click(w->cmdReal[0]);
    ASSERT_TRUE(f.runUntil([&] { return w->player()->State() == 1; }, 2000));
    w->picWindowState_Click(3);
    QTest::qWait(20);
    EXPECT_TRUE(w.isNull());
    f.clock.advance(1000); // no timer of the closed window fires

    w = f.open();
    w->sldSound->setValue(5);
    f.click(w->cmdA);
    f.click(w->cmdAB);
    ASSERT_TRUE(f.runUntil([&] { return w->player()->State() == 1; }, 2000));
    w->close();
    QTest::qWait(20);
    EXPECT_TRUE(w.isNull());
    f.clock.advance(1000);
}

TEST(frmSound, OptionsVideoAndVolumeTool)
{
    SoundFixture f;
    f.setLesson(1, 2);
    QPointer<frmSound> w = f.open();
    EXPECT_FALSE(w->cmdVideo->isEnabled()); // the lesson has no video
    w->chkAutoRead->setChecked(false);
    w->cmbReadTimes->setCurrentText("40");
    w->close();
    QTest::qWait(20);

    // The demo installation holds the video of the first lesson.
    f.setLesson(1, 1);
    ASSERT_TRUE(QFile::exists(f.installation.file("video/book1-001.rm")));
    QStringList opened;
    const auto keep = frmSound::openWithDesktop;
    frmSound::openWithDesktop = [&](const QString &file) {
        opened << file;
        return true;
    };
    w = f.open();
    EXPECT_FALSE(w->chkAutoRead->isChecked());
    EXPECT_EQ(w->cmbReadTimes->currentText(), "40");
    ASSERT_TRUE(w->cmdVideo->isEnabled());
    f.click(w->cmdVideo);
    EXPECT_EQ(opened, QStringList { f.installation.file("video/book1-001.rm") });
    frmSound::openWithDesktop = keep;

    // A volume tool that cannot start: the button is disabled.
    QFile ini(f.installation.file("installation.ini"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("\n[Tools]\nRecordVolume=/nonexistent/volume-tool -r\n");
    ini.close();
    InstallationSettings::reload();
    f.click(w->cmdVolumeRec);
    EXPECT_FALSE(w->cmdVolumeRec->isEnabled());
    InstallationSettings::reload();
}

TEST(frmSound, PrintedLessonInThePdf)
{
    SoundFixture f;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("lesson.pdf");
    qputenv("TARVESSA_PRINT_PDF", pdf.toLocal8Bit());
    QPointer<frmSound> w = f.open();
    f.click(w->cmdPrint);
    qunsetenv("TARVESSA_PRINT_PDF");
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess text;
    text.start("pdftotext", { "-layout", pdf, "-" });
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    const QString site = InstallationSettings::value("Print", "SiteText");
    qsizetype at = printed.indexOf("英语课文 [ " + site + " ]");
    EXPECT_GE(at, 0) << printed.toStdString();
    at = printed.indexOf("第1册 - Lesson 1", at);
    EXPECT_GE(at, 0);
    for (const LessonText::Sentence &s : w->sentences()) {
        for (const QString &line : { s.id + ". " + s.english.left(20), s.chinese.left(8), s.note.left(8) }) {
            if (line.isEmpty())
                continue;
            const qsizetype next = printed.indexOf(line, at);
            EXPECT_GE(next, 0) << line.toStdString();
            if (next >= 0)
                at = next;
        }
    }

    // No printer (a PDF that cannot be written stands for it).
    qputenv("TARVESSA_PRINT_PDF", dir.filePath("no/such/folder/x.pdf").toLocal8Bit());
    f.click(w->cmdPrint);
    qunsetenv("TARVESSA_PRINT_PDF");
    EXPECT_EQ(f.prompts.last(), "没有安装打印机！");
}

// Alt+Space maximises the window while a mark box has the focus, and leaves the box's mark alone
// (the box selects its whole text on getting the focus, so a typed blank would replace it).
TEST(frmSound, AltSpaceInTheStartMarkBoxLeavesTheMark)
{
    SoundFixture f;
    QPointer<frmSound> w = f.open();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const QString start = w->txtStart->text();
    ASSERT_FALSE(start.isEmpty());
    w->txtStart->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w->txtStart);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::AltModifier);
    EXPECT_TRUE(w->isMaximized());
    EXPECT_EQ(w->txtStart->text(), start);
}

// 文字颜色 of the colour menu, chosen with real right-clicks on the status labels of the lesson text
// and search windows, colours the label's text at once.
TEST(frmSound, TextColourOfTheMenuShowsOnTheStatusLabels)
{
    SoundFixture f;
    f.shortLesson(1, 1, 6);
    mdlForms::registerForm(QStringLiteral("frmSearch"), [] { return new frmSearch; });
    const QColor blue(0, 0, 250);
    for (const char *name : {"frmSound", "frmSearch"}) {
        SCOPED_TRACE(name);
        QPointer<QWidget> w = name == QByteArray("frmSound") ? static_cast<QWidget *>(f.open().data())
                                                             : mdlForms::form(QString::fromLatin1(name));
        ASSERT_TRUE(w);
        gCurrentForm = w;
        w->show();
        auto *label = w->findChild<QLabel *>(QStringLiteral("lblReview"));
        ASSERT_NE(label, nullptr);
        label->setText(QStringLiteral("朗读当前句"));
        // The menu opens; 文字颜色 is chosen with the keyboard; the colour dialog answers blue.
        bool chosen = false;
        whenOpen([](QWidget *open) {
            auto *menu = qobject_cast<QMenu *>(open);
            if (!menu)
                return false;
            for (QAction *a : menu->actions())
                if (a->isVisible() && a->text() == QStringLiteral("文字颜色"))
                    menu->setActiveAction(a);
            QTest::keyClick(menu, Qt::Key_Return);
            return true;
        });
        whenOpen([&](QWidget *open) {
            auto *dialog = qobject_cast<QColorDialog *>(open);
            if (!dialog)
                return false;
            dialog->setCurrentColor(blue);
            dialog->accept();
            chosen = true;
            return true;
        });
        QTest::mouseClick(label, Qt::RightButton, {}, QPoint(3, 3));
        ASSERT_TRUE(chosen);
        // The small text is drawn smoothed: its strokes come out a little lighter than the colour.
        const QImage drawn = label->grab().toImage();
        bool blueText = false;
        for (int y = 0; y < drawn.height() && !blueText; ++y)
            for (int x = 0; x < drawn.width() && !blueText; ++x) {
                const QColor c = drawn.pixelColor(x, y);
                blueText = c.blue() > 200 && c.red() < 60 && c.green() < 60;
            }
        EXPECT_TRUE(blueText);
        w->close();
    }
}
