#pragma once

#include <mutex>
#include <optional>
#include <utility>

// A value one thread gives and another takes when it needs it, without waiting for it: a
// value not given by then is not there.
template <typename T>
class THandOver {
public:
    void Give(T value) {
        std::lock_guard lock(m_mutex);
        m_value = std::move(value);
    }
    std::optional<T> Take() {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_value, std::nullopt);
    }

private:
    std::mutex m_mutex;
    std::optional<T> m_value;
};
