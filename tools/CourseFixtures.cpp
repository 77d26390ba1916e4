/*
 * Builds made-up course and dictionary content from short phrase tables and running counters,
 * without reading a file. generatedCourse draws the parts of each sentence from a small
 * pseudo-random generator with a fixed seed, opens books and lessons as the sentence count reaches
 * their boundaries, and leaves the audio marks to fillMissingMarks at the end. generatedDictionary
 * draws nothing: its entries differ only by their position in the list.
 */
#include "CourseFixtures.h"

#include "frame/mdlPhonetic.h"

namespace {
// Each English table has a Chinese one that is read with the same number, so a pair must keep the
// same length and order: entry 4 is "Tom" here and "汤姆" in SubjectsCn.
const char *const Subjects[] = { "I", "You", "We", "They", "Tom", "Anna", "My sister", "The teacher" };
const char *const Verbs[] = { "like", "don't like", "want", "can see", "often read", "buy", "need", "find" };
const char *const Objects[] = { "the red book", "a cup of tea", "two apples", "the old bike",
                                "her new phone", "some bread", "the big map", "a small box" };
const char *const Endings[] = { ".", " today.", " every day.", " - it's true!", ", I think.", " at 7 o'clock." };
const char *const SubjectsCn[] = { "我", "你", "我们", "他们", "汤姆", "安娜", "我姐姐", "老师" };
const char *const VerbsCn[] = { "喜欢", "不喜欢", "想要", "能看见", "常读", "买", "需要", "找到" };
const char *const ObjectsCn[] = { "那本红色的书", "一杯茶", "两个苹果", "那辆旧自行车",
                                  "她的新手机", "一些面包", "那张大地图", "一个小盒子" };
const char *const EndingsCn[] = { "。", "，今天。", "，每天。", "——真的！", "，我想。", "，在七点钟。" };

template <typename T, std::size_t N>
const T &pick(const T (&items)[N], unsigned n)
{
    // N comes from the array itself, so every n lands inside it: 13 picks entry 5 of the eight
    // subjects but entry 1 of the six endings.
    return items[n % N];
}
}

namespace CourseFixtures {

Course generatedCourse(int sentenceCount, int sentencesPerLesson, int lessonsPerBook)
{
    sentenceCount = std::max(sentenceCount, 1);
    sentencesPerLesson = std::max(sentencesPerLesson, 1);
    lessonsPerBook = std::max(lessonsPerBook, 1);
    Course course;
    course.dataVersion = QStringLiteral("fixture");
    course.soundVersion = QStringLiteral("fixture");
    unsigned seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after a few steps, and pick() would use just
        // those for a table of eight, so the upper half is returned.
        return seed >> 16;
    };
    for (int n = 0; n < sentenceCount; ++n) {
        // With 10 sentences to a lesson and 20 lessons to a book, a book starts at n = 0, 200,
        // 400. Each of these is also a multiple of 10, so a new book gets its first lesson in the
        // same pass.
        if (n % (sentencesPerLesson * lessonsPerBook) == 0) {
            CourseBook book;
            book.id = course.books.size() + 1;
            book.nameCn = QStringLiteral("练习册 %1").arg(book.id);
            course.books.append(book);
        }
        // Taken only after the append above, which may move the books in memory.
        CourseBook &book = course.books.last();
        if (n % sentencesPerLesson == 0) {
            CourseLesson lesson;
            lesson.id = book.lessons.size() + 1;
            lesson.nameEn = QStringLiteral("Practice %1").arg(lesson.id);
            lesson.nameCn = QStringLiteral("练习 %1").arg(lesson.id);
            book.lessons.append(lesson);
        }
        const unsigned s = next(), v = next(), o = next(), e = next();
        CourseSentence sentence;
        sentence.en = QString::fromUtf8(pick(Subjects, s)) + QLatin1Char(' ') + QString::fromUtf8(pick(Verbs, v))
            + QLatin1Char(' ') + QString::fromUtf8(pick(Objects, o)) + QString::fromUtf8(pick(Endings, e));
        sentence.cn = QString::fromUtf8(pick(SubjectsCn, s)) + QString::fromUtf8(pick(VerbsCn, v))
            + QString::fromUtf8(pick(ObjectsCn, o)) + QString::fromUtf8(pick(EndingsCn, e));
        if (n % 3 == 0)
            sentence.note = QStringLiteral("第 %1 句的学习提示：注意动词的用法。").arg(n + 1);
        book.lessons.last().sentences.append(sentence);
    }
    fillMissingMarks(course);
    return course;
}

QVector<DictionaryEntry> generatedDictionary(int wordCount)
{
    QVector<DictionaryEntry> entries;
    entries.reserve(wordCount);
    for (int i = 1; i <= wordCount; ++i) {
        DictionaryEntry e;
        // The intervals count from word 1: word 10 is the first with "'s", odd words have an
        // example, and words 7, 14, 21 have no recording.
        e.word = i % 10 == 0 ? QStringLiteral("word%1's").arg(i) : QStringLiteral("word%1").arg(i);
        e.phonetic = *mdlPhonetic::PhoneticCode(QStringLiteral("ˈwɜːd θriː ʃæŋ ʒʊ"));
        e.meaning = QStringLiteral("第 %1 个词的意思").arg(i);
        if (i % 2 == 1) {
            e.exampleEn = QStringLiteral("This is word %1, isn't it?").arg(i);
            e.exampleCn = QStringLiteral("这是第 %1 个词，对吗？").arg(i);
        }
        e.recording = i % 7 != 0;
        entries.append(e);
    }
    return entries;
}

}
