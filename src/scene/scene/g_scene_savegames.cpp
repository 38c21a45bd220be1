/*
 * Keeps the savegame slots of a menu scene and maps them to the areas that show them. The first
 * area shows the slot at the scroll offset and each further area the next one, so hit tests and
 * selection work with slot positions, which can differ from the savegame's number.
 */
#include <cstdlib>

#include "base/saturated_int.h"
#include "model/schema/game_schema_names.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/scene/g_scene.h"
#include "scene/scene/m_savegame.h"
#include "scene/scene/m_savegame_area.h"

// The step's sign is the designer's slip, never a direction: both ways use its size.
int TGScene::SavegameScrollStep() const {
    // Widened first, because the size of the lowest int does not fit an int; it ends as
    // 2147483647.
    return SaturateToInt32(std::llabs(int64_t{GetInt(SceneSavegameScrollStep)}));
}

void TGScene::BuildSavegameList() {
    std::vector<TRect> areas;
    GetRects(SceneSavegameAreas, areas);
    for (const TRect& area : areas) m_savegameAreas.push_back(std::make_unique<TMSavegameArea>(area));
    if (areas.empty()) return;
    // Slots take the size of the first area, including those created later.
    m_savegameAreaWidth = areas.front().width;
    m_savegameAreaHeight = areas.front().height;
    std::vector<int> numbers;
    TGameControlInterface* control = TGameControlInterface::Instance();
    if (!control || !control->ListSavegameIndices(numbers)) return;
    const int step = SavegameScrollStep();
    m_savegameScrollOffset = 0;
    // A step of 0 would never end the loop. With 10 savegames, 4 areas and a step of 3 the offset
    // goes 0, 3, 6 and stops, as the remaining 4 fit.
    if (step != 0) {
        while (int(numbers.size()) - m_savegameScrollOffset > int(areas.size())) {
            m_savegameScrollOffset += step;
        }
    }
    for (int number : numbers) {
        m_savegames.push_back(std::make_unique<TMSavegame>(false, number, m_savegameAreaWidth,
                                                           m_savegameAreaHeight));
    }
    UpdateSavegameVisibility();
}

void TGScene::UpdateSavegameVisibility() {
    for (size_t i = 0; i < m_savegames.size(); ++i) {
        m_savegames[i]->SetActive(int(i) >= m_savegameScrollOffset);
    }
}

// The action gets the index of the savegame shown in the first area holding the point.
template <typename TAction>
void TGScene::ForAreaAt(TPoint point, TAction action) const {
    // With an offset of 6 the third area stands for slot 8, whether or not that slot exists.
    int index = m_savegameScrollOffset;
    for (const auto& area : m_savegameAreas) {
        if (area->ContainsPoint(point)) {
            action(index);
            return;
        }
        ++index;
    }
}

TMSavegame* TGScene::GetSavegameAt(TPoint point) const {
    TMSavegame* found = nullptr;
    ForAreaAt(point, [&](int index) {
        if (index >= 0 && index < int(m_savegames.size())) found = m_savegames[index].get();
    });
    return found;
}

// The index may lie past the last slot: an area without a savegame can be chosen, and
// GetSelectedSavegame can then create one. A point outside the areas keeps the selection.
void TGScene::SelectSavegameAt(TPoint point) {
    ForAreaAt(point, [&](int index) { m_selectedSavegame = index; });
}

// A new slot past the end becomes the selected one, so asking again returns it instead of
// appending another.
TMSavegame* TGScene::GetSelectedSavegame(bool create) {
    if (m_selectedSavegame < 0) return nullptr;
    if (m_selectedSavegame < int(m_savegames.size())) return m_savegames[m_selectedSavegame].get();
    if (!create) return nullptr;
    // Numbers continue from the last slot, so gaps stay unfilled: after 0, 2 and 5 comes 6.
    const int number = m_savegames.empty() ? 0 : m_savegames.back()->GetIndex() + 1;
    m_savegames.push_back(std::make_unique<TMSavegame>(false, number, m_savegameAreaWidth,
                                                       m_savegameAreaHeight));
    m_selectedSavegame = int(m_savegames.size()) - 1;
    return m_savegames.back().get();
}

void TGScene::DeleteSelectedSavegame() {
    if (m_selectedSavegame < 0 || m_selectedSavegame >= int(m_savegames.size())) return;
    m_savegames.erase(m_savegames.begin() + m_selectedSavegame);
}

void TGScene::ScrollSavegames(bool backwards) {
    const int step = SavegameScrollStep();
    int64_t offset = int64_t{m_savegameScrollOffset} + (backwards ? -step : step);
    if (offset < 0) offset = 0;
    // Past the start the offset stops at 0, but a step past the end is dropped: with 10 slots and
    // a step of 3, 9 stays 9.
    if (offset > int64_t(m_savegames.size())) offset = m_savegameScrollOffset;
    m_savegameScrollOffset = int(offset);
    UpdateSavegameVisibility();
}
