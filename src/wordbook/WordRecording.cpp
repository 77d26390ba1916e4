/*
 * Finds a word's sound file by name in the WordSound folder and deciphers it into a temporary
 * copy. SourceFile does the lookup, and Exists and Decipher both go through it, so its check of
 * the name covers them too. Nothing is remembered between calls: each one looks at the folder
 * again.
 */
#include "wordbook/WordRecording.h"

#include "frame/mdlEncrypt.h"
#include "frame/mdlFunction.h"
#include "frame/mdlMain.h"
#include "platform/AppPath.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The enciphered head of a media file; a file no longer than it holds no sound.
constexpr qint64 kHeadBytes = 208;

bool isPlainName(const QString &word)
{
    if (word.isEmpty() || word == QLatin1String(".") || word == QLatin1String(".."))
        return false;
    for (const QChar c : word)
        if (c == u'/' || c == u'\\' || c.unicode() < 32 || c == QChar(0x7f))
            return false;
    return true;
}
}

namespace WordRecording {

QString SourceFile(const QString &word)
{
    if (!isPlainName(word))
        return QString();
    const QString name = word + QStringLiteral(".snd");
    const QString folder = AppPath::file(QStringLiteral("WordSound"));
    const QString exact = QDir(folder).filePath(name);
    // A direct hit saves listing the whole folder, and it wins over entries that differ in letter
    // case.
    if (QFileInfo(exact).isFile())
        return exact;
    // The recordings were named on a file system that ignores letter case.
    for (const QString &entry : QDir(folder).entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(folder).filePath(entry);
    return QString();
}

bool Exists(const QString &word)
{
    const QString file = SourceFile(word);
    return !file.isEmpty() && QFileInfo(file).size() > kHeadBytes;
}

bool Decipher(const QString &word, const QString &target)
{
    const QString source = SourceFile(word);
    // A file of 208 bytes stops here, one of 209 goes on to DecryptFile; a failure there ends in
    // the same removal of target.
    if (!source.isEmpty() && QFileInfo(source).size() > kHeadBytes
        && mdlEncrypt::DecryptFile(0, mdlEncrypt::GetCipherKey(1), source, target))
        return true;
    QFile::remove(target);
    return false;
}

QString DictionaryTempFile()
{
    return mdlFunction::DataPath() + gWordTempStem + QStringLiteral(".snd");
}

QString WordBookTempFile()
{
    return mdlFunction::DataPath() + gWordTempStem + QStringLiteral("c.snd");
}

}
