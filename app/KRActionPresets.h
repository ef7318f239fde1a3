#pragma once
// Ready-made button and panel actions.
namespace eng {
class Action;
class Node;
}  // namespace eng

// Tag of the press animation run by getBtnTouchAction.
constexpr int kBtnTouchActionTag = 1;

// Press feedback, run on `node` at once: scale to 1.1 times its scale in 0.1 s and back in
// 0.15 s. While it runs, the running one is returned and nothing new starts. Null for null.
eng::Action* getBtnTouchAction(eng::Node* node);
// Plays the button sound and returns (does not run) an action aimed at `node`: scale to 0.9 in
// 0.1 s, then to 1.0 in 0.1 s.
eng::Action* getPXBtnTouchAction(eng::Node* node);
// Actions aimed at `node` that move it by 400 points left, right, down or up in 0.3 s.
eng::Action* getLeftAction(eng::Node* node);
eng::Action* getRightAction(eng::Node* node);
eng::Action* getDownAction(eng::Node* node);
eng::Action* getUpAction(eng::Node* node);
// A pulse for ever, to be run on `node`: to 1.05 times its current scale in 0.4 s, then to 0.9
// times in 0.4 s.
eng::Action* getOkBtnAction(eng::Node* node);
