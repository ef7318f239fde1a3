/*
 * Writes analytics calls to the engine log and answers parameter lookups from the shared
 * OnlineParams table. Lookups find nothing until logger_enableOnlineConfig has loaded that table.
 */
#include "platform/logger/logger.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "platform/logger/OnlineParams.h"

namespace {
const char* orEmpty(const char* s) { return s ? s : ""; }

// bufferSize must be at least 1, since one byte is kept for the terminator: with size 4, "hello"
// is stored as "hel".
void copyInto(char* buffer, int bufferSize, const std::string& text) {
    const size_t n = std::min(text.size(), size_t(bufferSize - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}
}  // namespace

void logger_enableCrashReport(void) { eng::log("logger: crash report enabled"); }

void logger_enableOnlineConfig(void) {
    eng::FileUtils& files = eng::FileUtils::instance();
    const std::string path = files.getWritablePath() + OnlineParams::kFileName;
    // A missing file loads the empty text, which also drops the values of an earlier load.
    OnlineParams::instance().load(files.isFileExist(path) ? files.getDataFromFile(path) : std::string());
    eng::log("logger: online config enabled");
}

void logger_onEvent(const char* eventId, const char* label) {
    eng::log("logger: event %s %s", orEmpty(eventId), orEmpty(label));
}

void logger_onCollect(const char* eventId, int value, const char* label) {
    eng::log("logger: collect %s %d %s", orEmpty(eventId), value, orEmpty(label));
}

void logger_onSubStart(const char* name) { eng::log("logger: start %s", orEmpty(name)); }

void logger_onSubEnd(const char* name) { eng::log("logger: end %s", orEmpty(name)); }

int logger_getParamValue(const char* key, char* buffer, int bufferSize, const char* fallback) {
    if (!key) return -2;
    const std::optional<std::string> value = OnlineParams::instance().find(key);
    const bool canWrite = buffer && bufferSize > 0;
    if (!value) {
        if (canWrite && fallback) copyInto(buffer, bufferSize, fallback);
        return -1;
    }
    if (canWrite) copyInto(buffer, bufferSize, *value);
    // This is the full length, not the copied one, so a result of bufferSize or more tells the
    // caller that the value was cut.
    return int(std::min(value->size(), size_t(0x7fffffff)));
}
