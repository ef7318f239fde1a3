#pragma once
// Image files decoded off the game thread. The game thread opens each file (lookups and the open
// observer stay on it) and hands it over; a worker reads it and decodes it into the buffer that
// becomes the texture's pixels. The game thread later takes the finished picture, waiting only
// when it is not done yet.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/textures/DecodedImage.h"

namespace eng {

class ImageDecodeWorkers {
public:
    // One picture on its way: made by submit, finished by a worker, taken by the game thread.
    class Job {
    public:
        // Waits until the worker is done. False with the reason in `error` when the file could
        // not be read or is not a usable image.
        bool take(DecodedImage& image, std::string& error);

    private:
        friend class ImageDecodeWorkers;
        void run();
        void finish(bool ok, DecodedImage image, std::string error);

        std::unique_ptr<FileUtils::InputFile> file_;
        std::mutex mutex_;
        std::condition_variable doneChanged_;
        bool done_ = false;
        bool ok_ = false;
        DecodedImage image_;
        std::string error_;
    };

    // The process's workers: a few threads (at most four, one fewer than the processors, at least
    // one), started on the first submission.
    static ImageDecodeWorkers& instance();

    explicit ImageDecodeWorkers(unsigned threads);
    ~ImageDecodeWorkers();
    ImageDecodeWorkers(const ImageDecodeWorkers&) = delete;
    ImageDecodeWorkers& operator=(const ImageDecodeWorkers&) = delete;

    // Queues an open file for decoding; jobs start in the order submitted. A job nobody takes
    // still runs and is then dropped.
    std::shared_ptr<Job> submit(std::unique_ptr<FileUtils::InputFile> file);

    unsigned threadCount() const { return threadCount_; }

private:
    void work();

    const unsigned threadCount_;
    std::mutex mutex_;
    std::condition_variable queueChanged_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace eng
