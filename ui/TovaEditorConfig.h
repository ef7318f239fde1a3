#pragma once
// The store of every layout: the descriptions of "UIEditorDesc.xml" and the rows of each layout
// file it lists, read once on first use.
#include <map>
#include <string>
#include <vector>

#include "ui/EditorData.h"
#include "ui/EditorDesc.h"
#include "ui/LayoutPlan.h"

class TovaEditorConfig {
public:
    // Creates the store on first use, publishes it, then reads the layout files.
    static TovaEditorConfig* getInstance();
    // Drops the store; the next getInstance() reads the files again (tests, reloading content).
    static void destroyInstance();

    // The stored record or row list; for an unknown name, logs the name and returns a shared
    // empty one.
    const EditorDesc& getDescByName(const std::string& name) const;
    const std::vector<EditorData>& getDataByName(const std::string& name) const;
    // The rows of `rows` (a list this store holds) prepared for building, made on first use and
    // kept while the list stays as it is.
    const LayoutPlan& getPlanFor(const std::string& name, const std::vector<EditorData>& rows);

    // Filled by the reader.
    std::map<std::string, EditorDesc>& getDescs() { return descs_; }
    std::map<std::string, std::vector<EditorData>>& getDatas() { return datas_; }

private:
    TovaEditorConfig() = default;
    void init();

    std::map<std::string, EditorDesc> descs_;
    std::map<std::string, std::vector<EditorData>> datas_;
    std::map<std::string, LayoutPlan> plans_;
};
