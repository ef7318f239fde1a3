#pragma once
// Reader of the game's XML data files. Every ROW element, wherever it sits, is one record; the
// file's bare name picks the store it goes to: "UIEditorDesc.xml" the layout descriptions,
// "param.xml" the parameter table, "language.xml" the texts, any other name the rows of that
// layout. A read that fails leaves the store as it was before.
#include <memory>
#include <string>
#include <vector>

#include "engine/io/SaxDelegate.h"
#include "ui/EditorData.h"

class TovaParserXml : public eng::SaxDelegate {
public:
    // Reads folder + name into its store. The reader on success, null on failure; callers need
    // only the filled store.
    static std::unique_ptr<TovaParserXml> parserWithFile(const char* name, const char* folder);

    TovaParserXml() = default;
    ~TovaParserXml() override = default;

    // `folder` is put before `name` as it is (folders end in "/"). Returns the parse's success.
    bool initHXmlParse(const char* name, const char* folder);

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* s, int len) override;

    // File one ROW (attributes: null-terminated name/value pairs) into its store.
    void readUIEditorDesc(const char** atts);
    void readData(const char** atts);
    void readParam(const char** atts);
    void readLanguage(const char** atts);

    const std::string& getRootName() const { return rootName; }
    const std::string& getFileName() const { return fileName; }

private:
    // The store the file's bare name picks.
    enum class Store { kLayout, kDesc, kParam, kLanguage };

    bool parseIntoStore(const std::string& path);

    std::string rootName;  // the root element's name once seen
    std::string fileName;  // bare name of the file being read
    Store store = Store::kLayout;
    std::vector<EditorData>* layoutRows = nullptr;  // kLayout: the file's list once its first row is read
};
