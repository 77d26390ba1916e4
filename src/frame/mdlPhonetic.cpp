#include "frame/mdlPhonetic.h"

namespace mdlPhonetic {

const std::array<Replacement, ReplacementCount> &Replacements()
{
    static const std::array<Replacement, ReplacementCount> table { {
        { QChar(u'@'), QChar(u'\u0259') },  // ə  schwa
        { QChar(u'3'), QChar(u'\u025C') },  // ɜ  as in bird
        { QChar(u'{'), QChar(u'\u00E6') },  // æ  as in cat
        { QChar(u'A'), QChar(u'\u0251') },  // ɑ  as in car
        { QChar(u'Q'), QChar(u'\u0252') },  // ɒ  as in hot
        { QChar(u'O'), QChar(u'\u0254') },  // ɔ  as in door
        { QChar(u'I'), QChar(u'\u026A') },  // ɪ  as in sit
        { QChar(u'U'), QChar(u'\u028A') },  // ʊ  as in book
        { QChar(u'V'), QChar(u'\u028C') },  // ʌ  as in cup
        { QChar(u'T'), QChar(u'\u03B8') },  // θ  as in thank
        { QChar(u'D'), QChar(u'\u00F0') },  // ð  as in this
        { QChar(u'S'), QChar(u'\u0283') },  // ʃ  as in she
        { QChar(u'Z'), QChar(u'\u0292') },  // ʒ  as in the j of jam (dʒ)
        { QChar(u'N'), QChar(u'\u014B') },  // ŋ  as in morning
        { QChar(u':'), QChar(u'\u02D0') },  // ː  long vowel
        { QChar(u'\''), QChar(u'\u02C8') }, // ˈ  stress on the next syllable
    } };
    return table;
}

QString ConvertPhonetic(const QString &stored)
{
    QString text = stored;
    for (const Replacement &r : Replacements())
        text.replace(r.code, r.ipa);
    return text;
}

namespace {
// Characters that IPA and the letter code write alike.
bool passesUnchanged(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char(' ') || c == QLatin1Char('.')
        || c == QLatin1Char('-') || c == QLatin1Char('(') || c == QLatin1Char(')');
}
}

std::optional<QString> PhoneticCode(const QString &ipa, QString *error)
{
    QString code;
    code.reserve(ipa.size());
    for (QChar c : ipa) {
        if (c == QChar(u'\u0261')) { // the IPA letter ɡ is written as the plain g
            code += QLatin1Char('g');
            continue;
        }
        bool replaced = false;
        for (const Replacement &r : Replacements()) {
            if (r.ipa == c) {
                code += r.code;
                replaced = true;
                break;
            }
        }
        if (replaced)
            continue;
        if (!passesUnchanged(c)) {
            if (error)
                *error = QStringLiteral("the phonetic letter code has no character for \"%1\" (U+%2)")
                             .arg(c)
                             .arg(c.unicode(), 4, 16, QLatin1Char('0'));
            return std::nullopt;
        }
        code += c;
    }
    return code;
}

}
