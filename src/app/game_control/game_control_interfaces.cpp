/*
 * Decides which interfaces are shown, where they lie and how much of the game area is left for the
 * scene. RefreshInterfaces takes the shown list from the current character; LayoutInterfaces walks
 * that list, so it has to run afterwards. PlaceInterface cuts each docked interface out of one
 * shared rectangle, whose rest becomes the scene's origin and view size. The lookups at the end
 * lead from database objects back to the runtime objects that display them.
 */
#include <algorithm>

#include "app/game_control/game_control.h"
#include "base/saturated_int.h"
#include "model/core/quorvellan_object_list.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "scene/buttons/g_placeholder.h"
#include "scene/interfaces/g_interface.h"

namespace {

// InterfaceDisplacement.
enum TDisplacement : int {
    eDockTop = 0,
    eDockBottom = 1,
    eDockLeft = 2,
    eDockRight = 3,
    eAbsolute = 4,
    eFree = 5,
};

bool HoldsInterface(const std::vector<TGInterface*>& list, const TGInterface& interface) {
    return std::any_of(list.begin(), list.end(), [&](const TGInterface* candidate) {
        return *static_cast<const TTInterface*>(candidate) == interface;
    });
}

// Docking along one axis: the interface takes its size (or, without one, its own length)
// from the start or the end of what remains, and returns where it is placed.
int DockAtStart(int& origin, int& extent, int size, int length) {
    // With origin 0, extent 600 and size 80 this returns 0 and leaves origin 80 and extent 520;
    // with size 0 and length 50 it takes 50 instead.
    const int at = origin;
    const int room = size > 0 ? size : length;
    origin = SaturatedAdd(origin, room);
    extent = SaturatedSub(extent, room);
    return at;
}

// The origin is passed by value because docking at the end only shortens the rest. With origin 0,
// extent 600, size 80 and length 50 the result is 550, flush with the end, while the extent drops
// to 520.
int DockAtEnd(int origin, int& extent, int size, int length) {
    if (size > 0) {
        const int at = SaturateToInt32(int64_t{origin} + extent - length);
        extent = SaturatedSub(extent, size);
        return at;
    }
    extent = SaturatedSub(extent, length);
    return SaturatedAdd(origin, extent);
}

}  // namespace

void TGameControl::BuildCharacterInterfaces() {
    for (const auto& character : m_characters) character->UpdateInterfaces();
}

// Without a current character nothing is shown.
void TGameControl::RefreshInterfaces() {
    const std::vector<TGInterface*> interfaces =
        m_currentCharacter ? m_currentCharacter->GetInterfaces() : std::vector<TGInterface*>();
    std::vector<TGInterface*>& shown = ActiveInterfaces();
    // The old list is still dereferenced here, so its interfaces must be alive when this runs.
    // Those that drop out are deactivated before the list forgets them.
    for (TGInterface* interface : shown) {
        if (!HoldsInterface(interfaces, *interface)) interface->DeactivateButtons();
    }
    shown.clear();
    for (TGInterface* interface : interfaces) {
        interface->UpdateLayout(false);
        shown.push_back(interface);
    }
}

void TGameControl::LayoutInterfaces(bool atMouse, TGInterface* interface) {
    // Items are handed over once per change of character, with m_interfaceOwner remembering the
    // last one. Later changes to the same character's items are not passed on here.
    if (m_currentCharacter && m_currentCharacter != m_interfaceOwner) {
        m_interfaceOwner = m_currentCharacter;
        TQuorvellanObjectList items;
        m_currentCharacter->GetLinks(CharacterItems, 0, items);
        for (TGInterface* owned : m_currentCharacter->GetInterfaces()) owned->UpdateItems(items);
    }
    const std::vector<TGInterface*>& shown = ActiveInterfaces();
    // An interface that is not shown ends the call before anything moves. Null is allowed, and a
    // shown one does not limit the layout: it only names the interface that may follow the mouse.
    if (interface && std::find(shown.begin(), shown.end(), interface) == shown.end()) return;
    int width = 0, height = 0;
    GetGameSize(width, height);
    TRect remaining{0, 0, width, height};
    TQuorvellanObject game = GetGame()->GetGameObject();
    // In a menu or with hidden interfaces nothing is placed, and the scene gets the whole game
    // area.
    if (!m_scene.IsMenu() && !game.GetBool(GameHideInterfaces)) {
        for (TGInterface* placed : shown) {
            if (placed->IsEmpty() || !placed->IsVisible()) continue;
            PlaceInterface(*placed, atMouse, interface, remaining);
        }
    }
    // Docked interfaces larger than the game leave the scene no room, never less.
    m_scene.SetOrigin(remaining.x, remaining.y);
    m_scene.SetViewSize(std::max(remaining.width, 0), std::max(remaining.height, 0));
    // The scroll position is applied again under the new view size, and the game object then
    // receives what the scene reports afterwards.
    const TRenderPointF scroll = m_scene.GetScrollPositionExact();
    m_scene.SetScrollX(float(scroll.x));
    m_scene.SetScrollY(float(scroll.y));
    game.SetPoint(GameScrollPosition, m_scene.GetScrollPosition(), eWriteQuiet);
}

// Docked interfaces take their room from the remaining scene area, nearest the edge first;
// top and bottom ones always start at x = 0, left and right ones at y = 0.
void TGameControl::PlaceInterface(TGInterface& interface, bool atMouse, const TGInterface* given,
                                  TRect& remaining) {
    // The order of the calls matters: each docked interface starts from what the earlier ones left
    // in the rectangle.
    int gameWidth = 0, gameHeight = 0;
    GetGameSize(gameWidth, gameHeight);
    const int size = interface.GetInt(InterfaceSize);
    const int w = interface.GetAreaSize().width;
    const int h = interface.GetAreaSize().height;
    TPoint at{0, 0};
    TRect& r = remaining;
    switch (interface.GetInt(InterfaceDisplacement)) {
        case eDockTop: at.y = DockAtStart(r.y, r.height, size, h); break;
        case eDockBottom: at.y = DockAtEnd(r.y, r.height, size, h); break;
        case eDockLeft: at.x = DockAtStart(r.x, r.width, size, w); break;
        case eDockRight: at.x = DockAtEnd(r.x, r.width, size, w); break;
        // An absolute position takes no room from the scene and is not moved back into the game
        // area; only the view size below is cut.
        case eAbsolute: at = interface.GetPoint(InterfaceOffset); break;
        case eFree: {
            // With the mouse at 790, offset 10, width 200 and game width 800, the left edge would
            // be 780; the right border check moves it to 600.
            if (atMouse && &interface == given) {
                int x = 0, y = 0;
                GetMousePosition(x, y);
                const TPoint offset = interface.GetPoint(InterfaceOffset);
                at = {SaturatedSub(x, offset.x), SaturatedSub(y, offset.y)};
            } else {
                // Without the mouse a free interface stays at the origin the last layout gave it,
                // apart from the border checks.
                at = interface.GetOrigin();
            }
            if (at.x < 0) {
                at.x = 0;
            } else if (int64_t{at.x} + w > gameWidth) {
                at.x = SaturatedSub(gameWidth, w);
            }
            if (at.y < 0) {
                at.y = 0;
            } else if (int64_t{at.y} + h > gameHeight) {
                at.y = SaturatedSub(gameHeight, h);
            }
            break;
        }
        default: break;
    }
    interface.SetPoint(InterfacePosition, at, eWriteSet);
    interface.SetOrigin(at.x, at.y);
    interface.SetAreaSize(w, h);
    // The area keeps its full size and only the visible part shrinks: at x = 700, width 200 and
    // game width 800 it is 100. The 64-bit sum keeps large values from overflowing.
    interface.SetViewSize(int64_t{at.x} + w > gameWidth ? SaturatedSub(gameWidth, at.x) : w,
                          int64_t{at.y} + h > gameHeight ? SaturatedSub(gameHeight, at.y) : h);
}

// The scene is searched first, then the characters, then the buttons of the shown interfaces only.
// Null means that the object has no runtime counterpart there, which callers must expect.
TManagedObject* TGameControl::FindManagedObject(const TQuorvellanObject& data) {
    if (data.IsEmpty()) return nullptr;
    if (TManagedObject* object = m_scene.FindManagedObject(data)) return object;
    if (TGCharacter* character = FindCharacter(data)) return character;
    for (TGInterface* interface : ActiveInterfaces()) {
        if (TManagedObject* button = interface->FindButton(data)) return button;
    }
    return nullptr;
}

TManagedObject* TGameControl::FindItemSlot(const TQuorvellanObject& item) const {
    for (TGInterface* shown : GetActiveInterfaces()) {
        if (TGPlaceHolder* slot = shown->FindItemSlot(item)) return slot;
    }
    return nullptr;
}

// Searches all interfaces, shown or not, so a result may still be one that LayoutInterfaces
// ignores.
TGInterface* TGameControl::FindInterface(const TQuorvellanObject& interface) const {
    for (TGInterface* runtime : GetAllInterfaces()) {
        if (*static_cast<TTInterface*>(runtime) == interface) return runtime;
    }
    return nullptr;
}
