/*
 * Keeps a touch's id with its first, previous and current positions. After moves from x 0 to 3 and
 * then 5, getDelta() gives 2, the last step only, while the start stays 0.
 */
#pragma once
// One touch point in design points (origin bottom-left, y up).
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Touch : public Ref {
public:
    Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void moveTo(Vec2 p) {
        // Saved before location_ is overwritten, or the delta would be zero.
        previous_ = location_;
        location_ = p;
    }

private:
    int id_;
    Vec2 location_, previous_, start_;
};

}  // namespace eng
