// Layout files and the layout description file: the first byte picks which name the rest is read
// under. A failed read leaves the store as it was.
#include "app/ParamHelper.h"
#include "fuzz/FuzzDataFile.h"
#include "ui/TovaEditorConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool desc = data[0] & 1;
    auto* config = TovaEditorConfig::getInstance();
    config->getDescs().clear();
    config->getDatas().clear();
    const bool ok = fuzz::readAsDataFile(desc ? "UIEditorDesc.xml" : "FuzzLayout.xml", data + 1, size - 1);
    if (!ok) FUZZ_CHECK(config->getDescs().empty() && config->getDatas().empty());
    if (ok && !desc) FUZZ_CHECK(config->getDescs().empty());
    if (ok && desc) FUZZ_CHECK(config->getDatas().empty());
    return 0;
}
