// Every gallery state drawn by the OpenGL ES renderer and by the software renderer, compared
// picture for picture, in both languages at 4:3 and 16:9.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "desktop/gallery/GalleryCatalogue.h"
#include "desktop/gallery/GalleryStage.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/egl/EglOffscreenContext.h"
#include "engine/render/gles/GlesRenderer.h"
#include "platform/KRIosAndroid.h"
#include "testing/fakes/PlatformFake.h"
#include "tests/game/screens/MenuTestSupport.h"
#include "tests/gles/PictureCompare.h"
#include "testing/Harness.h"
#include "testing/Sanitized.h"
#include "ui/TovaEditorBaseLayer.h"

namespace {

struct Case {
    std::string language;
    std::string shape;  // a gallery shape's name
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.language << " " << c.shape; }

// Returns null for a name that is not in the gallery, which the test asserts on before it uses the
// shape.
const GalleryShape* shapeNamed(const std::string& name) {
    for (const GalleryShape& shape : galleryShapes())
        if (name == shape.name) return &shape;
    return nullptr;
}

class RenderersAgreeTest : public ::testing::TestWithParam<Case> {
protected:
    RenderersAgreeTest() {
        menutest::freshProcess();
        PlatformFake::instance().setBool("PXIsAccountLoggin", true);
        PlatformFake::instance().setInt("PXGetCurrentCredit", 100);
    }
    // Runs before the harness member is destroyed, so the facade instance goes while the harness
    // is still alive.
    ~RenderersAgreeTest() override { KRIosAndroid::destroyInstance(); }
    mrtest::Harness harness;
};

TEST_P(RenderersAgreeTest, OnEveryGalleryState) {
    const Case& c = GetParam();
    // The sanitizer build (unoptimised) compares a handful of states at 16:9 in English; the
    // optimised build compares them all.
    if (mrtest::kSanitized && (c.shape != "16x9" || c.language != "en")) GTEST_SKIP() << "the optimised build compares these";
    // The largest size_t stands for no limit. The limit is held against the states compared, so
    // those skipped for their language do not use it up.
    const size_t limit = mrtest::kSanitized ? 5 : size_t(-1);

    auto context = eng::EglOffscreenContext::create();
    ASSERT_TRUE(context) << "no windowless OpenGL ES context";
    // Created after the context and, as a later local, destroyed before it.
    auto gles = eng::GlesRenderer::create();
    ASSERT_TRUE(gles);
    gles->setReleaseTexturePixels(false);  // the software renderer draws the same textures

    GalleryStage stage([](const std::string& language) { PlatformFake::instance().setText("PXGetLanguage", language); });
    const GalleryShape* found = shapeNamed(c.shape);
    ASSERT_TRUE(found) << "no gallery shape " << c.shape;
    const GalleryShape& shape = *found;
    stage.enter(c.language, shape);
    glestest::PictureDifference worst;
    std::string worstName;
    size_t compared = 0;
    for (const GalleryState& state : galleryStates()) {
        if (compared == limit) break;
        if (!state.language.empty() && state.language != c.language) continue;
        const std::string name = state.layout + "_" + state.state + "_" + c.language + "_" + shape.name;
        ASSERT_TRUE(stage.show(state)) << "not built: " << name;
        const eng::PixelBuffer software = stage.render(1.f);
        // Takes its size from the software picture, so the two can be compared pixel by pixel.
        eng::PixelBuffer picture(software.width, software.height);
        picture.fill(eng::Color4B(0, 0, 0, 255));
        // Fetched again for each state, after show, so that both renderers draw the state now on
        // the stage.
        eng::Scene* scene = eng::Director::instance().getRunningScene();
        ASSERT_TRUE(gles->drawOffscreen(picture, 1.f, [&](eng::Renderer& r) { scene->visit(r, eng::Affine::identity()); }));
        // A mismatch is recorded without ending the loop, so one run reports each state that
        // differs and still finds the worst.
        EXPECT_TRUE(glestest::picturesAgree(name, software, picture));
        const glestest::PictureDifference d = glestest::comparePictures(software, picture);
        // The empty name lets the first state in even when its difference is zero, so the summary
        // has a name once a state was compared.
        if (worstName.empty() || d.worstBlockMean > worst.worstBlockMean) worst = d, worstName = name;
        ++compared;
    }
    // Guards against a run that passes because the filters left little to compare. With the limit
    // of 5, more than 4 means exactly 5.
    EXPECT_GT(compared, mrtest::kSanitized ? 4u : 60u);
    std::printf("worst of %zu states: %s: %s\n", compared, worstName.c_str(), glestest::describe(worst).c_str());
}

// GoogleTest allows only letters, digits and underscores in these suffixes, which shapes written
// like 4x3 satisfy: the first case becomes en_4x3.
INSTANTIATE_TEST_SUITE_P(LanguagesAndShapes, RenderersAgreeTest,
                         ::testing::Values(Case{"en", "4x3"}, Case{"en", "16x9"}, Case{"zh", "4x3"}, Case{"zh", "16x9"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.language + "_" + info.param.shape; });

}  // namespace
