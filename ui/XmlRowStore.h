#pragma once
// The tables the XML reader files rows into, one for each kind of file. Their owners (the layout
// store, the texts, the application's parameters) hand them over as their libraries load, so the
// reader knows none of them, and a read finds its table even before anyone asked for the owner:
// the owner's source makes it on first use. While no owner is linked, a table of the reader's
// own takes the rows.
#include <map>
#include <string>
#include <vector>

#include "ui/EditorData.h"
#include "ui/EditorDesc.h"
#include "ui/LanguageDesc.h"
#include "ui/SParam.h"

template <class Table>
class XmlRowStore {
public:
    // Gives the owner's table, making it when it is not there yet.
    using Source = Table& (*)();

    static void setSource(Source source) { sourceSlot() = source; }

    static Table& table() {
        if (Source source = sourceSlot()) return source();
        static Table unowned;
        return unowned;
    }

private:
    static Source& sourceSlot() {
        static Source source = nullptr;  // constant-initialised: no owner's initialiser can run first
        return source;
    }
};

// "UIEditorDesc.xml": layout descriptions by layout name.
using LayoutDescRows = XmlRowStore<std::map<std::string, EditorDesc>>;
// Any other layout file: its rows under the file's bare name.
using LayoutRows = XmlRowStore<std::map<std::string, std::vector<EditorData>>>;
// "param.xml": parameters by id.
using ParamRows = XmlRowStore<std::map<std::string, SParam>>;
// "language.xml": texts by key.
using LanguageRows = XmlRowStore<std::map<std::string, LanguageDesc>>;
