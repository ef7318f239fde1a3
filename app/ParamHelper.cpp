#include "app/ParamHelper.h"

#include <memory>

#include "platform/KRIosAndroid.h"
#include "ui/TovaParserXml.h"
#include "ui/XmlRowStore.h"

namespace {

std::unique_ptr<ParamHelper>& holder() {
    static std::unique_ptr<ParamHelper> instance;
    return instance;
}

// The XML reader files the rows of "param.xml" into the table, which is made on first use. Set
// as the library loads: a read may come before anyone asked for the parameters.
[[maybe_unused]] const bool rowsOwned = [] {
    ParamRows::setSource([]() -> auto& { return ParamHelper::getInstance()->getParams(); });
    return true;
}();

}  // namespace

ParamHelper* ParamHelper::getInstance() {
    auto& instance = holder();
    if (!instance) {
        instance.reset(new ParamHelper());
        // The platform's request time-out is a tuning value.
        KRIosAndroid::setTuningValues([](const char* key) { return getInstance()->getValueByKey(key); });
    }
    return instance.get();
}

void ParamHelper::destroyInstance() { holder().reset(); }

void ParamHelper::initParam() {
    TovaParserXml::parserWithFile("param.xml", "");
    for (const auto& [id, row] : params_) {
        values_.emplace(id, row.value);
        adjusts_.emplace(id, ParameAdjust{row.max, row.min, row.larger, row.smaller, row.desc});
    }
}

float ParamHelper::getValueByKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) return it->second;
    return values_.emplace(std::string(key), 0.f).first->second;
}

void ParamHelper::setValueByKey(const std::string& key, float value) { values_[key] = value; }

const ParameAdjust& ParamHelper::getAdjustByKey(const std::string& key) const {
    static const ParameAdjust kNone;
    auto it = adjusts_.find(key);
    return it != adjusts_.end() ? it->second : kNone;
}
