// Registering and unregistering armature descriptions, and rejecting bad ones.
#include <gmock/gmock.h>

#include "engine/textures/TextureCache.h"
#include "tests/engine/armature/ArmatureTestSupport.h"

namespace armtest {
namespace {

using eng::Armature;
using eng::ArmatureDataManager;
using ::testing::HasSubstr;
using ::testing::SizeIs;

using ArmatureDataManagerTest = ArmatureTest;

// Follows one description from registration to removal. The counts and indexes checked here are
// those of the hero fixture, so editing that file means editing these numbers too.
TEST_F(ArmatureDataManagerTest, RegistersDescriptionAndForgetsItOnRemoval) {
    ArmatureDataManager& manager = ArmatureDataManager::instance();
    // The three-argument form takes the picture, the frame list and then the description file.
    ASSERT_TRUE(manager.addArmatureFileInfo("", "", kHeroFile));
    auto data = manager.getArmatureData("hero");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->frameRate, 60.f);
    ASSERT_THAT(data->bones, SizeIs(3));
    EXPECT_EQ(data->bones[2].name, "arm");
    // Parents are stored as positions in the bones list: body is 0, head is 1 and arm is 2, so the
    // arm's parent index 1 means head.
    EXPECT_EQ(data->bones[2].parentIndex, 1);
    ASSERT_THAT(data->movements, SizeIs(2));
    EXPECT_EQ(data->movements[1].name, "hit");
    EXPECT_FALSE(data->movements[1].loop);
    EXPECT_EQ(data->movements[1].tracks[0].frames[1].rotation, 30.f);

    // An armature made before the removal keeps working on its own copy of the data.
    Armature* made = Armature::create("hero");
    ASSERT_NE(made, nullptr);
    // Removal goes by the file path used at registration, while lookup goes by the armature's
    // name.
    manager.removeArmatureFileInfo(kHeroFile);
    EXPECT_EQ(manager.getArmatureData("hero"), nullptr);
    EXPECT_EQ(Armature::create("hero"), nullptr);
    EXPECT_EQ(made->getBone("head")->getParentBone(), made->getBone("body"));
    // Playing after the removal shows that the armature still has its movements, not just its bone
    // tree.
    made->getAnimation()->play("hit");
    EXPECT_EQ(made->getAnimation()->getCurrentMovementID(), "hit");
}

TEST_F(ArmatureDataManagerTest, ReadsCsbFileWithTheSameText) {
    const std::string path = writeTemp("hero.csb", readFixture(kHeroFile));
    ASSERT_TRUE(ArmatureDataManager::instance().addArmatureFileInfo(path));
    EXPECT_NE(ArmatureDataManager::instance().getArmatureData("hero"), nullptr);
}

// Each case replaces one piece of the valid fixture text.
struct BadDescription {
    // Becomes the last part of the generated test name, so it must be unique and made of letters
    // and digits, as googletest requires.
    const char* label;
    // Text to look for in the fixture; when it is empty the whole fixture text is replaced
    // instead.
    const char* from;
    // The pointers own nothing, so whatever they point to has to live until the parameterised
    // tests have run.
    const char* to;
};

class RejectsBadDescription : public ArmatureTest, public ::testing::WithParamInterface<BadDescription> {};

// Builds one broken description, tries to register it, then checks that the failure left one log
// line and no trace in the registry.
TEST_P(RejectsBadDescription, LogsOneLineNamingTheFileAndRegistersNothing) {
    std::string text = readFixture(kHeroFile);
    const BadDescription& bad = GetParam();
    if (bad.from[0] != '\0') {
        // Only the first match is replaced, so a pattern that occurs several times breaks just its
        // earliest place in the file.
        const size_t at = text.find(bad.from);
        // Without this check, a reworded fixture would leave the text valid and the case would no
        // longer test its own fault.
        ASSERT_NE(at, std::string::npos) << bad.from;
        text.replace(at, std::string(bad.from).size(), bad.to);
    } else {
        text = bad.to;
    }
    const std::string path = writeTemp("bad.ExportJson", text);
    // Starts the count afresh, so the single line expected below can come only from the
    // registration.
    logLines.clear();
    EXPECT_FALSE(ArmatureDataManager::instance().addArmatureFileInfo(path));
    // The count has to be checked before the create call at the end, because creating an unknown
    // armature logs a line of its own.
    ASSERT_THAT(logLines, SizeIs(1));
    EXPECT_THAT(logLines[0], HasSubstr(path));
    EXPECT_EQ(ArmatureDataManager::instance().getArmatureData("hero"), nullptr);
    // The path is checked as well as the name, since a failed file must not be remembered as
    // registered either.
    EXPECT_FALSE(ArmatureDataManager::instance().isFileRegistered(path));
    EXPECT_EQ(Armature::create("hero"), nullptr);
}

// The brackets balance, so this is well-formed JSON that is wrong only in its 100000 levels,
// enough to threaten the stack of a parser that recurses without a limit. It is a named constant
// because the case below keeps just its c_str() pointer.
const std::string kDeepNesting = std::string(100000, '[') + std::string(100000, ']');

// Most replacements keep the JSON readable, so the checks on its content are what must refuse it.
// BonesNotArray, for example, gives bones the value 5 and moves the old list to an unused key x.
// Several values sit just past a limit: opacity 256 where 255 is the highest, or display 1 for the
// arm, whose single picture has index 0. ParentAfterChild makes the head's parent the arm, which
// is listed later. HugeX uses 1e300, a valid JSON number far beyond the range of a float.
INSTANTIATE_TEST_SUITE_P(
    Cases, RejectsBadDescription,
    ::testing::Values(
        BadDescription{"Empty", "", ""},
        BadDescription{"NotJson", "", "{\"format\": \"mr-armature\", "},
        BadDescription{"TopLevelArray", "", "[1, 2]"},
        BadDescription{"DeepNesting", "", kDeepNesting.c_str()},
        BadDescription{"WrongFormat", "\"mr-armature\"", "\"other\""},
        BadDescription{"WrongVersion", "\"version\": 1", "\"version\": 2"},
        BadDescription{"VersionAsText", "\"version\": 1", "\"version\": \"1\""},
        BadDescription{"NoFrameRate", "\"frameRate\": 60,", ""},
        BadDescription{"ZeroFrameRate", "\"frameRate\": 60", "\"frameRate\": 0"},
        BadDescription{"AtlasNotObject", "{ \"plist\": \"\", \"texture\": \"\" }", "\"a.plist\""},
        BadDescription{"BonesNotArray", "\"bones\": [", "\"bones\": 5, \"x\": ["},
        BadDescription{"BoneNotObject", "{ \"name\": \"body\"", "7, { \"name\": \"body\""},
        BadDescription{"UnknownParent", "\"parent\": \"head\"", "\"parent\": \"leg\""},
        BadDescription{"ParentAfterChild", "\"parent\": \"body\"", "\"parent\": \"arm\""},
        BadDescription{"DuplicateBone", "\"name\": \"arm\"", "\"name\": \"head\""},
        BadDescription{"XAsText", "\"x\": 10,", "\"x\": \"10\","},
        BadDescription{"HugeX", "\"x\": 10,", "\"x\": 1e300,"},
        BadDescription{"ZNotInteger", "\"z\": 1,", "\"z\": 1.5,"},
        BadDescription{"DisplayNameNotText", "[\"fx/body.png\"]", "[3]"},
        BadDescription{"RestDisplayOutOfRange", "\"displays\": [\"fx/arm.png\"], \"display\": 0",
                       "\"displays\": [\"fx/arm.png\"], \"display\": 1"},
        BadDescription{"ZeroDuration", "\"duration\": 4", "\"duration\": 0"},
        BadDescription{"LoopNotBool", "\"loop\": true", "\"loop\": 1"},
        BadDescription{"DuplicateMovement", "\"name\": \"hit\"", "\"name\": \"idle\""},
        BadDescription{"TrackOfUnknownBone", "\"bone\": \"arm\"", "\"bone\": \"leg\""},
        BadDescription{"TwoTracksForOneBone", "\"bone\": \"arm\"", "\"bone\": \"head\""},
        BadDescription{"EmptyFrames", "\"frames\": [\n        { \"frame\": 0, \"display\": -1",
                       "\"frames\": [], \"x\": [{ \"frame\": 0, \"display\": -1"},
        BadDescription{"FirstFrameNotZero", "{ \"frame\": 0, \"display\": 0, \"x\": 0, \"y\": 40",
                       "{ \"frame\": 1, \"display\": 0, \"x\": 0, \"y\": 40"},
        BadDescription{"FramesNotIncreasing", "\"frame\": 2,", "\"frame\": 0,"},
        BadDescription{"FramePastDuration", "\"frame\": 6,", "\"frame\": 7,"},
        BadDescription{"KeyDisplayOutOfRange", "\"frame\": 0, \"display\": 1", "\"frame\": 0, \"display\": 2"},
        BadDescription{"OpacityTooHigh", "\"opacity\": 55", "\"opacity\": 256"},
        BadDescription{"MissingOpacity", ", \"opacity\": 55", ""}),
    [](const ::testing::TestParamInfo<BadDescription>& info) { return std::string(info.param.label); });

TEST_F(ArmatureDataManagerTest, MissingFileIsOneLogLineAndNoArmature) {
    EXPECT_FALSE(ArmatureDataManager::instance().addArmatureFileInfo("armature/nothing.ExportJson"));
    ASSERT_THAT(logLines, SizeIs(1));
    EXPECT_THAT(logLines[0], HasSubstr("armature/nothing.ExportJson"));
}

// The generated test armature names its own atlas; registering loads it, removing drops it.
TEST_F(ArmatureDataManagerTest, LoadsTheAtlasTheDescriptionNames) {
    // The generated assets are a separate build product, so the test is skipped rather than failed
    // when they are absent.
    if (!generatedFileExists("test/arm.ExportJson")) GTEST_SKIP() << "generated test/arm not built";
    ArmatureDataManager& manager = ArmatureDataManager::instance();
    ASSERT_TRUE(manager.addArmatureFileInfo("", "", "test/arm.ExportJson"));
    auto data = manager.getArmatureData("arm");
    ASSERT_NE(data, nullptr);
    ASSERT_FALSE(data->bones.empty());
    // Guards the indexing on the next line, which would be undefined on an empty list.
    ASSERT_FALSE(data->bones[0].displays.empty());
    const std::string frameName = data->bones[0].displays[0];
    // The frames added in SetUp all have names starting with fx/, so finding this one depends on
    // the atlas having been loaded.
    EXPECT_NE(frame(frameName), nullptr);

    manager.removeArmatureFileInfo("test/arm.ExportJson");
    // The description is read through data after its removal, so the pointer returned by the
    // manager must keep it alive.
    EXPECT_FALSE(eng::SpriteFrameCache::instance().isSpriteFramesWithFileLoaded(data->atlasPlist));
}

// Read ahead, the description is registered later with the same data, its atlas decoded on the
// workers meanwhile; a file that cannot be read ahead is left to the registration to report.
TEST_F(ArmatureDataManagerTest, ADescriptionReadAheadRegistersAsOneReadThen) {
    if (!generatedFileExists("test/arm.ExportJson")) GTEST_SKIP() << "generated test/arm not built";
    ArmatureDataManager& manager = ArmatureDataManager::instance();
    eng::TextureCache& textures = eng::TextureCache::instance();
    // SetUp does not empty the texture cache. A picture left there by an earlier test could make
    // the read-ahead unnecessary and upset the pending count below.
    textures.removeAllTextures();
    manager.prefetchArmatureFileInfo("test/arm.ExportJson");
    manager.prefetchArmatureFileInfo("armature/nothing.ExportJson");
    // The second path does not exist, yet reading ahead stays silent about it; the line appears
    // only when the file is added further down.
    EXPECT_TRUE(logLines.empty());
    EXPECT_EQ(textures.getPendingCount(), 1u) << "its atlas on its way";
    EXPECT_EQ(manager.getArmatureData("arm"), nullptr) << "not registered before it is added";

    ASSERT_TRUE(manager.addArmatureFileInfo("", "", "test/arm.ExportJson"));
    // Registration has to finish the picture that was on its way, so nothing is pending once it
    // returns.
    EXPECT_EQ(textures.getPendingCount(), 0u);
    auto data = manager.getArmatureData("arm");
    ASSERT_NE(data, nullptr);
    EXPECT_NE(frame(data->bones[0].displays[0]), nullptr);
    EXPECT_FALSE(manager.addArmatureFileInfo("armature/nothing.ExportJson"));
    // The log was not cleared in this test, so one line covers both the silent read-ahead and the
    // failed registration.
    EXPECT_THAT(logLines, SizeIs(1));
}

// Picture and frame list given by the caller win over the atlas the description names.
TEST_F(ArmatureDataManagerTest, CallersAtlasWinsOverTheDescriptions) {
    if (!generatedFileExists("test/arm.ExportJson")) GTEST_SKIP() << "generated test/arm not built";
    std::string text = eng::FileUtils::instance().getDataFromFile("test/arm.ExportJson");
    // This first registration serves only to learn which picture and frame list the description
    // names.
    ASSERT_TRUE(ArmatureDataManager::instance().addArmatureFileInfo("", "", "test/arm.ExportJson"));
    auto real = ArmatureDataManager::instance().getArmatureData("arm");
    const std::string plist = real->atlasPlist, image = real->atlasTexture;
    ArmatureDataManager::instance().removeArmatureFileInfo("test/arm.ExportJson");
    // Confirms that the frame list is gone, otherwise the later check could pass on what the first
    // registration loaded.
    ASSERT_FALSE(eng::SpriteFrameCache::instance().isSpriteFramesWithFileLoaded(plist));

    const size_t at = text.find(plist);
    ASSERT_NE(at, std::string::npos);
    // The description now names a frame list under another name, so the real one can be loaded
    // only through the caller's arguments.
    text.replace(at, plist.size(), "test/no-such-atlas.plist");
    const std::string path = writeTemp("arm.ExportJson", text);
    ASSERT_TRUE(ArmatureDataManager::instance().addArmatureFileInfo(image, plist, path));
    EXPECT_TRUE(eng::SpriteFrameCache::instance().isSpriteFramesWithFileLoaded(plist));
    EXPECT_NE(frame(real->bones[0].displays[0]), nullptr);
}

// Two descriptions sharing one frame list: removing one keeps the frames for the other.
TEST_F(ArmatureDataManagerTest, SharedFrameListStaysUntilItsLastUserIsRemoved) {
    if (!generatedFileExists("test/arm.ExportJson")) GTEST_SKIP() << "generated test/arm not built";
    std::string text = eng::FileUtils::instance().getDataFromFile("test/arm.ExportJson");
    // The copy has the same content under another path, so two registered files describe one
    // armature name, "arm".
    const std::string copy = writeTemp("copy.ExportJson", text);
    ArmatureDataManager& manager = ArmatureDataManager::instance();
    ASSERT_TRUE(manager.addArmatureFileInfo("test/arm.ExportJson"));
    ASSERT_TRUE(manager.addArmatureFileInfo(copy));
    const std::string plist = manager.getArmatureData("arm")->atlasPlist;

    manager.removeArmatureFileInfo("test/arm.ExportJson");
    // The name still resolves because the copy also provides it, although the file registered
    // first has been removed.
    EXPECT_NE(manager.getArmatureData("arm"), nullptr);
    EXPECT_TRUE(eng::SpriteFrameCache::instance().isSpriteFramesWithFileLoaded(plist));
    manager.removeArmatureFileInfo(copy);
    EXPECT_EQ(manager.getArmatureData("arm"), nullptr);
    EXPECT_FALSE(eng::SpriteFrameCache::instance().isSpriteFramesWithFileLoaded(plist));
}

// Every description the asset generator writes is accepted and builds an armature whose movements play.
TEST_F(ArmatureDataManagerTest, EveryGeneratedDescriptionLoads) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    // The recursive iterator throws when its folder does not exist, so the folder is checked
    // first.
    if (fs::is_directory(MR_GENERATED_ASSETS_DIR))
        for (const auto& entry : fs::recursive_directory_iterator(MR_GENERATED_ASSETS_DIR)) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".ExportJson" || ext == ".csb") files.push_back(entry.path().string());
        }
    if (files.empty()) GTEST_SKIP() << "no generated armatures";
    // Pictures with words come from a language atlas, which the game loads before the armatures.
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(std::string(MR_GENERATED_ASSETS_DIR) +
                                                              "/GameImage/english0.plist");
    ArmatureDataManager& manager = ArmatureDataManager::instance();
    for (const std::string& file : files) {
        // Adds the file's path to any failure inside the loop, which would otherwise not say which
        // description was at fault.
        SCOPED_TRACE(file);
        // Cleared for each file so that lines from one description are not counted against the
        // next.
        logLines.clear();
        ASSERT_TRUE(manager.addArmatureFileInfo(file));
        // Relies on the generator naming each file after its armature: arm.ExportJson has to hold
        // "arm".
        const std::string name = fs::path(file).stem().string();
        Armature* armature = Armature::create(name);
        ASSERT_NE(armature, nullptr);
        for (const std::string& movement : armature->getAnimation()->getMovementNames())
            armature->getAnimation()->play(movement);
        EXPECT_THAT(logLines, SizeIs(0));  // every display frame was found in the atlas
        // Unregistering inside the loop lets each description be tested without those before it.
        manager.removeArmatureFileInfo(file);
    }
    // Undoes the manual load above, which no armature registration accounts for.
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(std::string(MR_GENERATED_ASSETS_DIR) +
                                                                 "/GameImage/english0.plist");
}

}  // namespace
}  // namespace armtest
