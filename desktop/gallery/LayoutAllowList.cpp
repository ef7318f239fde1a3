#include "desktop/gallery/LayoutAllowList.h"

#include <string>

#include "desktop/gallery/LayoutCheck.h"

const std::vector<AllowedFinding>& allowedFindings() {
    static const std::vector<AllowedFinding> allowed = {
    };
    return allowed;
}

bool isAllowedFinding(const LayoutFinding& finding) {
    for (const AllowedFinding& a : allowedFindings())
        if (finding.kind == a.kind && finding.layout == a.layout && finding.key == a.key &&
            (std::string(a.other) == "*" || finding.other == a.other))
            return true;
    return false;
}
