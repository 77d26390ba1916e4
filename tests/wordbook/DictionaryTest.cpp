// The pronouncing dictionary: lookups on the demo's real dictionary file, the recordings through
// the fake sound sink, and the docking of the panel in its host windows.
#include "frame/mdlDataBase.h"
#include "frame/mdlEncrypt.h"
#include "frame/mdlForms.h"
#include "frame/mdlPhonetic.h"
#include "platform/EffectPlayer.h"
#include "platform/Fonts.h"
#include "platform/InstallationSettings.h"
#include "platform/lvButtons_H.h"
#include "support/TestInstallation.h"
#include "wordbook/DictionaryDock.h"
#include "wordbook/DictionaryLookup.h"
#include "wordbook/WordRecording.h"
#include "wordbook/frmWord.h"

#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {
QString password()
{
    return InstallationSettings::value(QStringLiteral("Databases"), QStringLiteral("Dictionary"));
}

// A dictionary window on a copied installation, with a plain stand-in for the main window.
struct DictionaryFixture {
    TestInstallation installation;
    QWidget main;
    DictionaryFixture()
    {
        main.setObjectName(QStringLiteral("frmTarvessa"));
        main.resize(900, 700);
        mdlForms::registerForm(QStringLiteral("frmTarvessa"), [this] { return &main; });
        mdlForms::form(QStringLiteral("frmTarvessa"));
        mdlForms::registerForm(QStringLiteral("frmWord"), [] { return new frmWord; });
    }
    ~DictionaryFixture() { mdlForms::unload(QStringLiteral("frmWord")); }
    frmWord *word() { return static_cast<frmWord *>(mdlForms::form(QStringLiteral("frmWord"))); }
    void writeFile(const QString &relative, const QByteArray &bytes)
    {
        QFile f(installation.file(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};
}

// Every word is a value of the query: quotes, wildcards, blanks, Chinese and long texts find
// exactly the entry spelt so (letter case aside, the exact spelling first) or nothing.
TEST(DictionaryLookup, FindsExactlyTheWordAsked)
{
    TestInstallation installation;
    DictionaryLookup lookup;
    ASSERT_TRUE(lookup.open());
    // A second spelling of a word that differs only in case, added after the demo's entries.
    ASSERT_TRUE(lookup.connection().execute(
        QStringLiteral(
            "INSERT INTO RecWord (WordID, WordName, WordMean, WordPhonetic) VALUES (100000, ?, ?, ?)"),
        { QStringLiteral("Hello"),
            mdlEncrypt::CipherHex(1, mdlEncrypt::GetCipherKey(1), mdlEncrypt::TextToHex("问候")),
            QStringLiteral("h@'l@U") }));
    struct Case {
        QString asked;
        QString found; // "" for nothing
    };
    const Case cases[] = {
        { "hello", "hello" },
        { "Hello", "Hello" },
        { "HELLO", "hello" },
        { "  hello ", "hello" },
        { "it's", "it's" },
        { "It's", "it's" },
        { "o'clock", "o'clock" },
        { "I'm", "I'm" },
        { "monday", "Monday" },
        { "it''s", "" },
        { "it", "it" },
        { "i", "I" },
        { "itx", "" },
        { "'", "" },
        { "x' OR '1'='1", "" },
        { "\"hello\"", "" },
        { "hel%", "" },
        { "%", "" },
        { "hel*", "" },
        { "*", "" },
        { "h_llo", "" },
        { "你好", "" },
        { "0", "" },
        { "", "" },
        { "   ", "" },
        { QString(500, u'a'), "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.asked.toStdString());
        const auto entry = lookup.lookUp(c.asked);
        EXPECT_EQ(entry ? entry->wordName : QString(), c.found);
    }
    // What the window shows of an entry: meaning and examples decoded, the phonetic in IPA.
    const auto entry = lookup.lookUp(QStringLiteral("it's"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(DictionaryLookup::MeanText(*entry),
        QStringLiteral("it's\n它是（it is 的缩写）\n\nIt's cold today.\n\n今天很冷。"));
    EXPECT_EQ(DictionaryLookup::PhoneticText(*entry), QStringLiteral("/ ɪts /"));
    const auto hello = lookup.lookUp(QStringLiteral("hello"));
    ASSERT_TRUE(hello);
    EXPECT_EQ(DictionaryLookup::MeanText(*hello), QStringLiteral("hello\n你好；（打电话时）喂\n\n\n\n"));
    EXPECT_EQ(DictionaryLookup::PhoneticText(*hello), QStringLiteral("/ həˈləʊ /"));
}

// A dictionary that cannot be read leaves every lookup empty and fails nothing.
TEST(DictionaryLookup, UnreadableDictionaryShowsNothing)
{
    enum Kind { Missing, Damaged, Empty, WrongPassword };
    for (const Kind kind : { Missing, Damaged, Empty, WrongPassword }) {
        SCOPED_TRACE(int(kind));
        DictionaryFixture f;
        const QString file = f.installation.file(QStringLiteral("data/ResourceAl.dat"));
        if (kind == Missing)
            QFile::remove(file);
        if (kind == Damaged)
            f.writeFile(QStringLiteral("data/ResourceAl.dat"), QByteArray(4096, 'x'));
        if (kind == Empty)
            f.writeFile(QStringLiteral("data/ResourceAl.dat"), QByteArray());
        DictionaryLookup lookup;
        if (kind == WrongPassword) {
            EXPECT_FALSE(
                lookup.open(file, password() + QStringLiteral("x"), mdlDataBase::KeyRounds().value_or(0)));
        } else {
            EXPECT_FALSE(lookup.open());
        }
        EXPECT_FALSE(lookup.lookUp(QStringLiteral("hello")));
        if (kind != WrongPassword) {
            frmWord *w = f.word();
            w->InWordBook = true;
            w->LookUp(QStringLiteral("hello"));
            EXPECT_FALSE(w->isDictionaryOpen());
            EXPECT_TRUE(w->lblMean->text().isEmpty());
            EXPECT_TRUE(w->lblPhonetic->text().isEmpty());
            EXPECT_FALSE(w->cmdRead->isEnabled());
        }
    }
}

// Writing lblWord looks the word up at once; the phonetic's font holds every IPA letter.
TEST(frmWord, WritingTheWordBoxShowsTheEntry)
{
    DictionaryFixture f;
    frmWord *w = f.word();
    w->InWordBook = true;
    w->lblWord->setText(QStringLiteral("o'clock"));
    EXPECT_EQ(w->lblMean->text(), QStringLiteral("o'clock\n……点钟\n\nIt's nine o'clock.\n\n现在九点。"));
    EXPECT_EQ(w->lblPhonetic->text(), QStringLiteral("/ əˈklɒk /"));
    EXPECT_TRUE(w->cmdRead->isEnabled());
    const QFontMetrics metrics(w->lblPhonetic->font());
    for (const auto &r : mdlPhonetic::Replacements())
        EXPECT_TRUE(metrics.inFontUcs4(r.ipa.unicode())) << QString(r.ipa).toStdString();

    // A word without an entry empties the panel; typing into the box looks up as writing does.
    w->lblWord->setText(QStringLiteral("zzz"));
    EXPECT_TRUE(w->lblMean->text().isEmpty());
    EXPECT_TRUE(w->lblPhonetic->text().isEmpty());
    EXPECT_FALSE(w->cmdRead->isEnabled());
    w->lblWord->clear();
    QTest::keyClicks(w->lblWord, QStringLiteral("bed"));
    EXPECT_TRUE(w->lblMean->text().startsWith(QStringLiteral("bed\n床")));
    EXPECT_FALSE(w->isReading());
}

// At the panel's designed size every line of an entry can be read: the meaning label is as tall
// as its text wrapped at its width, and what the panel does not show at once comes into view with
// the mouse wheel over it, its last line as well as its first. An entry without examples ("hello"
// ends in empty lines) is shown whole, with nothing to scroll.
TEST(frmWord, EveryLineOfAnEntryCanBeRead)
{
    // The faces the program sets its windows in.
    Fonts::install();
    DictionaryFixture f;
    {
        DictionaryLookup lookup;
        ASSERT_TRUE(lookup.open());
        const auto enciphered = [](const QString &text) {
            return mdlEncrypt::CipherHex(1, mdlEncrypt::GetCipherKey(1), mdlEncrypt::TextToHex(text));
        };
        ASSERT_TRUE(lookup.connection().execute(
            QStringLiteral("INSERT INTO RecWord (WordID, WordName, WordMean, WordPhonetic, EnglishExample, "
                           "ChineseExample) VALUES (100001, 'holidays', ?, 'hQl@deIz', ?, ?)"),
            { enciphered(QStringLiteral(
                  "假期；节日；休假（复数）；（英国英语）度假，外出旅行的一段时间，通常指学校或"
                  "工作单位放假的日子")),
                enciphered(QStringLiteral("The children spent their long summer holidays at their "
                                          "grandparents' farm by the sea.")),
                QStringLiteral("孩子们在海边祖父母的农场里度过了漫长的暑假。") }));
    }
    f.main.show();
    frmWord *w = f.word();
    w->InWordBook = true;
    w->DockInto(&f.main);
    w->show();
    const QSize designed = w->size();
    // The wheel turned over the meaning, passed up from the label as the platform passes it.
    const auto wheel = [w](int steps) {
        for (int i = 0; i < 30; ++i)
            for (QWidget *to = w->lblMean; to && to != w; to = to->parentWidget()) {
                const QPoint at = to->rect().center();
                QWheelEvent e(QPointF(at), QPointF(to->mapToGlobal(at)), QPoint(), QPoint(0, 120 * steps),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(to, &e);
                if (e.isAccepted())
                    break;
            }
    };
    for (const char *word : { "hello", "I'm", "good", "holidays" }) {
        SCOPED_TRACE(word);
        w->LookUp(QString::fromUtf8(word));
        QCoreApplication::processEvents();
        QLabel *mean = w->lblMean;
        ASSERT_TRUE(mean->text().startsWith(QString::fromUtf8(word)));
        const QString lines = mean->text().trimmed();
        EXPECT_GE(mean->height(),
            mean->fontMetrics()
                .boundingRect(QRect(0, 0, mean->width(), 10000), Qt::TextWordWrap, lines)
                .height());
        if (mean->text().endsWith(u'\n'))
            EXPECT_EQ(mean->visibleRegion().boundingRect(), mean->rect());
        wheel(-1);
        const QRect bottom = mean->visibleRegion().boundingRect();
        EXPECT_EQ(bottom.bottom(), mean->height() - 1);
        EXPECT_EQ(bottom.width(), mean->width());
        wheel(1);
        EXPECT_EQ(mean->visibleRegion().boundingRect().top(), 0);
    }
    EXPECT_EQ(w->size(), designed);
}

// A looked-up word is read aloud from its deciphered copy, which goes when the reading ends;
// the word book's flag keeps the dictionary quiet.
TEST(frmWord, ReadsTheRecordingAndRemovesTheCopy)
{
    DictionaryFixture f;
    frmWord *w = f.word();
    const QString temp = WordRecording::DictionaryTempFile();
    QSignalSpy done(w->player(), &EffectPlayer::finished);

    w->LookUp(QStringLiteral("hello"));
    ASSERT_TRUE(w->isReading());
    EXPECT_TRUE(QFile::exists(temp));
    ASSERT_TRUE(done.wait(10000));
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_GT(w->player()->meter().buffers(), 0);

    // The read button plays it again; the stop button ends it and removes the copy.
    QTest::mouseClick(w->cmdRead, Qt::LeftButton);
    ASSERT_TRUE(w->isReading());
    QTest::mouseClick(w->cmdStop, Qt::LeftButton);
    EXPECT_FALSE(w->isReading());
    EXPECT_FALSE(QFile::exists(temp));

    w->InWordBook = true;
    w->LookUp(QStringLiteral("bed"));
    EXPECT_FALSE(w->isReading());
    EXPECT_TRUE(w->cmdRead->isEnabled());
}

// Recordings that are missing, empty or no longer than their enciphered head are not played, and
// no copy of an earlier word is played in their place.
TEST(frmWord, WordsWithoutAPlayableRecordingStayQuiet)
{
    DictionaryFixture f;
    frmWord *w = f.word();
    f.writeFile(QStringLiteral("WordSound/bed.snd"), QByteArray());
    f.writeFile(QStringLiteral("WordSound/book.snd"), QByteArray(208, '\x11'));
    const QString temp = WordRecording::DictionaryTempFile();
    for (const char *word : { "dragon", "bed", "book", "../installation" }) {
        SCOPED_TRACE(word);
        // A copy of another word lies about, as after an interrupted reading.
        f.writeFile(QStringLiteral("data/") + QFileInfo(temp).fileName(), QByteArray(4000, '\x22'));
        w->LookUp(QString::fromUtf8(word));
        EXPECT_FALSE(w->cmdRead->isEnabled());
        EXPECT_FALSE(w->isReading());
        w->cmdRead_Click();
        EXPECT_FALSE(w->isReading());
        EXPECT_FALSE(WordRecording::Decipher(QString::fromUtf8(word), temp));
        EXPECT_FALSE(QFile::exists(temp));
    }
    EXPECT_TRUE(WordRecording::Exists(QStringLiteral("monday"))); // Monday.snd
    EXPECT_FALSE(WordRecording::Exists(QStringLiteral("..")));
}

// The panel docks at the host's bottom-right corner, follows it while the host changes size,
// can be dragged inside the host, and goes back to the main window when a host hands it back or
// goes away.
TEST(frmWord, DocksInHostsAndComesBack)
{
    DictionaryFixture f;
    f.main.show();
    QWidget host;
    host.resize(800, 600);
    host.show();
    frmWord *w = f.word();
    w->show();
    const auto atCorner = [w](QWidget *h) {
        return w->parentWidget() == h && w->geometry().bottomRight() == h->rect().bottomRight();
    };

    DictionaryDock::DockInto(&host);
    EXPECT_TRUE(atCorner(&host));
    EXPECT_TRUE(w->isVisible());
    host.resize(1000, 760);
    EXPECT_TRUE(atCorner(&host));
    host.resize(640, 480);
    EXPECT_TRUE(atCorner(&host));
    host.resize(1000, 760);

    // Dragged by its face with real mouse events; it stays where it was put while the host grows,
    // and comes back to the corner when a shrinking host would leave it outside.
    QTest::mousePress(w->lblMean, Qt::LeftButton, {}, w->lblMean->rect().center());
    QMouseEvent move(QEvent::MouseMove, QPointF(w->lblMean->rect().center() - QPoint(200, 150)),
        QPointF(w->lblMean->mapToGlobal(w->lblMean->rect().center() - QPoint(200, 150))), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->lblMean, &move);
    QTest::mouseRelease(w->lblMean, Qt::LeftButton, {}, w->lblMean->rect().center() - QPoint(200, 150));
    const QPoint dragged = w->pos();
    EXPECT_EQ(dragged, QPoint(1000 - w->width() - 200, 760 - w->height() - 150));
    host.resize(1100, 800);
    EXPECT_EQ(w->pos(), dragged);
    host.resize(dragged.x() - 10, dragged.y() - 10);
    EXPECT_TRUE(atCorner(&host));

    DictionaryDock::HandBack();
    EXPECT_TRUE(atCorner(&f.main));
    EXPECT_TRUE(w->isVisible());

    // A hidden panel stays hidden when it moves; a host that is deleted gives it back first.
    w->hide();
    auto *passing = new QWidget;
    passing->resize(500, 400);
    DictionaryDock::DockInto(passing);
    EXPECT_TRUE(atCorner(passing));
    EXPECT_TRUE(w->isHidden());
    passing->deleteLater();
    QCoreApplication::sendPostedEvents(passing, QEvent::DeferredDelete);
    QPointer<frmWord> alive(w);
    ASSERT_TRUE(alive);
    EXPECT_EQ(w->parentWidget(), &f.main);
}
