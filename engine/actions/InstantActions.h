#pragma once
// Actions that happen at once: show, hide, place, remove from parent, call back.
#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

class Show : public InstantAction {
public:
    static Show* create();
    void execute() override;
};

class Hide : public InstantAction {
public:
    static Hide* create();
    void execute() override;
};

class Place : public InstantAction {
public:
    static Place* create(const Vec2& position);
    void execute() override;

private:
    explicit Place(Vec2 p) : position_(p) {}
    Vec2 position_;
};

// Removes the target from its parent (with cleanup, which also ends this action).
class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create();
    void execute() override;
};

class CallFunc : public InstantAction {
public:
    static CallFunc* create(std::function<void()> fn);
    void execute() override;

private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

}  // namespace eng
