/*
 * Evaluates one expression by recursive descent straight from the text, without building a tree.
 * run picks between the pick form and plain arithmetic; sum calls product, product calls unary,
 * and unary calls sum again for parentheses, which gives the precedence. The methods share the
 * position pos_ and return false on failure, usually after setting error_, which run hands to the
 * caller with the expression text added.
 */
#include "manifest/Expression.h"

#include <cctype>
#include <vector>

namespace ag {
namespace {

class Parser {
public:
    // Keeps references to both arguments, so a Parser must not outlive them; evaluateExpression
    // uses it as a temporary.
    Parser(const std::string& text, const Variables& vars) : s_(text), vars_(vars) {}

    bool run(std::string& result, std::string& error) {
        skipSpace();
        // pick is recognised only here, at the start and with no space before the parenthesis.
        // Deeper in an expression the word is read as a variable name.
        if (s_.compare(pos_, 5, "pick(") == 0) {
            if (!pick(result)) return fail(error);
        } else {
            long long v = 0;
            if (!sum(v)) return fail(error);
            result = std::to_string(v);
        }
        skipSpace();
        // Leftover text is an error, so "2 3" fails at "3" instead of giving 2.
        if (pos_ != s_.size()) {
            error_ = "unexpected '" + s_.substr(pos_) + "'";
            return fail(error);
        }
        return true;
    }

private:
    bool fail(std::string& error) {
        error = error_.empty() ? "bad expression" : error_;
        error += " in {" + s_ + "}";
        return false;
    }
    void skipSpace() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    // Skips spaces even when the character does not match, so a failed try may still move pos_,
    // but only past blanks.
    bool eat(char c) {
        skipSpace();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool pick(std::string& result) {
        pos_ += 5;
        long long index = 0;
        if (!sum(index)) return false;
        std::vector<std::string> words;
        while (eat(',')) {
            skipSpace();
            size_t start = pos_;
            // A word ends at a comma, a closing parenthesis or a space, so words cannot contain
            // these.
            while (pos_ < s_.size() && s_[pos_] != ',' && s_[pos_] != ')' &&
                   !std::isspace(static_cast<unsigned char>(s_[pos_])))
                ++pos_;
            if (pos_ == start) {
                error_ = "empty word in pick";
                return false;
            }
            words.push_back(s_.substr(start, pos_ - start));
        }
        if (!eat(')') || words.empty()) {
            error_ = "pick needs an index and at least one word";
            return false;
        }
        long long n = static_cast<long long>(words.size());
        // The remainder takes the sign of the index, so n is added to bring it into 0..n-1. With
        // three words, index -1 gives -1, then 2, the last word; index 4 gives 1, the second.
        result = words[static_cast<size_t>(((index % n) + n) % n)];
        return true;
    }
    bool overflow() {
        error_ = "integer overflow";
        return false;
    }
    // Loops instead of recursing on the right, so equal operators group from the left: 10-3-2 is
    // 5, not 9.
    bool sum(long long& v) {
        if (!product(v)) return false;
        for (;;) {
            long long rhs = 0;
            if (eat('+')) {
                if (!product(rhs)) return false;
                if (__builtin_add_overflow(v, rhs, &v)) return overflow();
            } else if (eat('-')) {
                if (!product(rhs)) return false;
                if (__builtin_sub_overflow(v, rhs, &v)) return overflow();
            } else {
                return true;
            }
        }
    }
    bool product(long long& v) {
        if (!unary(v)) return false;
        for (;;) {
            skipSpace();
            if (pos_ >= s_.size()) return true;
            char op = s_[pos_];
            if (op != '*' && op != '/' && op != '%') return true;
            ++pos_;
            long long rhs = 0;
            if (!unary(rhs)) return false;
            if (op == '*') {
                if (__builtin_mul_overflow(v, rhs, &v)) return overflow();
            } else if (rhs == 0) {
                error_ = "division by zero";
                return false;
            } else {
                // The lowest long long divided by -1 overflows and may trap, for / and % alike, so
                // -1 is handled by a checked negation. A remainder by -1 is 0.
                if (rhs == -1) {
                    if (__builtin_sub_overflow(0LL, v, &v)) return overflow();
                    if (op == '%') v = 0;
                } else {
                    // Division truncates toward zero and the remainder follows the left side: -7/2
                    // is -3 and -7%2 is -1.
                    v = op == '/' ? v / rhs : v % rhs;
                }
            }
        }
    }
    // Minus binds tighter than * and /, and may repeat: --3 is 3.
    bool unary(long long& v) {
        if (eat('-')) {
            if (!unary(v)) return false;
            if (__builtin_sub_overflow(0LL, v, &v)) return overflow();
            return true;
        }
        if (eat('(')) {
            if (!sum(v)) return false;
            if (!eat(')')) {
                error_ = "missing ')'";
                return false;
            }
            return true;
        }
        skipSpace();
        size_t start = pos_;
        if (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
            while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
            // At most 15 digits, leading zeros included, which keeps stoll below from overflowing.
            if (pos_ - start > 15) {
                error_ = "number too long";
                return false;
            }
            v = std::stoll(s_.substr(start, pos_ - start));
            return true;
        }
        while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_')) ++pos_;
        if (pos_ == start) {
            error_ = "expected a number or a variable";
            return false;
        }
        std::string name = s_.substr(start, pos_ - start);
        auto it = vars_.find(name);
        if (it == vars_.end()) {
            error_ = "unknown variable '" + name + "'";
            return false;
        }
        v = it->second;
        return true;
    }

    const std::string& s_;
    const Variables& vars_;
    size_t pos_ = 0;
    std::string error_;
};

}  // namespace

bool evaluateExpression(const std::string& text, const Variables& vars, std::string& result, std::string& error) {
    return Parser(text, vars).run(result, error);
}

}  // namespace ag
