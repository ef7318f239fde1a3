// The parameter table "param.xml". A failed read leaves the table as it was.
#include "app/ParamHelper.h"
#include "fuzz/FuzzDataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& params = ParamHelper::getInstance()->getParams();
    params.clear();
    params["kept"].id = "kept";
    if (!fuzz::readAsDataFile("param.xml", data, size)) FUZZ_CHECK(params.size() == 1 && params.count("kept") == 1);
    for (const auto& [id, row] : params) FUZZ_CHECK(id.empty() || row.id == id);
    return 0;
}
