#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class TPictureIO;
class TPicturePreloader;

// The background loading of pictures, owned by the renderer: three loader threads decode
// queued pictures into pixels, and the main thread turns decoded pictures into graphics,
// once a frame or at once for a picture it needs now.
//
// A picture's load state goes 0 idle, 1 queued (Enqueue), 2 decoding (PopNext), 3 decoded
// (MarkLoaded), 4 taken by the main thread (TakeLoaded), 5 done (its graphics are made or
// it was withdrawn). Each queue has its own lock and no thread holds both at once; a
// picture's own lock is taken inside a queue lock, never the other way round.
class TPreloadQueue {
public:
    static constexpr int kLoaderCount = 3;
    static constexpr size_t kLoaderBufferSize = 16777216;
    // The main thread polls a picture's load state with sleeps of this length.
    static constexpr std::chrono::milliseconds kWaitStep{5};

    // Starts the loader threads.
    TPreloadQueue();
    // Stops and joins them.
    ~TPreloadQueue();
    TPreloadQueue(const TPreloadQueue&) = delete;
    TPreloadQueue& operator=(const TPreloadQueue&) = delete;

    void StartLoaders(int count, size_t bufferSize);

    // Queues the pictures that the sprite cache cannot serve at once.
    void Enqueue(std::vector<TPictureIO*> pictures);
    // Loader side: the next picture to decode, or null.
    TPictureIO* PopNext();
    // Loader side: the picture is decoded (or failed to be).
    void MarkLoaded(TPictureIO* picture);
    // Moves the decoded pictures to the caller's queue.
    std::deque<TPictureIO*>& TakeLoaded(std::deque<TPictureIO*>& out);
    // Main thread: graphics for every decoded picture.
    void CreateLoadedGraphics();

    // Withdraws the picture; returns once no loader works on it any more.
    void Cancel(TPictureIO* picture);
    void CancelList(std::vector<TPictureIO*> pictures);

private:
    static void WaitWhileDecoding(TPictureIO* picture);
    // Under the loaded lock: takes a decoded picture out and lets its loader go on.
    void WithdrawDecoded(TPictureIO* picture);

    std::deque<TPictureIO*> m_toLoad;
    std::mutex m_toLoadLock;
    std::deque<TPictureIO*> m_loaded;
    std::mutex m_loadedLock;
    std::vector<std::unique_ptr<TPicturePreloader>> m_loaders;
};
