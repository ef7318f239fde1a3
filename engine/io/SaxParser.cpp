#include "engine/io/SaxParser.h"

#include <climits>
#include <expat.h>
#include <strings.h>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace eng {

namespace {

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

}  // namespace

bool SaxParser::init(const char* encoding) {
    initialised_ = encoding != nullptr && ::strcasecmp(encoding, "UTF-8") == 0;
    if (!initialised_) log("SaxParser: unsupported encoding \"%s\"", encoding ? encoding : "(null)");
    return initialised_;
}

bool SaxParser::parse(const std::string& fullPath) {
    FileUtils& files = FileUtils::instance();
    if (!files.isFileExist(fullPath)) {
        log("SaxParser: no file \"%s\"", fullPath.c_str());
        return false;
    }
    std::string data = files.getDataFromFile(fullPath);
    return parseNamed(data.data(), data.size(), fullPath);
}

bool SaxParser::parseText(const char* data, size_t length) {
    return parseNamed(data, length, "(text)");
}

bool SaxParser::parseNamed(const char* data, size_t length, const std::string& name) {
    if (!initialised_) {
        log("SaxParser: parse of %s before init", name.c_str());
        return false;
    }
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) {
        log("SaxParser: out of memory");
        return false;
    }
    ParseContext context{this, delegate_};
    if (delegate_) {
        XML_SetUserData(parser, &context);
        XML_SetElementHandler(parser, onStart, onEnd);
        XML_SetCharacterDataHandler(parser, onText);
    }
    bool ok = true;
    // expat takes int lengths: feed very large inputs in pieces.
    constexpr size_t kChunk = INT_MAX / 2;
    do {
        size_t n = length < kChunk ? length : kChunk;
        length -= n;
        if (XML_Parse(parser, data, static_cast<int>(n), length == 0) != XML_STATUS_OK) {
            log("SaxParser: %s:%lu: %s", name.c_str(), static_cast<unsigned long>(XML_GetCurrentLineNumber(parser)),
                XML_ErrorString(XML_GetErrorCode(parser)));
            ok = false;
            break;
        }
        data += n;
    } while (length > 0);
    XML_ParserFree(parser);
    return ok;
}

}  // namespace eng
