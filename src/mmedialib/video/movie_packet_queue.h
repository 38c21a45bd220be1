#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

struct AVPacket;

// One entry of a packet queue: a demultiplexed packet, or one of the two markers a decoder
// acts on. The flush marker makes it drop what it holds; the drain marker tells it that the
// file has ended, so it gives out the pictures or samples it still keeps.
struct TMoviePacket {
    AVPacket* packet = nullptr;
    bool flush = false;
    bool drain = false;
};

// The packets of one stream on their way from the demultiplexer to a decoder, with the
// counts the demultiplexer limits its reading by.
class TMoviePacketQueue {
public:
    // Each packet counts its data size plus this much, as the limits were set for.
    static constexpr int64_t kPacketOverhead = 72;

    TMoviePacketQueue() = default;
    ~TMoviePacketQueue();
    TMoviePacketQueue(const TMoviePacketQueue&) = delete;
    TMoviePacketQueue& operator=(const TMoviePacketQueue&) = delete;

    // Empties the queue, clears the abort flag and puts the flush marker first.
    void Init();
    // Takes the packet's data over (the caller's packet is left empty).
    void Put(AVPacket* packet);
    void PutDrain();
    // 1 with an entry (its packet is the caller's to free), 0 when empty and not blocking,
    // -1 once aborted.
    int Get(TMoviePacket& out, bool block);
    void Abort();
    bool IsAborted() const;
    void Flush();

    int GetCount() const;
    int64_t GetBytes() const;

private:
    void PutEntry(const TMoviePacket& entry, int64_t bytes);

    mutable std::mutex m_mutex;
    std::condition_variable m_condition;
    std::deque<TMoviePacket> m_entries;
    int64_t m_bytes = 0;
    bool m_aborted = false;
};
