#include "scene/characters/direction_index.h"

#include <algorithm>

namespace {

class TDirectionGroups {
public:
    TDirectionGroups(const std::vector<int32_t>& directions, int64_t pick)
        : m_directions(directions), m_pick(pick) {}

    // The group that starts at first.
    int PickFrom(size_t first) const {
        size_t end = first;
        while (end < m_directions.size() && m_directions[end] == m_directions[first]) ++end;
        return int(size_t(m_pick) < end - first ? first + size_t(m_pick) : first);
    }
    // The group that ends at last.
    int PickEndingAt(size_t last) const {
        size_t first = last;
        while (first > 0 && m_directions[first - 1] == m_directions[last]) --first;
        return PickFrom(first);
    }
    // The last group counted from its end: wrapping round from above picks from the top.
    int PickLastFromEnd() const {
        const size_t last = m_directions.size() - 1;
        size_t first = last;
        while (first > 0 && m_directions[first - 1] == m_directions[last]) --first;
        return int(size_t(m_pick) < last - first + 1 ? last - size_t(m_pick) : last);
    }

private:
    const std::vector<int32_t>& m_directions;
    int64_t m_pick;
};

}  // namespace

int ChooseDirectionIndex(const std::vector<int32_t>& directions, int direction, int animIndex) {
    if (directions.empty()) return -1;
    const TDirectionGroups groups(directions, std::max(animIndex, 0));
    const int64_t d = direction;
    const int64_t lowest = directions.front();
    const int64_t highest = directions.back();
    // The list comes from game data and need not be sorted: the first entry above d counts.
    const auto first = std::find_if(directions.begin(), directions.end(),
                                    [direction](int32_t entry) { return entry > direction; });
    if (first == directions.end()) {
        if (d - highest < lowest - d + 360) return groups.PickLastFromEnd();
        return groups.PickFrom(0);
    }
    const size_t i = size_t(first - directions.begin());
    if (i == 0) {
        if (lowest - d < d - highest + 360) return groups.PickFrom(0);
        return groups.PickEndingAt(directions.size() - 1);
    }
    if (int64_t(directions[i]) - d < d - directions[i - 1]) return groups.PickFrom(i);
    return groups.PickEndingAt(i - 1);
}
