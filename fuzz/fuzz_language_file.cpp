// The text table "language.xml". A failed read leaves the table as it was.
#include "fuzz/FuzzDataFile.h"
#include "ui/TovaLanguage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& texts = TovaLanguage::getInstance()->getTexts();
    texts.clear();
    texts["kept"].key = "kept";
    if (!fuzz::readAsDataFile("language.xml", data, size)) FUZZ_CHECK(texts.size() == 1 && texts.count("kept") == 1);
    for (const auto& [key, row] : texts) FUZZ_CHECK(key.empty() || row.key == key);
    return 0;
}
