#pragma once
// The armature description (engine/armature/ExportJson.md) as JSON text.
#include <string>

#include "manifest/Manifest.h"

namespace ag {

std::string writeArmatureJson(const ArmatureEntry& armature, const AtlasEntry& atlas);

}  // namespace ag
