/*
 * Holds the sentences of the Content table in memory and finds those containing a keyword. Prepare
 * opens the query, BuildStep turns its records into rows and reports each one, and after the last
 * record buildColumns joins the rows' search texts into two long strings for Filter to scan.
 * Prepare has to come before the first BuildStep, which otherwise finishes at once with no rows.
 * Filter returns pointers into m_rows, so they are good only until the rows are cleared or
 * rebuilt.
 */
#include "textsearch/SearchIndex.h"

#include "frame/mdlEncrypt.h"
#include "platform/CodePage.h"
#include "textsearch/LessonText.h"

#include <QStringMatcher>

#include <algorithm>
#include <limits>

namespace {
// Ends each row's text in the long texts of the filter; a keyword never holds it.
constexpr QChar kSeparator = QChar(0x0001);
const QString kSource
    = QStringLiteral("Select BookID,LessonID,ContentID,StartNum,EndNum,ContentEn,ContentCn,PromptCn "
                     "from Content order by BookID,LessonID,ContentID");
}

SearchIndex &SearchIndex::program()
{
    static SearchIndex index;
    return index;
}

// For a whole-word search the spaces become part of the keyword: "cat" turns into " CAT " and is
// found in "The cat.", which UcaseEn stores as " THE CAT ".
SearchIndex::Keyword SearchIndex::PrepareKeyword(const QString &typed, bool onlyWord)
{
    Keyword k;
    k.text = onlyWord ? QLatin1Char(' ') + typed + QLatin1Char(' ') : typed;
    k.upper = k.text.toUpper();
    k.english = IsEnglish(k.text);
    return k;
}

// A keyword is English when its hex text has exactly two digits per character, so "cat" must give
// six. Otherwise the search goes to the Chinese texts.
bool SearchIndex::IsEnglish(const QString &keyword)
{
    return mdlEncrypt::TextToHex(keyword).size() == 2 * keyword.size();
}

// The leading space lets the first word of a sentence match as a whole word. "Yes, sir." becomes "
// YES  SIR ".
QString SearchIndex::UcaseEn(const QString &english)
{
    QString u = QLatin1Char(' ') + english.toUpper();
    for (QChar &c : u) {
        const char16_t ch = c.unicode();
        if (ch == u',' || ch == u'.' || ch == u'?' || ch == u';' || ch == u'!')
            c = QLatin1Char(' ');
    }
    return u;
}

bool SearchIndex::Matches(const Row &row, const Keyword &keyword)
{
    if (keyword.english)
        return row.ucaseEn.contains(keyword.upper);
    return row.upperCn.contains(keyword.upper);
}

void SearchIndex::Prepare(Connection &db)
{
    if (m_prepared)
        return;
    // Set before the query is opened, so a failed open is not tried again until Reset.
    m_prepared = true;
    m_source = std::make_unique<Recordset>();
    if (!db.isOpen() || !m_source->open(db, kSource))
        m_source.reset();
}

// BuildStep lets go of the source when it finishes, so the count must be taken between Prepare and
// the end of the build.
int SearchIndex::sourceCount() const
{
    return m_source && m_source->isOpen() ? m_source->recordCount() : 0;
}

void SearchIndex::Build(const Keyword &keyword, const Each &each)
{
    BuildStep(keyword, std::numeric_limits<int>::max(), each);
}

// Returns false while records remain, and the next call goes on where the record set stands. With
// 250 records and a count of 100, the calls take 100, 100 and 50 records and return false, false
// and true.
bool SearchIndex::BuildStep(const Keyword &keyword, int count, const Each &each)
{
    if (m_built)
        return true;
    if (m_source && m_source->isOpen()) {
        // No rows yet means a fresh start, also after AbandonBuild, so the record set is rewound.
        if (m_rows.empty()) {
            m_rows.reserve(size_t(std::max(0, m_source->recordCount())));
            m_source->moveFirst();
        }
        for (int n = 0; n < count && !m_source->eof(); ++n, m_source->moveNext()) {
            Row r;
            r.book = m_source->text(QStringLiteral("BookID"));
            r.lesson = m_source->text(QStringLiteral("LessonID"));
            LessonText::Sentence sentence = LessonText::ReadSentence(*m_source);
            r.content = std::move(sentence.id);
            r.start = std::move(sentence.start);
            r.end = std::move(sentence.end);
            r.english = std::move(sentence.english);
            r.chinese = std::move(sentence.chinese);
            r.note = std::move(sentence.note);
            r.ucaseEn = UcaseEn(r.english);
            r.upperCn = r.chinese.toUpper();
            // Must be worked out before the row is moved into m_rows, which empties r.
            const bool matched = Matches(r, keyword);
            m_rows.push_back(std::move(r));
            if (each)
                each(int(m_rows.size()) - 1, m_rows.back(), matched);
        }
        if (!m_source->eof())
            return false;
    }
    m_source.reset();
    buildColumns();
    m_built = true;
    return true;
}

// The source stays open and m_prepared stays set, so the next BuildStep starts over without
// another Prepare. A finished index is kept.
void SearchIndex::AbandonBuild()
{
    if (!m_built)
        m_rows.clear();
}

// starts holds where each row's text begins, plus one closing entry equal to the total length.
// Rows " A" and " BC" take 3 and 4 characters with their separators, giving starts 0, 3 and 7.
void SearchIndex::buildColumns()
{
    for (Column *c : { &m_english, &m_chinese }) {
        c->text.clear();
        c->starts.clear();
        c->starts.reserve(m_rows.size() + 1);
    }
    qsizetype en = 0, cn = 0;
    for (const Row &r : m_rows) {
        en += r.ucaseEn.size() + 1;
        cn += r.upperCn.size() + 1;
    }
    m_english.text.reserve(en);
    m_chinese.text.reserve(cn);
    for (const Row &r : m_rows) {
        m_english.starts.push_back(m_english.text.size());
        m_english.text += r.ucaseEn;
        m_english.text += kSeparator;
        m_chinese.starts.push_back(m_chinese.text.size());
        m_chinese.text += r.upperCn;
        m_chinese.text += kSeparator;
    }
    m_english.starts.push_back(m_english.text.size());
    m_chinese.starts.push_back(m_chinese.text.size());
}

// The separators keep a hit from running across two rows. With starts 0, 3 and 7, a hit at 4 makes
// upper_bound point to 7, so the row is 1 and the search goes on from 7. That way a row is listed
// once however often it holds the needle.
std::vector<const SearchIndex::Row *> SearchIndex::find(const Column &column, const QString &needle) const
{
    std::vector<const Row *> found;
    const QStringMatcher matcher(needle, Qt::CaseSensitive);
    qsizetype from = 0;
    while (true) {
        const qsizetype at = matcher.indexIn(column.text, from);
        if (at < 0)
            break;
        // The row whose text holds the hit; the search goes on with the next row.
        const auto next = std::upper_bound(column.starts.begin(), column.starts.end(), at);
        const size_t row = size_t(next - column.starts.begin()) - 1;
        if (row >= m_rows.size())
            break;
        found.push_back(&m_rows[row]);
        from = *next;
    }
    return found;
}

std::vector<const SearchIndex::Row *> SearchIndex::Filter(const Keyword &keyword) const
{
    // An empty needle would be found in every row, so it gives no result instead.
    if (keyword.upper.isEmpty())
        return {};
    // Such a keyword could match across the end of a row in the joined text, so the rows are
    // tested one by one.
    if (keyword.upper.contains(kSeparator)) {
        std::vector<const Row *> found;
        for (const Row &r : m_rows)
            if (Matches(r, keyword))
                found.push_back(&r);
        return found;
    }
    return find(keyword.english ? m_english : m_chinese, keyword.upper);
}

// Clears both flags along with the data, so Prepare can open the query again and a new build can
// run.
void SearchIndex::Reset()
{
    m_source.reset();
    m_rows.clear();
    m_english = {};
    m_chinese = {};
    m_prepared = false;
    m_built = false;
}
