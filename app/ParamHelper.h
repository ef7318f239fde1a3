#pragma once
// The table of tunable parameters, read once from "param.xml": the rows as read, the live
// values the game reads by key, and the bounds and steps the tuning panel uses.
#include <map>
#include <string>
#include <string_view>

#include "ui/SParam.h"

// Bounds, steps and description of one key.
struct ParameAdjust {
    float max = 0.f;
    float min = 0.f;
    float larger = 0.f;
    float smaller = 0.f;
    std::string desc;
};

class ParamHelper {
public:
    static ParamHelper* getInstance();
    // Drops the table; the next getInstance() starts empty (tests).
    static void destroyInstance();

    // Reads "param.xml" from the asset root, then copies every row into the live values and the
    // adjustments (a key already there keeps its first value).
    void initParam();

    // The live value of `key`. A key that is not there is added with 0 and reads 0. A key that
    // is there is found without making a string (the run reads its tuning every jump).
    float getValueByKey(std::string_view key);
    void setValueByKey(const std::string& key, float value);

    // Rows as read (filled by the reader).
    std::map<std::string, SParam>& getParams() { return params_; }
    const std::map<std::string, float, std::less<>>& getValues() const { return values_; }
    const std::map<std::string, ParameAdjust>& getAdjusts() const { return adjusts_; }
    // The adjustment of `key`, or an all-zero one when it has none.
    const ParameAdjust& getAdjustByKey(const std::string& key) const;

private:
    ParamHelper() = default;

    std::map<std::string, SParam> params_;
    std::map<std::string, float, std::less<>> values_;
    std::map<std::string, ParameAdjust> adjusts_;
};
