#pragma once
#include <QChar>
#include <QString>
#include <array>
#include <optional>

// The dictionary's phonetic notation. A word's pronunciation is stored in a plain ASCII letter code
// (the SAMPA letters of English: "h@'l@U" for hello) and shown in the International Phonetic Alphabet
// ("həˈləʊ") by sixteen single-character replacements applied one after another. Letters that IPA
// and the code write alike (b, d, e, i, ...) pass unchanged.
namespace mdlPhonetic {
struct Replacement {
    QChar code; // the character of the stored letter code
    QChar ipa;  // the IPA character it stands for
};
inline constexpr int ReplacementCount = 16;
// The replacements in the order ConvertPhonetic applies them.
const std::array<Replacement, ReplacementCount> &Replacements();

// The display text of a stored letter code: every replacement applied in turn.
QString ConvertPhonetic(const QString &stored);

// The stored letter code of an IPA transcription (the installation builder's way in). Nothing, and
// a reason in error, when the transcription holds a character that the code cannot keep.
std::optional<QString> PhoneticCode(const QString &ipa, QString *error = nullptr);
}
