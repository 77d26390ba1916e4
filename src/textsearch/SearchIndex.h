#pragma once
#include "platform/Database.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The sentence index of the full-text search: every sentence of the course deciphered once per
// program run, by the first search, and kept in memory; later searches filter it.
class SearchIndex {
public:
    // One sentence, its fields in the order of the index.
    struct Row {
        QString book, lesson, content, start, end, english, chinese, note;
        // One blank, then the English text in upper case with "," "." "?" ";" "!" as blanks.
        QString ucaseEn;
        // The translation in upper case (its letters are compared without regard to case).
        QString upperCn;
    };
    // A keyword ready for matching.
    struct Keyword {
        QString text; // as matched: with its blanks when whole words are searched
        QString upper; // text in upper case
        bool english = true;
        bool isEmpty() const { return text.isEmpty(); }
    };

    // The one index of the program run.
    static SearchIndex &program();

    // The keyword from the typed text: between two blanks when only whole words are searched.
    static Keyword PrepareKeyword(const QString &typed, bool onlyWord);
    // True when every character is a single-byte character of the Chinese code page.
    static bool IsEnglish(const QString &keyword);
    static QString UcaseEn(const QString &english);
    // English keywords are looked for in UcaseEn, Chinese ones in the translation; letters are
    // compared without regard to case, and every character of the keyword stands for itself.
    static bool Matches(const Row &row, const Keyword &keyword);

    // Opens the stored sentences of the content connection for the first search (once a run).
    void Prepare(Connection &db);
    bool isPrepared() const { return m_prepared; }
    bool isBuilt() const { return m_built; }
    // The number of stored sentences the first search goes through.
    int sourceCount() const;

    // Runs for every row of the first search in order: its number from 0, the row, whether it matched.
    using Each = std::function<void(int, const Row &, bool)>;
    // The first search: every stored row is deciphered into the index and matched as it comes.
    // Marks the index built, also when the content could not be read.
    void Build(const Keyword &keyword, const Each &each);
    // The first search in steps, so that the window can answer between them: deciphers and matches
    // up to count further rows as Build does; true once the last row is in and the index is built.
    bool BuildStep(const Keyword &keyword, int count, const Each &each);
    // The rows the first search has gone through so far (every row once the index is built).
    int builtCount() const { return int(m_rows.size()); }
    // Forgets the rows of a first search that was stopped: the next one starts at the first row.
    void AbandonBuild();
    // A later search: the matching rows in index order.
    std::vector<const Row *> Filter(const Keyword &keyword) const;
    const std::vector<Row> &rows() const { return m_rows; }

    // Forgets everything (tests start a new run).
    void Reset();

private:
    // All rows' texts of one kind one after another, each ended by a separator, and where each
    // row's text starts: a search runs over one long text instead of row after row.
    struct Column {
        QString text;
        std::vector<qsizetype> starts;
    };
    void buildColumns();
    std::vector<const Row *> find(const Column &column, const QString &needle) const;

    std::unique_ptr<Recordset> m_source;
    Column m_english;
    Column m_chinese;
    std::vector<Row> m_rows;
    bool m_prepared = false;
    bool m_built = false;
};
