#include "ui/TovaLanguage.h"

#include <memory>

#include "engine/base/Log.h"
#include "ui/KRUIFacts.h"
#include "ui/TovaParserXml.h"
#include "ui/XmlRowStore.h"

namespace {

std::unique_ptr<TovaLanguage>& holder() {
    static std::unique_ptr<TovaLanguage> instance;
    return instance;
}

// The reader files the texts into this table. Set as the library loads: "language.xml" may be
// read before anyone asked for the texts.
[[maybe_unused]] const bool rowsOwned = [] {
    LanguageRows::setSource([]() -> auto& { return TovaLanguage::getInstance()->getTexts(); });
    return true;
}();

}  // namespace

TovaLanguage* TovaLanguage::getInstance() {
    auto& instance = holder();
    if (!instance) {
        // Published before reading: the reader files rows through this accessor.
        instance.reset(new TovaLanguage());
        instance->initLanguage();
    }
    return instance.get();
}

void TovaLanguage::destroyInstance() { holder().reset(); }

void TovaLanguage::initLanguage() {
    isChinese_ = KRUIFacts::isChineseLanguage();
    TovaParserXml::parserWithFile("language.xml", "Language/");
}

std::string TovaLanguage::getStrByKey(const std::string& key) const {
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        eng::log("find error:%s", key.c_str());
        return key + " find failure!!!";
    }
    return isChinese_ ? it->second.cn : it->second.en;
}
