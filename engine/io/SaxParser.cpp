#include "engine/io/SaxParser.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <expat.h>
#include <strings.h>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/InPlaceSaxReader.h"

namespace eng {

namespace {

// expat takes int lengths: larger inputs go in pieces of this size.
constexpr size_t kChunk = INT_MAX / 2;
// Piece read at a time from a file whose size is not known.
constexpr size_t kPiece = 16384;

std::atomic<bool> g_expatOnly{false};

struct ParseContext {
    SaxParser* parser;
    SaxDelegate* delegate;
};

void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** atts) {
    auto* c = static_cast<ParseContext*>(user);
    c->delegate->startElement(c->parser, name, atts);
}

void XMLCALL onEnd(void* user, const XML_Char* name) {
    auto* c = static_cast<ParseContext*>(user);
    c->delegate->endElement(c->parser, name);
}

void XMLCALL onText(void* user, const XML_Char* s, int len) {
    auto* c = static_cast<ParseContext*>(user);
    c->delegate->textHandler(c->parser, s, len);
}

void setHandlers(XML_Parser parser, ParseContext& context) {
    if (!context.delegate) return;
    XML_SetUserData(parser, &context);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
}

// Parses one piece: `data`, or when it is null what was read into the parser's own buffer.
bool feed(XML_Parser parser, const char* data, size_t length, bool last, const std::string& name) {
    const XML_Status status = data ? XML_Parse(parser, data, static_cast<int>(length), last)
                                   : XML_ParseBuffer(parser, static_cast<int>(length), last);
    if (status == XML_STATUS_OK) return true;
    log("SaxParser: %s:%lu: %s", name.c_str(), static_cast<unsigned long>(XML_GetCurrentLineNumber(parser)),
        XML_ErrorString(XML_GetErrorCode(parser)));
    return false;
}

}  // namespace

SaxParser::SaxParser() = default;

SaxParser::~SaxParser() {
    if (expat_) XML_ParserFree(static_cast<XML_Parser>(expat_));
}

void SaxParser::setExpatOnly(bool on) { g_expatOnly = on; }

bool SaxParser::expatOnly() { return g_expatOnly.load(std::memory_order_relaxed); }

void SaxParser::reserveBuffer(size_t n) {
    if (n <= bufferCapacity_) return;
    std::unique_ptr<char[]> grown(new char[n]);
    if (bufferSize_ > 0) std::memcpy(grown.get(), buffer_.get(), bufferSize_);
    buffer_ = std::move(grown);
    bufferCapacity_ = n;
}

bool SaxParser::walkBuffer() {
    // Text runs are reported with int lengths: a document that large goes to expat in pieces.
    if (expatOnly() || bufferSize_ == 0 || bufferSize_ > kChunk) return false;
    if (!walk_) walk_ = std::make_unique<InPlaceSaxReader>();
    reserveBuffer(bufferSize_ + InPlaceSaxReader::kPadding);  // the fast reader's bytes after the document
    return walk_->read(buffer_.get(), bufferSize_, delegate_, this);
}

void* SaxParser::expat() {
    if (!expat_) {
        expat_ = XML_ParserCreate("UTF-8");
        if (!expat_) log("SaxParser: out of memory");
    } else if (!XML_ParserReset(static_cast<XML_Parser>(expat_), "UTF-8")) {
        XML_ParserFree(static_cast<XML_Parser>(expat_));
        expat_ = XML_ParserCreate("UTF-8");
        if (!expat_) log("SaxParser: out of memory");
    }
    return expat_;
}

bool SaxParser::init(const char* encoding) {
    initialised_ = encoding != nullptr && ::strcasecmp(encoding, "UTF-8") == 0;
    if (!initialised_) log("SaxParser: unsupported encoding \"%s\"", encoding ? encoding : "(null)");
    return initialised_;
}

// Opens the file for either reader; a missing or unreadable file, or a parser not set up, is
// logged and refused.
bool SaxParser::openForParse(const std::string& fullPath, FileUtils::InputFile& file) {
    switch (FileUtils::instance().openFile(fullPath, file)) {
        case FileUtils::ReadResult::kMissing:
            log("SaxParser: no file \"%s\"", fullPath.c_str());
            return false;
        case FileUtils::ReadResult::kUnreadable:
            log("SaxParser: cannot read \"%s\"", fullPath.c_str());
            return false;
        case FileUtils::ReadResult::kRead: break;
    }
    if (!initialised_) {
        log("SaxParser: parse of %s before init", fullPath.c_str());
        return false;
    }
    return true;
}

bool SaxParser::parse(const std::string& fullPath) {
    if (expatOnly()) return parseFileWithExpat(fullPath);
    FileUtils::InputFile file;
    if (!openForParse(fullPath, file)) return false;
    // The whole file into the reused buffer, then the fast reader on it.
    bufferSize_ = 0;
    reserveBuffer(file.size() > 0 ? file.size() + 1 : kPiece);
    for (;;) {
        if (file.size() > 0 && bufferSize_ == file.size()) break;  // as large as it was when opened: all of it
        if (bufferSize_ == bufferCapacity_) reserveBuffer(bufferCapacity_ * 2);
        const long n = file.read(buffer_.get() + bufferSize_, bufferCapacity_ - bufferSize_);
        if (n < 0) {
            log("SaxParser: cannot read \"%s\"", fullPath.c_str());
            return false;
        }
        if (n == 0) break;
        bufferSize_ += static_cast<size_t>(n);
    }
    if (walkBuffer()) return true;
    // The fast reader changed the bytes in place: expat reads the file afresh.
    return parseFileWithExpat(fullPath);
}

bool SaxParser::parseFileWithExpat(const std::string& fullPath) {
    FileUtils::InputFile file;
    if (!openForParse(fullPath, file)) return false;
    ParseContext context{this, delegate_};
    auto parser = static_cast<XML_Parser>(expat());
    if (!parser) return false;
    setHandlers(parser, context);
    // Read straight into expat's buffer, with no copy of our own: the whole file in one piece
    // when its size is known, else piece by piece to its end.
    bool ok = true;
    size_t left = file.size();
    for (;;) {
        const size_t want = left > 0 ? (left < kChunk ? left : kChunk) : kPiece;
        void* buffer = XML_GetBuffer(parser, static_cast<int>(want));
        if (!buffer) {
            log("SaxParser: out of memory");
            ok = false;
            break;
        }
        const long n = file.read(static_cast<char*>(buffer), want);
        if (n < 0) {
            log("SaxParser: cannot read \"%s\"", fullPath.c_str());
            ok = false;
            break;
        }
        const size_t got = static_cast<size_t>(n);
        left -= got < left ? got : left;
        const bool last = got == 0 || (file.size() > 0 && left == 0);
        if (!feed(parser, nullptr, got, last, fullPath)) {
            ok = false;
            break;
        }
        if (last) break;
    }
    return ok;
}

bool SaxParser::parseText(const char* data, size_t length) {
    if (initialised_ && data && !expatOnly() && length > 0) {
        bufferSize_ = 0;
        reserveBuffer(length + 1);
        std::memcpy(buffer_.get(), data, length);
        bufferSize_ = length;
        if (walkBuffer()) return true;
    }
    return parseNamed(data, length, "(text)");
}

bool SaxParser::parseNamed(const char* data, size_t length, const std::string& name) {
    if (!initialised_) {
        log("SaxParser: parse of %s before init", name.c_str());
        return false;
    }
    ParseContext context{this, delegate_};
    auto parser = static_cast<XML_Parser>(expat());
    if (!parser) return false;
    setHandlers(parser, context);
    bool ok = true;
    do {
        size_t n = length < kChunk ? length : kChunk;
        length -= n;
        // A null `data` would mean the parser's buffer; an empty text still needs a pointer.
        if (!feed(parser, data ? data : "", n, length == 0, name)) {
            ok = false;
            break;
        }
        data += n;
    } while (length > 0);
    return ok;
}

namespace {
thread_local bool t_sharedInUse = false;
SaxParser& threadParser() {
    thread_local SaxParser shared;
    return shared;
}
}  // namespace

ThreadSaxParser::ThreadSaxParser() {
    if (t_sharedInUse) {
        parser_ = &own_.emplace();
    } else {
        t_sharedInUse = true;
        holdsShared_ = true;
        parser_ = &threadParser();
    }
}

ThreadSaxParser::~ThreadSaxParser() {
    if (holdsShared_) {
        parser_->setDelegate(nullptr);
        t_sharedInUse = false;
    }
}

}  // namespace eng
