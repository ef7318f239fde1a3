#pragma once
// What the layout check lets pass, layout by layout: elements the layout puts on or beside
// each other on purpose, each as the exact pair (no wildcards, so a new overlap with the same key
// is still caught). Each line says why; keep it short.
#include <vector>

enum class FindingKind;
struct LayoutFinding;

struct AllowedFinding {
    // The finding's fields, matched exactly.
    FindingKind kind;
    const char* layout;
    const char* key;
    const char* other;
    const char* reason;
};

const std::vector<AllowedFinding>& allowedFindings();
bool isAllowedFinding(const LayoutFinding& finding);
