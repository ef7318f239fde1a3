/*
 * Queues closures under a mutex and runs them in batches: drain() swaps the queue into running_
 * and calls the tasks with the mutex released, so a task may itself post without deadlocking.
 */
#include "engine/director/GameThreadQueue.h"

namespace eng {

void GameThreadQueue::post(Task task) {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
}

void GameThreadQueue::drain() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (tasks_.empty()) return;
        running_.swap(tasks_);
    }
    for (Task& task : running_) task();
    running_.clear();
}

size_t GameThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

void GameThreadQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.clear();
}

}  // namespace eng
