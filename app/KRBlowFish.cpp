/*
 * Encrypts and decrypts byte vectors with Blowfish. SetKey() derives the tables p_ and s_ from the
 * key, and the block methods only read them afterwards. Encrypt() pads a copy and passes it to
 * EncryptBlocks(); Decrypt() runs DecryptBlocks() on a copy and then strips the padding. The bulk
 * methods take four blocks at a time and leave the remainder to the single-block ones, so both
 * paths must give identical results.
 */
#include "app/KRBlowFish.h"

#include <cstring>

#include "app/KRBlowFishConstants.h"

namespace {

constexpr size_t kBlock = 8;

// Built from single bytes, so the result does not depend on the machine's byte order or on
// alignment: 01 02 03 04 loads as 0x04030201.
inline uint32_t loadLE(const unsigned char* b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

inline void storeLE(unsigned char* b, uint32_t v) {
    b[0] = static_cast<unsigned char>(v);
    b[1] = static_cast<unsigned char>(v >> 8);
    b[2] = static_cast<unsigned char>(v >> 16);
    b[3] = static_cast<unsigned char>(v >> 24);
}

}  // namespace

KRBlowFish::KRBlowFish(const std::vector<char>& key) {
    SetKey(key.data(), static_cast<unsigned>(key.size()));
}

KRBlowFish::KRBlowFish(const char* key, unsigned length) { SetKey(key, length); }

void KRBlowFish::SetKey(const char* data, unsigned length) {
    std::memcpy(p_, kBlowFishInitP, sizeof p_);
    std::memcpy(s_, kBlowFishInitS, sizeof s_);
    // An empty key skips the mixing, which would otherwise take a remainder by zero.
    if (data != nullptr && length > 0) {
        unsigned pos = 0;
        for (uint32_t& p : p_) {
            uint32_t word = 0;
            for (int i = 0; i < 4; ++i) {
                // Key bytes are packed highest first, unlike the data words. The key "abc" gives
                // the words "abca", "bcab", "cabc" and so on. The unsigned cast keeps a byte above
                // 0x7F from setting the higher bits by sign extension.
                word = (word << 8) | static_cast<unsigned char>(data[pos]);
                pos = (pos + 1) % length;
            }
            p ^= word;
        }
    }
    // One block, zero at first, is encrypted again and again, each result replacing the next two
    // entries and already affecting the following encryption. The order, p_ before s_, is
    // therefore part of the algorithm: 9 + 4 * 128 = 521 encryptions.
    uint32_t l = 0, r = 0;
    for (size_t i = 0; i < 18; i += 2) {
        EncryptBlock(&l, &r);
        p_[i] = l;
        p_[i + 1] = r;
    }
    for (auto& box : s_) {
        for (size_t i = 0; i < 256; i += 2) {
            EncryptBlock(&l, &r);
            box[i] = l;
            box[i + 1] = r;
        }
    }
}

// Two rounds per step, so the halves never need swapping inside the loop.
#define KR_BF_ROUNDS(l, r, k0, k1) \
    l ^= p_[k0];                   \
    r ^= Feistel(l);               \
    r ^= p_[k1];                   \
    l ^= Feistel(r)

// Eight steps of two rounds use p_[0] to p_[15]. The halves leave crossed, left from r and right
// from l, each with one of the last two subkeys.
void KRBlowFish::EncryptBlock(uint32_t* left, uint32_t* right) const {
    uint32_t l = *left, r = *right;
    KR_BF_ROUNDS(l, r, 0, 1);
    KR_BF_ROUNDS(l, r, 2, 3);
    KR_BF_ROUNDS(l, r, 4, 5);
    KR_BF_ROUNDS(l, r, 6, 7);
    KR_BF_ROUNDS(l, r, 8, 9);
    KR_BF_ROUNDS(l, r, 10, 11);
    KR_BF_ROUNDS(l, r, 12, 13);
    KR_BF_ROUNDS(l, r, 14, 15);
    *left = r ^ p_[17];
    *right = l ^ p_[16];
}

// The same steps with the subkeys in reverse order: the first XOR with p_[17] cancels the last one
// made on the left half in EncryptBlock().
void KRBlowFish::DecryptBlock(uint32_t* left, uint32_t* right) const {
    uint32_t l = *left, r = *right;
    KR_BF_ROUNDS(l, r, 17, 16);
    KR_BF_ROUNDS(l, r, 15, 14);
    KR_BF_ROUNDS(l, r, 13, 12);
    KR_BF_ROUNDS(l, r, 11, 10);
    KR_BF_ROUNDS(l, r, 9, 8);
    KR_BF_ROUNDS(l, r, 7, 6);
    KR_BF_ROUNDS(l, r, 5, 4);
    KR_BF_ROUNDS(l, r, 3, 2);
    *left = r ^ p_[0];
    *right = l ^ p_[1];
}

// The same two rounds on four independent blocks: ECB blocks do not depend on each other, so
// interleaving them hides the latency of the table lookups that bounds a single block.
#define KR_BF_ROUNDS4(k0, k1)                                             \
    l0 ^= p_[k0], l1 ^= p_[k0], l2 ^= p_[k0], l3 ^= p_[k0];               \
    r0 ^= Feistel(l0), r1 ^= Feistel(l1), r2 ^= Feistel(l2), r3 ^= Feistel(l3); \
    r0 ^= p_[k1], r1 ^= p_[k1], r2 ^= p_[k1], r3 ^= p_[k1];               \
    l0 ^= Feistel(r0), l1 ^= Feistel(r1), l2 ^= Feistel(r2), l3 ^= Feistel(r3)

// Declares the eight halves as locals of the enclosing scope and reads from its `data`, so it can
// appear once per loop body.
#define KR_BF_LOAD4                                                       \
    uint32_t l0 = loadLE(data), r0 = loadLE(data + 4);                    \
    uint32_t l1 = loadLE(data + 8), r1 = loadLE(data + 12);               \
    uint32_t l2 = loadLE(data + 16), r2 = loadLE(data + 20);              \
    uint32_t l3 = loadLE(data + 24), r3 = loadLE(data + 28)

// Halves are crossed as at the end of EncryptBlock(); kl is the subkey index for the left output
// word and kr for the right.
#define KR_BF_STORE4(kl, kr)                                              \
    storeLE(data, r0 ^ p_[kl]), storeLE(data + 4, l0 ^ p_[kr]);           \
    storeLE(data + 8, r1 ^ p_[kl]), storeLE(data + 12, l1 ^ p_[kr]);      \
    storeLE(data + 16, r2 ^ p_[kl]), storeLE(data + 20, l2 ^ p_[kr]);     \
    storeLE(data + 24, r3 ^ p_[kl]), storeLE(data + 28, l3 ^ p_[kr])

// Ten blocks take two passes of four here, then two through the loop below.
void KRBlowFish::EncryptBlocks(unsigned char* data, size_t blocks) const {
    for (; blocks >= 4; blocks -= 4, data += 4 * kBlock) {
        KR_BF_LOAD4;
        KR_BF_ROUNDS4(0, 1);
        KR_BF_ROUNDS4(2, 3);
        KR_BF_ROUNDS4(4, 5);
        KR_BF_ROUNDS4(6, 7);
        KR_BF_ROUNDS4(8, 9);
        KR_BF_ROUNDS4(10, 11);
        KR_BF_ROUNDS4(12, 13);
        KR_BF_ROUNDS4(14, 15);
        KR_BF_STORE4(17, 16);
    }
    for (; blocks > 0; --blocks, data += kBlock) {
        uint32_t l = loadLE(data), r = loadLE(data + 4);
        EncryptBlock(&l, &r);
        storeLE(data, l);
        storeLE(data + 4, r);
    }
}

void KRBlowFish::DecryptBlocks(unsigned char* data, size_t blocks) const {
    for (; blocks >= 4; blocks -= 4, data += 4 * kBlock) {
        KR_BF_LOAD4;
        KR_BF_ROUNDS4(17, 16);
        KR_BF_ROUNDS4(15, 14);
        KR_BF_ROUNDS4(13, 12);
        KR_BF_ROUNDS4(11, 10);
        KR_BF_ROUNDS4(9, 8);
        KR_BF_ROUNDS4(7, 6);
        KR_BF_ROUNDS4(5, 4);
        KR_BF_ROUNDS4(3, 2);
        KR_BF_STORE4(0, 1);
    }
    for (; blocks > 0; --blocks, data += kBlock) {
        uint32_t l = loadLE(data), r = loadLE(data + 4);
        DecryptBlock(&l, &r);
        storeLE(data, l);
        storeLE(data + 4, r);
    }
}

#undef KR_BF_STORE4
#undef KR_BF_LOAD4
#undef KR_BF_ROUNDS4
#undef KR_BF_ROUNDS

std::vector<char> KRBlowFish::Encrypt(const std::vector<char>& plain) const {
    // Always 1 to 8, never 0, so Decrypt() has a padding length to read: 5 bytes get three of
    // value 3, while 8 bytes get a further eight of value 8.
    const size_t pad = kBlock - plain.size() % kBlock;
    std::vector<char> out(plain.size() + pad, static_cast<char>(pad));
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (!plain.empty()) std::memcpy(out.data(), plain.data(), plain.size());
    EncryptBlocks(reinterpret_cast<unsigned char*>(out.data()), out.size() / kBlock);
    return out;
}

std::vector<char> KRBlowFish::Decrypt(const std::vector<char>& cipher) const {
    std::vector<char> out(cipher);
    DecryptBlocks(reinterpret_cast<unsigned char*>(out.data()), out.size() / kBlock);
    if (out.empty()) return out;
    const size_t pad = static_cast<unsigned char>(out.back());
    // The test against out.size() keeps the subtraction below from wrapping when the input is
    // shorter than the claimed padding.
    if (pad < 1 || pad > kBlock || pad > out.size()) return out;
    for (size_t i = out.size() - pad; i < out.size(); ++i) {
        // One differing byte means this is not padding, and all bytes are returned. The caller
        // gets no sign of whether padding was removed.
        if (static_cast<unsigned char>(out[i]) != pad) return out;
    }
    out.resize(out.size() - pad);
    return out;
}
