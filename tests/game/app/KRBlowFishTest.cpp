/*
 * Checks the Blowfish cipher from the inside outwards: single blocks against known results, then
 * the key setup, whole buffers, and last the padded messages. EncryptBlock and DecryptBlock work
 * on two 32-bit halves as numbers and know no byte order. The buffer calls read each half from
 * four bytes, lowest first, and add no padding; Encrypt and Decrypt work on whole messages and add
 * or strip it. Once the block functions are proven by the vectors, the later tests use them as the
 * yardstick for the other calls.
 */
#include "app/KRBlowFish.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Takes two digits per byte, so "F0E1" gives two bytes; an odd digit at the end is ignored. stoul
// throws if a pair does not start with a hex digit.
std::vector<char> fromHex(const std::string& hex) {
    std::vector<char> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Half 0 is the first eight digits and half 1 the last eight: for "0123456789ABCDEF" and half 1
// the result is 0x89ABCDEF.
uint32_t word(const std::string& hex16, int half) {
    return static_cast<uint32_t>(std::stoul(hex16.substr(half * 8, 8), nullptr, 16));
}

// Sixteen digits and the closing zero fill the buffer exactly. The digits are upper case and
// padded with zeros, because the result is compared as text with the tables.
std::string blockHex(uint32_t l, uint32_t r) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%08X%08X", l, r);
    return buf;
}

// Each string holds 16 hex digits, that is 8 bytes.
struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
};

// The published ECB test vectors; the text is big-endian, first word = left half.
const Vector kEcbVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

TEST(KRBlowFishTest, BlockFunctionMatchesPublishedVectorsBothWays) {
    for (const Vector& v : kEcbVectors) {
        SCOPED_TRACE(v.key);
        KRBlowFish bf(fromHex(v.key));
        uint32_t l = word(v.plain, 0), r = word(v.plain, 1);
        // Both halves are changed in place, so the decryption below starts from the cipher text
        // just made and has to lead back to the plain text.
        bf.EncryptBlock(&l, &r);
        EXPECT_EQ(blockHex(l, r), v.cipher);
        bf.DecryptBlock(&l, &r);
        EXPECT_EQ(blockHex(l, r), v.plain);
    }
}

TEST(KRBlowFishTest, KeysOfEveryLengthUpTo24BytesAreTakenCyclically) {
    // The test uses the first `len` bytes of this one key, and expected[len - 1] belongs to that
    // length. Blowfish repeats a short key until its whole key table has been mixed, so a key of
    // one byte is that byte over and over.
    const std::vector<char> key = fromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
    const char* expected[] = {
        "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05",
        "B39E44481BDB1E6E", "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82",
        "15750E7A4F4EC577", "122BA70B3AB64AE0", "3A833C9AFFC537F6", "9409DA87A90F6BF2",
        "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F", "93142887EE3BE15C",
        "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
        "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
    };
    // Starts at 1, since a key of no bytes has nothing to repeat.
    for (unsigned len = 1; len <= key.size(); ++len) {
        SCOPED_TRACE(len);
        KRBlowFish bf(key.data(), len);
        uint32_t l = 0xFEDCBA98, r = 0x76543210;
        bf.EncryptBlock(&l, &r);
        EXPECT_EQ(blockHex(l, r), expected[len - 1]);
    }
}

// Blowfish mixes the key into its tables and then overwrites them with its own output. A second
// SetKey that worked on the tables left by the first would give another cipher text than a new
// object with the same key.
TEST(KRBlowFishTest, SetKeyStartsOverFromTheConstants) {
    KRBlowFish bf(fromHex("FFFFFFFFFFFFFFFF"));
    const std::vector<char> zero = fromHex("0000000000000000");
    bf.SetKey(zero.data(), static_cast<unsigned>(zero.size()));
    uint32_t l = 0, r = 0;
    bf.EncryptBlock(&l, &r);
    EXPECT_EQ(blockHex(l, r), "4EF997456198DD78");
}

TEST(KRBlowFishTest, BlocksAreLittleEndianWordsAndPaddingFillsToEightBytes) {
    KRBlowFish bf(std::vector<char>{'k', 'e', 'y'});
    struct Case {
        std::string text;
        size_t size;
        unsigned char pad;
    };
    // The padding is 8 - size % 8 bytes, each holding that number. Ten characters get six bytes of
    // 6 and fill 16. Eight characters get a whole block of 8s, and so does the empty text, so
    // there is always a last byte that tells how much to strip.
    const Case cases[] = {{"1", 8, 7}, {"12345678", 16, 8}, {"", 8, 8}, {"abcdefghij", 16, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<char> plain(c.text.begin(), c.text.end());
        const std::vector<char> enc = bf.Encrypt(plain);
        ASSERT_EQ(enc.size(), c.size);

        // Undo the blocks by hand: left half = bytes 0-3, right = bytes 4-7, little-endian.
        std::vector<unsigned char> raw(enc.begin(), enc.end());
        for (size_t b = 0; b < raw.size(); b += 8) {
            // Joins four bytes with the lowest first: 01 02 03 04 becomes 0x04030201. The bytes
            // are unsigned, as a negative char would otherwise fill the upper bits with ones.
            auto get = [&](size_t o) {
                return uint32_t(raw[o]) | uint32_t(raw[o + 1]) << 8 | uint32_t(raw[o + 2]) << 16 |
                       uint32_t(raw[o + 3]) << 24;
            };
            uint32_t l = get(b), r = get(b + 4);
            bf.DecryptBlock(&l, &r);
            for (int i = 0; i < 4; ++i) {
                raw[b + i] = static_cast<unsigned char>(l >> (8 * i));
                raw[b + 4 + i] = static_cast<unsigned char>(r >> (8 * i));
            }
        }
        EXPECT_EQ(std::string(raw.begin(), raw.begin() + c.text.size()), c.text);
        for (size_t i = c.text.size(); i < raw.size(); ++i) EXPECT_EQ(raw[i], c.pad);

        // The way back through Decrypt also strips the padding, so the result has the length of
        // the text and not of its blocks.
        EXPECT_EQ(bf.Decrypt(enc), plain);
    }
}

TEST(KRBlowFishTest, BufferRunsMatchTheBlockFunctionForEveryCount) {
    KRBlowFish bf(fromHex("0123456789ABCDEF"));
    // Small counts one by one, so that a lone block and blocks left over at the end of a longer
    // run are compared too.
    for (size_t blocks = 1; blocks <= 9; ++blocks) {
        SCOPED_TRACE(blocks);
        std::vector<unsigned char> data(blocks * 8);
        // 37 is odd, so the bytes do not repeat within the 72 used at most. No two blocks are
        // alike, and a block written to the wrong place would be noticed.
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 37 + blocks);
        const std::vector<unsigned char> plain = data;
        bf.EncryptBlocks(data.data(), blocks);
        for (size_t b = 0; b < blocks; ++b) {
            const unsigned char* p = plain.data() + b * 8;
            // The expected value is built from the untouched copy, one block at a time. Each block
            // depends on its own eight bytes only and not on the one before.
            uint32_t l = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
            uint32_t r = uint32_t(p[4]) | uint32_t(p[5]) << 8 | uint32_t(p[6]) << 16 | uint32_t(p[7]) << 24;
            bf.EncryptBlock(&l, &r);
            const unsigned char* c = data.data() + b * 8;
            EXPECT_EQ(l, uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 | uint32_t(c[3]) << 24);
            EXPECT_EQ(r, uint32_t(c[4]) | uint32_t(c[5]) << 8 | uint32_t(c[6]) << 16 | uint32_t(c[7]) << 24);
        }
        bf.DecryptBlocks(data.data(), blocks);
        EXPECT_EQ(data, plain);
    }
}

TEST(KRBlowFishTest, DecryptKeepsInvalidPaddingAndTrailingPartialBlock) {
    KRBlowFish bf(std::vector<char>{'k'});
    // A whole block whose last byte is 0 (not 1..8), and one ending "...\x03\x02\x03" (mixed).
    std::vector<char> zeroEnd = {'a', 'b', 'c', 'd', 'e', 'f', 'g', '\0'};
    // The last byte announces three bytes of padding, but the one before it is 2, so the three do
    // not agree and nothing may be stripped.
    std::vector<char> mixed = {'a', 'b', 'c', 'd', 'e', '\3', '\2', '\3'};
    for (const auto& plain : {zeroEnd, mixed}) {
        std::vector<char> block(plain);
        // EncryptBlocks adds no padding of its own, so the block ends in exactly the bytes chosen
        // above.
        bf.EncryptBlocks(reinterpret_cast<unsigned char*>(block.data()), 1);
        EXPECT_EQ(bf.Decrypt(block), plain);
    }

    // Two characters and six padding bytes make one block; with the two bytes added below there
    // are ten.
    std::vector<char> enc = bf.Encrypt({'x', 'y'});
    enc.push_back('T');
    enc.push_back('U');
    const std::vector<char> dec = bf.Decrypt(enc);
    // The padding is not valid any more (the last byte is 'U'), so the decrypted block stays
    // whole and the partial block is kept as it was.
    ASSERT_EQ(dec.size(), 10u);
    EXPECT_EQ(dec[0], 'x');
    // The first padding byte, still in place because the padding was not stripped.
    EXPECT_EQ(dec[2], 6);
    EXPECT_EQ(dec[8], 'T');
    EXPECT_EQ(dec[9], 'U');
    // No input gives no output; there is no last byte to look at.
    EXPECT_TRUE(bf.Decrypt({}).empty());
}

}  // namespace
