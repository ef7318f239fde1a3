#include "ui/TovaParserXml.h"

#include <cstring>
#include <map>

#include "app/ParamHelper.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SaxParser.h"
#include "ui/TovaEditorConfig.h"
#include "ui/TovaLanguage.h"
#include "ui/XmlValue.h"

namespace {

bool is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Keyed rows: attributes go to the entry under the key most recently seen in the row (the
// empty key before it); the key attribute itself creates the entry and sets its key field.
// `setField` files one other attribute and tells whether it was recognised.
template <class Entry, class SetKey, class SetField>
void readKeyedRow(std::map<std::string, Entry>& store, const char** atts, const char* keyName, SetKey setKey,
                  SetField setField) {
    if (!atts) return;
    std::string current;
    for (int i = 0; atts[i] && atts[i + 1]; i += 2) {
        const char* name = atts[i];
        const char* value = atts[i + 1];
        if (is(name, keyName)) {
            current = value;
            setKey(store[current], current);
            continue;
        }
        auto it = store.find(current);
        Entry probe{};
        Entry& target = it != store.end() ? it->second : probe;
        if (setField(target, name, value) && it == store.end()) store.emplace(current, std::move(probe));
    }
}

bool setDescField(EditorDesc& d, const char* name, const char* value) {
    if (is(name, "width")) d.width = xmlToFloat(value);
    else if (is(name, "height")) d.height = xmlToFloat(value);
    else if (is(name, "sphere")) d.sphere = xmlToBool(value);
    else if (is(name, "circleX")) d.circleX = xmlToFloat(value);
    else if (is(name, "circleY")) d.circleY = xmlToFloat(value);
    else if (is(name, "rotationBegin")) d.rotationBegin = xmlToFloat(value);
    else if (is(name, "rotationEnd")) d.rotationEnd = xmlToFloat(value);
    else return false;
    return true;
}

bool setParamField(SParam& p, const char* name, const char* value) {
    if (is(name, "value")) p.value = xmlToFloat(value);
    else if (is(name, "max")) p.max = xmlToFloat(value);
    else if (is(name, "min")) p.min = xmlToFloat(value);
    else if (is(name, "larger")) p.larger = xmlToFloat(value);
    else if (is(name, "smaller")) p.smaller = xmlToFloat(value);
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

void setDataField(EditorData& d, const char* name, const char* value) {
    if (is(name, "layer")) d.layer = xmlToInt(value);
    else if (is(name, "fullpath")) d.fullpath = value;
    else if (is(name, "name")) d.name = value;
    else if (is(name, "posx")) d.posx = xmlToFloat(value);
    else if (is(name, "posy")) d.posy = xmlToFloat(value);
    else if (is(name, "flipx")) d.flipx = xmlToInt(value);
    else if (is(name, "flipy")) d.flipy = xmlToInt(value);
    else if (is(name, "zorder")) d.zorder = xmlToInt(value);
    else if (is(name, "scale")) d.scale = xmlToFloat(value);
    else if (is(name, "rotate")) d.rotate = xmlToFloat(value);
    else if (is(name, "opacity")) d.opacity = xmlToInt(value);
    else if (is(name, "type")) d.type = value;
    else if (is(name, "adapter")) d.adapter = xmlToInt(value);
    else if (is(name, "anchor")) d.anchor = xmlToInt(value);
    else if (is(name, "fixed")) d.fixed = xmlToInt(value);
    else if (is(name, "visible")) d.visible = xmlToInt(value);
    else if (is(name, "speed")) d.speed = xmlToFloat(value);
    else if (is(name, "key")) d.key = value;
    else if (is(name, "value")) d.value = value;
    else if (is(name, "extension")) d.extension = xmlToInt(value);
    else if (is(name, "red")) d.red = xmlToInt(value);
    else if (is(name, "green")) d.green = xmlToInt(value);
    else if (is(name, "blue")) d.blue = xmlToInt(value);
    else if (is(name, "width")) d.width = xmlToInt(value);
    else if (is(name, "height")) d.height = xmlToInt(value);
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
    const std::string path = std::string(folder ? folder : "") + name;
    fileName = bareName(name);
    return parseIntoStore(eng::FileUtils::instance().fullPathForFilename(path));
}

// Parses with a copy of what the target store held, put back when the parse fails, so that a
// missing or broken file contributes nothing.
bool TovaParserXml::parseIntoStore(const std::string& fullPath) {
    eng::SaxParser parser;
    if (!parser.init("UTF-8")) {
        eng::log("-----请使用utf-8格式!");
        return false;
    }
    parser.setDelegate(this);
    if (fileName == "language.xml") {
        auto& texts = TovaLanguage::getInstance()->getTexts();
        auto before = texts;
        if (parser.parse(fullPath)) return true;
        texts = std::move(before);
    } else if (fileName == "param.xml") {
        auto& params = ParamHelper::getInstance()->getParams();
        auto before = params;
        if (parser.parse(fullPath)) return true;
        params = std::move(before);
    } else if (fileName == "UIEditorDesc.xml") {
        auto& descs = TovaEditorConfig::getInstance()->getDescs();
        auto before = descs;
        if (parser.parse(fullPath)) return true;
        descs = std::move(before);
    } else {
        auto& datas = TovaEditorConfig::getInstance()->getDatas();
        auto found = datas.find(fileName);
        const bool existed = found != datas.end();
        const size_t rowsBefore = existed ? found->second.size() : 0;
        if (parser.parse(fullPath)) return true;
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
    if (fileName == "language.xml") readLanguage(atts);
    else if (fileName == "param.xml") readParam(atts);
    else if (fileName == "UIEditorDesc.xml") readUIEditorDesc(atts);
    else readData(atts);
}

void TovaParserXml::endElement(void*, const char*) {}

void TovaParserXml::textHandler(void*, const char*, int) {}

void TovaParserXml::readUIEditorDesc(const char** atts) {
    readKeyedRow(TovaEditorConfig::getInstance()->getDescs(), atts, "name",
                 [](EditorDesc& d, const std::string& key) { d.name = key; }, setDescField);
}

void TovaParserXml::readParam(const char** atts) {
    readKeyedRow(ParamHelper::getInstance()->getParams(), atts, "id",
                 [](SParam& p, const std::string& key) { p.id = key; }, setParamField);
}

void TovaParserXml::readLanguage(const char** atts) {
    readKeyedRow(TovaLanguage::getInstance()->getTexts(), atts, "key",
                 [](LanguageDesc& l, const std::string& key) { l.key = key; }, setLanguageField);
}

void TovaParserXml::readData(const char** atts) {
    auto& rows = TovaEditorConfig::getInstance()->getDatas()[fileName];
    rows.emplace_back();
    EditorData& row = rows.back();
    if (!atts) return;
    for (int i = 0; atts[i] && atts[i + 1]; i += 2) setDataField(row, atts[i], atts[i + 1]);
}
