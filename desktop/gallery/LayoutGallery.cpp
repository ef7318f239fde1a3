/*
 * Walks the languages, phone shapes and catalogue states in nested loops, builds each state on one
 * shared stage, checks its layout and saves its picture. The findings are gathered as text over
 * the whole walk and written out once at the end, while the result collects the saved paths and
 * whether something failed. A failure on one state is logged and the walk goes on, so it does not
 * cost the pictures of the others.
 */
#include "desktop/gallery/LayoutGallery.h"

#include <cstdio>
#include <fstream>

#include "desktop/gallery/GalleryCatalogue.h"
#include "desktop/gallery/LayoutCheck.h"
#include "desktop/host/HostPaths.h"
#include "engine/base/Log.h"
#include "engine/render/Screenshot.h"

namespace {

// Works byte by byte, so a character of three UTF-8 bytes becomes three '_'. A '/' is replaced
// too, so a name cannot point into another folder.
std::string plainName(std::string name) {
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        if (!plain) c = '_';
    }
    return name;
}

}  // namespace

std::string galleryFileName(const std::string& layout, const std::string& state, const std::string& language,
                            const GalleryShape& shape) {
    std::string base = layout;
    // Strictly longer than 4: "Shop.xml" becomes "Shop", while a bare ".xml" is kept and becomes
    // "_.xml" below.
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".xml") == 0) base.resize(base.size() - 4);
    base = plainName(base);
    // A leading '.' would make the picture a hidden file on Unix.
    if (base.empty() || base[0] == '.') base = "_" + base;
    return base + "_" + plainName(state) + "_" + language + "_" + shape.name + ".png";
}

GalleryResult renderGallery(const std::string& dir, const GalleryStage::LanguageSwitch& setLanguage) {
    GalleryResult result;
    GalleryStage stage(setLanguage);
    std::string findings;
    for (const std::string& language : galleryLanguages()) {
        for (const GalleryShape& shape : galleryShapes()) {
            stage.enter(language, shape);
            for (const GalleryState& state : galleryStates()) {
                // A state with a language of its own is pictured in that one only; an empty one
                // means both.
                if (!state.language.empty() && state.language != language) continue;
                const std::string name = galleryFileName(state.layout, state.state, language, shape);
                TovaEditorBaseLayer* shown = stage.show(state);
                if (!shown) {
                    eng::log("gallery: %s %s could not be built", state.layout.c_str(), state.state.c_str());
                    result.ok = false;
                }
                for (const LayoutFinding& finding : checkLayout(shown)) {
                    findings += describeFinding(finding, state.layout + " " + state.state, language, shape.name) + "\n";
                    ++result.findings;
                }
                // The findings are already kept by now, so a picture that cannot be saved loses
                // only itself.
                const std::string path = desktop::prepareOutputFile(dir, name);
                if (path.empty() || !eng::saveScreenshot(path, shape.framePixels)) {
                    eng::log("gallery: no picture of %s", name.c_str());
                    result.ok = false;
                    continue;
                }
                result.written.push_back(path);
            }
        }
    }
    const std::string report = desktop::prepareOutputFile(dir, "layout-check.txt");
    // Findings do not clear `ok`; a state that was not built or a picture that was not saved does.
    std::ofstream(report) << findings;
    std::fprintf(stderr, "layout check: %zu findings (%s)\n", result.findings, report.c_str());
    return result;
}
