/*
 * Gives the desktop host its folders and file paths. Asset and library locations are fixed when
 * the program is built; the others come from the environment at run time. The two functions that
 * create folders signal failure with an empty string, which callers must test for.
 */
#include "desktop/host/HostPaths.h"

#include <cstdlib>
#include <stdlib.h>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace desktop {

HostPaths builtInPaths() {
    HostPaths p;
    p.authoredAssets = MR_AUTHORED_ASSETS_DIR;
    p.generatedAssets = MR_GENERATED_ASSETS_DIR;
    p.javaClasses = MR_DESKTOP_JAVA_CLASSES;
    p.libraryDir = MR_DESKTOP_LIBRARY_DIR;
    return p;
}

std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute path is accepted, as the XDG rules ask; an empty or relative value falls
    // through to HOME.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/marblerush";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/marblerush";
    return "marblerush-data";
}

std::string makeThrowAwayDir(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp replaces the X's in place, so on success the pattern holds the real folder name.
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

std::string prepareOutputFile(const std::string& dir, const std::string& name) {
    const std::filesystem::path full = std::filesystem::path(dir) / name;
    std::error_code ec;
    std::filesystem::create_directories(full.parent_path(), ec);
    if (ec) {
        eng::log("marblerush: cannot make the folder %s: %s", full.parent_path().c_str(), ec.message().c_str());
        return "";
    }
    return full.string();
}

}  // namespace desktop
