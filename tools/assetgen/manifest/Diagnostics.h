#pragma once
// Errors and warnings with the manifest file and line they come from.
#include <set>
#include <string>
#include <vector>

namespace ag {

struct SourceLine {
    std::string file;
    int line = 0;
};

class Diagnostics {
public:
    void error(const SourceLine& at, const std::string& message);
    void warning(const SourceLine& at, const std::string& message);
    bool hasErrors() const { return errors_ > 0; }
    const std::vector<std::string>& messages() const { return messages_; }

private:
    void add(const std::string& message);

    int errors_ = 0;
    std::vector<std::string> messages_;
    std::set<std::string> seen_;  // a line inside a loop reports its fault once
};

}  // namespace ag
