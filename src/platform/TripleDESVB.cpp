#include "platform/TripleDESVB.h"
#include "platform/HexDigits.h"

#include <openssl/evp.h>

#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr int kBlock = 8;
constexpr int kKeyBytes = 16;
constexpr int kMaxDigits = 256;

struct CipherFree {
    void operator()(EVP_CIPHER *c) const { EVP_CIPHER_free(c); }
};
struct ContextFree {
    void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};

// Parses 2 * count digits into count bytes; false on a character that is not a digit.
bool parseHex(const char *hex, int count, unsigned char *out)
{
    int bad = 0;
    for (int i = 0; i < count; ++i) {
        const int hi = HexDigits::Value[static_cast<unsigned char>(hex[2 * i])];
        const int lo = HexDigits::Value[static_cast<unsigned char>(hex[2 * i + 1])];
        bad |= hi | lo;
        out[i] = static_cast<unsigned char>(((hi & 0x0F) << 4) | (lo & 0x0F));
    }
    return bad >= 0;
}

// The two upper-case digits of every byte value.
constexpr std::array<std::array<char, 2>, 256> makePairTable()
{
    std::array<std::array<char, 2>, 256> t {};
    for (int b = 0; b < 256; ++b)
        t[b] = { HexDigits::Upper[b >> 4], HexDigits::Upper[b & 0x0F] };
    return t;
}
constexpr std::array<std::array<char, 2>, 256> kPairs = makePairTable();

void formatHex(const unsigned char *bytes, int count, char *out)
{
    for (int i = 0; i < count; ++i)
        std::memcpy(out + 2 * i, kPairs[bytes[i]].data(), 2);
}

// One cipher context per thread, keyed once. Every call starts from the zero IV, but the context is
// not re-initialised for that: it carries the CBC chain block of the previous call on, and run()
// cancels that block itself (a re-initialisation costs more than deciphering a short field). The
// context is set up again only when the key or the direction changes.
class Engine {
public:
    Engine()
        : m_cipher(EVP_CIPHER_fetch(nullptr, "DES-EDE-CBC", nullptr))
        , m_ctx(EVP_CIPHER_CTX_new())
    {
        m_ready = m_cipher && m_ctx
            && EVP_CipherInit_ex(m_ctx.get(), m_cipher.get(), nullptr, nullptr, nullptr, 1) == 1
            && EVP_CIPHER_CTX_set_padding(m_ctx.get(), 0) == 1;
    }

    // Points the context at a key (32 digits) and a direction; false for a malformed key.
    bool prepare(int mode, const char *keyText)
    {
        if (!m_ready)
            return false;
        const bool sameKey = m_keyed && std::memcmp(keyText, m_keyText.data(), m_keyText.size()) == 0;
        if (sameKey && mode == m_mode)
            return true;
        unsigned char key[kKeyBytes];
        if (!sameKey && !parseHex(keyText, kKeyBytes, key))
            return false;
        static constexpr unsigned char zeroIv[kBlock] = {};
        m_keyed = false;
        if (EVP_CipherInit_ex(m_ctx.get(), nullptr, nullptr, sameKey ? nullptr : key, zeroIv, mode) != 1)
            return false;
        std::memcpy(m_keyText.data(), keyText, m_keyText.size());
        m_keyed = true;
        m_mode = mode;
        m_chain.fill(0);
        return true;
    }

    // Ciphers count bytes (whole blocks, at least one) in place with the prepared key and direction;
    // false when the cipher fails.
    bool run(unsigned char *data, int count)
    {
        const int mode = m_mode;
        // CBC: the first block is combined with the chain block, which must act as the zero IV.
        std::array<unsigned char, kBlock> nextChain;
        if (mode == 0)
            std::memcpy(nextChain.data(), data + count - kBlock, kBlock);
        else
            xorBlock(data);
        int written = 0;
        if (EVP_CipherUpdate(m_ctx.get(), data, &written, data, count) != 1 || written != count) {
            m_keyed = false;
            return false;
        }
        if (mode == 0)
            xorBlock(data);
        else
            std::memcpy(nextChain.data(), data + count - kBlock, kBlock);
        m_chain = nextChain;
        return true;
    }

private:
    void xorBlock(unsigned char *block) const
    {
        for (int i = 0; i < kBlock; ++i)
            block[i] ^= m_chain[i];
    }

    std::unique_ptr<EVP_CIPHER, CipherFree> m_cipher;
    std::unique_ptr<EVP_CIPHER_CTX, ContextFree> m_ctx;
    std::array<char, 2 * kKeyBytes> m_keyText {};
    std::array<unsigned char, kBlock> m_chain {};
    int m_mode = -1;
    bool m_ready = false;
    bool m_keyed = false;
};

Engine &engine()
{
    thread_local Engine e;
    return e;
}

}

int TripleDESBytes(uint8_t mode, const char *key, unsigned char *data, int count)
{
    if (mode > 1 || !key || !data || count <= 0 || count > kMaxDigits / 2)
        return 0;
    if (strnlen(key, 2 * kKeyBytes + 1) != 2 * kKeyBytes)
        return 0;
    int padded = count;
    if (count % kBlock != 0) {
        if (mode == 0)
            return 0;
        padded = (count / kBlock + 1) * kBlock;
    }
    unsigned char buffer[kMaxDigits / 2 + kBlock];
    std::memcpy(buffer, data, count);
    if (padded > count) {
        buffer[count] = 0x80;
        std::memset(buffer + count + 1, 0, padded - count - 1);
    }
    Engine &e = engine();
    if (!e.prepare(mode, key) || !e.run(buffer, padded))
        return 0;
    std::memcpy(data, buffer, padded);
    return padded;
}

int16_t TripleDESVB(uint8_t mode, const char *key, int16_t length, const char *data, char *result)
{
    if (!data || !result || length <= 0 || length > kMaxDigits || length % 2 != 0)
        return 0;
    unsigned char bytes[kMaxDigits / 2 + kBlock];
    if (!parseHex(data, length / 2, bytes))
        return 0;
    const int n = TripleDESBytes(mode, key, bytes, length / 2);
    if (n > 0)
        formatHex(bytes, n, result);
    return static_cast<int16_t>(2 * n);
}
