/*
 * Makes the settings files of an installation from the templates in the course folder. Each writer
 * reads its template, has a text function (settingsWithKeyRounds or lookSettings) build the new
 * content in memory, and saves it through QSaveFile. The target therefore gets either the whole
 * new content or stays as it was.
 */
#include "InstallationFiles.h"

#include "CourseModel.h"
#include "DatabaseWriter.h"

#include "frame/mdlDataBase.h"
#include "frame/mdlEncrypt.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace InstallationFiles {

bool copyInstallationSettings(const QString &courseFolder, const QString &outFolder, QString *error)
{
    const QString from = QDir(courseFolder).filePath(QStringLiteral("installation.ini"));
    const QString to = QDir(outFolder).filePath(QStringLiteral("installation.ini"));
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 cannot be read").arg(from);
        return false;
    }
    const QByteArray text = settingsWithKeyRounds(in.readAll(), DatabaseWriter::KeyRounds);
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        *error = QStringLiteral("%1 cannot be written").arg(to);
        return false;
    }
    // Set after the commit, which puts a new file in the target's place: the owner may write,
    // everyone may read.
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

QByteArray settingsWithKeyRounds(const QByteArray &text, int rounds)
{
    const QByteArray section = "[Databases]";
    const QByteArray key = mdlDataBase::KeyRoundsKey.toLatin1();
    const QByteArray line = key + '=' + QByteArray::number(rounds);
    QList<QByteArray> lines = text.split('\n');
    // A final newline leaves an empty last piece; dropping it keeps the '\n' added on return from
    // growing into a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    qsizetype header = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray trimmed = lines[i].trimmed();
        if (trimmed.startsWith('[')) {
            // The next section header ends the search, so a key of the same name in another
            // section is left alone.
            if (header >= 0)
                break;
            if (trimmed == section)
                header = i;
        } else if (header >= 0 && trimmed.startsWith(key)
            && trimmed.mid(key.size()).trimmed().startsWith('=')) {
            lines[i] = line;
            return lines.join('\n') + '\n';
        }
    }
    const QList<QByteArray> added
        = { "; Rounds of the key derivation of the database files, set by the installation builder.", line };
    if (header < 0) {
        lines << QByteArray() << section << added;
    } else {
        // For "[Databases]" at index 0 followed by "Content=x", the comment goes in at 1 and the
        // key at 2, which moves "Content=x" to 3.
        for (qsizetype i = 0; i < added.size(); ++i)
            lines.insert(header + 1 + i, added[i]);
    }
    return lines.join('\n') + '\n';
}

std::optional<QByteArray> lookSettings(const QString &templateText, QString *error)
{
    QString text;
    const QStringList lines = templateText.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString l = lines[i].trimmed();
        if (l.isEmpty() || l.startsWith(QLatin1Char(';')) || l.startsWith(QLatin1Char('#')))
            continue;
        if (l.startsWith(QLatin1Char('[')) && l.endsWith(QLatin1Char(']'))) {
            text += l + QLatin1Char('\n');
            continue;
        }
        const int eq = l.indexOf(QLatin1Char('='));
        // Refuses a line without '=' (-1) and one with nothing before it (0). Later '=' signs
        // belong to the value: " a = b=c " becomes "a=b=c?".
        if (eq <= 0) {
            *error = QStringLiteral("line %1: expected [section] or key=value").arg(i + 1);
            return std::nullopt;
        }
        text += l.left(eq).trimmed() + QLatin1Char('=') + l.mid(eq + 1).trimmed() + QStringLiteral("?\n");
    }
    const QString hex = mdlEncrypt::TextToHex(text);
    // A character that the code page lacks does not survive the way to hex and back, so the
    // comparison finds it before anything is written.
    if (mdlEncrypt::HexToText(hex) != text) {
        *error = QStringLiteral("the text has characters outside the Chinese code page");
        return std::nullopt;
    }
    return text.isEmpty() ? QByteArray() : mdlEncrypt::HexToBytes(hex);
}

bool writeLookSettings(const QString &courseFolder, const QString &outFolder, QString *error)
{
    const QString from = QDir(courseFolder).filePath(QStringLiteral("tq4815.ini"));
    const auto lines = readTextLines(from, error);
    if (!lines)
        return false;
    // lookSettings knows only line numbers; its reason is collected apart so that the file name
    // can go in front.
    QString why;
    const auto bytes = lookSettings(lines->join(QLatin1Char('\n')), &why);
    if (!bytes) {
        *error = QStringLiteral("%1: %2").arg(from, why);
        return false;
    }
    QSaveFile out(QDir(outFolder).filePath(QStringLiteral("tq4815.dat")));
    if (!out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size() || !out.commit()) {
        *error = QStringLiteral("%1 cannot be written").arg(out.fileName());
        return false;
    }
    return true;
}

}
