#pragma once
// A point emitter: particles leave the node's origin (spread by a position variance) at a speed
// and angle, fall under gravity, and fade and resize from a start to an end colour and size over
// their life. Particles live in the node's own space. Each is drawn as one square quad, textured
// when a texture is set, plain-coloured otherwise.
//
// It emits from creation (or resetSystem) for `duration` seconds, or without end, stepping on
// the per-frame update while it is in the running scene; after stopSystem, live particles finish
// their lives. Randomness comes from the system's own generator so it never draws from the
// game's random sequence.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"
#include "engine/textures/Texture.h"

namespace eng {

class ParticleSystem : public Node {
public:
    static constexpr float kDurationEndless = -1.f;

    static ParticleSystem* create();
    static ParticleSystem* createWithTotalParticles(int totalParticles);

    ParticleSystem();
    bool init() override;
    bool init(int totalParticles);

    // Emission.
    void setTotalParticles(int n);  // most particles alive at once
    int getTotalParticles() const { return total_; }
    void setEmissionRate(float perSecond) { rate_ = perSecond > 0 ? perSecond : 0; }
    float getEmissionRate() const { return rate_; }
    void setDuration(float seconds) { duration_ = seconds; }  // kDurationEndless: no end
    float getDuration() const { return duration_; }
    void setPosVar(const Vec2& v) { posVar_ = v; }

    // Motion: angle in degrees counter-clockwise from +x (90 = up); gravity in points/s².
    void setLife(float seconds) { life_ = seconds; }
    void setLifeVar(float seconds) { lifeVar_ = seconds; }
    float getLife() const { return life_; }
    void setSpeed(float pointsPerSecond) { speed_ = pointsPerSecond; }
    void setSpeedVar(float v) { speedVar_ = v; }
    void setAngle(float degrees) { angle_ = degrees; }
    void setAngleVar(float degrees) { angleVar_ = degrees; }
    void setGravity(const Vec2& g) { gravity_ = g; }

    // Looks.
    void setStartColor(const Color4B& c) { startColor_ = c; }
    void setEndColor(const Color4B& c) { endColor_ = c; }
    void setStartSize(float points) { startSize_ = points; }
    void setEndSize(float points) { endSize_ = points; }
    void setTexture(Texture* texture) { texture_ = texture; }
    Texture* getTexture() const { return texture_.get(); }

    // Clears all particles and starts emitting anew.
    void resetSystem();
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float life;       // seconds left
        float totalLife;  // seconds at birth
    };

    void emitOne();
    float spread(float variance);

    std::vector<Particle> particles_;
    int total_ = 50;
    float rate_ = 50.f;
    float duration_ = kDurationEndless;
    Vec2 posVar_;
    float life_ = 1.f, lifeVar_ = 0.f;
    float speed_ = 100.f, speedVar_ = 0.f;
    float angle_ = 90.f, angleVar_ = 0.f;
    Vec2 gravity_;
    Color4B startColor_{255, 255, 255, 255};
    Color4B endColor_{255, 255, 255, 0};
    float startSize_ = 8.f, endSize_ = 8.f;
    RefPtr<Texture> texture_;

    bool active_ = true;
    double elapsed_ = 0;
    float emitCounter_ = 0;
    std::minstd_rand random_{1u};
};

}  // namespace eng
