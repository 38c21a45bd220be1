#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "graphics/models/model_import.h"
#include "graphics/models/model_import_spare.h"

class TQuorvellan;

// The model imports the game asked for, by key, run by at most kMaxRunning helpers at once:
// each helper may take the import's whole memory bound and write a scene file, so a scene
// that asks for many models at once must not start a helper for each. The others wait, in
// the order the game asked for them, and start as helpers end. Every ask polls all running
// imports, so that an import goes on, and ends in its time, also when nothing asks for its
// model any more. Each import takes the spare helper, so that it does not wait for a
// process to start.
class TModelImportQueue {
public:
    static constexpr int kMaxRunning = 3;

    TModelImportQueue() = default;
    TModelImportQueue(const TModelImportQueue&) = delete;
    TModelImportQueue& operator=(const TModelImportQueue&) = delete;

    bool Contains(const std::string& key) const { return m_entries.count(key) != 0; }
    // Queues the key's import when it is asked for the first time (the game may be null),
    // starts what may start, and polls the key's import for a frame's share of time and
    // the others without waiting for them. eRunning while it waits or runs.
    TModelImport::TState Ask(const std::string& key, const TQuorvellan* game);
    // The key's import once it has ended, out of the queue; null before.
    std::unique_ptr<TModelImport> Take(const std::string& key);
    // The helpers running now.
    int CountRunning() const;

private:
    struct TEntry {
        std::unique_ptr<TModelImport> import;
        bool started = false;
        TModelImport::TState state = TModelImport::eRunning;
    };

    void PollOthers(const std::string& key);
    void StartWaiting();

    std::unordered_map<std::string, TEntry> m_entries;
    // The keys not started yet, first asked first.
    std::deque<std::string> m_waiting;
    TModelImportSpare m_spare;
};
