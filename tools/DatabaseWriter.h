#pragma once
#include "CourseModel.h"

#include <QString>

// Lays out the four databases of an installation. Every file is made anew with its password:
// the content database with the course (texts and marks enciphered with key 0), the learner and
// word-book databases with their tables and no rows, the dictionary (meanings and English
// examples enciphered with key 1).
//
// Storage: integers are INTEGER columns; dates and times are TEXT "YYYY-MM-DD HH:MM:SS", so that
// they compare as text in date order; Yes/No columns are INTEGER 0 (No) or 1 (Yes). Names that
// the program looks up (UserName, Items, User, WordName) compare without regard to case.
namespace DatabaseWriter {

// Database files below the program folder ("\" separates folders).
inline constexpr const char *ContentFile = "data\\tarvessa.ecp";
inline constexpr const char *LearnerFile = "Memory\\Course.dat";
inline constexpr const char *WordBookFile = "Memory\\NewWord.dat";
inline constexpr const char *DictionaryFile = "data\\ResourceAl.dat";

// The rounds of the key derivation of every file made here (the cipher library's kdf_iter),
// written into installation.ini beside the passwords ([Databases] KdfIter), where the program
// takes them from. The passwords lie beside the files, so more rounds would protect nothing more;
// these few keep the opening of a file at about a millisecond.
inline constexpr int KeyRounds = 4000;

// Each writes one database file (replacing an older one) with KeyRounds and checks that every
// enciphered field reads back as it was given; false and a reason in error when anything fails.
bool writeContent(const Course &course, const QString &file, const QString &password, QString *error);
bool writeLearner(const QString &file, const QString &password, QString *error);
bool writeWordBook(const QString &file, const QString &password, QString *error);
bool writeDictionary(const QVector<DictionaryEntry> &entries, const QString &file, const QString &password,
                     QString *error);

// All four into the current program folder, with the passwords of its installation settings
// ([Databases] Content, Learner, WordBook, Dictionary) and the cipher keys the program reads there.
bool writeDatabases(const Course &course, QString *error);

// The stored form of a dictionary field (key 1) and the way the dictionary window reads it back.
QString encodeDictionaryField(const QString &text);
QString decodeDictionaryField(const QString &stored);
}
