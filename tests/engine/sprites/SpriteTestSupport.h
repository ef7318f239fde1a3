#pragma once
// Shared set-up for the picture-node tests: a clean director and caches, log capture, and
// textures made in memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "testing/LogCapture.h"
#include "engine/director/Director.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

namespace spritetest {

using LogCapture = mrtest::LogCapture;

class PictureTest : public testing::Test {
protected:
    void SetUp() override { clean(); }
    void TearDown() override { clean(); }
    static void clean() {
        eng::Director::instance().reset();
        eng::SpriteFrameCache::instance().removeAllSpriteFrames();
        eng::TextureCache::instance().removeAllTextures();
        eng::AutoreleasePool::instance().drain();
    }
};

// A transparent black texture of w x h pixels.
inline eng::Texture* makeTexture(int w, int h, bool premultiplied = false) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 0);
    return eng::Texture::createWithRGBA(w, h, std::move(px), premultiplied);
}

}  // namespace spritetest
