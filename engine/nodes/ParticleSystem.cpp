/*
 * Simulates and draws a pool of short-lived particles held by value in one vector. Each update
 * ages and moves the live particles first, then turns elapsed time into new ones through a
 * fractional counter, so newborns are not moved until the next step. Stopping ends only the
 * emission, while the scheduled update keeps ageing what is left. Drawing derives colour and size
 * from the share of life used, so neither is stored per particle.
 */
#include "engine/nodes/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/textures/VertexColor.h"

namespace eng {

namespace {

// Rounds to nearest: mix(255, 0, 0.5) is 127.5 and gives 128. A t within 0 to 1 keeps the result
// in byte range.
uint8_t mix(uint8_t a, uint8_t b, float t) { return static_cast<uint8_t>(std::lround(a + (float(b) - a) * t)); }

}  // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem* ParticleSystem::create() { return makeAutoreleased<ParticleSystem>(); }

ParticleSystem* ParticleSystem::createWithTotalParticles(int totalParticles) {
    return makeAutoreleased<ParticleSystem>(totalParticles);
}

bool ParticleSystem::init() {
    if (!Node::init()) return false;
    scheduleUpdate();
    return true;
}

bool ParticleSystem::init(int totalParticles) {
    if (totalParticles <= 0 || !init()) return false;
    setTotalParticles(totalParticles);
    return true;
}

void ParticleSystem::setTotalParticles(int n) {
    total_ = std::max(0, n);
    // Shrinking drops the tail at once. The tail need not hold the youngest, since update moves
    // particles around.
    if (particles_.size() > size_t(total_)) particles_.resize(size_t(total_));
}

void ParticleSystem::resetSystem() {
    particles_.clear();
    elapsed_ = 0;
    emitCounter_ = 0;
    active_ = true;
    if (!isUpdateScheduled()) scheduleUpdate();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Removal with cleanup drops the update; a system added again steps again.
    if (!isUpdateScheduled()) scheduleUpdate();
}

float ParticleSystem::spread(float variance) {
    // Zero variance returns before the generator is touched, so it uses up no random number.
    if (variance == 0) return 0;
    std::uniform_real_distribution<float> d(-1.f, 1.f);
    return variance * d(random_);
}

void ParticleSystem::emitOne() {
    Particle p;
    p.position = {spread(posVar_.x), spread(posVar_.y)};
    float speed = speed_ + spread(speedVar_);
    float angle = degToRad(angle_ + spread(angleVar_));
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.totalLife = std::max(0.f, life_ + spread(lifeVar_));
    p.life = p.totalLife;
    // A particle without positive life is dropped here, which keeps the divisor in draw above
    // zero.
    if (p.totalLife > 0) particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (dt <= 0) return;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0) {
            // The last particle fills the gap, and i stays put so that the moved one gets its own
            // step. Order is not kept.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity_ * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!active_) return;
    emitCounter_ += rate_ * dt;
    // The fraction carries over: at rate 50 a step of 0.05 s adds 2.5, emitting two and keeping
    // 0.5. The counter drops even when emitOne stores nothing, so the loop still ends.
    while (emitCounter_ >= 1.f && particles_.size() < size_t(total_)) {
        emitOne();
        emitCounter_ -= 1.f;
    }
    // A full system does not save up emissions for later.
    if (particles_.size() >= size_t(total_)) emitCounter_ = std::min(emitCounter_, 1.f);
    elapsed_ += dt;
    // A negative duration never ends; zero stops after the first step, which has already emitted.
    if (duration_ >= 0 && elapsed_ >= duration_) stopSystem();
}

void ParticleSystem::draw(Renderer& renderer, const Affine& nodeToWorld) {
    const Texture* texture = texture_.get();
    const uint8_t nodeOpacity = getDisplayedOpacity();
    const Color3B nodeColor = getDisplayedColor();
    for (const Particle& p : particles_) {
        float t = 1.f - p.life / p.totalLife;  // 0 at birth, 1 at death
        Color3B c(static_cast<uint8_t>(mix(startColor_.r, endColor_.r, t) * nodeColor.r / 255),
                  static_cast<uint8_t>(mix(startColor_.g, endColor_.g, t) * nodeColor.g / 255),
                  static_cast<uint8_t>(mix(startColor_.b, endColor_.b, t) * nodeColor.b / 255));
        uint8_t alpha = static_cast<uint8_t>(mix(startColor_.a, endColor_.a, t) * nodeOpacity / 255);
        float half = std::max(0.f, startSize_ + (endSize_ - startSize_) * t) * 0.5f;
        if (half <= 0) continue;
        Quad q;
        q.corners[0] = nodeToWorld.apply({p.position.x - half, p.position.y - half});
        q.corners[1] = nodeToWorld.apply({p.position.x + half, p.position.y - half});
        q.corners[2] = nodeToWorld.apply({p.position.x + half, p.position.y + half});
        q.corners[3] = nodeToWorld.apply({p.position.x - half, p.position.y + half});
        q.uv[0] = {0, 1};
        q.uv[1] = {1, 1};
        q.uv[2] = {1, 0};
        q.uv[3] = {0, 0};
        q.color = vertexColorFor(c, alpha, texture);
        renderer.drawQuad(texture, q);
    }
}

}  // namespace eng
