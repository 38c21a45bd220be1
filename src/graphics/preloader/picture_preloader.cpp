/*
 * Decodes queued pictures one at a time into a single buffer, blocking on a semaphore after each
 * and polling an empty queue every 50 ms.
 */
#include "graphics/preloader/picture_preloader.h"

#include <chrono>

#include "base/thread_start.h"
#include "graphics/pictures/picture_io.h"
#include "graphics/preloader/preload_queue.h"

namespace {

constexpr auto kIdleSleep = std::chrono::milliseconds(50);

}  // namespace

TPicturePreloader::TPicturePreloader(TPreloadQueue& queue, size_t bufferSize)
    : m_queue(queue), m_bufferSize(bufferSize), m_buffer(new uint8_t[bufferSize]) {}

TPicturePreloader::~TPicturePreloader() { Join(); }

void TPicturePreloader::Start() { m_thread = ThreadStart::StartThread([this] { Entry(); }); }

void TPicturePreloader::Stop() {
    // The flag comes before the release, so a thread woken from its wait sees it and leaves the
    // loop.
    m_stop = true;
    m_semaphore.release();
}

void TPicturePreloader::Join() {
    if (m_thread.joinable()) m_thread.join();
}

void TPicturePreloader::Entry() {
    while (!m_stop) {
        TPictureIO* picture = m_queue.PopNext();
        if (!picture) {
            std::this_thread::sleep_for(kIdleSleep);
            continue;
        }
        picture->SetBuffer({m_buffer.get(), m_bufferSize});
        picture->SetPreloader(this);
        // The result is not looked at: a failed picture must also reach MarkLoaded, or a thread
        // waiting for its decoding to end would wait forever.
        picture->Load(*picture, TPictureIO::eLoadPixelsOnly);
        m_queue.MarkLoaded(picture);
        m_semaphore.acquire();
    }
}
