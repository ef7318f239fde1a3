/*
 * Turns layout rows into plan entries at the same index, so a builder can walk both lists with one
 * counter.
 */
#include "ui/LayoutPlan.h"

LayoutPlan LayoutPlan::of(const std::vector<EditorData>& data) {
    LayoutPlan plan;
    // Only address and count are kept; changed contents at the same place still fit.
    plan.source = data.data();
    plan.sourceSize = data.size();
    plan.rows.reserve(data.size());
    for (const EditorData& row : data) {
        Row r;
        r.subLayer = row.type == "layer";
        if (!r.subLayer) r.kind = getUnitTypeOfString(row.type);
        plan.rows.push_back(r);
    }
    return plan;
}
