#include "formats/AudioFile.h"

#include <mutex>

#ifdef MR_ASSETGEN_HAVE_LAME
#include <lame/lame.h>
#endif

namespace ag {
namespace {

// Shifting writes the low byte first whatever the byte order of the host, as RIFF requires.
void put32(std::vector<uint8_t>& o, uint32_t v) {
    for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& o, uint16_t v) {
    o.push_back(static_cast<uint8_t>(v));
    o.push_back(static_cast<uint8_t>(v >> 8));
}
void putTag(std::vector<uint8_t>& o, const char* tag) {
    for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples, int sampleRate) {
    std::vector<uint8_t> o;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    putTag(o, "RIFF");
    // The RIFF size leaves out its own 8-byte chunk header: 4 for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36.
    put32(o, 36 + dataBytes);
    putTag(o, "WAVE");
    putTag(o, "fmt ");
    put32(o, 16);
    put16(o, 1);  // PCM
    put16(o, 1);  // mono
    put32(o, static_cast<uint32_t>(sampleRate));
    // Bytes per second: one channel of 2 bytes per sample, so 44100 Hz gives 88200.
    put32(o, static_cast<uint32_t>(sampleRate) * 2);
    put16(o, 2);
    put16(o, 16);
    putTag(o, "data");
    put32(o, dataBytes);
    for (int16_t s : samples) put16(o, static_cast<uint16_t>(s));
    return o;
}

#ifdef MR_ASSETGEN_HAVE_LAME

bool mp3EncoderAvailable() { return true; }

std::vector<uint8_t> encodeMp3(const std::vector<int16_t>& samples, int sampleRate, std::string& error) {
    // LAME builds some shared tables on first use; one encoder at a time keeps that safe.
    static std::mutex lameMutex;
    std::lock_guard<std::mutex> lock(lameMutex);
    lame_global_flags* gf = lame_init();
    if (!gf) {
        error = "LAME did not start";
        return {};
    }
    lame_set_num_channels(gf, 1);
    lame_set_in_samplerate(gf, sampleRate);
    // Setting the output rate to the input rate keeps LAME from choosing another one and
    // resampling.
    lame_set_out_samplerate(gf, sampleRate);
    lame_set_mode(gf, MONO);
    lame_set_VBR(gf, vbr_off);
    lame_set_brate(gf, 64);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 0);
    std::vector<uint8_t> out;
    if (lame_init_params(gf) < 0) {
        error = "LAME rejected the settings";
        lame_close(gf);
        return {};
    }
    int n = static_cast<int>(samples.size());
    // LAME's worst case is 1.25 bytes per sample plus 7200; the second 7200 leaves room for the
    // flush. For 44100 samples this is 55125 + 14400 = 69525 bytes.
    out.resize(static_cast<size_t>(n) * 5 / 4 + 7200 * 2);
    std::vector<short> pcm(samples.begin(), samples.end());
    // The call takes a left and a right channel; the sound is mono, so both point at the same
    // samples.
    int written = lame_encode_buffer(gf, pcm.data(), pcm.data(), n, out.data(), static_cast<int>(out.size()));
    // A negative count means failure, and the flush is then skipped because its write position
    // would lie before the buffer.
    int flushed = written < 0 ? -1
                              : lame_encode_flush(gf, out.data() + written, static_cast<int>(out.size()) - written);
    lame_close(gf);
    if (written < 0 || flushed < 0) {
        error = "LAME failed to encode";
        return {};
    }
    // Cuts the worst-case buffer down to the bytes LAME really produced.
    out.resize(static_cast<size_t>(written + flushed));
    return out;
}

#else

bool mp3EncoderAvailable() { return false; }

std::vector<uint8_t> encodeMp3(const std::vector<int16_t>&, int, std::string& error) {
    error = "built without an MP3 encoder";
    return {};
}

#endif

}  // namespace ag
