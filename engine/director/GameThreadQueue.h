#pragma once
// Tasks posted from any thread, run on the game thread at the start of the next frame.
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class GameThreadQueue {
public:
    using Task = std::function<void()>;
    // Safe from any thread.
    void post(Task task);
    // Runs, in posting order, the tasks posted before this call; tasks they post wait for the next drain.
    void drain();
    size_t pending() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
    std::vector<Task> running_;
};

}  // namespace eng
