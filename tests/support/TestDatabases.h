#pragma once
#include <QString>

// Small real database files for tests, made with Connection::create and the tables the program
// reads (text columns that are compared without regard to case are COLLATE NOCASE).
namespace TestDatabases {
inline const QString ContentPassword = QStringLiteral("content-test-password");
inline const QString LearnerPassword = QStringLiteral("learner-test-password");
// The rounds of the key derivation of the test files (the installation builder chooses its own).
inline constexpr int KeyRounds = 4000;

// Book, Lesson, Content, BaseParameter (empty).
bool createContentDatabase(const QString &file, const QString &password = ContentPassword);
// RecUser, RecStudy, RecOption (empty).
bool createLearnerDatabase(const QString &file, const QString &password = LearnerPassword);
// OurWord (empty).
bool createWordBookDatabase(const QString &file, const QString &password = LearnerPassword);
// A program folder with installation.ini ([Databases] Content, Learner, WordBook, KdfIter) and the three
// database files data/tarvessa.ecp, Memory/Course.dat and Memory/NewWord.dat.
bool createInstallation(const QString &folder);
}
