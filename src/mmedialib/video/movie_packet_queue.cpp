/*
 * Carries packets and markers from one thread to another in arrival order, under one mutex, with a
 * condition variable to wake a blocked reader. Init must run before a queue is used again after
 * Abort, since nothing else clears the abort flag.
 */
#include "mmedialib/video/movie_packet_queue.h"

#include "mmedialib/video/movie_library.h"

TMoviePacketQueue::~TMoviePacketQueue() { Flush(); }

void TMoviePacketQueue::Init() {
    // The lock is taken only afterwards because Flush and PutEntry lock the same non-recursive
    // mutex themselves.
    Flush();
    {
        std::lock_guard lock(m_mutex);
        m_aborted = false;
    }
    TMoviePacket flush;
    flush.flush = true;
    PutEntry(flush, 0);
}

void TMoviePacketQueue::Put(AVPacket* packet) {
    TMoviePacket entry;
    entry.packet = Av().av_packet_alloc();
    if (!entry.packet) return;
    Av().av_packet_move_ref(entry.packet, packet);
    // The size is read before the entry is queued: from then on the reader may take the packet and
    // free it.
    PutEntry(entry, entry.packet->size + kPacketOverhead);
}

void TMoviePacketQueue::PutDrain() {
    TMoviePacket drain;
    drain.drain = true;
    PutEntry(drain, 0);
}

void TMoviePacketQueue::PutEntry(const TMoviePacket& entry, int64_t bytes) {
    {
        std::lock_guard lock(m_mutex);
        m_entries.push_back(entry);
        m_bytes += bytes;
    }
    m_condition.notify_one();
}

int TMoviePacketQueue::Get(TMoviePacket& out, bool block) {
    std::unique_lock lock(m_mutex);
    if (block) m_condition.wait(lock, [this] { return m_aborted || !m_entries.empty(); });
    // An abort wins over entries still queued; those stay until Flush frees them.
    if (m_aborted) return -1;
    if (m_entries.empty()) return 0;
    out = m_entries.front();
    m_entries.pop_front();
    // Takes off what Put added: a packet of 1000 bytes counts 1072 both ways, a marker nothing.
    if (out.packet) m_bytes -= out.packet->size + kPacketOverhead;
    return 1;
}

void TMoviePacketQueue::Abort() {
    {
        std::lock_guard lock(m_mutex);
        m_aborted = true;
    }
    m_condition.notify_all();
}

bool TMoviePacketQueue::IsAborted() const {
    std::lock_guard lock(m_mutex);
    return m_aborted;
}

void TMoviePacketQueue::Flush() {
    std::lock_guard lock(m_mutex);
    // Only packets need FFmpeg, which may not be loaded for a queue that never held one.
    for (TMoviePacket& entry : m_entries) {
        if (entry.packet) Av().av_packet_free(&entry.packet);
    }
    m_entries.clear();
    m_bytes = 0;
}

int TMoviePacketQueue::GetCount() const {
    std::lock_guard lock(m_mutex);
    return int(m_entries.size());
}

int64_t TMoviePacketQueue::GetBytes() const {
    std::lock_guard lock(m_mutex);
    return m_bytes;
}
