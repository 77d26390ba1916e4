#include "platform/TripleDESVB.h"

#include <gtest/gtest.h>
#include <string>

namespace {
// Test key of 32 digits (two DES keys).
const char *const kKey = "0123456789ABCDEFFEDCBA9876543210";

// Runs the cipher the way the program calls it; "" when it writes nothing.
std::string cipher(int mode, const char *key, const std::string &data)
{
    std::string result(data.size() + 16, ' ');
    const int n = TripleDESVB(
        static_cast<uint8_t>(mode), key, static_cast<int16_t>(data.size()), data.c_str(), result.data());
    EXPECT_LE(n, int(data.size()) + 16);
    return result.substr(0, n > 0 ? n : 0);
}
}

// Expected values computed independently with the command line, e.g.
//   echo -n 00112233445566778899AABBCCDDEEFF | xxd -r -p |
//     openssl enc -des-ede-cbc -nopad -K 0123456789ABCDEFFEDCBA9876543210 -iv 0000000000000000 | xxd -p
// (padded pieces were given to openssl with their 80 00.. bytes already appended).
TEST(TripleDESVB, MatchesOpenSslCommandLine)
{
    struct Case {
        std::string plain, cipher;
    };
    const Case cases[] = {
        { "00112233445566778899AABBCCDDEEFF", "31A7364CAC91CA39B72A829449FFEE5A" },
        { "00112233445566778899aabbccddeeff", "31A7364CAC91CA39B72A829449FFEE5A" }, // any case in
        { "41D6D0", "9FE978DF69064F84" }, // 3 bytes padded 41D6D080 00000000
    };
    for (const auto &c : cases) {
        EXPECT_EQ(cipher(1, kKey, c.plain), c.cipher) << c.plain;
        // Deciphering removes nothing: whole blocks come back as they were, padding included.
        std::string padded = c.plain;
        for (auto &ch : padded)
            ch = char(toupper(ch));
        if (padded.size() % 16 != 0)
            padded += std::string("80") + std::string(16 - padded.size() % 16 - 2, '0');
        EXPECT_EQ(cipher(0, kKey, c.cipher), padded);
    }
    // Lower-case key digits are the same key.
    EXPECT_EQ(cipher(1, "0123456789abcdeffedcba9876543210", "00112233445566778899AABBCCDDEEFF"),
        "31A7364CAC91CA39B72A829449FFEE5A");
}

// Lengths out: a whole number of blocks keeps its length, anything else grows to the next block.
TEST(TripleDESVB, OutputLengths)
{
    for (int bytes = 1; bytes <= 128; ++bytes) {
        const std::string data(2 * bytes, '7');
        const std::string out = cipher(1, kKey, data);
        const int expected = (bytes % 8 == 0) ? 2 * bytes : 2 * (bytes / 8 + 1) * 8;
        ASSERT_EQ(int(out.size()), expected) << bytes;
        ASSERT_LE(out.size(), data.size() + 16);
    }
}

// Malformed calls write nothing and return 0; the same context keeps working afterwards.
TEST(TripleDESVB, RefusesMalformedInput)
{
    struct Case {
        int mode;
        const char *key;
        std::string data;
    };
    const Case cases[] = {
        { 1, kKey, "ABC" }, // odd number of digits
        { 1, kKey, "00GG" }, // not hexadecimal
        { 1, kKey, "" }, // empty
        { 1, kKey, std::string(258, '0') }, // longer than one piece
        { 0, kKey, "0011" }, // deciphering a part of a block
        { 1, "", "0011" }, // empty key
        { 1, "0123456789ABCDEF", "0011" }, // short key
        { 1, "0123456789ABCDEFFEDCBA987654321Z", "0011" }, // key not hexadecimal
        { 2, kKey, "0011" }, // no such mode
    };
    for (const auto &c : cases) {
        std::string result(c.data.size() + 16, ' ');
        EXPECT_EQ(
            TripleDESVB(uint8_t(c.mode), c.key, int16_t(c.data.size()), c.data.c_str(), result.data()), 0)
            << c.key << " " << c.data;
        EXPECT_EQ(result, std::string(c.data.size() + 16, ' '));
    }
    EXPECT_EQ(cipher(1, kKey, "00112233445566778899AABBCCDDEEFF"), "31A7364CAC91CA39B72A829449FFEE5A");
}

// Every call starts from the zero IV, whatever key or direction came before.
TEST(TripleDESVB, EachCallIsIndependent)
{
    const std::string plain = "00112233445566778899AABBCCDDEEFF";
    const std::string first = cipher(1, kKey, plain);
    cipher(1, "FFEEDDCCBBAA99887766554433221100", plain);
    cipher(0, kKey, first);
    EXPECT_EQ(cipher(1, kKey, plain), first);
    EXPECT_EQ(cipher(1, kKey, plain), first);
}
