/*
 * Runs imports by key as a small state machine: an entry waits in m_waiting, is started when fewer
 * than kMaxRunning run, is polled until it ends, and stays in m_entries until it is taken. Nothing
 * here runs on its own, so imports move on only when Ask is called.
 */
#include "graphics/models/model_import_queue.h"

#include <algorithm>

TModelImport::TState TModelImportQueue::Ask(const std::string& key, const TQuorvellan* game) {
    auto found = m_entries.find(key);
    if (found == m_entries.end()) {
        found = m_entries.emplace(key, TEntry{std::make_unique<TModelImport>(key, game)}).first;
        m_waiting.push_back(key);
    }
    // Before StartWaiting, so that a helper found ended here frees its place in this same call.
    PollOthers(key);
    StartWaiting();
    TEntry& entry = found->second;
    // Start may already have ended the import, which must then not be polled again.
    if (entry.started && entry.state == TModelImport::eRunning) {
        entry.state = entry.import->Poll();
    }
    return entry.state;
}

std::unique_ptr<TModelImport> TModelImportQueue::Take(const std::string& key) {
    const auto found = m_entries.find(key);
    // A waiting entry is eRunning too, so no key still in m_waiting is erased and the at() of
    // StartWaiting finds it.
    if (found == m_entries.end() || found->second.state == TModelImport::eRunning) return nullptr;
    std::unique_ptr<TModelImport> import = std::move(found->second.import);
    m_entries.erase(found);
    return import;
}

int TModelImportQueue::CountRunning() const {
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const auto& entry) {
        return entry.second.started && entry.second.state == TModelImport::eRunning;
    }));
}

void TModelImportQueue::PollOthers(const std::string& key) {
    for (auto& [other, entry] : m_entries) {
        if (other == key || !entry.started || entry.state != TModelImport::eRunning) continue;
        entry.state = entry.import->Poll(std::chrono::milliseconds(0));
    }
}

void TModelImportQueue::StartWaiting() {
    while (!m_waiting.empty() && CountRunning() < kMaxRunning) {
        TEntry& entry = m_entries.at(m_waiting.front());
        m_waiting.pop_front();
        entry.started = true;
        entry.state = entry.import->Start(&m_spare);
    }
}
