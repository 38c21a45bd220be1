#pragma once

#include <string>

// Writes a crash report when the process meets a fatal signal (or an exception nobody
// catches), then lets the process die of that signal. One object exists, built by a
// static initialiser before main runs, so the report covers the whole start-up.
//
// The report is text: signal, fault address, process and thread, build, back trace and
// the memory map. Everything the handler needs is prepared ahead of time, because the
// handler may only make async-signal-safe calls.
class TCrashDumpWriter {
public:
    explicit TCrashDumpWriter(const char* appName);
    TCrashDumpWriter(const TCrashDumpWriter&) = delete;
    TCrashDumpWriter& operator=(const TCrashDumpWriter&) = delete;

    // The directory the dump goes to ("" is the current directory); ends in "/" or is empty.
    static void SetDumpDirectory(const std::string& directory);
    static std::string DumpFilePath();

    // Gives the calling thread its own alternate signal stack, so that a stack overflow on
    // that thread is still reported. The main thread gets one at construction, and every
    // thread started through ThreadStart::StartThread runs this first.
    static void PrepareThread();
};
