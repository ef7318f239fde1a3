/*
 * Holds the process's one sink, created on first use and never freed, so it can still be reached
 * during exit.
 */
#include "app/KRTrace.h"

namespace {
KRTrace::Sink& sink() {
    static KRTrace::Sink* s = new KRTrace::Sink();
    return *s;
}
}  // namespace

void KRTrace::setSink(Sink s) { sink() = std::move(s); }

bool KRTrace::isActive() { return static_cast<bool>(sink()); }

void KRTrace::send(const char* event, const std::string& values) {
    // A null event becomes "", since a std::string cannot be built from null.
    if (sink()) sink()(event ? event : "", values);
}
