/*
 * Turns manifest text into a flat list of tokenized lines, with loops unrolled, included files
 * inserted in place and {...} expressions replaced. readManifest loads the file and
 * readManifestText runs a Reader on it. processRange walks the lines and recurses through forLoop
 * for loop bodies and through include and readText for other files, and the results gather in out_
 * in the order met. A faulty line is reported to the Diagnostics and skipped, so one run can show
 * several faults.
 */
#include "manifest/LineReader.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "manifest/Expression.h"

namespace ag {
namespace {

constexpr int kMaxIncludeDepth = 16;
// Applies to each loop on its own; nested loops multiply.
constexpr long long kMaxLoopCount = 100000;

struct RawLine {
    std::string text;
    int number = 0;
};

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::string firstWord(const std::string& s) {
    size_t e = 0;
    while (e < s.size() && !std::isspace(static_cast<unsigned char>(s[e]))) ++e;
    return s.substr(0, e);
}

// Keeps the trailing slash so a relative name can be appended directly: "a/b/m.txt" gives "a/b/",
// and "m.txt" gives an empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// One Reader serves a manifest and its includes: the output list and the diagnostics are shared,
// while lines, variables and Scope are passed down call by call.
class Reader {
public:
    explicit Reader(Diagnostics& diag) : diag_(diag) {}

    // Splits the text into numbered lines first, because a loop body has to be walked many times.
    // Each file has its own list, so a 'for' must find its 'end' in the same file.
    void readText(const std::string& text, const std::string& name, const std::string& baseDir, int depth,
                  const Variables& vars) {
        std::vector<RawLine> lines;
        std::istringstream in(text);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            // The files are opened in binary mode, so the '\r' of a Windows line ending is still
            // there.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back({line, n});
        }
        Scope scope{name, baseDir, depth};
        processRange(lines, 0, lines.size(), vars, scope);
    }

    std::vector<ManifestLine> take() { return std::move(out_); }

private:
    // Where the current lines come from: the file for messages, the folder for relative includes,
    // and the include depth, 0 for the top file.
    struct Scope {
        std::string file, baseDir;
        int depth;
    };

    // Copies the text and replaces each {...} by its value: with i = 2, "id{i+1}" becomes "id3".
    // This happens before tokenizing, so braces inside quotes are expanded as well.
    bool substitute(const std::string& text, const Variables& vars, const SourceLine& at, std::string& out) {
        out.clear();
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '{') {
                out += text[i];
                continue;
            }
            size_t close = text.find('}', i);
            if (close == std::string::npos) {
                diag_.error(at, "'{' without '}'");
                return false;
            }
            std::string value, error;
            if (!evaluateExpression(text.substr(i + 1, close - i - 1), vars, value, error)) {
                diag_.error(at, error);
                return false;
            }
            out += value;
            // Continues after the brace, so the inserted value is not scanned for further
            // expressions.
            i = close;
        }
        return true;
    }

    // Index of the "end" closing the "for" at `start`, or `stop` when there is none.
    size_t matchingEnd(const std::vector<RawLine>& lines, size_t start, size_t stop) {
        int depth = 0;
        // Starts on the 'for' itself, which brings the depth to 1; nested loops raise it, and the
        // 'end' that brings it back to 0 is the match.
        for (size_t i = start; i < stop; ++i) {
            std::string w = firstWord(trim(lines[i].text));
            if (w == "for") ++depth;
            if (w == "end" && --depth == 0) return i;
        }
        return stop;
    }

    // Runs the body once per value and moves the caller's index i to the 'end' line, so the
    // caller's own ++i goes on behind the loop.
    void forLoop(const std::vector<RawLine>& lines, size_t& i, size_t stop, const Variables& vars,
                 const Scope& scope, const std::string& header) {
        SourceLine at{scope.file, lines[i].number};
        size_t end = matchingEnd(lines, i, stop);
        size_t bodyStart = i + 1;
        // Set before the header is checked, so a loop with a bad header is skipped with its body.
        // With no 'end' it becomes stop, which ends the range.
        i = end;
        if (end == stop) {
            diag_.error(at, "'for' without 'end'");
            return;
        }
        // for NAME=FIRST..LAST
        std::string range = trim(header.substr(3));
        size_t eq = range.find('='), dots = range.find("..");
        // For "i=1..3" eq is 1 and dots is 3, giving the name "i" and the bounds "1" and "3".
        if (eq == std::string::npos || dots == std::string::npos || dots < eq) {
            diag_.error(at, "expected 'for NAME=FIRST..LAST'");
            return;
        }
        std::string name = trim(range.substr(0, eq));
        std::string first, last, error;
        bool nameOk = !name.empty() && std::isalpha(static_cast<unsigned char>(name[0]));
        for (char c : name) nameOk = nameOk && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
        if (!nameOk) {
            diag_.error(at, "bad loop variable name '" + name + "'");
            return;
        }
        // Bounds are expressions without braces and see the outer variables, so "for j=i..i+2"
        // works inside a loop over i.
        if (!evaluateExpression(range.substr(eq + 1, dots - eq - 1), vars, first, error) ||
            !evaluateExpression(range.substr(dots + 2), vars, last, error)) {
            diag_.error(at, error);
            return;
        }
        char* endA = nullptr;
        char* endB = nullptr;
        long long a = std::strtoll(first.c_str(), &endA, 10), b = std::strtoll(last.c_str(), &endB, 10);
        // A pick expression can yield a word instead of a number, which strtoll would not consume
        // to the end.
        if (*endA != '\0' || *endB != '\0') {
            diag_.error(at, "loop bounds must be numbers");
            return;
        }
        // Both bounds count, so 1..3 is 3 runs. A last value one below the first gives 0, and the
        // body does not run.
        if (b - a + 1 > kMaxLoopCount) {
            diag_.error(at, "loop runs more than " + std::to_string(kMaxLoopCount) + " times");
            return;
        }
        // Works on a copy, so the loop variable hides an outer one of the same name only inside
        // the body.
        Variables inner = vars;
        for (long long v = a; v <= b; ++v) {
            inner[name] = v;
            processRange(lines, bodyStart, end, inner, scope);
        }
    }

    void include(const std::string& rest, const SourceLine& at, const Scope& scope, const Variables& vars) {
        std::string rel = trim(rest);
        if (rel.size() >= 2 && rel.front() == '"' && rel.back() == '"') rel = rel.substr(1, rel.size() - 2);
        if (rel.empty()) {
            diag_.error(at, "include needs a file name");
            return;
        }
        // A file that includes itself would recurse without end; the depth limit turns that into
        // an error.
        if (scope.depth >= kMaxIncludeDepth) {
            diag_.error(at, "includes nested too deeply (a cycle?)");
            return;
        }
        // A relative name is resolved against the folder of the including file, not the working
        // directory.
        std::string path = rel[0] == '/' ? rel : scope.baseDir + rel;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            diag_.error(at, "cannot read included file " + path);
            return;
        }
        std::stringstream text;
        text << in.rdbuf();
        // The current variables are passed on, so a file included inside a loop is read once per
        // run with that run's values.
        readText(text.str(), path, folderOf(path), scope.depth + 1, vars);
    }

    void processRange(const std::vector<RawLine>& lines, size_t begin, size_t stop, const Variables& vars,
                      const Scope& scope) {
        for (size_t i = begin; i < stop; ++i) {
            SourceLine at{scope.file, lines[i].number};
            std::string text = trim(lines[i].text);
            if (text.empty() || text[0] == '#') continue;
            // The keyword is taken from the text before expansion, so an expression cannot produce
            // a 'for', 'end' or 'include'.
            std::string word = firstWord(text);
            if (word == "for") {
                // Takes i by reference and moves it to the matching 'end'; the header goes in
                // unexpanded because forLoop evaluates its bounds itself.
                forLoop(lines, i, stop, vars, scope, text);
                continue;
            }
            if (word == "end") {
                diag_.error(at, "'end' without 'for'");
                continue;
            }
            std::string expanded, error;
            if (!substitute(text, vars, at, expanded)) continue;
            if (word == "include") {
                // The line starts with the literal word "include", which expansion leaves alone,
                // so 7 characters can be cut off.
                include(expanded.substr(7), at, scope, vars);
                continue;
            }
            ManifestLine ml;
            ml.at = at;
            if (!tokenizeLine(expanded, ml.tokens, error)) {
                diag_.error(at, error);
                continue;
            }
            if (!ml.tokens.empty()) out_.push_back(std::move(ml));
        }
    }

    Diagnostics& diag_;
    std::vector<ManifestLine> out_;
};

}  // namespace

// Splits at spaces into key or key=value tokens. A '#' starts a comment only where a token would
// begin, so "a#b" stays whole.
bool tokenizeLine(const std::string& text, std::vector<Token>& tokens, std::string& error) {
    tokens.clear();
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size() || text[i] == '#') break;
        Token tok;
        std::string* target = &tok.key;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) {
            char c = text[i];
            // Only the first unquoted '=' separates: "a=b=c" gives key a and value b=c. hasValue
            // tells "a=" from a bare "a".
            if (c == '=' && !tok.hasValue) {
                tok.hasValue = true;
                target = &tok.value;
                ++i;
                continue;
            }
            // Quotes may open anywhere in a token and do not end it: a="x y"z gives the value "x
            // yz". Spaces, '=' and '#' inside them are plain text.
            if (c == '"') {
                ++i;
                bool closed = false;
                while (i < text.size()) {
                    char q = text[i++];
                    if (q == '"') {
                        closed = true;
                        break;
                    }
                    // A backslash followed by n gives a line break; before another character it
                    // gives that character, which allows \" and \\.
                    if (q == '\\' && i < text.size()) {
                        char e = text[i++];
                        *target += e == 'n' ? '\n' : e;
                    } else {
                        *target += q;
                    }
                }
                if (!closed) {
                    error = "unterminated quoted text";
                    return false;
                }
                continue;
            }
            *target += c;
            ++i;
        }
        tokens.push_back(std::move(tok));
    }
    return true;
}

std::vector<ManifestLine> readManifestText(const std::string& text, const std::string& name,
                                           const std::string& baseDir, Diagnostics& diag) {
    Reader reader(diag);
    reader.readText(text, name, baseDir, 0, {});
    return reader.take();
}

std::vector<ManifestLine> readManifest(const std::string& path, Diagnostics& diag) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        diag.error({path, 0}, "cannot read the manifest");
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return readManifestText(text.str(), path, folderOf(path), diag);
}

}  // namespace ag
