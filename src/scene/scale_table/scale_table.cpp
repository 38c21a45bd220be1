#include "scene/scale_table/scale_table.h"

#include <algorithm>
#include <map>

#include "base/log.h"

namespace {

constexpr int16_t kUnscaled = 100;
constexpr float kSmallest = 1.0f;
constexpr float kLargest = 200.0f;

int16_t InterpolatedPercent(float value) {
    if (value < kSmallest)
        return 1;
    if (value > kLargest)
        return 200;
    return static_cast<int16_t>(value);
}

// A single size is taken as it stands, but at least 1: a character of scale 0 would never
// get anywhere, and a negative one would walk backwards. It must also fit the table's
// 16 bits instead of wrapping.
int16_t SinglePercent(int32_t size) {
    return static_cast<int16_t>(std::clamp<int32_t>(size, 1, INT16_MAX));
}

}  // namespace

void TScaleTable::Resize(int32_t count) {
    if (count > kMaxRows) {
        LogWarning("Scale table of %d rows is cut to %d rows", count, kMaxRows);
        count = kMaxRows;
    }
    m_values.assign(size_t(std::max(count, 0)), kUnscaled);
}

int16_t TScaleTable::At(int32_t row) const {
    if (m_values.empty())
        return kUnscaled;
    return m_values[std::clamp<int64_t>(row, 0, int64_t(m_values.size()) - 1)];
}

float TScaleTable::Slope(const TSizedRow& from, const TSizedRow& to) {
    // The +1 on both sides is how tables have always been made; games are sized by it.
    return float(int64_t(to.size) - from.size + 1) / float(int64_t(to.row) - from.row + 1);
}

void TScaleTable::Build(const std::vector<TSizedRow>& points) {
    std::map<int32_t, int32_t> sizesByRow;
    for (const TSizedRow& point : points) {
        if (point.size != -1)
            sizesByRow.emplace(point.row, point.size);
    }
    if (sizesByRow.empty() || m_values.empty())
        return;
    std::vector<TSizedRow> keys;
    for (const auto& [row, size] : sizesByRow) keys.push_back(TSizedRow{row, size});
    if (keys.size() == 1) {
        std::fill(m_values.begin(), m_values.end(), SinglePercent(keys[0].size));
        return;
    }
    float firstSlope = Slope(keys[0], keys[1]);
    FillSegment(0, keys[1].row, float(keys[0].size) - float(keys[0].row) * firstSlope, firstSlope);
    for (size_t k = 1; k < keys.size(); ++k) {
        FillSegment(keys[k - 1].row, keys[k].row, float(keys[k - 1].size),
                    Slope(keys[k - 1], keys[k]));
    }
    const TSizedRow& last = keys.back();
    FillSegment(last.row, int64_t(m_values.size()) - 1, float(last.size),
                Slope(keys[keys.size() - 2], last));
}

// Writes the rows firstRow to lastRow that the table has, from value on, adding the slope per
// row in single precision as tables have always been made. Rows above the table only move the
// value on; far above it (a broken position) the value jumps there at once.
void TScaleTable::FillSegment(int64_t firstRow, int64_t lastRow, float value, float slope) {
    lastRow = std::min<int64_t>(lastRow, int64_t(m_values.size()) - 1);
    if (lastRow < 0 || firstRow > lastRow)
        return;
    int64_t row = firstRow;
    if (row < -int64_t(kMaxRows)) {
        value += float(-row) * slope;
        row = 0;
    }
    for (; row < 0; ++row) value += slope;
    for (; row <= lastRow; ++row) {
        m_values[size_t(row)] = InterpolatedPercent(value);
        value += slope;
    }
}
