#pragma once
// Compressed atlas textures: a "CCZ!" container (16-byte big-endian header, zlib body) holding a
// version-3 PVR texture (52-byte little-endian header, metadata, then the top mip level's rows).
// Only uncompressed RGBA8888 PVR data is accepted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/textures/DecodedImage.h"

namespace eng {

constexpr size_t kCczHeaderSize = 16;
constexpr size_t kPvrHeaderSize = 52;

bool isCczData(const uint8_t* data, size_t size);
bool isPvrData(const uint8_t* data, size_t size);

// Inflates a CCZ container; the body must inflate to exactly the length its header states.
bool inflateCcz(const uint8_t* data, size_t size, std::vector<uint8_t>& out, std::string& error);
// Inflates a CCZ container holding a PVR v3 texture into the picture, as inflateCcz then
// decodePvr would, with the same checks and reasons: the whole body in one libdeflate call into
// the buffer that becomes the picture's (a damaged one is read again with zlib, which names the
// fault).
bool decodePvrCcz(const uint8_t* data, size_t size, DecodedImage& out, std::string& error);
// The same with zlib alone, piece by piece, the pixels straight into their buffer.
bool decodePvrCczWithZlib(const uint8_t* data, size_t size, DecodedImage& out, std::string& error);
// Reads a PVR v3 texture; `out.premultiplied` reflects the header's premultiplied flag.
bool decodePvr(const uint8_t* data, size_t size, DecodedImage& out, std::string& error);

}  // namespace eng
