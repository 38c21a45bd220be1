/*
 * Passes pictures from the main thread to the loaders through one queue and back through another.
 * Enqueue fills the first, PopNext empties it on a loader, MarkLoaded fills the second and
 * CreateLoadedGraphics drains it. Each step changes the picture's load state under the lock of the
 * queue concerned, so the state read under that lock agrees with the queue's contents. Cancelling
 * relies on this to decide whether to unqueue a picture, wait for it or withdraw it.
 */
#include "graphics/preloader/preload_queue.h"

#include <algorithm>
#include <thread>
#include <unordered_set>

#include "graphics/pictures/picture_io.h"
#include "graphics/preloader/picture_preloader.h"

TPreloadQueue::TPreloadQueue() { StartLoaders(kLoaderCount, kLoaderBufferSize); }

TPreloadQueue::~TPreloadQueue() {
    // Every loader is told to stop before the first is joined, so they finish their current
    // pictures side by side. Clearing the list joins them, after which the queues need no lock.
    for (std::unique_ptr<TPicturePreloader>& loader : m_loaders) loader->Stop();
    m_loaders.clear();
    // Pictures still queued stay with nobody to load them, and decoded ones lose the
    // buffer their pixels lie in.
    for (std::deque<TPictureIO*>* queue : {&m_toLoad, &m_loaded}) {
        for (TPictureIO* picture : *queue) {
            picture->ForgetDecodedPixels();
            picture->SetPreloader(nullptr);
            picture->SetLoadState(TPictureIO::eLoadDone);
        }
        queue->clear();
    }
}

void TPreloadQueue::StartLoaders(int count, size_t bufferSize) {
    for (int i = 0; i < count; ++i) {
        m_loaders.push_back(std::make_unique<TPicturePreloader>(*this, bufferSize));
        m_loaders.back()->Start();
    }
}

void TPreloadQueue::Enqueue(std::vector<TPictureIO*> pictures) {
    std::lock_guard lock(m_toLoadLock);
    for (TPictureIO* picture : pictures) {
        if (picture->FindInCache()) continue;
        picture->SetLoadState(TPictureIO::eLoadQueued);
        m_toLoad.push_back(picture);
    }
}

TPictureIO* TPreloadQueue::PopNext() {
    std::lock_guard lock(m_toLoadLock);
    if (m_toLoad.empty()) return nullptr;
    TPictureIO* picture = m_toLoad.front();
    m_toLoad.pop_front();
    // Set in the same locked step as the removal, so Cancel finds the picture either queued and in
    // the list or already decoding.
    picture->SetLoadState(TPictureIO::eLoadDecoding);
    return picture;
}

void TPreloadQueue::MarkLoaded(TPictureIO* picture) {
    std::lock_guard lock(m_loadedLock);
    picture->SetLoadState(TPictureIO::eLoadDecoded);
    m_loaded.push_back(picture);
}

std::deque<TPictureIO*>& TPreloadQueue::TakeLoaded(std::deque<TPictureIO*>& out) {
    std::lock_guard lock(m_loadedLock);
    for (TPictureIO* picture : m_loaded) {
        picture->SetLoadState(TPictureIO::eLoadTaken);
        out.push_back(picture);
    }
    m_loaded.clear();
    return out;
}

void TPreloadQueue::CreateLoadedGraphics() {
    std::deque<TPictureIO*> taken;
    // The pictures were moved to a local queue, so the lock is free while graphics are made and
    // loaders can still deliver.
    for (TPictureIO* picture : TakeLoaded(taken)) picture->CreateGraphics(false);
}

void TPreloadQueue::WaitWhileDecoding(TPictureIO* picture) {
    while (picture->GetLoadState() == TPictureIO::eLoadDecoding) {
        std::this_thread::sleep_for(kWaitStep);
    }
}

void TPreloadQueue::WithdrawDecoded(TPictureIO* picture) {
    // The order matters: once the loader is released it may overwrite the buffer, so the picture
    // must be out of the queue and have forgotten its pixels by then.
    std::erase(m_loaded, picture);
    picture->ForgetDecodedPixels();
    picture->ReleasePreloader();
}

// The state is read again under the lock: a loader may have taken the picture since, and
// it must then be waited for instead of being marked done while it is decoded.
void TPreloadQueue::Cancel(TPictureIO* picture) {
    const int state = picture->GetLoadState();
    if (state != TPictureIO::eLoadQueued && state != TPictureIO::eLoadDecoding &&
        state != TPictureIO::eLoadDecoded) {
        return;
    }
    if (state == TPictureIO::eLoadQueued) {
        std::lock_guard lock(m_toLoadLock);
        if (picture->GetLoadState() == TPictureIO::eLoadQueued) {
            std::erase(m_toLoad, picture);
            picture->SetLoadState(TPictureIO::eLoadDone);
            return;
        }
    }
    // Waits without the loaded lock, which the loader needs in MarkLoaded to end the decoding
    // state.
    WaitWhileDecoding(picture);
    std::lock_guard lock(m_loadedLock);
    if (picture->GetLoadState() == TPictureIO::eLoadDecoded) WithdrawDecoded(picture);
}

void TPreloadQueue::CancelList(std::vector<TPictureIO*> pictures) {
    {
        std::lock_guard lock(m_toLoadLock);
        // Collected in a set so that one pass over the queue removes them all. A picture listed
        // twice is already done at its second turn and is skipped.
        std::unordered_set<TPictureIO*> queued;
        for (TPictureIO* picture : pictures) {
            if (picture->GetLoadState() != TPictureIO::eLoadQueued) continue;
            queued.insert(picture);
            picture->SetLoadState(TPictureIO::eLoadDone);
        }
        std::erase_if(m_toLoad, [&](TPictureIO* picture) { return queued.contains(picture); });
    }
    for (TPictureIO* picture : pictures) WaitWhileDecoding(picture);
    std::lock_guard lock(m_loadedLock);
    for (TPictureIO* picture : pictures) {
        // The state is read under the lock, so pictures already taken or done are left alone.
        if (picture->GetLoadState() == TPictureIO::eLoadDecoded) WithdrawDecoded(picture);
    }
}
