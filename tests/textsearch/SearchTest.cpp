// The full-text search: keywords, matching rules, the first search building the index and later
// searches filtering it, the results read aloud and printed.
#include "exercises/ExerciseFixture.h"
#include "frame/clsMusic.h"
#include "platform/InstallationSettings.h"
#include "platform/MediaPipeline.h"
#include "platform/PictureBox.h"
#include "platform/lvButtons_H.h"
#include "textsearch/SearchIndex.h"
#include "textsearch/frmSearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>

namespace {
// The place in kSentences plus one becomes the ContentID, which is what the tests compare. An
// empty note is stored as Null.
struct Sentence {
    const char *en, *cn, *note;
};
// Book 1, lesson 1 of the test course.
const Sentence kSentences[] = {
    { "I like it.", "我喜欢它。", "like 喜欢" },
    { "I like it", "我喜欢它", "" },
    { "It's mine.", "是我的。", "" },
    { "The *star* costs 5%.", "星号ABC在这里。", "" },
    { "Say \"hello\" to them!", "对他们说“你好”！", "" },
    { "Then the end; thanks.", "然后结束，谢谢。", "" },
};

// Replaces the sentences of the course with kSentences and keeps the program-wide index from
// carrying rows over between tests. It is reset on both sides: before, because an earlier test may
// have built it, and after, because its rows come from this fixture's course.
struct SearchFixture : ExerciseFixture {
    SearchFixture()
    {
        SearchIndex::program().Reset();
        gContentDb.execute("DELETE FROM Content");
        int id = 1;
        for (const Sentence &s : kSentences)
            insert(1, 1, id++, s.en, s.cn, s.note);
    }
    ~SearchFixture() { SearchIndex::program().Reset(); }
    // Text and times are enciphered with EncodeField before they are stored, while the three
    // numbers stay plain. The rows inserted here share the times 0 and 5, so a test that reads
    // aloud has to set others.
    void insert(int book, int lesson, int id, const QString &en, const QString &cn, const QString &note)
    {
        gContentDb.execute(
            "INSERT INTO Content (BookID, LessonID, ContentID, ContentEn, ContentCn, PromptCn, StartNum, "
            "EndNum) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            { book, lesson, id, mdlEncrypt::EncodeField(en), mdlEncrypt::EncodeField(cn),
                note.isEmpty() ? QVariant() : QVariant(mdlEncrypt::EncodeField(note)),
                mdlEncrypt::EncodeField("0"), mdlEncrypt::EncodeField("5") });
    }
    // Many rows of book 2: count sentences, those with an even number holding "apple".
    void many(int count)
    {
        // One transaction around the loop spares a commit for each row. Lessons hold 50 rows: i =
        // 50 is lesson 1, row 50, and i = 51 is lesson 2, row 1.
        gContentDb.beginTransaction();
        for (int i = 1; i <= count; ++i)
            insert(2, 1 + (i - 1) / 50, 1 + (i - 1) % 50,
                i % 2 ? QString("Row %1 pear.").arg(i) : QString("Row %1 apple.").arg(i), "一行", "");
        gContentDb.commit();
    }
    // The prompts of successive windows gather in the same list, so a test that opens a second
    // window must clear the list or look at its end. The QPointer turns null once the window is
    // deleted, which is how the tests see that it has gone.
    QPointer<frmSearch> open()
    {
        mdlForms::registerForm(QStringLiteral("frmSearch"), [] { return new frmSearch; });
        auto *w = static_cast<frmSearch *>(mdlForms::form(QStringLiteral("frmSearch")));
        // Connected before show(), so that prompts given while the window opens are kept too.
        QObject::connect(w, &ChildWindowFrame::promptShown, [this](const QString &t) { prompts << t; });
        gCurrentForm = w;
        w->show();
        return w;
    }
    // Column 2 holds the ContentID without book or lesson, so the list is unambiguous just for
    // results from a single lesson.
    static QStringList ids(const frmSearch *w)
    {
        QStringList list;
        for (int i = 0; i < w->lsvContent->topLevelItemCount(); ++i)
            list << w->lsvContent->topLevelItem(i)->text(2);
        return list;
    }
    // Types the keyword and starts the search.
    void startSearch(frmSearch *w, const QString &keyword, bool onlyWord)
    {
        w->chkOnlyWord->setChecked(onlyWord);
        w->rtbKeyWord->clear();
        // Key events carry Latin letters only; a Chinese keyword comes as an input method gives it.
        bool latin = true;
        for (QChar c : keyword)
            latin = latin && c.unicode() < 128;
        if (latin)
            QTest::keyClicks(w->rtbKeyWord, keyword);
        else
            w->rtbKeyWord->insert(keyword);
        // The click starts the pass and returns; the caller has to run the event loop for the
        // search to get on.
        QTest::mouseClick(w->cmdSearch, Qt::LeftButton);
    }
    // The whole search, to its end.
    void search(frmSearch *w, const QString &keyword, bool onlyWord)
    {
        startSearch(w, keyword, onlyWord);
        // cmdSearch stays disabled while a search runs, so its return to enabled marks the end.
        // The number of turns is limited so that a stuck search fails the test and does not hang
        // it.
        for (int turns = 0; turns < 10000 && !w->cmdSearch->isEnabled(); ++turns)
            QCoreApplication::processEvents();
        // A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_TRUE(w->cmdSearch->isEnabled()) << "the search did not end";
    }
};
}

TEST(SearchIndex, KeywordsMatchAsTheRulesSay)
{
    // The expected rows hold for the building pass and for the later filter alike; english tells
    // whether the keyword is matched as English or as Chinese.
    struct Case {
        const char *keyword;
        bool onlyWord;
        QStringList found; // ContentIDs
        bool english;
    };
    const Case cases[] = {
        { "it", true, { "1" }, true }, // before a full stop, not last without one, not in "it's"
        { "IT", false, { "1", "2", "3" }, true }, // any part, any case
        { "the", false, { "4", "5", "6" }, true }, // The, them, Then, the
        { "'s", false, { "3" }, true }, // an apostrophe stands for itself
        { "*star*", false, { "4" }, true }, // asterisks too
        { "5%", false, { "4" }, true }, // and a percent sign
        { "\"hello\"", false, { "5" }, true }, // and quotes
        { "end;", false, {}, true }, // the five marks are never found
        { "喜欢", false, { "1", "2" }, false },
        { "星号abc", false, { "4" }, false }, // letters in a Chinese keyword in any case
        { "a星", false, {}, false }, // one Chinese character makes the keyword Chinese
        { "“你好”", false, { "5" }, false },
        { "喜欢", true, {}, false }, // Chinese between blanks is rarely found
    };
    SearchFixture f;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keyword);
        const SearchIndex::Keyword k = SearchIndex::PrepareKeyword(QString::fromUtf8(c.keyword), c.onlyWord);
        EXPECT_EQ(k.english, c.english);
        // The first search of a run and a later one give the same rows.
        SearchIndex &index = SearchIndex::program();
        // Without the reset the index built for the previous keyword would still stand, and the
        // first-search path would be tried for one case alone.
        index.Reset();
        index.Prepare(gContentDb);
        QStringList first;
        // The callback is given rows that do not match as well, since the pass takes in the whole
        // course; the flag picks out the results.
        index.Build(k, [&](int, const SearchIndex::Row &r, bool matched) {
            if (matched)
                first << r.content;
        });
        ASSERT_TRUE(index.isBuilt());
        QStringList later;
        // Filter hands out pointers to rows, used here before the next Reset.
        for (const SearchIndex::Row *r : index.Filter(k))
            later << r->content;
        EXPECT_EQ(first, c.found);
        EXPECT_EQ(later, c.found);
    }
    EXPECT_EQ(SearchIndex::UcaseEn("Hi, you. Why? So; yes!"), QString(" HI  YOU  WHY  SO  YES "));
    // The rows are those left by the last case: sentence 1 in front, sentence 6 at the back.
    EXPECT_EQ(SearchIndex::program().rows().front().note, "like 喜欢");
    EXPECT_EQ(SearchIndex::program().rows().back().note, ""); // a Null note
}

TEST(frmSearch, FirstSearchBuildsTheIndexLaterSearchesFilterIt)
{
    SearchFixture f;
    // With the six sentences this makes the 256 rows named in the prompt; the 125 even ones hold
    // "apple".
    f.many(250);
    QPointer<frmSearch> w = f.open();
    EXPECT_EQ(w->lblCaption->text(), mdlMain::AppTitle + " - 全文检索");
    // A new learner's options.
    EXPECT_TRUE(w->chkAutoRead->isChecked());
    EXPECT_EQ(w->cmbReadTimes->currentText(), "90");
    EXPECT_FALSE(w->chkOnlyWord->isChecked());
    EXPECT_EQ(w->focusWidget(), w->rtbKeyWord);

    f.search(w, "apple", false);
    EXPECT_TRUE(
        f.prompts.contains("正在256组数据中搜索，并为搜索建立索引以便提高您下一次搜索时的速度，请稍后…"));
    EXPECT_EQ(f.prompts.last(), "搜索完成，按照英文匹配共找到125组。");
    EXPECT_EQ(w->lsvContent->topLevelItemCount(), 125);
    EXPECT_TRUE(w->cmdPrint->isEnabled());
    EXPECT_TRUE(w->picInput->isEnabled());
    EXPECT_EQ(w->searchMode(), " － 模糊搜索");

    // An empty keyword changes nothing.
    w->rtbKeyWord->clear();
    QTest::mouseClick(w->cmdSearch, Qt::LeftButton);
    EXPECT_EQ(f.prompts.last(), "没有指定关键词。");
    EXPECT_EQ(w->lsvContent->topLevelItemCount(), 125);

    // More than 200 results: printing is advised against.
    f.search(w, "row", false);
    // The prompt before the last tells which path was taken: this one belongs to filtering, the
    // one about building the index to the first search.
    EXPECT_EQ(f.prompts.at(f.prompts.size() - 2), "正在检索，请稍后……");
    // "row" is in each of the 250 rows of book 2 and in none of the six sentences.
    EXPECT_EQ(w->lsvContent->topLevelItemCount(), 250);
    EXPECT_FALSE(w->cmdPrint->isEnabled());
    EXPECT_EQ(w->lblReview->text(), "搜索到的结果太多，建议不要打印！");

    // The index outlives the window.
    w->chkAutoRead->setChecked(false);
    // The options changed here must come back in the next window, which is a new object.
    w->cmbReadTimes->setCurrentText("3");
    w->close();
    // Runs the event loop so that the closed window is really deleted before the next one is
    // opened.
    QTest::qWait(20);
    EXPECT_TRUE(w.isNull());
    w = f.open();
    EXPECT_FALSE(w->chkAutoRead->isChecked());
    EXPECT_EQ(w->cmbReadTimes->currentText(), "3");
    f.search(w, "喜欢", false);
    EXPECT_EQ(f.prompts.at(f.prompts.size() - 2), "正在检索，请稍后……");
    EXPECT_EQ(f.prompts.last(), "搜索完成，按照中文匹配共找到2组。");
    EXPECT_EQ(SearchFixture::ids(w), (QStringList { "1", "2" }));
}

TEST(frmSearch, FirstSearchAnswersStopAndCloseBetweenItsSteps)
{
    // Three ways to break off the first pass: the first keeps the window, the other two close it.
    enum Action { StopButton, AltF4, CloseButton };
    for (Action action : { StopButton, AltF4, CloseButton }) {
        SCOPED_TRACE(int(action));
        SearchFixture f;
        f.many(1494); // with the six sentences of book 1: 1500, and 747 of them hold "apple"
        QPointer<frmSearch> w = f.open();
        f.startSearch(w, "apple", false);
        // The click is over while the pass goes on: the window answers meanwhile.
        ASSERT_FALSE(SearchIndex::program().isBuilt());
        const QString firstPass
            = "正在1500组数据中搜索，并为搜索建立索引以便提高您下一次搜索时的速度，请稍后…";
        EXPECT_EQ(f.prompts.last(), firstPass);
        EXPECT_FALSE(w->cmdSearch->isEnabled());
        EXPECT_FALSE(w->rtbKeyWord->isEnabled());
        EXPECT_TRUE(w->cmdStop->isEnabled());
        // Between the steps of the pass the progress shows, and the rows found so far.
        QStringList progress;
        // Runs until two different progress texts have been seen, which leaves the pass standing
        // at 1000 of its 1500 rows. The fixture's clock moves on by hand, 100 a turn.
        for (int turns = 0; turns < 1000 && progress.size() < 2; ++turns) {
            QCoreApplication::processEvents();
            const QString text = w->lblReview->text();
            if (!text.isEmpty() && !progress.contains(text))
                progress << text;
            f.clock.advance(100);
        }
        EXPECT_EQ(progress, (QStringList { "已经搜索了500组数据", "已经搜索了1000组数据" }));
        // Book 1 comes first: the first 1000 rows are its 6 sentences and 994 rows of book 2, half
        // of which, 497, hold "apple".
        EXPECT_EQ(w->lsvContent->topLevelItemCount(), (1000 - 6) / 2);

        switch (action) {
        case StopButton:
            QTest::mouseClick(w->cmdStop, Qt::LeftButton);
            EXPECT_EQ(f.prompts.last(), "搜索被终止");
            EXPECT_TRUE(w->cmdSearch->isEnabled());
            EXPECT_TRUE(w->rtbKeyWord->isEnabled());
            break;
        case AltF4:
            QTest::keyClick(w, Qt::Key_F4, Qt::AltModifier);
            // Deletion may still be pending at this point, so a window that is unloaded but not
            // yet deleted counts as closed.
            EXPECT_TRUE(w.isNull() || w->isUnloaded());
            break;
        case CloseButton:
            QTest::mouseClick(w->picWindowState[3], Qt::LeftButton);
            EXPECT_TRUE(w.isNull() || w->isUnloaded());
            break;
        }
        // Nothing of the pass runs on.
        for (int turns = 0; turns < 20; ++turns)
            QCoreApplication::processEvents();
        // Deferred deletions are sent explicitly, as processEvents called outside a running event
        // loop can leave them waiting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A pass broken off must not count as an index, or later searches would filter 1000 rows
        // and miss the rest.
        EXPECT_FALSE(SearchIndex::program().isBuilt());
        if (action == StopButton)
            EXPECT_EQ(w->lsvContent->topLevelItemCount(), (1000 - 6) / 2);
        else
            EXPECT_TRUE(w.isNull());

        // The next search goes through the whole course and finds what an uninterrupted one finds.
        if (!w)
            w = f.open();
        // Cleared so that firstPass, found below, can come from the new search alone.
        f.prompts.clear();
        f.search(w, "apple", false);
        EXPECT_TRUE(f.prompts.contains(firstPass));
        EXPECT_EQ(f.prompts.last(), "搜索完成，按照英文匹配共找到747组。");
        // 747 and not 497 more: the rows left from the stopped pass are not kept beside the new
        // ones.
        EXPECT_EQ(w->lsvContent->topLevelItemCount(), 747);
        EXPECT_TRUE(SearchIndex::program().isBuilt());
        EXPECT_TRUE(w->lblReview->text() == "搜索到的结果太多，建议不要打印！");
    }
}

TEST(frmSearch, PrintLimitOfTwoHundredRows)
{
    SearchFixture f;
    f.many(400); // 200 with "apple"
    QPointer<frmSearch> w = f.open();
    // Whole-word search finds these rows because the full stop after "apple" turns into a blank.
    f.search(w, "apple", true);
    EXPECT_EQ(w->lsvContent->topLevelItemCount(), 200);
    EXPECT_TRUE(w->cmdPrint->isEnabled());
    EXPECT_EQ(w->searchMode(), " － 按单词搜索");
    f.insert(3, 1, 1, "One more apple.", "再来一个", "");
    // The built index does not know the new row; after the reset the next search reads the course
    // again. The 201st result is the first one over the print limit.
    SearchIndex::program().Reset();
    f.search(w, "apple", true);
    EXPECT_EQ(w->lsvContent->topLevelItemCount(), 201);
    EXPECT_FALSE(w->cmdPrint->isEnabled());
}

TEST(frmSearch, ARowReadAloudTheChosenTimes)
{
    SearchFixture f;
    // Gives the sentences times of their own: the second one starts at 5 tenths and ends at 1.0 s,
    // as checked below.
    f.shortLesson(1, 1, 5);
    QPointer<frmSearch> w = f.open();
    QTest::keyClick(w, Qt::Key_F9);
    EXPECT_EQ(f.prompts.last(), "没有当前句，请指定当前句。");
    f.search(w, "like", false);
    ASSERT_EQ(w->lsvContent->topLevelItemCount(), 2);
    w->cmbReadTimes->setCurrentText("3");
    // Collects, in seconds, where the sound stopped at the end of each reading.
    std::vector<double> ends;
    QObject::connect(w, &frmSearch::ReadingEnded,
        [&] { ends.push_back(double(w->player()->pipeline().meter().endNs()) / 1e9); });
    QTreeWidgetItem *second = w->lsvContent->topLevelItem(1);
    QTest::mouseClick(
        w->lsvContent->viewport(), Qt::LeftButton, {}, w->lsvContent->visualItemRect(second).center());
    EXPECT_EQ(w->rtbEnglish->toPlainText(), "I like it");
    EXPECT_EQ(w->txtStart->text(), "5");
    // Both conditions are needed for the end: no readings left to do, and the reading timer
    // stopped.
    ASSERT_TRUE(f.runUntil([&] { return w->lblReadTimes->text() == "0" && !w->readingTimerRunning(); }));
    ASSERT_EQ(ends.size(), 3u);
    for (double e : ends)
        EXPECT_NEAR(e, 1.0, 0.04);
    EXPECT_TRUE(f.prompts.contains("正在朗读英语原文，正在朗读第2遍。"));
    EXPECT_TRUE(f.prompts.contains("正在朗读英语原文，正在朗读第3遍。"));
    EXPECT_EQ(f.prompts.last(), "准备");

    // A later search leaves no current sentence.
    f.search(w, "mine", false);
    QTest::mouseClick(w->cmdRepeat, Qt::LeftButton);
    EXPECT_EQ(f.prompts.last(), "没有当前句，请指定当前句。");
}

TEST(frmSearch, PrintedResultsInThePdf)
{
    SearchFixture f;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("search.pdf");
    QPointer<frmSearch> w = f.open();
    f.search(w, "i", true);
    // Both sentences begin with "I"; the blank put in front of the text lets it match as a whole
    // word.
    ASSERT_EQ(SearchFixture::ids(w), (QStringList { "1", "2" }));
    // Printing goes to this file while the variable is set; it is removed right after the click so
    // that later tests are not affected.
    qputenv("TARVESSA_PRINT_PDF", pdf.toLocal8Bit());
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    qunsetenv("TARVESSA_PRINT_PDF");
    EXPECT_TRUE(f.prompts.contains("正在生成打印文档，请稍后"));
    EXPECT_EQ(f.prompts.last(), "准备");
    QProcess text;
    text.start("pdftotext", { pdf, "-" });
    // pdftotext is a separate program; if it cannot be started, waitForFinished gives false and
    // the test stops here.
    ASSERT_TRUE(text.waitForFinished(20000));
    const QStringList lines = QString::fromUtf8(text.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Blank lines were dropped when splitting. The second sentence has no note, so its Chinese
    // text ends the list.
    const QStringList expected = { "关键词：< i > － 按单词搜索", "◆ Book1 Lesson1 - 1", "I like it.",
        "我喜欢它。", "like 喜欢", "◆ Book1 Lesson1 - 2", "I like it", "我喜欢它" };
    // The lines before the keyword line make up the title; indexOf gives -1 when that line is
    // missing.
    qsizetype at = lines.indexOf(expected.first());
    ASSERT_GE(at, 0) << lines.join('|').toStdString();
    // The title may wrap where the page is too narrow for it at its size.
    const auto withoutSpaces = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); };
    EXPECT_TRUE(withoutSpaces(lines.mid(0, at).join(QString()))
                    .contains(withoutSpaces("英语句子检索结果[" + InstallationSettings::value("Print", "SiteText") + "]")))
        << lines.join('|').toStdString();
    EXPECT_EQ(lines.mid(at, expected.size()), expected);
}

TEST(frmSearch, ResultRowChosenWithTheKeysBecomesTheCurrentSentence)
{
    SearchFixture f;
    QPointer<frmSearch> w = f.open();
    // Off, so that choosing a row only shows it and starts no reading.
    w->chkAutoRead->setChecked(false);
    f.search(w, "like", false);
    ASSERT_EQ(SearchFixture::ids(w), (QStringList { "1", "2" }));
    QTreeWidgetItem *first = w->lsvContent->topLevelItem(0);
    QTest::mouseClick(
        w->lsvContent->viewport(), Qt::LeftButton, {}, w->lsvContent->visualItemRect(first).center());
    ASSERT_EQ(w->rtbEnglish->toPlainText(), "I like it.");
    // The arrow keys move to another result row: it is the current sentence, as a clicked one is.
    struct Step {
        Qt::Key key;
        int row;
        const char *english, *chinese;
    };
    // The line feed after the Chinese text stays even when there is no note to follow it.
    const Step steps[] = { { Qt::Key_Down, 1, "I like it", "我喜欢它\n" },
        { Qt::Key_Up, 0, "I like it.", "我喜欢它。\nlike 喜欢" } };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.row);
        QTest::keyClick(w->lsvContent, s.key);
        // Checked first, so that a key that did not move the row is not mistaken for a text that
        // did not follow.
        ASSERT_EQ(w->lsvContent->indexOfTopLevelItem(w->lsvContent->currentItem()), s.row);
        EXPECT_EQ(w->rtbEnglish->toPlainText().toStdString(), s.english);
        EXPECT_EQ(w->rtbChinese->toPlainText().toStdString(), s.chinese);
    }
}
