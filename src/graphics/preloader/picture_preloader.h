#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <semaphore>
#include <thread>

class TPreloadQueue;

// One loader thread: it takes the next queued picture, decodes it into its own buffer and
// hands it to the loaded queue, then waits until the main thread has turned it into
// graphics or withdrawn it, since the pixels live in the buffer it would reuse.
class TPicturePreloader {
public:
    TPicturePreloader(TPreloadQueue& queue, size_t bufferSize);
    // Joins the thread; Stop must have been called.
    ~TPicturePreloader();
    TPicturePreloader(const TPicturePreloader&) = delete;
    TPicturePreloader& operator=(const TPicturePreloader&) = delete;

    void Start();
    // Ends the thread after the picture it is busy with, also while it waits.
    void Stop();
    // Lets the thread take the next picture.
    void Continue() { m_semaphore.release(); }
    void Join();

private:
    void Entry();

    TPreloadQueue& m_queue;
    size_t m_bufferSize;
    std::unique_ptr<uint8_t[]> m_buffer;
    std::atomic<bool> m_stop = false;
    std::counting_semaphore<> m_semaphore{0};
    std::thread m_thread;
};
