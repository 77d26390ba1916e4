#pragma once
#include "platform/Database.h"

#include <QString>
#include <optional>

// The pronouncing dictionary data\ResourceAl.dat: one entry per word in RecWord, its meaning and
// English example stored enciphered (key 1), its phonetic in the program's letter code, its
// Chinese example as plain text.
struct DictionaryRecord {
    qint64 wordId = 0;
    QString wordName;
    QString meaning; // deciphered WordMean
    QString phonetic; // WordPhonetic as stored (letter code)
    QString englishExample; // deciphered EnglishExample
    QString chineseExample;
};

class DictionaryLookup {
public:
    // The dictionary file below the program folder and the installation setting of its password.
    static const QString File; // data\ResourceAl.dat
    static const QString PasswordSection; // [Databases]
    static const QString PasswordKey; // Dictionary

    // Opens the program folder's dictionary with the installation's password and key rounds; false
    // (and every lookup finds nothing) when the file is missing, damaged or the settings do not fit.
    bool open();
    bool open(const QString &file, const QString &password, int keyRounds);
    void close();
    bool isOpen() const { return m_db.isOpen(); }

    // The entry whose WordName equals the word, letter case aside (blanks at its ends do not
    // count); an entry spelt exactly as asked comes before one that differs in case. The word is a
    // bound value: no character of it changes what is looked up. Nothing for an empty word, a word
    // not in the dictionary or a closed dictionary.
    std::optional<DictionaryRecord> lookUp(const QString &word);

    // What the dictionary window shows: the word, its meaning, then the two examples, each after
    // an empty line.
    static QString MeanText(const DictionaryRecord &entry);
    // The phonetic between slashes, in IPA letters ("/ həˈləʊ /"); "" when the entry has none.
    static QString PhoneticText(const DictionaryRecord &entry);

    Connection &connection() { return m_db; }

private:
    Connection m_db;
};
