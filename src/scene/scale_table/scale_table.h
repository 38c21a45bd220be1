#pragma once

#include <cstdint>
#include <vector>

// A character's scale percent for every pixel row of a scene, made from the way points that
// carry a size: linear between the rows of the sized points and continued beyond them.
class TScaleTable {
public:
    // A way point's row (the y of its position) and its size; -1 means no size.
    struct TSizedRow {
        int32_t row;
        int32_t size;
    };

    // More rows than any scene background has; a larger count is cut to it.
    static constexpr int32_t kMaxRows = 1 << 20;

    // count rows of 100; none for a count of 0 or less.
    void Resize(int32_t count);
    int32_t GetCount() const { return int32_t(m_values.size()); }

    // Fills the rows from the way points in stored order. Of points on one row the first
    // counts. A single sized point gives its size to every row; between two sized rows the
    // percent grows by (size difference + 1) / (row difference + 1) per row, kept within
    // 1 to 200.
    void Build(const std::vector<TSizedRow>& points);

    // The percent at the row; rows above the table take its first row, rows below its last,
    // and an empty table gives 100.
    int16_t At(int32_t row) const;

private:
    void FillSegment(int64_t firstRow, int64_t lastRow, float value, float slope);
    static float Slope(const TSizedRow& from, const TSizedRow& to);

    std::vector<int16_t> m_values;
};
