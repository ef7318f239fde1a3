/*
 * Gives each armature test a fresh engine state and takes it down again afterwards. The engine
 * objects are process-wide singletons, so SetUp and TearDown both reset them, and a test neither
 * inherits nor leaves behind registrations, frames or search paths. Log output goes to a list that
 * tests can count, which is how they check that a failure is reported exactly once. Helpers build
 * on that state: heroOnStage registers the fixture, starts a scene if there is none and adds the
 * armature, after which step advances the director.
 */
#pragma once
// Shared set-up for the armature tests: a clean director, registry and frame cache, the fixture
// "hero" armature's frames on a tiny texture, a running scene and captured log lines.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"

namespace armtest {

// Relative to the fixtures folder: the engine finds it through the search paths, while readFixture
// joins it to the folder directly.
inline const char* kHeroFile = "armature/hero.ExportJson";

class ArmatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::instance().reset();
        eng::ArmatureDataManager::instance().reset();
        eng::SpriteFrameCache::instance().removeAllSpriteFrames();
        eng::FileUtils::instance().reset();
        eng::FileUtils::instance().setSearchPaths({MR_TEST_FIXTURES_DIR, MR_GENERATED_ASSETS_DIR});
        // The sink captures this fixture, so TearDown must put the previous one back before the
        // object is destroyed.
        previousSink_ = eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        addFrames();
    }

    void TearDown() override {
        eng::Director::instance().reset();
        eng::ArmatureDataManager::instance().reset();
        eng::SpriteFrameCache::instance().removeAllSpriteFrames();
        eng::FileUtils::instance().reset();
        eng::setLogSink(previousSink_);
        // The folder exists only if the test called writeTemp.
        if (!tempDir_.empty()) std::filesystem::remove_all(tempDir_);
    }

    // The fixture's frames, distinguishable by size: body 20x40, head 16x16, arm 8x24.
    void addFrames() {
        // Four bytes per pixel, all 255, make an opaque white 64x64 picture; the frames differ
        // only in their rectangles.
        texture = eng::Texture::createWithRGBA(64, 64, std::vector<uint8_t>(64 * 64 * 4, 255), false);
        addFrame("fx/body.png", eng::Rect(0, 0, 20, 40));
        addFrame("fx/head.png", eng::Rect(20, 0, 16, 16));
        addFrame("fx/head_b.png", eng::Rect(36, 0, 16, 16));
        addFrame("fx/arm.png", eng::Rect(52, 0, 8, 24));
        addFrame("fx/head_en.png", eng::Rect(20, 16, 16, 16));
        addFrame("fx/wide.png", eng::Rect(0, 40, 30, 10));
    }

    eng::SpriteFrame* addFrame(const std::string& name, const eng::Rect& rect) {
        eng::SpriteFrame* frame = eng::SpriteFrame::create(texture.get(), rect);
        eng::SpriteFrameCache::instance().addSpriteFrame(frame, name);
        return frame;
    }

    eng::SpriteFrame* frame(const std::string& name) {
        return eng::SpriteFrameCache::instance().getSpriteFrameByName(name);
    }

    eng::Scene* runScene() {
        scene = eng::Scene::create();
        eng::Director::instance().runWithScene(scene);
        return scene;
    }

    // A running scene holding a fresh "hero" armature.
    eng::Armature* heroOnStage() {
        // A non-fatal check, because googletest's ASSERT macros need a function returning void. On
        // failure the caller gets null and has to check it.
        EXPECT_TRUE(eng::ArmatureDataManager::instance().addArmatureFileInfo(kHeroFile));
        if (!scene) runScene();
        eng::Armature* hero = eng::Armature::create("hero");
        if (hero) scene->addChild(hero);
        return hero;
    }

    static void step(int frames = 1) {
        // A fixed step of 1/60 second matches the hero's frame rate of 60 and keeps results
        // independent of real time.
        for (int i = 0; i < frames; ++i) eng::Director::instance().stepFrame(1 / 60.f);
    }

    static uint64_t frameNo() { return eng::Director::instance().getTotalFrames(); }

    // Writes `text` to a file in a private temporary folder and returns its absolute path.
    std::string writeTemp(const std::string& name, const std::string& text) {
        if (tempDir_.empty()) {
            // The process id and test name keep test programs running side by side out of each
            // other's files. Parameterised test names contain a slash, so the folder may be nested
            // and needs create_directories.
            tempDir_ = std::filesystem::temp_directory_path() /
                       ("mr-armature-" + std::to_string(::getpid()) + "-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
            std::filesystem::create_directories(tempDir_);
        }
        const std::filesystem::path path = tempDir_ / name;
        // The stream is a temporary, so the file is closed and complete before the path is
        // returned.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    static std::string readFixture(const std::string& relative) {
        std::ifstream in(std::string(MR_TEST_FIXTURES_DIR) + "/" + relative, std::ios::binary);
        // A file that cannot be opened gives an empty string, not an error.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static bool generatedFileExists(const std::string& relative) {
        return std::filesystem::exists(std::string(MR_GENERATED_ASSETS_DIR) + "/" + relative);
    }

    std::vector<std::string> logLines;
    eng::RefPtr<eng::Texture> texture;
    // Null until runScene is called; heroOnStage uses this to add further armatures to the same
    // scene.
    eng::Scene* scene = nullptr;

private:
    eng::LogSink previousSink_;
    std::filesystem::path tempDir_;
};

}  // namespace armtest
