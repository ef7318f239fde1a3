/*
 * Each create hands back an autoreleased action whose execute makes one change to target_ or calls
 * a stored function; without a target, or with an empty function, it does nothing.
 */
#include "engine/actions/InstantActions.h"

#include "engine/nodes/Node.h"

namespace eng {

Show* Show::create() { return autoreleased(new Show()); }
void Show::execute() {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::execute() {
    if (target_) target_->setVisible(false);
}

Place* Place::create(const Vec2& p) { return autoreleased(new Place(p)); }
void Place::execute() {
    // Reads no start value, so running it again gives the same position.
    if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create() { return autoreleased(new RemoveSelf()); }
void RemoveSelf::execute() {
    if (target_) target_->removeFromParent(true);
}

CallFunc* CallFunc::create(std::function<void()> fn) { return autoreleased(new CallFunc(std::move(fn))); }
void CallFunc::execute() {
    if (fn_) {
        // Keep the function alive even if the call stops this action.
        std::function<void()> fn = fn_;
        fn();
    }
}

}  // namespace eng
