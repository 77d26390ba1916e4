#include "platform/KeyDerivation.h"

#include <QString>

#include <openssl/evp.h>

#include <gtest/gtest.h>

namespace {
KeyDerivation::Key reference(const QByteArray &password, const unsigned char *salt, int rounds)
{
    KeyDerivation::Key key {};
    PKCS5_PBKDF2_HMAC_SHA1(password.constData(), int(password.size()), salt, KeyDerivation::SaltSize, rounds,
        KeyDerivation::KeySize, key.data());
    return key;
}
}

// Both ways of running the rounds give OpenSSL's key, for passwords shorter and longer than the
// hash's block and for the round counts that take each path through the loop.
TEST(KeyDerivation, GivesTheKeyOfPbkdf2HmacSha1)
{
    const unsigned char salts[2][KeyDerivation::SaltSize] = {
        { 0 },
        { 0x8f, 0x01, 0x7a, 0xee, 0x42, 0x00, 0xff, 0x10, 0x3c, 0x99, 0x5d, 0x61, 0xb2, 0x07, 0xc4, 0xe8 },
    };
    const QByteArray passwords[] = {
        QByteArray(),
        QByteArrayLiteral("x"),
        QStringLiteral("课程密码 2.0").toUtf8(),
        QByteArray(64, 'k'),
        QByteArray(65, 'k'),
        QByteArray(200, '\xA5'),
    };
    for (const unsigned char *salt : salts)
        for (const QByteArray &password : passwords)
            for (int rounds : { 1, 2, 3, 17, 4096 }) {
                const KeyDerivation::Key expected = reference(password, salt, rounds);
                EXPECT_EQ(KeyDerivation::pbkdf2Sha1(password, salt, rounds), expected)
                    << password.size() << " bytes, " << rounds << " rounds";
                EXPECT_EQ(KeyDerivation::pbkdf2Sha1(password, salt, rounds, KeyDerivation::Engine::Portable),
                    expected)
                    << password.size() << " bytes, " << rounds << " rounds";
            }
    // The round count of the cipher library's files.
    const QByteArray password = QByteArrayLiteral("Tarvessa-Course");
    EXPECT_EQ(KeyDerivation::pbkdf2Sha1(password, salts[1], 64000), reference(password, salts[1], 64000));
}
