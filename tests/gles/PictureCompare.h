#pragma once
// Compares two pictures of the same scene drawn by two renderers.
//
// The rule: at least 99.5 % of pixels within 4/255 in every channel, and no 16 x 16 block whose
// mean difference (over its pixels and channels) exceeds 8/255. Two correct renderers differ
// only by rounding (bilinear weights, blending order of operations), a level or two on edges and
// filtered texels. A real fault does not pass: a missing or misplaced sprite or glyph, straight
// alpha blended as premultiplied, a flipped texture, or a clip one row off along a wide element
// each concentrate in some block far above 8/255, and a wrong colour over a large area fails the
// pixel share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/PixelBuffer.h"
#include "engine/render/PngWriter.h"

namespace glestest {

struct PictureDifference {
    double withinShare = 1.0;  // share of pixels within 4/255 in every channel
    double worstBlockMean = 0;  // of any 16 x 16 block, in 1/255
    int worstBlockX = 0, worstBlockY = 0;
    int maxChannel = 0;  // largest single channel difference
    bool passes() const { return withinShare >= 0.995 && worstBlockMean <= 8.0; }
};

inline PictureDifference comparePictures(const eng::PixelBuffer& a, const eng::PixelBuffer& b) {
    PictureDifference d;
    if (a.width != b.width || a.height != b.height || a.empty()) {
        d.withinShare = 0;
        d.worstBlockMean = 255;
        return d;
    }
    size_t within = 0;
    for (int by = 0; by < a.height; by += 16) {
        for (int bx = 0; bx < a.width; bx += 16) {
            long sum = 0, n = 0;
            for (int y = by; y < std::min(a.height, by + 16); ++y) {
                for (int x = bx; x < std::min(a.width, bx + 16); ++x) {
                    const size_t i = (size_t(y) * size_t(a.width) + size_t(x)) * 4;
                    int worst = 0;
                    for (int c = 0; c < 4; ++c) {
                        const int diff = std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
                        sum += diff;
                        worst = std::max(worst, diff);
                    }
                    n += 4;
                    within += worst <= 4;
                    d.maxChannel = std::max(d.maxChannel, worst);
                }
            }
            const double mean = double(sum) / double(n);
            if (mean > d.worstBlockMean) d.worstBlockMean = mean, d.worstBlockX = bx, d.worstBlockY = by;
        }
    }
    d.withinShare = double(within) / (double(a.width) * double(a.height));
    return d;
}

// Where failing comparisons leave their pictures: MR_TEST_OUTPUT_DIR, else the working folder.
inline std::string failureFolder() {
    const char* dir = std::getenv("MR_TEST_OUTPUT_DIR");
    return dir && *dir ? dir : ".";
}

// Writes <name>-software.png, <name>-gles.png and <name>-difference.png (each channel's
// difference times 8, opaque) and returns where.
inline std::string writeFailurePictures(const std::string& name, const eng::PixelBuffer& software,
                                        const eng::PixelBuffer& gles) {
    const std::string base = failureFolder() + "/" + name;
    std::string error;
    eng::writePng(base + "-software.png", software, error);
    eng::writePng(base + "-gles.png", gles, error);
    if (software.width == gles.width && software.height == gles.height) {
        eng::PixelBuffer diff(software.width, software.height);
        for (size_t i = 0; i < diff.rgba.size(); i += 4) {
            for (int c = 0; c < 3; ++c) {
                // A channel's own difference, or alpha's where that is larger.
                const int v = std::max(std::abs(int(software.rgba[i + c]) - int(gles.rgba[i + c])),
                                       std::abs(int(software.rgba[i + 3]) - int(gles.rgba[i + 3])));
                diff.rgba[i + c] = uint8_t(std::min(255, v * 8));
            }
            diff.rgba[i + 3] = 255;
        }
        eng::writePng(base + "-difference.png", diff, error);
    }
    return base + "-{software,gles,difference}.png";
}

inline std::string describe(const PictureDifference& d) {
    char text[200];
    std::snprintf(text, sizeof text, "%.3f%% of pixels within 4/255, worst 16x16 block mean %.2f/255 at (%d,%d), largest channel difference %d",
                  d.withinShare * 100.0, d.worstBlockMean, d.worstBlockX, d.worstBlockY, d.maxChannel);
    return text;
}

// Passes when the pictures agree by the rule above; otherwise writes the three pictures.
inline testing::AssertionResult picturesAgree(const std::string& name, const eng::PixelBuffer& software,
                                              const eng::PixelBuffer& gles) {
    const PictureDifference d = comparePictures(software, gles);
    if (d.passes()) return testing::AssertionSuccess() << describe(d);
    return testing::AssertionFailure() << name << ": " << describe(d) << "; pictures: "
                                       << writeFailurePictures(name, software, gles);
}

}  // namespace glestest
