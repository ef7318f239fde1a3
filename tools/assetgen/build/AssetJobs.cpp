/*
 * Turns manifest entries into deferred jobs, each of which builds its output files in memory and
 * writes nothing to disk. makeJobs binds each entry to the function for its kind; that function
 * calls the builder, encodes the result and returns files, errors and warnings together. Problems
 * are reported as messages that start with the entry's place in the manifest. No job reads another
 * job's result, so they may run in any order.
 */
#include "build/AssetJobs.h"

#include "build/AtlasBuilder.h"
#include "build/FontBuilder.h"
#include "build/PictureRenderer.h"
#include "build/Synth.h"
#include "formats/ArmatureJson.h"
#include "formats/AudioFile.h"
#include "formats/CczPvr.h"
#include "formats/PngFile.h"

namespace ag {
namespace {

std::vector<uint8_t> toBytes(const std::string& s) { return {s.begin(), s.end()}; }

// Gives a prefix such as "ui.txt:12: ", the form compilers use.
std::string where(const SourceLine& at) { return at.file + ":" + std::to_string(at.line) + ": "; }

JobResult pictureJob(const PictureEntry& p, CaptionFont& font) {
    JobResult r;
    r.files.push_back({p.path, encodePng(renderPicture(p.look, &font))});
    return r;
}

JobResult atlasJob(const AtlasEntry& a, CaptionFont& font) {
    JobResult r;
    BuiltAtlas built = buildAtlas(a, &font);
    // On failure the result holds the error and no files, so a plist is never returned without its
    // texture.
    if (!built.ok) {
        r.errors.push_back(where(a.at) + "error: atlas " + a.path + ": " + built.error);
        return r;
    }
    if (a.frames.empty()) r.warnings.push_back(where(a.at) + "warning: atlas " + a.path + " has no frames");
    std::vector<uint8_t> texture;
    if (a.texture == TextureKind::Png) {
        texture = encodePng(built.page);
    } else {
        // The built page has straight alpha. The PVR branch premultiplies a copy, while the PNG
        // branch encodes the page as it is.
        Image premultiplied = built.page;
        premultiplied.premultiply();
        texture = encodeCcz(encodePvr(premultiplied, true));
    }
    r.files.push_back({a.plistPath(), toBytes(writeAtlasPlist(built.frames, textureFileName(a), built.page.width(),
                                                              built.page.height()))});
    r.files.push_back({a.texturePath(), std::move(texture)});
    return r;
}

JobResult armatureJob(const ArmatureEntry& arm, const Manifest& m) {
    JobResult r;
    // The atlas is looked up in the manifest by exact path, not among built files, so this job
    // need not wait for the atlas job.
    for (const AtlasEntry& a : m.atlases) {
        if (a.path == arm.atlas) {
            r.files.push_back({arm.path, toBytes(writeArmatureJson(arm, a))});
            return r;
        }
    }
    r.errors.push_back(where(arm.at) + "error: no atlas " + arm.atlas);
    return r;
}

JobResult fontJob(const FontEntry& f) {
    JobResult r;
    BuiltFont built = buildFont(f);
    if (!built.ok) {
        r.errors.push_back(where(f.at) + "error: font " + f.path + ": " + built.error);
        return r;
    }
    r.files.push_back({f.path, toBytes(built.fnt)});
    r.files.push_back({f.pagePath(), encodePng(built.page)});
    return r;
}

JobResult soundJob(const SoundEntry& s) {
    JobResult r;
    std::vector<int16_t> samples = synthesize(s);
    // The test is case-sensitive, and the size check also keeps compare's start position from
    // wrapping below zero on short paths.
    bool wantMp3 = s.path.size() > 4 && s.path.compare(s.path.size() - 4, 4, ".mp3") == 0;
    if (wantMp3 && mp3EncoderAvailable()) {
        std::string error;
        std::vector<uint8_t> mp3 = encodeMp3(samples, s.sampleRate, error);
        // An empty buffer is the encoder's sign of failure; the reason is then in the error text.
        if (mp3.empty()) r.errors.push_back(where(s.at) + "error: " + s.path + ": " + error);
        else r.files.push_back({s.path, std::move(mp3)});
        return r;
    }
    if (wantMp3)
        r.warnings.push_back(where(s.at) + "warning: no MP3 encoder in this build; " + s.path + " holds WAV data");
    r.files.push_back({s.path, encodeWav(samples, s.sampleRate)});
    return r;
}

}  // namespace

// The jobs hold references into the manifest, so it must outlive them and its lists must not
// change meanwhile. Their order (pictures, atlases, armatures, fonts, sounds) is also the order of
// the results.
std::vector<AssetJob> makeJobs(const Manifest& m, CaptionFont& font) {
    std::vector<AssetJob> jobs;
    for (const PictureEntry& p : m.pictures) jobs.push_back([&p, &font] { return pictureJob(p, font); });
    for (const AtlasEntry& a : m.atlases) jobs.push_back([&a, &font] { return atlasJob(a, font); });
    for (const ArmatureEntry& a : m.armatures) jobs.push_back([&a, &m] { return armatureJob(a, m); });
    for (const FontEntry& f : m.fonts) jobs.push_back([&f] { return fontJob(f); });
    for (const SoundEntry& s : m.sounds) jobs.push_back([&s] { return soundJob(s); });
    return jobs;
}

}  // namespace ag
