#pragma once
// The analytics and online-parameter library, as the game calls it. This stand-in writes events
// to the log and reads online parameters from "logger_params.txt" in the writable folder: one
// "key=value" per line; empty lines and lines starting with '#' are skipped.

#ifdef __cplusplus
extern "C" {
#endif

void logger_enableCrashReport(void);
// Loads the online parameters (again, when called again).
void logger_enableOnlineConfig(void);
void logger_onEvent(const char* eventId, const char* label);
void logger_onCollect(const char* eventId, int value, const char* label);
void logger_onSubStart(const char* name);
void logger_onSubEnd(const char* name);

// The online parameter `key`. Returns its length in bytes (0 for an empty value), -1 when the
// key is unknown, -2 when `key` is null. When `buffer` is given with `bufferSize` > 0, it
// receives the value (or `fallback`, when the key is unknown and a fallback is given) cut to
// bufferSize - 1 bytes and zero-terminated.
int logger_getParamValue(const char* key, char* buffer, int bufferSize, const char* fallback);

#ifdef __cplusplus
}
#endif
