/*
 * Gives the fuzz targets a quiet log, a private directory to write into, a splitter for zero-ended
 * texts and a property check. Failures found here go through Stop, which prints one line to stderr
 * and aborts, so callers have no error result to test.
 */
#include "support/fuzz_support.h"

#include <cstdio>
#include <cstdlib>

#include "base/log.h"
#include "platform/temp_directory.h"

namespace Fuzz {

namespace {

// Gives the log the same time on each run, so that formatted messages do not vary with the clock.
std::string FixedTime() { return "00:00:00"; }

[[noreturn]] void Stop(const std::string& message) {
    std::fprintf(stderr, "fuzz target: %s\n", message.c_str());
    std::abort();
}

}  // namespace

void SilenceLog() {
    std::FILE* sink = std::fopen("/dev/null", "we");
    if (!sink) Stop("cannot open /dev/null");
    TLog::SetFile(sink, "/dev/null");
    TLog::SetThreshold(eLogInfo);
    TLog::SetTimeSource(&FixedTime);
}

std::string Directory() {
    static const std::string directory = TempDirectory::PrivatePath();
    if (directory.empty()) Stop("no private temporary directory");
    return directory;
}

std::string WriteFile(std::string_view name, const uint8_t* data, size_t size) {
    std::string path = Directory() + "/" + std::string(name);
    std::FILE* file = std::fopen(path.c_str(), "wbe");
    if (!file) Stop("cannot write " + path);
    bool written = std::fwrite(data, 1, size, file) == size;
    // The close is tested first so that it also runs after a short write; it can itself fail when
    // buffered bytes do not reach the disk.
    if (std::fclose(file) != 0 || !written) Stop("cannot write " + path);
    return path;
}

std::vector<std::string> SplitAtZeros(const uint8_t* data, size_t size) {
    std::vector<std::string> parts;
    std::string part;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            parts.push_back(std::move(part));
            // A moved-from string has an unspecified value, so it is cleared before it collects
            // the next text.
            part.clear();
        } else {
            part += char(data[i]);
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

void Check(bool condition, const char* what) {
    if (!condition) Stop(std::string("check failed: ") + what);
}

}  // namespace Fuzz
