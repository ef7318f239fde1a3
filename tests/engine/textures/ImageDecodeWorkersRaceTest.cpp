// The texture cache's decoding workers under load, for ThreadSanitizer as much as for the
// results: many pictures on their way at once, adopted in another order than submitted, some
// dropped while a worker still decodes them, and workers stopped with jobs still queued.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/textures/ImageDecodeWorkers.h"
#include "engine/textures/TextureCache.h"
#include "tests/engine/textures/TextureTestSupport.h"

namespace {

std::vector<uint8_t> patternOf(int n, size_t bytes) {
    std::vector<uint8_t> pixels(bytes);
    for (size_t i = 0; i < bytes; ++i) pixels[i] = static_cast<uint8_t>(i * 31 + size_t(n) * 7 + (i >> 9));
    return pixels;
}

TEST(ImageDecodeWorkersRace, ManyPicturesOnTheirWayAreAdoptedIntactInAnyOrder) {
    textest::TempDir dir;
    eng::FileUtils::instance().reset();
    eng::FileUtils::instance().setSearchPaths({dir.path()});
    eng::TextureCache& cache = eng::TextureCache::instance();
    cache.removeAllTextures();
    constexpr int kPictures = 24;
    textest::PvrHeader h;
    h.width = 128;
    h.height = 64;
    std::vector<std::string> names;
    for (int n = 0; n < kPictures; ++n) {
        names.push_back("atlas" + std::to_string(n) + ".pvr.ccz");
        dir.write(names.back(), textest::encodeCcz(textest::encodePvr(h, patternOf(n, size_t(h.width) * h.height * 4))));
    }
    for (int round = 0; round < 3; ++round) {
        cache.prefetchImages(names);
        // Some dropped while their workers may still be at them, the rest taken last first.
        for (int n = 0; n < kPictures; n += 3) cache.removeTextureForKey(names[size_t(n)]);
        for (int n = kPictures - 1; n >= 0; --n) {
            eng::Texture* t = cache.addImage(names[size_t(n)]);
            ASSERT_NE(t, nullptr) << names[size_t(n)];
            EXPECT_TRUE(t->getPixels() == patternOf(n, t->getPixels().size())) << names[size_t(n)];
        }
        cache.removeAllTextures();
        eng::AutoreleasePool::instance().drain();
    }
    eng::FileUtils::instance().reset();
}

TEST(ImageDecodeWorkersRace, StoppingWorkersEndsEveryJobStillQueued) {
    textest::TempDir dir;
    textest::PvrHeader h;
    h.width = h.height = 256;
    const std::string path = dir.write("big.pvr.ccz", textest::encodeCcz(textest::encodePvr(h, patternOf(1, 256 * 256 * 4))));
    std::vector<std::shared_ptr<eng::ImageDecodeWorkers::Job>> jobs;
    {
        eng::ImageDecodeWorkers workers(2);
        for (int i = 0; i < 32; ++i) {
            auto file = std::make_unique<eng::FileUtils::InputFile>();
            ASSERT_EQ(eng::FileUtils::instance().openFile(path, *file), eng::FileUtils::ReadResult::kRead);
            jobs.push_back(workers.submit(std::move(file)));
        }
    }
    // Every job is finished: decoded, or told that decoding stopped; none waits for ever.
    for (auto& job : jobs) {
        eng::DecodedImage image;
        std::string error;
        if (job->take(image, error)) {
            EXPECT_EQ(image.width, 256);
        } else {
            EXPECT_EQ(error, "decoding stopped");
        }
    }
}

}  // namespace
