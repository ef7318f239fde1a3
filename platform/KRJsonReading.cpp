/*
 * Tolerant readers over rapidjson: parse fills a document, member looks up a key, and the typed
 * readers build on member. A missing key leaves out as the caller set it.
 */
#include "platform/KRJsonReading.h"

namespace KRJsonReading {

bool parse(const std::string& text, rapidjson::Document& doc) {
    // Iterative parsing keeps deeply nested text from exhausting the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    return !doc.HasParseError();
}

const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

void readInt(const rapidjson::Value& object, const char* key, int& out) {
    const rapidjson::Value* v = member(object, key);
    if (v && v->IsInt()) out = v->GetInt();
}

void readString(const rapidjson::Value& object, const char* key, std::string& out) {
    const rapidjson::Value* v = member(object, key);
    if (v && v->IsString()) out.assign(v->GetString(), v->GetStringLength());
}

void readBool(const rapidjson::Value& object, const char* key, bool& out) {
    const rapidjson::Value* v = member(object, key);
    // Any present value other than true, even 1, gives false.
    if (v) out = v->IsTrue();
}

}  // namespace KRJsonReading
