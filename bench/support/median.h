#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The middle of the values: one turn that a busy machine slowed on one side does not move it.
inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
