#pragma once
// Shared pieces of the layout UI tests: a content folder searched before the shipped assets,
// fresh data stores, and sprite frames of a chosen size.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ParamHelper.h"
#include "engine/io/FileUtils.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "testing/Harness.h"
#include "ui/TovaEditorBaseLayer.h"
#include "ui/TovaEditorConfig.h"
#include "ui/TovaLanguage.h"

namespace uitest {

// Drops every data store so the next use reads its files again.
inline void resetStores() {
    TovaEditorConfig::destroyInstance();
    ParamHelper::destroyInstance();
    TovaLanguage::destroyInstance();
}

// A temporary folder put first in the search paths; files written into it shadow the shipped ones.
class ContentDir {
public:
    ContentDir() : root_(mrtest::makeTempDir("marblerush-ui")) {
        std::vector<std::string> paths = eng::FileUtils::instance().getSearchPaths();
        paths.insert(paths.begin(), root_);
        eng::FileUtils::instance().setSearchPaths(paths);
    }
    ~ContentDir() { mrtest::removeTree(root_); }
    ContentDir(const ContentDir&) = delete;
    ContentDir& operator=(const ContentDir&) = delete;

    void write(const std::string& relativePath, const std::string& text) const {
        const std::string path = root_ + relativePath;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A layout: its header row in UIEditorDesc.xml and its data file.
    void writeLayout(const std::string& name, const std::string& headerAttributes, const std::string& rows) const {
        write("TovaEditor/UIEditorDesc.xml",
              "<ROWDATA><ROW name=\"" + name + "\" " + headerAttributes + "/></ROWDATA>");
        write("TovaEditor/" + name, "<ROWDATA>" + rows + "</ROWDATA>");
    }
    const std::string& root() const { return root_; }

private:
    std::string root_;
};

// A plain white sprite frame of w x h points under `name`.
inline void addFrame(const std::string& name, int w, int h) {
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4, 255);
    eng::Texture* texture = eng::Texture::createWithRGBA(w, h, std::move(pixels), false);
    eng::SpriteFrameCache::instance().addSpriteFrame(
        eng::SpriteFrame::create(texture, eng::Rect(0, 0, float(w), float(h))), name);
}

// Harness plus fresh stores and a content folder; stores and frames are dropped afterwards.
class UiTest : public ::testing::Test {
protected:
    UiTest() { resetStores(); }
    ~UiTest() override {
        resetStores();
        eng::SpriteFrameCache::instance().removeAllSpriteFrames();
    }
    mrtest::Harness harness;
    ContentDir content;
};

}  // namespace uitest
