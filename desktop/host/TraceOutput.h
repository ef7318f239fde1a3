#pragma once
// Where the host sends the game's trace: "<frame> <event> <values...>" lines, flushed one by one
// so that a reader on a pipe sees each as it happens. Lines from several threads stay whole.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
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
    // For another thread: the frame is given, not asked for.
    void writeAt(uint64_t frame, const std::string& event, const std::string& values);

private:
    std::mutex mutex_;
    FILE* out_;
    std::function<uint64_t()> frame_;
    bool installed_ = false;
};

// `bytes` as one trace value: printable ASCII other than space and '%' as it is, every other
// byte as "%XX" (upper-case hex), so that any key or stored text fits between two spaces.
std::string escapeTraceValue(const std::string& bytes);

// Traces the user-defaults store's snapshots and writes, so that a watcher knows what the file
// may hold. Game thread, at each snapshot: "store <key> <text>" per changed key with the text as
// it goes to the file (already encrypted for the game's protected values), or "store-erase
// <key>", then "store-snapshot <n>". Writer thread, after each write: "stored <n>" or
// "store-failed <n>", with the frame of snapshot n. After a durable flush: "store-durable <n>".
// Snapshots are numbered from 1 in each process; keys and texts are escaped with escapeTraceValue.
class StoreTrace final : public eng::UserDefaults::WriteObserver {
public:
    // Observes the store until destroyed.
    explicit StoreTrace(TraceOutput& out);
    ~StoreTrace();
    StoreTrace(const StoreTrace&) = delete;
    StoreTrace& operator=(const StoreTrace&) = delete;

    void willWrite(uint64_t snapshot, uint64_t frame, const std::string& key, const std::string* text) override;
    void handedOver(uint64_t snapshot, uint64_t frame) override;
    void didWrite(uint64_t snapshot, uint64_t frame, bool ok) override;
    void flushedDurably(uint64_t snapshot, uint64_t frame) override;

private:
    TraceOutput& out_;
};

}  // namespace desktop
