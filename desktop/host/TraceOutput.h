#pragma once
// Where the host sends the game's trace: "<frame> <event> <values...>" lines, flushed one by one
// so that a reader on a pipe sees each as it happens.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/io/UserDefaults.h"

namespace desktop {

// "<frame> <event>" then " <values>" when there are any.
std::string formatTraceLine(uint64_t frame, const std::string& event, const std::string& values);

class TraceOutput {
public:
    // `frame` tells the number of the frame being stepped.
    TraceOutput(FILE* out, std::function<uint64_t()> frame);
    // Installs this output as the game's trace sink; uninstalled when destroyed.
    void install();
    ~TraceOutput();
    TraceOutput(const TraceOutput&) = delete;
    TraceOutput& operator=(const TraceOutput&) = delete;

    void write(const std::string& event, const std::string& values);

private:
    FILE* out_;
    std::function<uint64_t()> frame_;
    bool installed_ = false;
};

// `bytes` as one trace value: printable ASCII other than space and '%' as it is, every other
// byte as "%XX" (upper-case hex), so that any key or stored text fits between two spaces.
std::string escapeTraceValue(const std::string& bytes);

// Traces every write of the user-defaults store, so that a watcher knows what the file may
// hold: before the write, "store <key> <text>" per changed key with the text as it goes to the
// file (already encrypted for the game's protected values), or "store-erase <key>"; after it,
// "stored" or "store-failed". Keys and texts are escaped with escapeTraceValue.
class StoreTrace final : public eng::UserDefaults::WriteObserver {
public:
    // Observes the store until destroyed.
    explicit StoreTrace(TraceOutput& out);
    ~StoreTrace();
    StoreTrace(const StoreTrace&) = delete;
    StoreTrace& operator=(const StoreTrace&) = delete;

    void willWrite(const std::string& key, const std::string* text) override;
    void didWrite(bool ok) override;

private:
    TraceOutput& out_;
};

}  // namespace desktop
