/*
 * Writes trace events as text lines to a stream. The game's events enter through the sink set by
 * install and take their frame number from a callback, while StoreTrace passes the frame it was
 * given straight to writeAt. Both paths meet there, where a mutex keeps lines whole.
 */
#include "desktop/host/TraceOutput.h"

#include "app/KRTrace.h"

namespace desktop {

std::string formatTraceLine(uint64_t frame, const std::string& event, const std::string& values) {
    std::string line = std::to_string(frame) + " " + event;
    if (!values.empty()) line += " " + values;
    return line;
}

TraceOutput::TraceOutput(FILE* out, std::function<uint64_t()> frame) : out_(out), frame_(std::move(frame)) {}

void TraceOutput::install() {
    // The sink holds a bare pointer to this object, so the destructor has to remove it.
    KRTrace::setSink([this](const std::string& event, const std::string& values) { write(event, values); });
    installed_ = true;
}

TraceOutput::~TraceOutput() {
    if (installed_) KRTrace::setSink(nullptr);
}

void TraceOutput::write(const std::string& event, const std::string& values) {
    // Calling an empty std::function would throw, so frame 0 stands in when there is none.
    writeAt(frame_ ? frame_() : 0, event, values);
}

void TraceOutput::writeAt(uint64_t frame, const std::string& event, const std::string& values) {
    const std::string line = formatTraceLine(frame, event, values);
    std::lock_guard<std::mutex> lock(mutex_);
    std::fprintf(out_, "%s\n", line.c_str());
    std::fflush(out_);
}

std::string escapeTraceValue(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    // Where char is signed, bytes from 0x80 up would be negative and index outside kHex; hence the
    // unsigned copy. For example, "a b%" becomes "a%20b%25".
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b > ' ' && b < 0x7f && b != '%') {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0xf];
        }
    }
    return out;
}

StoreTrace::StoreTrace(TraceOutput& out) : out_(out) { eng::UserDefaults::instance().setWriteObserver(this); }

StoreTrace::~StoreTrace() { eng::UserDefaults::instance().setWriteObserver(nullptr); }

// A null text means the key was erased, unlike an empty text, which is a stored value.
void StoreTrace::willWrite(uint64_t, uint64_t frame, const std::string& key, const std::string* text) {
    if (text) {
        out_.writeAt(frame, "store", escapeTraceValue(key) + " " + escapeTraceValue(*text));
    } else {
        out_.writeAt(frame, "store-erase", escapeTraceValue(key));
    }
}

void StoreTrace::handedOver(uint64_t snapshot, uint64_t frame) {
    out_.writeAt(frame, "store-snapshot", std::to_string(snapshot));
}

void StoreTrace::didWrite(uint64_t snapshot, uint64_t frame, bool ok) {
    out_.writeAt(frame, ok ? "stored" : "store-failed", std::to_string(snapshot));
}

void StoreTrace::flushedDurably(uint64_t snapshot, uint64_t frame) {
    out_.writeAt(frame, "store-durable", std::to_string(snapshot));
}

}  // namespace desktop
