/*
 * Decodes images on background threads through a shared first-in, first-out queue. submit starts
 * the threads on first use and queues a Job; work pops one, and Job::run reads the file, decodes
 * it and publishes the outcome through finish, which wakes take. The queue has its own mutex and
 * each Job another, so waiting for one picture does not hold up the queue.
 */
#include "engine/textures/ImageDecodeWorkers.h"

#include <algorithm>

#include "engine/textures/ImageLoader.h"

namespace eng {

namespace {

// The rest of an open file; false when a read fails.
bool readRest(FileUtils::InputFile& file, std::string& bytes) {
    constexpr size_t kPiece = 65536;
    // A file of 100000 bytes gets a buffer of exactly that size and, once it is full, needs no
    // further read; a reported size of 0 starts at 65536 and doubles as needed until a read
    // returns 0.
    bytes.resize(std::max(file.size(), kPiece));
    size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have == file.size()) break;  // as large as it was when opened: all of it
            bytes.resize(bytes.size() * 2);
        }
        const long n = file.read(&bytes[have], bytes.size() - have);
        if (n < 0) return false;
        if (n == 0) break;
        have += size_t(n);
    }
    bytes.resize(have);
    return true;
}

}  // namespace

bool ImageDecodeWorkers::Job::take(DecodedImage& image, std::string& error) {
    std::unique_lock<std::mutex> lock(mutex_);
    doneChanged_.wait(lock, [this] { return done_; });
    if (!ok_) {
        error = error_;
        return false;
    }
    // Moved out, so a job hands over its picture once.
    image = std::move(image_);
    return true;
}

void ImageDecodeWorkers::Job::run() {
    std::string bytes;
    DecodedImage image;
    std::string error;
    bool ok = readRest(*file_, bytes);
    file_.reset();
    if (!ok)
        error = "unreadable";
    else
        ok = decodeImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image, error);
    finish(ok, std::move(image), std::move(error));
}

void ImageDecodeWorkers::Job::finish(bool ok, DecodedImage image, std::string error) {
    std::lock_guard<std::mutex> lock(mutex_);
    ok_ = ok;
    image_ = std::move(image);
    error_ = std::move(error);
    done_ = true;
    doneChanged_.notify_all();
}

ImageDecodeWorkers& ImageDecodeWorkers::instance() {
    // hardware_concurrency may return 0; clamping before the subtraction gives 1 thread then, not
    // an unsigned wraparound. 4 processors give 3 threads, 16 give 4.
    static ImageDecodeWorkers workers(std::clamp(std::thread::hardware_concurrency(), 2u, 5u) - 1);
    return workers;
}

ImageDecodeWorkers::ImageDecodeWorkers(unsigned threads) : threadCount_(std::max(threads, 1u)) {}

ImageDecodeWorkers::~ImageDecodeWorkers() {
    std::deque<std::shared_ptr<Job>> left;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // With the queue emptied, each worker leaves its loop after the job it is running, so the
        // joins below can return.
        left.swap(queue_);
    }
    // Jobs not started are not decoded any more; whoever still holds one hears why.
    for (const std::shared_ptr<Job>& job : left) job->finish(false, DecodedImage(), "decoding stopped");
    queueChanged_.notify_all();
    for (std::thread& t : threads_) t.join();
}

std::shared_ptr<ImageDecodeWorkers::Job> ImageDecodeWorkers::submit(std::unique_ptr<FileUtils::InputFile> file) {
    auto job = std::make_shared<Job>();
    job->file_ = std::move(file);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (threads_.empty())
            for (unsigned i = 0; i < threadCount_; ++i) threads_.emplace_back([this] { work(); });
        queue_.push_back(job);
    }
    queueChanged_.notify_one();
    return job;
}

void ImageDecodeWorkers::work() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            queueChanged_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, with nothing left to do
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs with the queue unlocked, so other workers can pop and decode meanwhile.
        job->run();
    }
}

}  // namespace eng
