#pragma once
// A layout's rows prepared for building: the kind of every row resolved once from its "type"
// keyword, so that building a layer again (a list row, a dialog opened anew) compares no strings.
#include <cstdint>
#include <vector>

#include "ui/EditorData.h"
#include "ui/UnitType.h"

struct LayoutPlan {
    // Per row: a sub-layer, or an element of this kind.
    struct Row {
        bool subLayer = false;
        UnitType kind = UnitTypePng;
    };
    std::vector<Row> rows;
    // What the plan was made from, to tell whether it still fits the rows it is used with.
    const EditorData* source = nullptr;
    size_t sourceSize = 0;

    static LayoutPlan of(const std::vector<EditorData>& rows);
    bool fits(const std::vector<EditorData>& data) const {
        return source == data.data() && sourceSize == data.size();
    }
};
