// Every sprite frame the game names is in an atlas it ships: the pictures of every layout row,
// the displays of every armature the asset manifest builds, and the frame names in the game's
// code. A name no atlas holds draws nothing and only logs a line at run time, so it fails here.
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/armature/ArmatureDataReader.h"
#include "engine/io/FileUtils.h"
#include "engine/textures/AtlasDescription.h"
#include "engine/textures/PropertyList.h"
#include "tests/game/ui/UiTestSupport.h"
#include "ui/TovaEditorConfig.h"
#include "ui/UnitType.h"

namespace {

namespace fs = std::filesystem;

const char* const kLanguages[] = {"en", "zh"};

// The asset folders the game searches, authored first.
std::vector<fs::path> assetRoots() { return {MR_AUTHORED_ASSETS_DIR, MR_GENERATED_ASSETS_DIR}; }

std::string slashed(const fs::path& p) { return p.generic_string(); }

// The language an asset serves, by its name: "en", "zh", or "" for both.
std::string languageOf(const std::string& name) {
    if (name.find("GameImage/english") != std::string::npos || name.find("_EN.") != std::string::npos) return "en";
    if (name.find("GameImage/chinese") != std::string::npos || name.find("_CN.") != std::string::npos) return "zh";
    return "";
}

bool serves(const std::string& assetLanguage, const std::string& language) {
    return assetLanguage.empty() || assetLanguage == language;
}

// Files below the asset roots with `extension`, by their path relative to their root; the
// generator's own test content ("test/") is not the game's.
std::vector<std::pair<std::string, fs::path>> assetFiles(const std::string& extension) {
    std::vector<std::pair<std::string, fs::path>> files;
    for (const fs::path& root : assetRoots()) {
        if (!fs::is_directory(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().extension() != extension) continue;
            const std::string relative = slashed(fs::relative(entry.path(), root));
            if (relative.rfind("test/", 0) == 0) continue;
            files.emplace_back(relative, entry.path());
        }
    }
    return files;
}

// Frame names of every shipped atlas, per language.
std::map<std::string, std::set<std::string>> framesByLanguage() {
    std::map<std::string, std::set<std::string>> frames;
    for (const auto& [name, path] : assetFiles(".plist")) {
        eng::PlistValue root;
        eng::AtlasDescription atlas;
        if (!eng::parsePropertyListFile(slashed(path), root) || !eng::readAtlasDescription(root, name, atlas)) {
            ADD_FAILURE() << "unreadable atlas " << name;
            continue;
        }
        for (const char* language : kLanguages)
            if (serves(languageOf(name), language))
                for (const eng::AtlasFrameDescription& f : atlas.frames) frames[language].insert(f.name);
    }
    return frames;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One frame name and where it is named.
struct Use {
    std::string frame;
    std::string where;
    std::string language;  // "" for both
};

std::vector<Use> layoutUses() {
    std::vector<Use> uses;
    for (const auto& [layout, rows] : TovaEditorConfig::getInstance()->getDatas())
        for (const EditorData& row : rows) {
            const UnitType kind = getUnitTypeOfString(row.type);
            if (row.type == "layer" || (kind != UnitTypePng && kind != UnitTypeBtn && kind != UnitType9Sprite)) continue;
            uses.push_back({row.fullpath, layout + " " + (row.key.empty() ? "(no key)" : row.key), languageOf(layout)});
        }
    return uses;
}

std::vector<Use> armatureUses() {
    std::vector<Use> uses;
    for (const auto& [name, path] : assetFiles(".ExportJson")) {
        std::string error;
        const auto armature = eng::readArmatureData(readText(path), error);
        if (!armature) {
            ADD_FAILURE() << name << ": " << error;
            continue;
        }
        for (const eng::BoneData& bone : armature->bones)
            for (const std::string& display : bone.displays)
                uses.push_back({display, name + " bone " + bone.name, languageOf(name)});
    }
    return uses;
}

// Pictures the game reads or writes as files rather than as atlas frames.
bool isPictureFile(const std::string& name, const std::set<std::string>& files) {
    if (name == "ShareImage.png") return true;  // the share picture the game writes
    for (const std::string& file : files)
        if (file == name || (file.size() > name.size() && file.compare(file.size() - name.size() - 1, std::string::npos,
                                                                       "/" + name) == 0))
            return true;
    return false;
}

// Quoted names ending in ".png" in the game's sources.
std::vector<Use> codeUses(size_t& filesRead) {
    static const std::regex quoted("\"([A-Za-z0-9_./-]+\\.png)\"");
    std::vector<Use> uses;
    const fs::path source = fs::path(MR_AUTHORED_ASSETS_DIR).parent_path();
    for (const char* folder : {"app", "ads", "gameplay", "offers", "platform", "roles", "screens", "social", "ui"}) {
        if (!fs::is_directory(source / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
            ++filesRead;
            const std::string text = readText(path);
            for (auto it = std::sregex_iterator(text.begin(), text.end(), quoted); it != std::sregex_iterator(); ++it)
                uses.push_back({(*it)[1].str(), slashed(fs::relative(path, source)), ""});
        }
    }
    return uses;
}

class SpriteFrameCheckTest : public uitest::UiTest {
protected:
    void SetUp() override {
        eng::FileUtils::instance().setSearchPaths({MR_AUTHORED_ASSETS_DIR, MR_GENERATED_ASSETS_DIR});
        frames = framesByLanguage();
    }

    // The uses whose frame no atlas of their language holds.
    std::vector<std::string> missing(const std::vector<Use>& uses, const std::set<std::string>& pictureFiles = {}) {
        std::vector<std::string> out;
        for (const Use& use : uses)
            for (const char* language : kLanguages)
                if (serves(use.language, language) && frames[language].count(use.frame) == 0 &&
                    !isPictureFile(use.frame, pictureFiles)) {
                    out.push_back(use.where + ": \"" + use.frame + "\" (" + language + ")");
                    break;
                }
        return out;
    }

    std::map<std::string, std::set<std::string>> frames;
};

TEST_F(SpriteFrameCheckTest, EveryLayoutPictureIsAFrameOfAnAtlas) {
    ASSERT_GT(frames["en"].size(), 100u);
    ASSERT_GT(frames["zh"].size(), 100u);
    const std::vector<Use> uses = layoutUses();
    ASSERT_GT(uses.size(), 200u);
    EXPECT_EQ(missing(uses), std::vector<std::string>{});
}

TEST_F(SpriteFrameCheckTest, EveryArmatureDisplayIsAFrameOfAnAtlas) {
    const std::vector<Use> uses = armatureUses();
    ASSERT_GT(uses.size(), 100u);
    EXPECT_EQ(missing(uses), std::vector<std::string>{});
}

TEST_F(SpriteFrameCheckTest, EveryFrameNamedInTheCodeIsInAnAtlas) {
    size_t filesRead = 0;
    const std::vector<Use> uses = codeUses(filesRead);
    ASSERT_GT(filesRead, 50u) << "the game's sources were not found";
    ASSERT_GT(uses.size(), 20u);
    std::set<std::string> pictureFiles;
    for (const char* extension : {".png", ".ccz"})
        for (const auto& [name, path] : assetFiles(extension)) pictureFiles.insert(name);
    EXPECT_EQ(missing(uses, pictureFiles), std::vector<std::string>{});
}

// The check itself: a frame no atlas holds is reported with where it is named.
TEST_F(SpriteFrameCheckTest, ReportsANameNoAtlasHolds) {
    const std::vector<Use> uses = {{"Challenge/board.png", "A.xml board", ""},
                                   {"No/such_frame.png", "B.xml icon0", ""},
                                   {"Revive_title.png", "Revive_EN.xml title", "en"}};
    EXPECT_EQ(missing(uses), std::vector<std::string>{"B.xml icon0: \"No/such_frame.png\" (en)"});
}

}  // namespace
