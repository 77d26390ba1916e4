#pragma once
#include <QByteArray>

#include <array>

// PBKDF2-HMAC-SHA1 of a password over a 16-byte salt into a 32-byte key, as the cipher library
// (3.x) derives the page key of a database file. Opening a file spends almost all its time here,
// so the rounds run on the hash's compression alone, the key's two blocks side by side.
namespace KeyDerivation {
constexpr int SaltSize = 16;
constexpr int KeySize = 32;
using Key = std::array<unsigned char, KeySize>;

// How the rounds are computed: with the processor's SHA instructions where it has them, or
// with the hash library's compression; both give the same key.
enum class Engine { Best, Portable };

Key pbkdf2Sha1(
    const QByteArray &password, const unsigned char *salt, int rounds, Engine engine = Engine::Best);
// True when Engine::Best uses the processor's SHA instructions.
bool hasShaInstructions();
}
