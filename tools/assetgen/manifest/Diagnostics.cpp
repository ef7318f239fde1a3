/*
 * Collects errors and warnings as "file:line" texts in the order first reported; an identical text
 * is stored once, though a repeated error still raises the count.
 */
#include "manifest/Diagnostics.h"

namespace ag {

void Diagnostics::error(const SourceLine& at, const std::string& message) {
    ++errors_;
    add(at.file + ":" + std::to_string(at.line) + ": error: " + message);
}

void Diagnostics::warning(const SourceLine& at, const std::string& message) {
    add(at.file + ":" + std::to_string(at.line) + ": warning: " + message);
}

void Diagnostics::add(const std::string& message) {
    if (seen_.insert(message).second) messages_.push_back(message);
}

}  // namespace ag
