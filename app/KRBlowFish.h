#pragma once
// Blowfish: 64-bit blocks, 16 rounds, keys of any length (bytes taken cyclically; only the
// first 72 bytes reach the key schedule). Encrypt/Decrypt work in ECB mode on byte vectors:
// the text is padded with n bytes of value n (1 to 8) and each 8-byte block is read as two
// little-endian 32-bit words, the left half from bytes 0-3 and the right half from bytes 4-7.
#include <cstddef>
#include <cstdint>
#include <vector>

class KRBlowFish {
public:
    explicit KRBlowFish(const std::vector<char>& key);
    KRBlowFish(const char* key, unsigned length);

    // Resets the state to the initialisation constants and runs the key schedule.
    void SetKey(const char* data, unsigned length);

    void EncryptBlock(uint32_t* left, uint32_t* right) const;
    void DecryptBlock(uint32_t* left, uint32_t* right) const;
    uint32_t Feistel(uint32_t x) const {
        return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xFF]) ^ s_[2][(x >> 8) & 0xFF]) + s_[3][x & 0xFF];
    }

    // Padded and encrypted copy of `plain`.
    std::vector<char> Encrypt(const std::vector<char>& plain) const;
    // Decrypted copy of `cipher`: every whole block is decrypted (a trailing partial block is
    // kept as it is), then the padding is removed when it is valid, else the bytes stay.
    std::vector<char> Decrypt(const std::vector<char>& cipher) const;

    // In-place ECB over `blocks` whole 8-byte blocks.
    void EncryptBlocks(unsigned char* data, size_t blocks) const;
    void DecryptBlocks(unsigned char* data, size_t blocks) const;

private:
    uint32_t p_[18];
    uint32_t s_[4][256];
};
