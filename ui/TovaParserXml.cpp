#include "ui/TovaParserXml.h"

#include <cstdint>
#include <cstring>
#include <map>

#include "engine/base/Log.h"
#include "engine/io/SaxParser.h"
#include "ui/XmlRowStore.h"
#include "ui/XmlValue.h"

namespace {

// The first letters are compared in line: most names differ there already.
bool is(const char* a, const char* b) { return a[0] == b[0] && (a[0] == '\0' || std::strcmp(a + 1, b + 1) == 0); }

// xmlToFloat, quicker for the plain numbers the shipped files hold: an optional '-', at most 15
// digits in all, optionally one '.' with digits after it, and nothing else. Those are read exactly
// as an integer and divided by an exact power of ten, which rounds once as the general conversion
// does, so both give the same float; anything else goes to xmlToFloat.
float toFloat(const char* text) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    int64_t mantissa = 0;
    int digits = 0;
    int fraction = -1;  // digits after the '.', -1 before one is seen
    for (;; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            if (++digits > 15) return xmlToFloat(text);
            mantissa = mantissa * 10 + (c - '0');
            if (fraction >= 0) ++fraction;
        } else if (c == '.' && fraction < 0 && digits > 0) {
            fraction = 0;
        } else if (c == '\0' && digits > 0 && fraction != 0) {
            break;
        } else {
            return xmlToFloat(text);
        }
    }
    double value = static_cast<double>(mantissa);
    if (fraction > 0) value /= kPow10[fraction];
    return static_cast<float>(negative ? -value : value);
}

// Room made for a layout's rows at its first row: most shipped layouts have 5 to 16 rows, so
// this skips the first growths (each moves every row so far) and costs a small layout little.
constexpr size_t kTypicalLayoutRows = 8;

// Keyed rows: attributes go to the entry under the key most recently seen in the row (the
// empty key before it); the key attribute itself creates the entry and sets its key field.
// `setField` files one other attribute and tells whether it was recognised.
template <class Entry, class SetKey, class SetField>
void readKeyedRow(std::map<std::string, Entry>& store, const char** atts, const char* keyName, SetKey setKey,
                  SetField setField) {
    if (!atts) return;
    // The entry under the current key, looked up once per key rather than once per attribute;
    // null while the empty key has none (the first recognised attribute makes it).
    Entry* target = nullptr;
    bool lookedUp = false;
    for (int i = 0; atts[i] && atts[i + 1]; i += 2) {
        const char* name = atts[i];
        const char* value = atts[i + 1];
        if (is(name, keyName)) {
            auto it = store.try_emplace(value).first;
            target = &it->second;
            lookedUp = true;
            setKey(*target, it->first);
            continue;
        }
        if (!lookedUp) {
            auto it = store.find(std::string());
            target = it != store.end() ? &it->second : nullptr;
            lookedUp = true;
        }
        if (target) {
            setField(*target, name, value);
            continue;
        }
        Entry probe{};
        if (setField(probe, name, value)) target = &store.emplace(std::string(), std::move(probe)).first->second;
    }
}

bool setDescField(EditorDesc& d, const char* name, const char* value) {
    if (is(name, "width")) d.width = toFloat(value);
    else if (is(name, "height")) d.height = toFloat(value);
    else if (is(name, "sphere")) d.sphere = xmlToBool(value);
    else if (is(name, "circleX")) d.circleX = toFloat(value);
    else if (is(name, "circleY")) d.circleY = toFloat(value);
    else if (is(name, "rotationBegin")) d.rotationBegin = toFloat(value);
    else if (is(name, "rotationEnd")) d.rotationEnd = toFloat(value);
    else return false;
    return true;
}

bool setParamField(SParam& p, const char* name, const char* value) {
    if (is(name, "value")) p.value = toFloat(value);
    else if (is(name, "max")) p.max = toFloat(value);
    else if (is(name, "min")) p.min = toFloat(value);
    else if (is(name, "larger")) p.larger = toFloat(value);
    else if (is(name, "smaller")) p.smaller = toFloat(value);
    else if (is(name, "desc")) p.desc = value;
    else return false;
    return true;
}

bool setLanguageField(LanguageDesc& l, const char* name, const char* value) {
    if (is(name, "cn")) l.cn = value;
    else if (is(name, "en")) l.en = value;
    else if (is(name, "desc")) l.desc = value;
    else return false;
    return true;
}

// Picked by the first letter, so that an attribute costs one or two comparisons instead of a
// walk down all twenty-five names (layouts are most of the rows read at start-up).
void setDataField(EditorData& d, const char* name, const char* value) {
    switch (name[0]) {
        case 'a':
            if (is(name, "adapter")) d.adapter = xmlToInt(value);
            else if (is(name, "anchor")) d.anchor = xmlToInt(value);
            break;
        case 'b':
            if (is(name, "blue")) d.blue = xmlToInt(value);
            break;
        case 'e':
            if (is(name, "extension")) d.extension = xmlToInt(value);
            break;
        case 'f':
            if (is(name, "fullpath")) d.fullpath = value;
            else if (is(name, "flipx")) d.flipx = xmlToInt(value);
            else if (is(name, "flipy")) d.flipy = xmlToInt(value);
            else if (is(name, "fixed")) d.fixed = xmlToInt(value);
            break;
        case 'g':
            if (is(name, "green")) d.green = xmlToInt(value);
            break;
        case 'h':
            if (is(name, "height")) d.height = xmlToInt(value);
            break;
        case 'k':
            if (is(name, "key")) d.key = value;
            break;
        case 'l':
            if (is(name, "layer")) d.layer = xmlToInt(value);
            break;
        case 'n':
            if (is(name, "name")) d.name = value;
            break;
        case 'o':
            if (is(name, "opacity")) d.opacity = xmlToInt(value);
            break;
        case 'p':
            if (is(name, "posx")) d.posx = toFloat(value);
            else if (is(name, "posy")) d.posy = toFloat(value);
            break;
        case 'r':
            if (is(name, "rotate")) d.rotate = toFloat(value);
            else if (is(name, "red")) d.red = xmlToInt(value);
            break;
        case 's':
            if (is(name, "scale")) d.scale = toFloat(value);
            else if (is(name, "speed")) d.speed = toFloat(value);
            break;
        case 't':
            if (is(name, "type")) d.type = value;
            break;
        case 'v':
            if (is(name, "visible")) d.visible = xmlToInt(value);
            else if (is(name, "value")) d.value = value;
            break;
        case 'w':
            if (is(name, "width")) d.width = xmlToInt(value);
            break;
        case 'z':
            if (is(name, "zorder")) d.zorder = xmlToInt(value);
            break;
        default: break;
    }
}

std::string bareName(const char* name) {
    const char* slash = std::strrchr(name, '/');
    return slash ? std::string(slash + 1) : std::string(name);
}

}  // namespace

std::unique_ptr<TovaParserXml> TovaParserXml::parserWithFile(const char* name, const char* folder) {
    auto reader = std::make_unique<TovaParserXml>();
    if (!reader->initHXmlParse(name, folder)) return nullptr;
    return reader;
}

bool TovaParserXml::initHXmlParse(const char* name, const char* folder) {
    if (!name) return false;
    fileName = bareName(name);
    if (fileName == "language.xml") store = Store::kLanguage;
    else if (fileName == "param.xml") store = Store::kParam;
    else if (fileName == "UIEditorDesc.xml") store = Store::kDesc;
    else store = Store::kLayout;
    layoutRows = nullptr;
    // The parser looks the name up in the search paths as it opens it.
    return parseIntoStore(std::string(folder ? folder : "") + name);
}

// Parses with a copy of what the target store held, put back when the parse fails, so that a
// missing or broken file contributes nothing.
bool TovaParserXml::parseIntoStore(const std::string& path) {
    eng::ThreadSaxParser lease;
    eng::SaxParser& parser = *lease;
    if (!parser.init("UTF-8")) {
        eng::log("-----请使用utf-8格式!");
        return false;
    }
    parser.setDelegate(this);
    if (store == Store::kLanguage) {
        auto& texts = LanguageRows::table();
        auto before = texts;
        if (parser.parse(path)) return true;
        texts = std::move(before);
    } else if (store == Store::kParam) {
        auto& params = ParamRows::table();
        auto before = params;
        if (parser.parse(path)) return true;
        params = std::move(before);
    } else if (store == Store::kDesc) {
        auto& descs = LayoutDescRows::table();
        auto before = descs;
        if (parser.parse(path)) return true;
        descs = std::move(before);
    } else {
        auto& datas = LayoutRows::table();
        auto found = datas.find(fileName);
        const bool existed = found != datas.end();
        const size_t rowsBefore = existed ? found->second.size() : 0;
        if (parser.parse(path)) return true;
        auto it = datas.find(fileName);
        if (it != datas.end()) {
            if (existed) it->second.resize(rowsBefore);
            else datas.erase(it);
        }
    }
    return false;
}

void TovaParserXml::startElement(void*, const char* name, const char** atts) {
    if (!name) return;
    if (is(name, "ROWDATA")) {
        rootName = name;
        return;
    }
    if (!is(name, "ROW")) return;
    switch (store) {
        case Store::kLanguage: readLanguage(atts); break;
        case Store::kParam: readParam(atts); break;
        case Store::kDesc: readUIEditorDesc(atts); break;
        case Store::kLayout: readData(atts); break;
    }
}

void TovaParserXml::endElement(void*, const char*) {}

void TovaParserXml::textHandler(void*, const char*, int) {}

void TovaParserXml::readUIEditorDesc(const char** atts) {
    readKeyedRow(LayoutDescRows::table(), atts, "name",
                 [](EditorDesc& d, const std::string& key) { d.name = key; }, setDescField);
}

void TovaParserXml::readParam(const char** atts) {
    readKeyedRow(ParamRows::table(), atts, "id",
                 [](SParam& p, const std::string& key) { p.id = key; }, setParamField);
}

void TovaParserXml::readLanguage(const char** atts) {
    readKeyedRow(LanguageRows::table(), atts, "key",
                 [](LanguageDesc& l, const std::string& key) { l.key = key; }, setLanguageField);
}

void TovaParserXml::readData(const char** atts) {
    // The layout's list is made at its first row (a file without rows adds none) and kept for the
    // rest of the file: map nodes do not move.
    if (!layoutRows) {
        layoutRows = &LayoutRows::table()[fileName];
        layoutRows->reserve(layoutRows->size() + kTypicalLayoutRows);
    }
    auto& rows = *layoutRows;
    rows.emplace_back();
    EditorData& row = rows.back();
    if (!atts) return;
    for (int i = 0; atts[i] && atts[i + 1]; i += 2) setDataField(row, atts[i], atts[i + 1]);
}
