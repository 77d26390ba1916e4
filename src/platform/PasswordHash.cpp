#include "platform/PasswordHash.h"

#include <QByteArray>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {
const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kIterations = 60000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
constexpr int kMaxIterations = 10'000'000;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray utf8 = password.toUtf8();
    QByteArray out(kHashBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()),
            reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), iterations,
            EVP_sha256(), int(out.size()), reinterpret_cast<unsigned char *>(out.data()))
        != 1)
        return {};
    return out;
}

struct Parts {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

bool split(const QString &text, Parts *parts)
{
    const QStringList fields = text.split(QLatin1Char('$'));
    if (fields.size() != 4 || fields[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = fields[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations || fields[1] != QString::number(iterations))
        return false;
    const auto salt
        = QByteArray::fromBase64Encoding(fields[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash
        = QByteArray::fromBase64Encoding(fields[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !hash || salt.decoded.size() < 8 || hash.decoded.size() != kHashBytes)
        return false;
    parts->iterations = iterations;
    parts->salt = salt.decoded;
    parts->hash = hash.decoded;
    return true;
}
}

namespace PasswordHash {

std::optional<QString> hash(const QString &password)
{
    if (password.isEmpty())
        return QString();
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), int(salt.size())) != 1)
        return std::nullopt;
    const QByteArray derived = derive(password, salt, kIterations);
    if (derived.isEmpty())
        return std::nullopt;
    return kScheme + QLatin1Char('$') + QString::number(kIterations) + QLatin1Char('$')
        + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(derived.toBase64());
}

bool isStoredForm(const QString &text)
{
    Parts parts;
    return split(text, &parts);
}

bool verify(const QString &password, const QString &stored)
{
    if (stored.isEmpty())
        return password.isEmpty();
    Parts parts;
    if (!split(stored, &parts))
        return password == stored;
    if (password.isEmpty())
        return false;
    const QByteArray derived = derive(password, parts.salt, parts.iterations);
    return derived.size() == parts.hash.size()
        && CRYPTO_memcmp(derived.constData(), parts.hash.constData(), size_t(derived.size())) == 0;
}

}
