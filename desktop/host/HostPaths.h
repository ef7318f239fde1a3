#pragma once
// Where the host finds what it needs and keeps what it writes.
#include <string>

namespace desktop {

struct HostPaths {
    std::string authoredAssets;   // first search path
    std::string generatedAssets;  // second search path
    std::string javaClasses;      // the compiled activity stand-in
    std::string libraryDir;       // the folder of libMarbleRush.so
};

// The paths of this build.
HostPaths builtInPaths();

// $XDG_DATA_HOME/marblerush, else ~/.local/share/marblerush, else ./marblerush-data.
std::string defaultDataDir();

// A new empty folder "<prefix>-XXXXXX" in $TMPDIR (else /tmp); "" when none can be made.
std::string makeThrowAwayDir(const std::string& prefix);

// `dir` + "/" + `name`, with the folders of `name` made; "" (logged) when they cannot be.
std::string prepareOutputFile(const std::string& dir, const std::string& name);

}  // namespace desktop
