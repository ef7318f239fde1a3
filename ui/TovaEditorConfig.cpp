#include "ui/TovaEditorConfig.h"

#include <memory>

#include "engine/base/Log.h"
#include "ui/TovaParserXml.h"
#include "ui/XmlRowStore.h"

namespace {

std::unique_ptr<TovaEditorConfig>& holder() {
    static std::unique_ptr<TovaEditorConfig> instance;
    return instance;
}

const char* const kFolder = "TovaEditor/";

// The reader files the descriptions and the layouts' rows into this store. Set as the library
// loads: a layout file may be read before anyone asked for the store.
[[maybe_unused]] const bool rowsOwned = [] {
    LayoutDescRows::setSource([]() -> auto& { return TovaEditorConfig::getInstance()->getDescs(); });
    LayoutRows::setSource([]() -> auto& { return TovaEditorConfig::getInstance()->getDatas(); });
    return true;
}();

}  // namespace

TovaEditorConfig* TovaEditorConfig::getInstance() {
    auto& instance = holder();
    if (!instance) {
        // Published before reading: the reader files rows through this accessor.
        instance.reset(new TovaEditorConfig());
        instance->init();
    }
    return instance.get();
}

void TovaEditorConfig::destroyInstance() { holder().reset(); }

void TovaEditorConfig::init() {
    TovaParserXml::parserWithFile("UIEditorDesc.xml", kFolder);
    for (const auto& entry : descs_) {
        // Attributes written before a row's "name" sit under the empty key; there is no file to read.
        if (entry.second.name.empty()) continue;
        TovaParserXml::parserWithFile(entry.second.name.c_str(), kFolder);
    }
}

const EditorDesc& TovaEditorConfig::getDescByName(const std::string& name) const {
    static const EditorDesc kEmpty;
    auto it = descs_.find(name);
    if (it != descs_.end()) return it->second;
    eng::log("%s", name.c_str());
    return kEmpty;
}

const std::vector<EditorData>& TovaEditorConfig::getDataByName(const std::string& name) const {
    static const std::vector<EditorData> kEmpty;
    auto it = datas_.find(name);
    if (it != datas_.end()) return it->second;
    eng::log("%s", name.c_str());
    return kEmpty;
}

const LayoutPlan& TovaEditorConfig::getPlanFor(const std::string& name, const std::vector<EditorData>& rows) {
    LayoutPlan& plan = plans_[name];
    if (!plan.fits(rows)) plan = LayoutPlan::of(rows);
    return plan;
}
