#pragma once
// Encoders for mono 16-bit sound: RIFF WAV and, when built with LAME, MP3.
#include <cstdint>
#include <string>
#include <vector>

namespace ag {

std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples, int sampleRate);

bool mp3EncoderAvailable();
// Constant bit rate MP3 without tags; empty (and `error` set) when encoding fails.
std::vector<uint8_t> encodeMp3(const std::vector<int16_t>& samples, int sampleRate, std::string& error);

}  // namespace ag
