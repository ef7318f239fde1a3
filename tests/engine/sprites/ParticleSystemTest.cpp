/*
 * Steps a particle system through the director in fixed frames and checks how many particles live,
 * where they are and how they look. The fixture leaves the system outside the scene, so a test can
 * configure it before addChild() lets it run. Speed is zero, so movement comes from what a test
 * sets itself. Counts are read from the system and drawn quads from the recording renderer.
 */
#include "engine/nodes/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/nodes/Scene.h"
#include "tests/engine/sprites/RecordingRenderer.h"
#include "tests/engine/sprites/SpriteTestSupport.h"

namespace {

using eng::ParticleSystem;
using eng::Vec2;

// Frames of 0.1 s with 10 emissions a second: one new particle per frame.
class ParticleSystemTest : public spritetest::PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        scene = eng::Scene::create();
        eng::Director::instance().setRenderer(&renderer);
        eng::Director::instance().runWithScene(scene);
        ps = ParticleSystem::createWithTotalParticles(100);
        ps->setEmissionRate(10);
        ps->setLife(1);
        ps->setSpeed(0);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::instance().stepFrame(0.1f);
    }

    spritetest::RecordingRenderer renderer;
    eng::Scene* scene = nullptr;
    ParticleSystem* ps = nullptr;
};

TEST_F(ParticleSystemTest, StepsOnlyInTheRunningSceneAndDrawsOneQuadPerParticle) {
    // Without a parent to hold it, the system needs this reference to outlive the frames before
    // addChild() and after removeFromParent().
    eng::RefPtr<ParticleSystem> keep(ps);
    frames(3);
    EXPECT_EQ(ps->getParticleCount(), 0) << "not in the scene yet";
    scene->addChild(ps);
    frames(4);
    EXPECT_EQ(ps->getParticleCount(), 4);
    EXPECT_EQ(renderer.quads().size(), 4u);
    ps->removeFromParent();
    frames(2);
    // Out of the scene, particles neither age nor multiply: the count waits at 4 and goes on to 5
    // afterwards.
    EXPECT_EQ(ps->getParticleCount(), 4);
    scene->addChild(ps);
    frames(1);
    EXPECT_EQ(ps->getParticleCount(), 5) << "steps again once added back";
}

TEST_F(ParticleSystemTest, DurationEndsEmissionAndParticlesLiveOutTheirLives) {
    ps->setDuration(0.5f);
    // The odd 0.95 keeps the end of life away from a frame boundary, where summed 0.1 steps could
    // round either way. The first particle has aged 0.9 s after frame 10 and 1.0 s after frame 11.
    ps->setLife(0.95f);  // born in frames 1 to 5, each gone ten frames later
    scene->addChild(ps);
    frames(5);
    EXPECT_EQ(ps->getParticleCount(), 5);
    EXPECT_FALSE(ps->isActive());
    frames(5);
    EXPECT_EQ(ps->getParticleCount(), 5);
    frames(1);
    EXPECT_EQ(ps->getParticleCount(), 4) << "the first particle reached the end of its life";
    frames(4);
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_TRUE(renderer.quads().empty());

    // Restarts the elapsed duration too; otherwise the 0.5 s already used up would block new
    // particles.
    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    frames(2);
    EXPECT_EQ(ps->getParticleCount(), 2);
}

TEST_F(ParticleSystemTest, StopSystemHaltsEmissionAndTotalCapsTheCount) {
    ps->setEmissionRate(1000);
    // At 1000 a second, one 0.1 s frame would emit 100, so the cap of 7 decides.
    ps->setTotalParticles(7);
    scene->addChild(ps);
    frames(1);
    EXPECT_EQ(ps->getParticleCount(), 7);
    ps->stopSystem();
    EXPECT_FALSE(ps->isActive());
    frames(3);
    EXPECT_EQ(ps->getParticleCount(), 7) << "no new particles, the old ones still live";
    // Together with the three frames before, this makes 1.1 s, safely past the 1 s life.
    frames(8);
    EXPECT_EQ(ps->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesFallUnderGravityAndBlendFromStartToEndLooks) {
    ps->setTotalParticles(1);
    ps->setGravity(Vec2(0, -100));
    ps->setStartColor({255, 0, 0, 255});
    ps->setEndColor({0, 0, 255, 55});
    ps->setStartSize(10);
    ps->setEndSize(30);
    ps->setPosition(200, 300);
    scene->addChild(ps);
    frames(1);  // born at the end of this frame's update
    frames(5);  // half its life later
    std::vector<eng::Quad> quads = renderer.quads();
    ASSERT_EQ(quads.size(), 1u);
    const eng::Quad& q = quads[0];
    Vec2 centre = (q.corners[0] + q.corners[2]) / 2.f;
    EXPECT_FLOAT_EQ(centre.x, 200);
    // Semi-implicit Euler over five 0.1 s steps: -100 * 0.01 * (1 + 2 + 3 + 4 + 5).
    EXPECT_NEAR(centre.y, 300 - 15, 1e-3);
    EXPECT_NEAR(q.corners[2].x - q.corners[0].x, 20, 1e-3) << "halfway from size 10 to 30";
    // Halfway between 0 and 255 is 127.5, so the tolerance allows rounding either way; alpha is
    // (255 + 55) / 2 = 155.
    EXPECT_NEAR(q.color.r, 128, 1);
    EXPECT_NEAR(q.color.b, 128, 1);
    EXPECT_NEAR(q.color.a, 155, 1);
}

}  // namespace
