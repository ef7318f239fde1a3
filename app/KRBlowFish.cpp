#include "app/KRBlowFish.h"

#include <cstring>

#include "app/KRBlowFishConstants.h"

namespace {

constexpr size_t kBlock = 8;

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
    if (data != nullptr && length > 0) {
        unsigned pos = 0;
        for (uint32_t& p : p_) {
            uint32_t word = 0;
            for (int i = 0; i < 4; ++i) {
                word = (word << 8) | static_cast<unsigned char>(data[pos]);
                pos = (pos + 1) % length;
            }
            p ^= word;
        }
    }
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

#undef KR_BF_ROUNDS

void KRBlowFish::EncryptBlocks(unsigned char* data, size_t blocks) const {
    for (size_t i = 0; i < blocks; ++i, data += kBlock) {
        uint32_t l = loadLE(data), r = loadLE(data + 4);
        EncryptBlock(&l, &r);
        storeLE(data, l);
        storeLE(data + 4, r);
    }
}

void KRBlowFish::DecryptBlocks(unsigned char* data, size_t blocks) const {
    for (size_t i = 0; i < blocks; ++i, data += kBlock) {
        uint32_t l = loadLE(data), r = loadLE(data + 4);
        DecryptBlock(&l, &r);
        storeLE(data, l);
        storeLE(data + 4, r);
    }
}

std::vector<char> KRBlowFish::Encrypt(const std::vector<char>& plain) const {
    const size_t pad = kBlock - plain.size() % kBlock;
    std::vector<char> out(plain.size() + pad, static_cast<char>(pad));
    std::memcpy(out.data(), plain.data(), plain.size());
    EncryptBlocks(reinterpret_cast<unsigned char*>(out.data()), out.size() / kBlock);
    return out;
}

std::vector<char> KRBlowFish::Decrypt(const std::vector<char>& cipher) const {
    std::vector<char> out(cipher);
    DecryptBlocks(reinterpret_cast<unsigned char*>(out.data()), out.size() / kBlock);
    if (out.empty()) return out;
    const size_t pad = static_cast<unsigned char>(out.back());
    if (pad < 1 || pad > kBlock || pad > out.size()) return out;
    for (size_t i = out.size() - pad; i < out.size(); ++i) {
        if (static_cast<unsigned char>(out[i]) != pad) return out;
    }
    out.resize(out.size() - pad);
    return out;
}
