// Pictures of the dictionary and the word book, saved under build/screens for review.
#include "exercises/ExerciseFixture.h"
#include "wordbook/frmNewWord.h"
#include "wordbook/frmWord.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

namespace {
// Gives the full path of a picture and makes its folder first, because saving an image does not
// create folders; mkpath also succeeds when the folder exists.
QString screenFile(const QString &name)
{
    const QString folder = QStringLiteral(TARVESSA_BINARY_DIR) + QStringLiteral("/screens");
    QDir().mkpath(folder);
    return folder + u'/' + name;
}
}

TEST(Screens, DictionaryAndWordBook)
{
    ExerciseFixture f;
    mdlForms::registerForm(QStringLiteral("frmWord"), [] { return new frmWord; });
    mdlForms::registerForm(QStringLiteral("frmNewWord"), [] { return new frmNewWord; });
    // Clears the rows so that the picture shows just the four words added below.
    gNewWordDb.execute(QStringLiteral("DELETE FROM OurWord"));
    // Stored words carry ^ for the apostrophe, so don^t is shown as don't; minutes has NewBool 0
    // and is listed as mastered.
    for (const auto &[word, isNew, number] : { std::tuple { "don^t", 1, 3 }, std::tuple { "work", 1, 3 },
             std::tuple { "minutes", 0, 2 }, std::tuple { "hospital", 1, 5 } })
        gNewWordDb.execute(
            QStringLiteral("INSERT INTO OurWord (User, NewWord, NewBool, Times, RightTimes, ErrTimes, "
                           "Book, Lesson, Number) VALUES (?, ?, ?, 2, 1, 1, 1, 1, ?)"),
            { gUserName, QString::fromUtf8(word), isNew, number });

    f.main.resize(900, 640);
    f.main.show();
    auto *word = static_cast<frmWord *>(mdlForms::form(QStringLiteral("frmWord")));
    // Set before the lookup, as the flag keeps the word from being read aloud.
    word->InWordBook = true;
    word->DockInto(&f.main);
    word->show();
    word->LookUp(QStringLiteral("o'clock"));
    EXPECT_TRUE(word->grab().save(screenFile(QStringLiteral("dictionary.png"))));

    auto *book = static_cast<frmNewWord *>(mdlForms::form(QStringLiteral("frmNewWord")));
    gCurrentForm = book;
    book->show();
    book->chkDisplayWord->setChecked(true);
    // Ends the sentence and word readings, so that they do not change the window while the picture
    // is made.
    book->cmdStop_Click();
    book->cmdStopWord_Click();
    // No Return follows, so the spelling stays in the box and is not checked or counted.
    QTest::keyClicks(book->rtbKeyWord, QStringLiteral("dont"));
    QTest::qWait(50);
    EXPECT_TRUE(book->grab().save(screenFile(QStringLiteral("wordbook.png"))));
    book->Unload();
}
