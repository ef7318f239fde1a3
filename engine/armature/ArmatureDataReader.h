#pragma once
// Reads an armature description (JSON text, ".ExportJson" or ".csb") into ArmatureData.
// Every member is type- and range-checked; any fault rejects the whole description.
#include <memory>
#include <string>

#include "engine/armature/ArmatureData.h"

namespace eng {

// The parsed description, or null with the first fault found described in `error`.
std::shared_ptr<ArmatureData> readArmatureData(const std::string& jsonText, std::string& error);

}  // namespace eng
