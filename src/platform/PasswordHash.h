#pragma once
#include <QString>
#include <optional>

// Learner passwords as the learner database keeps them: a salted PBKDF2-SHA256 hash in one text,
// "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>". An account without password keeps "",
// so that "no password" stays visible to the log-on window.
namespace PasswordHash {
// The stored form of a typed password; "" gives "". Nothing when the system gives no random salt.
std::optional<QString> hash(const QString &password);
// Whether a text is in the stored form that hash() gives (a file or row from an older installation
// holds the clear password instead).
bool isStoredForm(const QString &text);
// Whether a typed password matches a stored value. "" matches only "" (and a Null read as "").
// A stored value that is not in stored form is compared exactly, as an older row would be.
bool verify(const QString &password, const QString &stored);
}
