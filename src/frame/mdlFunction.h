#pragma once
#include <QString>
#include <QStringList>

// Small shared routines: random draws, the word splitter of the dictation check and the folder of
// the temporary deciphered files.
namespace mdlFunction {
// A number from low to high (both included) whose value is not among used (an empty or non-numeric
// text counts as 0), drawn uniformly from the numbers left. When every number is used (or high is
// below low) it returns low rather than wait for a number that never comes.
int RandomNotIn(int low, int high, const QStringList &used);
// count characters, each drawn uniformly from alphabet; "" for count 0 or an empty alphabet.
QString RandomString(const QString &alphabet, int count);
// Cuts sentence at every blank into words stripped of leading and trailing characters that are
// neither A-Z/a-z nor 0-9, after removing control characters 0-13. The words go into words from
// index 0, empty ones included; the split stops at the end of words, elements past the last word
// keep what they held.
void SplitWords(const QString &sentence, QStringList &words);
// The folder of the temporary deciphered files: the program folder followed by "/data/".
QString DataPath();
}
