#pragma once
// Which font file a label uses. System font names map to files on this machine (unknown names
// and "" to the default system font); font files named by the game ("FontFiles/xxx.ttf") are
// found through the file search paths and fall back to the default system font, logged once per
// name. Game thread only.
#include <map>
#include <set>
#include <string>

namespace eng {

class FontRegistry {
public:
    // Chinese-capable default, and the fallback when that is not installed.
    static constexpr const char* kPreferredSystemFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    static constexpr const char* kFallbackSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    static FontRegistry& instance();

    // The default system font file; "" when none of the known files exists.
    const std::string& getDefaultSystemFont() const { return defaultSystemFont_; }
    // Returns false, logs and keeps the previous default when `path` is not a readable file.
    bool setDefaultSystemFont(const std::string& path);
    // Makes `name` a system font backed by `path`.
    void registerSystemFont(const std::string& name, const std::string& path);

    // The file for a system font name: a registered name, a font file that can be found, or the default.
    std::string resolveSystemFont(const std::string& name);
    // The file for a font file the game names; the default system font when it cannot be found.
    std::string resolveFontFile(const std::string& fileName);

    // Back to the initial state: the preferred default, no registered names, nothing logged yet.
    void reset();

private:
    FontRegistry();
    std::string findFile(const std::string& name) const;

    std::string defaultSystemFont_;
    std::map<std::string, std::string> systemFonts_;
    std::set<std::string> reportedMissing_;
};

}  // namespace eng
