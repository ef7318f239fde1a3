// Reading the shipped data files through the game's reader, against pugixml's bare in-place parse
// of the same bytes (the SAX reader with no delegate, expat with empty call-backs and the reader on
// expat alone are printed beside it); and one frame of the game scene's scrolling backdrop.
// All sides read the files from disk on every iteration: the reader as the game does at start-up
// (look each name up in the search paths, read into the thread's parser's buffer, parse, file the
// records), the references by the full paths found beforehand.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "app/ParamHelper.h"
#include "bench/BenchSummary.h"
#include "bench/ExpatReference.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SaxParser.h"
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

void dropAllStores() {
    TovaEditorConfig::destroyInstance();
    ParamHelper::destroyInstance();
    TovaLanguage::destroyInstance();
}

// What start-up does: every store made and filled from its files.
void fillAllStores() {
    TovaEditorConfig::getInstance();
    ParamHelper::getInstance()->initParam();
    TovaLanguage::getInstance();
}

// The passes counted by scripts/bench_instructions.sh (instructions per call, each side).
MR_BENCH_COUNTED void countedReadersPass() { fillAllStores(); }

MR_BENCH_COUNTED void countedExpatReadersPass() {
    eng::SaxParser::setExpatOnly(true);
    fillAllStores();
    eng::SaxParser::setExpatOnly(false);
}

void readAllStores() {
    dropAllStores();
    fillAllStores();
}

// The full path of every file the stores read: the layout description, each layout it lists,
// the parameters and the texts.
std::vector<std::string> shippedFiles() {
    readAllStores();
    std::vector<std::string> names = {"TovaEditor/UIEditorDesc.xml", "param.xml", "Language/language.xml"};
    for (const auto& entry : TovaEditorConfig::getInstance()->getDescs()) {
        if (!entry.second.name.empty()) names.push_back("TovaEditor/" + entry.second.name);
    }
    std::vector<std::string> paths;
    for (const std::string& name : names) {
        std::string path = eng::FileUtils::instance().fullPathForFilename(name);
        if (!path.empty()) paths.push_back(std::move(path));
    }
    return paths;
}

// The whole file in one read of its size; "" when it cannot be read.
std::string readWhole(const std::string& path) {
    std::string data;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return data;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        data.resize(size_t(st.st_size));
        size_t got = 0;
        while (got < data.size()) {
            const ssize_t n = ::read(fd, &data[got], data.size() - got);
            if (n <= 0) break;
            got += size_t(n);
        }
        data.resize(got);
    }
    ::close(fd);
    return data;
}

int64_t totalSize(const std::vector<std::string>& paths) {
    int64_t n = 0;
    for (const auto& path : paths) n += int64_t(readWhole(path).size());
    return n;
}

void BM_ReaderLoadsEveryShippedDataFile(benchmark::State& state) {
    useShippedAssets();
    const std::vector<std::string> paths = shippedFiles();
    const int64_t bytes = totalSize(paths);
    for (auto _ : state) {
        // Dropping the stores of the previous round is not part of start-up.
        state.PauseTiming();
        dropAllStores();
        state.ResumeTiming();
        countedReadersPass();
        benchmark::DoNotOptimize(TovaEditorConfig::getInstance());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["files"] = double(paths.size());
    state.counters["layouts"] = double(TovaEditorConfig::getInstance()->getDatas().size());
}
BENCHMARK(BM_ReaderLoadsEveryShippedDataFile)->Repetitions(5);

// The same reader on expat alone: the earlier way.
void BM_ReaderOnExpatAlone(benchmark::State& state) {
    useShippedAssets();
    for (auto _ : state) {
        state.PauseTiming();
        dropAllStores();
        state.ResumeTiming();
        countedExpatReadersPass();
        benchmark::DoNotOptimize(TovaEditorConfig::getInstance());
    }
}
BENCHMARK(BM_ReaderOnExpatAlone)->Repetitions(5);

// pugixml's bare parse: each file opened, sized, read in one read into a buffer kept from file to
// file, parsed in place with the library's default options into one kept document.
MR_BENCH_COUNTED bool countedPugixmlPass(const std::vector<std::string>& paths, std::vector<char>& buffer,
                                          pugi::xml_document& document) {
    bool ok = true;
    for (const std::string& path : paths) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            if (fd >= 0) ::close(fd);
            ok = false;
            continue;
        }
        const size_t size = size_t(st.st_size);
        if (buffer.size() < size) buffer.resize(size);
        const bool read = ::read(fd, buffer.data(), size) == ssize_t(size);
        ::close(fd);
        ok = ok && read && document.load_buffer_inplace(buffer.data(), size, pugi::parse_default, pugi::encoding_utf8);
    }
    return ok;
}

void BM_PugixmlParsesTheSameBytesBare(benchmark::State& state) {
    useShippedAssets();
    const std::vector<std::string> paths = shippedFiles();
    std::vector<char> buffer;
    pugi::xml_document document;
    for (auto _ : state) {
        if (!countedPugixmlPass(paths, buffer, document)) state.SkipWithError("a shipped data file cannot be read or parsed");
    }
    state.SetBytesProcessed(state.iterations() * totalSize(paths));
}
BENCHMARK(BM_PugixmlParsesTheSameBytesBare)->Repetitions(5);

// The game's SAX reader with no delegate: each name looked up and read as the readers do, scanned
// and checked, no event reported and nothing filed (its own share of the readers' time).
MR_BENCH_COUNTED bool countedSaxBarePass(const std::vector<std::string>& paths, eng::SaxParser& parser) {
    bool ok = true;
    for (const std::string& path : paths) ok = parser.parse(path) && ok;
    return ok;
}

void BM_SaxReaderReadsTheSameFilesBare(benchmark::State& state) {
    useShippedAssets();
    const std::vector<std::string> paths = shippedFiles();
    eng::ThreadSaxParser parser;
    parser->init("UTF-8");
    for (auto _ : state) {
        if (!countedSaxBarePass(paths, *parser)) state.SkipWithError("a shipped data file does not parse");
    }
    state.SetBytesProcessed(state.iterations() * totalSize(paths));
}
BENCHMARK(BM_SaxReaderReadsTheSameFilesBare)->Repetitions(5);

void BM_ExpatParsesTheSameBytesEmpty(benchmark::State& state) {
    useShippedAssets();
    const std::vector<std::string> paths = shippedFiles();
    bench::ExpatReference expat;
    for (auto _ : state) {
        for (const std::string& path : paths) {
            if (!expat.parseFile(path)) state.SkipWithError("a shipped data file does not parse");
        }
    }
    state.SetBytesProcessed(state.iterations() * totalSize(paths));
    state.counters["files"] = double(paths.size());
}
BENCHMARK(BM_ExpatParsesTheSameBytesEmpty)->Repetitions(5);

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
    addFrame("BG/bg_sky.png", 1600, 640);
    addFrame("BG/bg_mountain.png", 800, 360);
    addFrame("BG/bg_cloud0.png", 240, 100);
    addFrame("BG/bg_cloud1.png", 180, 80);
    addFrame("BG/bg_hill.png", 800, 200);
    eng::RefPtr<TovaEditorBaseLayer> bg(TovaEditorBaseLayer::create("BG.xml"));
    eng::AutoreleasePool::instance().drain();
    size_t elements = 0;
    for (const EditorShow& show : bg->getShows()) elements += show.elements.size();
    for (auto _ : state) bg->update(1.f / 60.f);
    state.counters["elements"] = double(elements);
}
BENCHMARK(BM_BackdropOneFrame);

void summarise(const bench::Results& results) {
    const double reader = results.medianNs("BM_ReaderLoadsEveryShippedDataFile");
    const double pugixml = results.medianNs("BM_PugixmlParsesTheSameBytesBare");
    bench::printFigure("datafiles_reader", reader / 1e3, "us");
    bench::printFigure("datafiles_pugixml_bare", pugixml / 1e3, "us");
    bench::printFigure("datafiles_reader_on_expat", results.medianNs("BM_ReaderOnExpatAlone") / 1e3, "us");
    bench::printFigure("datafiles_expat_empty", results.medianNs("BM_ExpatParsesTheSameBytesEmpty") / 1e3, "us");
    const double bare = results.medianNs("BM_SaxReaderReadsTheSameFilesBare");
    bench::printFigure("datafiles_sax_reader_bare", bare / 1e3, "us");
    bench::printFigure("datafiles_sax_reader_bare_vs_pugixml", pugixml > 0 ? bare / pugixml : 0, "x");
    bench::printRatio("datafiles_reader_vs_pugixml", reader, pugixml, 1.2, true);
    bench::printWorst("datafiles_reader_vs_pugixml", results.worstNs("BM_ReaderLoadsEveryShippedDataFile") / 1e3,
                      results.worstNs("BM_PugixmlParsesTheSameBytesBare") / 1e3, "us");
}

}  // namespace

MR_BENCHMARK_MAIN_INTERLEAVED_WITH_SUMMARY(summarise)
