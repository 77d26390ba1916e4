#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The settings files of an installation, made from the templates of the course folder.
namespace InstallationFiles {
// course/installation.ini -> <out>/installation.ini, with the key rounds of the database files the
// builder makes set in it (settingsWithKeyRounds); the rest of the text unchanged.
bool copyInstallationSettings(const QString &courseFolder, const QString &outFolder, QString *error);
// The settings text with [Databases] KdfIter = rounds: a KdfIter line of that section is replaced,
// else the line (with a comment) comes first in the section, which is added at the end if missing.
QByteArray settingsWithKeyRounds(const QByteArray &text, int rounds);
// course/tq4815.ini (UTF-8) -> <out>/tq4815.dat: the same sections and keys in the Chinese code
// page, every value followed by "?", as the program's colour and font store reads them.
bool writeLookSettings(const QString &courseFolder, const QString &outFolder, QString *error);
// The settings file text for a UTF-8 template text; nothing when a line is not a section, a
// "key=value" line, a comment or blank.
std::optional<QByteArray> lookSettings(const QString &templateText, QString *error);
}
