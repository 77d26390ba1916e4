#include "platform/KeyDerivation.h"

// SHA1_Init and its kin are kept by OpenSSL 3 for compatibility; they are the fast path here.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {
using KeyDerivation::Key;
using KeyDerivation::KeySize;
using KeyDerivation::SaltSize;

constexpr int Blocks = (KeySize + SHA_DIGEST_LENGTH - 1) / SHA_DIGEST_LENGTH;

// The HMAC's inner and outer pads, hashed once: every round starts from these two states.
struct Pads {
    SHA_CTX inner, outer;
};

Pads padsOf(const QByteArray &password)
{
    unsigned char block[SHA_CBLOCK] = {};
    if (password.size() > SHA_CBLOCK)
        SHA1(reinterpret_cast<const unsigned char *>(password.constData()), password.size(), block);
    else
        std::memcpy(block, password.constData(), password.size());
    Pads pads;
    unsigned char pad[SHA_CBLOCK];
    for (int i = 0; i < SHA_CBLOCK; ++i)
        pad[i] = block[i] ^ 0x36;
    SHA1_Init(&pads.inner);
    SHA1_Update(&pads.inner, pad, sizeof pad);
    for (int i = 0; i < SHA_CBLOCK; ++i)
        pad[i] = block[i] ^ 0x5c;
    SHA1_Init(&pads.outer);
    SHA1_Update(&pads.outer, pad, sizeof pad);
    OPENSSL_cleanse(block, sizeof block);
    OPENSSL_cleanse(pad, sizeof pad);
    return pads;
}

// U1 of a block: the HMAC of the salt and the block's number.
void firstRound(const Pads &pads, const unsigned char *salt, unsigned index, unsigned char *u)
{
    const unsigned char count[4]
        = { static_cast<unsigned char>(index >> 24), static_cast<unsigned char>(index >> 16),
              static_cast<unsigned char>(index >> 8), static_cast<unsigned char>(index) };
    SHA_CTX ctx = pads.inner;
    SHA1_Update(&ctx, salt, SaltSize);
    SHA1_Update(&ctx, count, sizeof count);
    SHA1_Final(u, &ctx);
    ctx = pads.outer;
    SHA1_Update(&ctx, u, SHA_DIGEST_LENGTH);
    SHA1_Final(u, &ctx);
    OPENSSL_cleanse(&ctx, sizeof ctx);
}

// Every later round hashes one 20-byte digest after a 64-byte pad: a single compression of a
// block whose padding and length never change.
constexpr unsigned kRoundBits = (SHA_CBLOCK + SHA_DIGEST_LENGTH) * 8;

void portableRounds(const Pads &pads, int rounds, unsigned char *u, unsigned char *t)
{
    unsigned char message[SHA_CBLOCK] = {};
    std::memcpy(message, u, SHA_DIGEST_LENGTH);
    message[SHA_DIGEST_LENGTH] = 0x80;
    message[SHA_CBLOCK - 2] = static_cast<unsigned char>(kRoundBits >> 8);
    message[SHA_CBLOCK - 1] = static_cast<unsigned char>(kRoundBits & 0xFF);
    auto digestInto = [](const SHA_CTX &c, unsigned char *out) {
        const SHA_LONG words[5] = { c.h0, c.h1, c.h2, c.h3, c.h4 };
        for (int w = 0; w < 5; ++w)
            for (int b = 0; b < 4; ++b)
                out[4 * w + b] = static_cast<unsigned char>(words[w] >> (24 - 8 * b));
    };
    SHA_CTX ctx;
    for (int round = 1; round < rounds; ++round) {
        ctx = pads.inner;
        SHA1_Transform(&ctx, message);
        digestInto(ctx, message);
        ctx = pads.outer;
        SHA1_Transform(&ctx, message);
        digestInto(ctx, message);
        for (int j = 0; j < SHA_DIGEST_LENGTH; ++j)
            t[j] ^= message[j];
    }
    OPENSSL_cleanse(message, sizeof message);
    OPENSSL_cleanse(&ctx, sizeof ctx);
}

#if defined(__x86_64__)
// A SHA-1 state in the layout of the SHA instructions: A B C D in one register (A in the top
// lane), E in the top lane of another.
struct State {
    __m128i abcd, e;
};

#define TV_SHA __attribute__((target("sha,sse4.1"), always_inline)) inline

TV_SHA State stateOf(const SHA_CTX &c)
{
    return { _mm_set_epi32(int(c.h0), int(c.h1), int(c.h2), int(c.h3)), _mm_set_epi32(int(c.h4), 0, 0, 0) };
}

// One group of four rounds for every lane: the next four words of the lane's schedule (from the
// four before them, kept in turn in w), then the rounds on them.
template <int N, int I>
TV_SHA void group(__m128i (&w)[N][4], __m128i (&abcd)[N], __m128i (&previous)[N], __m128i (&e)[N])
{
    for (int l = 0; l < N; ++l) {
        __m128i &slot = w[l][I % 4];
        if constexpr (I >= 4)
            slot = _mm_sha1msg2_epu32(
                _mm_xor_si128(_mm_sha1msg1_epu32(slot, w[l][(I + 1) % 4]), w[l][(I + 2) % 4]),
                w[l][(I + 3) % 4]);
        e[l] = _mm_sha1nexte_epu32(previous[l], slot);
        previous[l] = abcd[l];
        abcd[l] = _mm_sha1rnds4_epu32(abcd[l], e[l], I / 5);
    }
}

template <int N, int... I>
TV_SHA void groups(std::integer_sequence<int, I...>, __m128i (&w)[N][4], __m128i (&abcd)[N],
    __m128i (&previous)[N], __m128i (&e)[N])
{
    (group<N, I + 1>(w, abcd, previous, e), ...);
}

// One compression per lane of the block made of the lane's digest (its padding and length fixed),
// from the start state; the lanes' instructions interleave, so both chains keep the unit busy.
template <int N> TV_SHA void compressDigests(State (&digest)[N], const State &start)
{
    const __m128i topLane = _mm_set_epi32(-1, 0, 0, 0);
    const __m128i padWord = _mm_set_epi32(0, int(0x80000000u), 0, 0);
    __m128i w[N][4], abcd[N], previous[N], e[N];
    for (int l = 0; l < N; ++l) {
        w[l][0] = digest[l].abcd;
        w[l][1] = _mm_or_si128(_mm_and_si128(digest[l].e, topLane), padWord);
        w[l][2] = _mm_setzero_si128();
        w[l][3] = _mm_set_epi32(0, 0, 0, int(kRoundBits));
        e[l] = _mm_add_epi32(start.e, w[l][0]);
        previous[l] = start.abcd;
        abcd[l] = _mm_sha1rnds4_epu32(start.abcd, e[l], 0);
    }
    groups<N>(std::make_integer_sequence<int, 19>(), w, abcd, previous, e);
    for (int l = 0; l < N; ++l) {
        digest[l].e = _mm_sha1nexte_epu32(previous[l], start.e);
        digest[l].abcd = _mm_add_epi32(abcd[l], start.abcd);
    }
}

TV_SHA State stateOfDigest(const unsigned char *u)
{
    std::uint32_t h[5];
    for (int i = 0; i < 5; ++i)
        h[i] = std::uint32_t(u[4 * i]) << 24 | std::uint32_t(u[4 * i + 1]) << 16
            | std::uint32_t(u[4 * i + 2]) << 8 | std::uint32_t(u[4 * i + 3]);
    return { _mm_set_epi32(int(h[0]), int(h[1]), int(h[2]), int(h[3])), _mm_set_epi32(int(h[4]), 0, 0, 0) };
}

TV_SHA void digestBytes(const State &s, unsigned char *out)
{
    alignas(16) std::uint32_t abcd[4], e[4];
    _mm_store_si128(reinterpret_cast<__m128i *>(abcd), s.abcd);
    _mm_store_si128(reinterpret_cast<__m128i *>(e), s.e);
    const std::uint32_t h[5] = { abcd[3], abcd[2], abcd[1], abcd[0], e[3] };
    for (int w = 0; w < 5; ++w)
        for (int b = 0; b < 4; ++b)
            out[4 * w + b] = static_cast<unsigned char>(h[w] >> (24 - 8 * b));
    OPENSSL_cleanse(abcd, sizeof abcd);
    OPENSSL_cleanse(e, sizeof e);
}

// The rounds of all blocks at once; u holds each block's U1, t receives each block's T.
__attribute__((target("sha,sse4.1"))) void shaRounds(const Pads &pads, int rounds,
    unsigned char (&u)[Blocks][SHA_DIGEST_LENGTH], unsigned char (&t)[Blocks][SHA_DIGEST_LENGTH])
{
    const State inner = stateOf(pads.inner), outer = stateOf(pads.outer);
    State digest[Blocks], sum[Blocks];
    for (int b = 0; b < Blocks; ++b)
        sum[b] = digest[b] = stateOfDigest(u[b]);
    for (int round = 1; round < rounds; ++round) {
        compressDigests(digest, inner);
        compressDigests(digest, outer);
        for (int b = 0; b < Blocks; ++b) {
            sum[b].abcd = _mm_xor_si128(sum[b].abcd, digest[b].abcd);
            sum[b].e = _mm_xor_si128(sum[b].e, digest[b].e);
        }
    }
    for (int b = 0; b < Blocks; ++b)
        digestBytes(sum[b], t[b]);
    OPENSSL_cleanse(digest, sizeof digest);
    OPENSSL_cleanse(sum, sizeof sum);
}
#undef TV_SHA
#endif
}

namespace KeyDerivation {

bool hasShaInstructions()
{
#if defined(__x86_64__)
    static const bool has = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSE4_1))
            return false;
        return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA);
    }();
    return has;
#else
    return false;
#endif
}

Key pbkdf2Sha1(const QByteArray &password, const unsigned char *salt, int rounds, Engine engine)
{
    Pads pads = padsOf(password);
    unsigned char u[Blocks][SHA_DIGEST_LENGTH], t[Blocks][SHA_DIGEST_LENGTH];
    for (int b = 0; b < Blocks; ++b) {
        firstRound(pads, salt, unsigned(b + 1), u[b]);
        std::memcpy(t[b], u[b], SHA_DIGEST_LENGTH);
    }
#if defined(__x86_64__)
    if (engine == Engine::Best && hasShaInstructions())
        shaRounds(pads, rounds, u, t);
    else
#endif
        for (int b = 0; b < Blocks; ++b)
            portableRounds(pads, rounds, u[b], t[b]);
    Key key {};
    for (int b = 0; b < Blocks; ++b) {
        const std::size_t offset = std::size_t(b) * SHA_DIGEST_LENGTH;
        std::memcpy(key.data() + offset, t[b], std::min<std::size_t>(SHA_DIGEST_LENGTH, KeySize - offset));
    }
    OPENSSL_cleanse(u, sizeof u);
    OPENSSL_cleanse(t, sizeof t);
    OPENSSL_cleanse(&pads, sizeof pads);
    return key;
}

}
