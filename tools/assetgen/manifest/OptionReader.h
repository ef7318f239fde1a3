#pragma once
// Typed access to the key=value tokens of one manifest line, reporting bad and unknown keys.
#include <set>
#include <string>
#include <vector>

#include "manifest/Diagnostics.h"
#include "manifest/LineReader.h"
#include "raster/Image.h"

namespace ag {

class OptionReader {
public:
    OptionReader(const std::vector<Token>& tokens, size_t first, const SourceLine& at, Diagnostics& diag);

    bool has(const std::string& key) const;
    // Each getter leaves `out` alone when the key is absent and reports a value it cannot read.
    void getInt(const std::string& key, int& out, int min, int max);
    void getDouble(const std::string& key, double& out, double min, double max);
    void getFloat(const std::string& key, float& out, float min, float max);
    void getString(const std::string& key, std::string& out);
    void getColor(const std::string& key, Rgba& out);
    void getSize(const std::string& key, int& w, int& h);
    // A bare word (or key=1 / key=0) switches the flag on or off.
    void getFlag(const std::string& key, bool& out);
    // Reports every key no getter asked for.
    void reportUnused();

    void error(const std::string& message) { diag_.error(at_, message); }

private:
    const Token* find(const std::string& key);

    std::vector<Token> tokens_;
    SourceLine at_;
    Diagnostics& diag_;
    std::set<std::string> used_;
};

}  // namespace ag
