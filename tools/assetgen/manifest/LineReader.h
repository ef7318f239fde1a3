#pragma once
// Reads manifest text into lines of tokens: comments dropped, "include" followed, "for" loops
// unrolled and "{expr}" replaced.
#include <string>
#include <vector>

#include "manifest/Diagnostics.h"

namespace ag {

struct Token {
    std::string key;      // a bare word, or the part before '='
    std::string value;    // the part after '=' (quotes removed)
    bool hasValue = false;
};

struct ManifestLine {
    SourceLine at;
    std::vector<Token> tokens;  // never empty
};

// Splits one line (after expansion) into tokens; false with `error` on an open quote.
bool tokenizeLine(const std::string& text, std::vector<Token>& tokens, std::string& error);

// Reads `path` and everything it includes (paths relative to the including file's folder).
std::vector<ManifestLine> readManifest(const std::string& path, Diagnostics& diag);
// The same for text in memory; `name` stands for the file in messages and includes resolve
// against `baseDir`.
std::vector<ManifestLine> readManifestText(const std::string& text, const std::string& name,
                                           const std::string& baseDir, Diagnostics& diag);

}  // namespace ag
