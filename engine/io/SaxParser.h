#pragma once
// Event-driven XML reading: element starts with their attributes, element ends and text go to a
// SaxDelegate. A document is read whole and scanned in place (InPlaceSaxReader), its events
// reported once all of it is known to be good; one that the scan cannot vouch for (malformed,
// with an internal subset, ...) is read by expat instead, which reports the events up to a fault
// and the fault as it finds them.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/io/SaxDelegate.h"

namespace eng {

class InPlaceSaxReader;

class SaxParser {
public:
    SaxParser();
    ~SaxParser();
    SaxParser(const SaxParser&) = delete;
    SaxParser& operator=(const SaxParser&) = delete;

    // Only "UTF-8" (in any letter case) is accepted; false for any other encoding.
    bool init(const char* encoding);
    void setDelegate(SaxDelegate* delegate) { delegate_ = delegate; }

    // A parser reads any number of documents one after the other (not one from inside another's
    // call-backs: use a second parser for that).
    // Reads the file (an absolute path, or a name looked up in FileUtils' search paths) and parses
    // it. False when it is missing, unreadable or not well-formed (logged); events up to the fault
    // have been reported by then.
    bool parse(const std::string& fullPath);
    bool parseText(const char* data, size_t length);

    // Every parser reads with expat alone while this is on (the reference that the fast reader
    // is compared with in tests and benchmarks). Off by default.
    static void setExpatOnly(bool on);
    static bool expatOnly();

private:
    bool parseNamed(const char* data, size_t length, const std::string& name);
    bool parseFileWithExpat(const std::string& fullPath);
    bool openForParse(const std::string& fullPath, FileUtils::InputFile& file);
    // The fast reader on buffer_; true when it read the document.
    bool walkBuffer();
    // The expat parser, made on first use and reset for each later document (cheaper than a new one).
    void* expat();

    SaxDelegate* delegate_ = nullptr;
    bool initialised_ = false;
    void* expat_ = nullptr;  // XML_Parser
    std::unique_ptr<InPlaceSaxReader> walk_;
    // The document being read, parsed in place; kept from document to document (never cleared).
    std::unique_ptr<char[]> buffer_;
    size_t bufferCapacity_ = 0;
    size_t bufferSize_ = 0;
    void reserveBuffer(size_t n);
};

// The thread's reusable parser while it holds it, so that reading many documents in a row resets
// one expat parser instead of making one per document; a read begun from another's call-backs on
// the same thread gets a parser of its own.
class ThreadSaxParser {
public:
    ThreadSaxParser();
    ~ThreadSaxParser();
    ThreadSaxParser(const ThreadSaxParser&) = delete;
    ThreadSaxParser& operator=(const ThreadSaxParser&) = delete;

    SaxParser& operator*() { return *parser_; }
    SaxParser* operator->() { return parser_; }

private:
    std::optional<SaxParser> own_;
    SaxParser* parser_ = nullptr;
    bool holdsShared_ = false;
};

}  // namespace eng
