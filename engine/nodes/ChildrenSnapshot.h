#pragma once
// A node's children as they are at one moment, for hooks that may change the list while they run
// over it: held on the stack for the usual few children, so entering and leaving the screen
// allocates nothing.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace eng {

class Node;

class ChildrenSnapshot {
public:
    explicit ChildrenSnapshot(const std::vector<Node*>& children) : size_(children.size()) {
        if (size_ <= kInline) {
            std::copy(children.begin(), children.end(), inline_);
            data_ = inline_;
        } else {
            spill_ = children;
            data_ = spill_.data();
        }
    }
    ChildrenSnapshot(const ChildrenSnapshot&) = delete;
    ChildrenSnapshot& operator=(const ChildrenSnapshot&) = delete;

    Node* const* begin() const { return data_; }
    Node* const* end() const { return data_ + size_; }

private:
    static constexpr size_t kInline = 16;
    Node* inline_[kInline];
    std::vector<Node*> spill_;
    Node** data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace eng
