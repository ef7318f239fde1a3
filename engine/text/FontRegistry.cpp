/*
 * Turns font names into file paths, falling back to a default system font when a name leads
 * nowhere. The default is chosen by reset() and can be replaced by setDefaultSystemFont(). Both
 * resolve methods look files up through findFile(), and they return an empty path if no default
 * was found either.
 */
#include "engine/text/FontRegistry.h"

#include <sys/stat.h>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace eng {

namespace {

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool looksLikeFontFile(const std::string& name) {
    auto endsWith = [&](const char* suffix) {
        std::string s(suffix);
        if (name.size() < s.size()) return false;
        for (size_t i = 0; i < s.size(); ++i) {
            char c = name[name.size() - s.size() + i];
            // The name's letters are lowered and the suffix is not, so suffixes must be given in
            // lower case: "Arial.TTF" matches ".ttf".
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != s[i]) return false;
        }
        return true;
    };
    return endsWith(".ttf") || endsWith(".ttc") || endsWith(".otf");
}

}  // namespace

FontRegistry& FontRegistry::instance() {
    static FontRegistry registry;
    return registry;
}

FontRegistry::FontRegistry() { reset(); }

// Also runs on first use of instance(). It forgets registered names and a default set by hand, and
// lets missing files be logged again.
void FontRegistry::reset() {
    systemFonts_.clear();
    reportedMissing_.clear();
    if (isRegularFile(kPreferredSystemFont)) {
        defaultSystemFont_ = kPreferredSystemFont;
    } else if (isRegularFile(kFallbackSystemFont)) {
        defaultSystemFont_ = kFallbackSystemFont;
    } else {
        defaultSystemFont_.clear();
        log("FontRegistry: no system font found (%s, %s)", kPreferredSystemFont, kFallbackSystemFont);
    }
}

bool FontRegistry::setDefaultSystemFont(const std::string& path) {
    // The stored default is the path that was found, not the name given; on failure the earlier
    // default stays.
    std::string full = findFile(path);
    if (full.empty()) {
        log("FontRegistry: system font %s not found, keeping %s", path.c_str(), defaultSystemFont_.c_str());
        return false;
    }
    defaultSystemFont_ = full;
    return true;
}

// The path is not checked here but at each resolve, so the file may appear later. Registering a
// name again replaces its path.
void FontRegistry::registerSystemFont(const std::string& name, const std::string& path) { systemFonts_[name] = path; }

// The search paths come first, so a bundled font wins over a file of the same name reached
// directly through the file system.
std::string FontRegistry::findFile(const std::string& name) const {
    if (name.empty()) return {};
    std::string full = FileUtils::instance().fullPathForFilename(name);
    if (!full.empty()) return full;
    return isRegularFile(name) ? name : std::string();
}

// Tries the registered path, then the name itself if it ends like a font file, then the default. A
// registered name whose file is missing falls through to the later steps.
std::string FontRegistry::resolveSystemFont(const std::string& name) {
    auto it = systemFonts_.find(name);
    if (it != systemFonts_.end()) {
        std::string full = findFile(it->second);
        if (!full.empty()) return full;
    }
    if (looksLikeFontFile(name)) return resolveFontFile(name);
    return defaultSystemFont_;
}

std::string FontRegistry::resolveFontFile(const std::string& fileName) {
    std::string full = findFile(fileName);
    if (!full.empty()) return full;
    // insert() reports true the first time a name is added, so a missing font asked for repeatedly
    // is logged once.
    if (reportedMissing_.insert(fileName).second) {
        log("FontRegistry: font file %s not found, using system font %s", fileName.c_str(),
            defaultSystemFont_.c_str());
    }
    return defaultSystemFont_;
}

}  // namespace eng
