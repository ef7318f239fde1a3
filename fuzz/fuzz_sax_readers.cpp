// The XML reader's fast path against expat: on any input both give the same verdict and the same
// events (text runs joined), so a document read either way reads alike.
#include <cstddef>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/io/SaxParser.h"
#include "fuzz/FuzzChecks.h"
#include "testing/SaxEventLog.h"

namespace {

bool readWith(bool expatOnly, const uint8_t* data, size_t size, iotest::SaxEventLog& log) {
    eng::SaxParser::setExpatOnly(expatOnly);
    eng::SaxParser parser;
    parser.init("UTF-8");
    parser.setDelegate(&log);
    const bool ok = parser.parseText(reinterpret_cast<const char*>(data), size);
    log.endText();
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        eng::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    iotest::SaxEventLog fast, expat;
    const bool fastOk = readWith(false, data, size, fast);
    const bool expatOk = readWith(true, data, size, expat);
    FUZZ_CHECK(fastOk == expatOk);
    // A failed read reports what came before the fault; only expat reads documents with faults,
    // so the events agree as well.
    FUZZ_CHECK(fast.lines == expat.lines);
    return 0;
}
