#pragma once
// What the layout check lets pass, layout by layout: elements the layout puts on or beside
// each other on purpose. Each line says why; keep it short.
#include <vector>

struct LayoutFinding;

struct AllowedFinding {
    // As the finding's fields; "*" matches any value.
    const char* kind;
    const char* layout;
    const char* key;
    const char* other;
    const char* reason;
};

const std::vector<AllowedFinding>& allowedFindings();
bool isAllowedFinding(const LayoutFinding& finding);
