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
    KRTrace::setSink([this](const std::string& event, const std::string& values) { write(event, values); });
    installed_ = true;
}

TraceOutput::~TraceOutput() {
    if (installed_) KRTrace::setSink(nullptr);
}

void TraceOutput::write(const std::string& event, const std::string& values) {
    const std::string line = formatTraceLine(frame_ ? frame_() : 0, event, values);
    std::fprintf(out_, "%s\n", line.c_str());
    std::fflush(out_);
}

}  // namespace desktop
