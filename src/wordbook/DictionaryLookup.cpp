/*
 * Finds a word in the dictionary database and builds the display texts for its entry. One of the
 * open() overloads must succeed before lookUp() can find anything, since both work on the shared
 * connection m_db. lookUp() copies the chosen row into a DictionaryRecord and deciphers two of its
 * columns on the way. MeanText() and PhoneticText() then need only that record, so they keep
 * working after close().
 */
#include "wordbook/DictionaryLookup.h"

#include "frame/mdlDataBase.h"
#include "frame/mdlEncrypt.h"
#include "frame/mdlPhonetic.h"
#include "platform/AppPath.h"
#include "platform/InstallationSettings.h"

const QString DictionaryLookup::File = QStringLiteral("data\\ResourceAl.dat");
const QString DictionaryLookup::PasswordSection = QStringLiteral("Databases");
const QString DictionaryLookup::PasswordKey = QStringLiteral("Dictionary");

namespace {
// WordName compares without regard to case (its column collation).
const QString kLookUpSql = QStringLiteral(
    "SELECT WordID, WordName, WordMean, WordPhonetic, EnglishExample, ChineseExample FROM RecWord "
    "WHERE WordName = ?");

// A NULL or empty column gives an empty string and never reaches the cipher.
QString decipher(const QVariant &stored)
{
    const QString hex = stored.toString();
    if (hex.isEmpty())
        return QString();
    return mdlEncrypt::HexToText(mdlEncrypt::CipherHex(0, mdlEncrypt::GetCipherKey(1), hex));
}
}

bool DictionaryLookup::open()
{
    // When no key rounds are available, 0 is passed on and the other open() decides whether the
    // file can be read.
    return open(AppPath::file(File), InstallationSettings::value(PasswordSection, PasswordKey),
        mdlDataBase::KeyRounds().value_or(0));
}

bool DictionaryLookup::open(const QString &file, const QString &password, int keyRounds)
{
    if (!m_db.open(file, password, keyRounds))
        return false;
    // A file that opens but holds no dictionary counts as damaged.
    if (!m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM RecWord WHERE 0"))) {
        // WHERE 0 matches no row, so the query costs nothing but still fails if RecWord is absent.
        // Closing here keeps isOpen() in step with the false result.
        m_db.close();
        return false;
    }
    return true;
}

void DictionaryLookup::close()
{
    m_db.close();
}

std::optional<DictionaryRecord> DictionaryLookup::lookUp(const QString &word)
{
    const QString wanted = word.trimmed();
    if (wanted.isEmpty() || !m_db.isOpen())
        return std::nullopt;
    Recordset rs;
    if (!rs.open(m_db, kLookUpSql, { wanted }) || rs.eof())
        return std::nullopt;
    // The entry spelt exactly as asked, else the first in the dictionary's order.
    if (rs.recordCount() > 1) {
        // A best of -1 means no candidate yet. An exact spelling beats an inexact one, and between
        // equals the lower WordID wins. Asked for "Polish" with rows polish (5), Polish (9) and
        // Polish (12), the loop takes 5, replaces it with 9 and keeps 9.
        qint64 best = -1;
        int bestPosition = 0;
        bool bestExact = false;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const qint64 id = rs.value(QStringLiteral("WordID")).toLongLong();
            const bool exact = rs.text(QStringLiteral("WordName")) == wanted;
            if (best < 0 || (exact && !bestExact) || (exact == bestExact && id < best)) {
                best = id;
                bestExact = exact;
                bestPosition = rs.absolutePosition();
            }
        }
        // The loop ends past the last row, so the recordset must go back to the chosen one before
        // its fields are read.
        rs.setAbsolutePosition(bestPosition);
    }
    DictionaryRecord entry;
    entry.wordId = rs.value(QStringLiteral("WordID")).toLongLong();
    entry.wordName = rs.text(QStringLiteral("WordName"));
    entry.meaning = decipher(rs.value(QStringLiteral("WordMean")));
    entry.phonetic = rs.text(QStringLiteral("WordPhonetic"));
    entry.englishExample = decipher(rs.value(QStringLiteral("EnglishExample")));
    entry.chineseExample = rs.text(QStringLiteral("ChineseExample"));
    return entry;
}

QString DictionaryLookup::MeanText(const DictionaryRecord &entry)
{
    return entry.wordName + u'\n' + entry.meaning + QStringLiteral("\n\n") + entry.englishExample
        + QStringLiteral("\n\n") + entry.chineseExample;
}

QString DictionaryLookup::PhoneticText(const DictionaryRecord &entry)
{
    if (entry.phonetic.isEmpty())
        return QString();
    return QStringLiteral("/ ") + mdlPhonetic::ConvertPhonetic(entry.phonetic) + QStringLiteral(" /");
}
