// Reading the shipped data files through the game's reader, against expat parsing the same
// bytes with empty call-backs; and one frame of the game scene's scrolling backdrop.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <string>
#include <vector>

#include "app/ParamHelper.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "ui/TovaEditorBaseLayer.h"
#include "ui/TovaEditorConfig.h"
#include "ui/TovaLanguage.h"

namespace {

void useShippedAssets() {
    eng::FileUtils::instance().setSearchPaths({MR_AUTHORED_ASSETS_DIR, MR_GENERATED_ASSETS_DIR});
}

void readAllStores() {
    TovaEditorConfig::destroyInstance();
    ParamHelper::destroyInstance();
    TovaLanguage::destroyInstance();
    TovaEditorConfig::getInstance();
    ParamHelper::getInstance()->initParam();
    TovaLanguage::getInstance();
}

// The bytes of every file the stores read: the layout description, each layout it lists, the
// parameters and the texts.
std::vector<std::string> shippedFiles() {
    readAllStores();
    std::vector<std::string> names = {"TovaEditor/UIEditorDesc.xml", "param.xml", "Language/language.xml"};
    for (const auto& entry : TovaEditorConfig::getInstance()->getDescs()) names.push_back("TovaEditor/" + entry.first);
    std::vector<std::string> bytes;
    for (const std::string& name : names) bytes.push_back(eng::FileUtils::instance().getDataFromFile(name));
    return bytes;
}

int64_t totalSize(const std::vector<std::string>& files) {
    int64_t n = 0;
    for (const auto& f : files) n += int64_t(f.size());
    return n;
}

void BM_ReaderLoadsEveryShippedDataFile(benchmark::State& state) {
    useShippedAssets();
    const int64_t bytes = totalSize(shippedFiles());
    for (auto _ : state) {
        readAllStores();
        benchmark::DoNotOptimize(TovaEditorConfig::getInstance());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["layouts"] = double(TovaEditorConfig::getInstance()->getDatas().size());
}
BENCHMARK(BM_ReaderLoadsEveryShippedDataFile);

void XMLCALL noStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL noEnd(void*, const XML_Char*) {}
void XMLCALL noText(void*, const XML_Char*, int) {}

void BM_ExpatParsesTheSameBytesEmpty(benchmark::State& state) {
    useShippedAssets();
    const std::vector<std::string> files = shippedFiles();
    for (auto _ : state) {
        for (const std::string& data : files) {
            XML_Parser parser = XML_ParserCreate("UTF-8");
            XML_SetElementHandler(parser, noStart, noEnd);
            XML_SetCharacterDataHandler(parser, noText);
            benchmark::DoNotOptimize(XML_Parse(parser, data.data(), int(data.size()), 1));
            XML_ParserFree(parser);
        }
    }
    state.SetBytesProcessed(state.iterations() * totalSize(files));
}
BENCHMARK(BM_ExpatParsesTheSameBytesEmpty);

void addFrame(const std::string& name, int w, int h) {
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4, 255);
    eng::Texture* texture = eng::Texture::createWithRGBA(w, h, std::move(pixels), false);
    eng::SpriteFrameCache::instance().addSpriteFrame(eng::SpriteFrame::create(texture, eng::Rect(0, 0, float(w), float(h))),
                                                     name);
}

void BM_BackdropOneFrame(benchmark::State& state) {
    useShippedAssets();
    readAllStores();
    // The backdrop's pictures at the sizes it is laid out for.
    addFrame("BG/bg_sky.png", 1400, 640);
    addFrame("BG/bg_mountain.png", 700, 300);
    addFrame("BG/bg_cloud0.png", 240, 100);
    addFrame("BG/bg_cloud1.png", 180, 80);
    addFrame("BG/bg_hill.png", 700, 200);
    eng::RefPtr<TovaEditorBaseLayer> bg(TovaEditorBaseLayer::create("BG.xml"));
    eng::AutoreleasePool::instance().drain();
    size_t elements = 0;
    for (const EditorShow& show : bg->getShows()) elements += show.elements.size();
    for (auto _ : state) bg->update(1.f / 60.f);
    state.counters["elements"] = double(elements);
}
BENCHMARK(BM_BackdropOneFrame);

}  // namespace

BENCHMARK_MAIN();
