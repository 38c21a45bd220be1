#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "model/core/quorvellan_object.h"
#include "model/core/stop_watch.h"
#include "scene/animations/animation_owner.h"
#include "scene/geometry/polygon_list.h"
#include "scene/interaction/event_target.h"
#include "scene/interaction/hit_test_filter.h"
#include "scene/managed_object/object_event_result.h"

class TExecutingCharacter;
class TGAnimation;
class TObjectEvent;
class TObjectText;
class TPictureIO;
class TQuorvellanObjectList;

// A colour 0xBBGGRR with the top byte free for the tint's own marks; kept unsigned in the
// game logic and handed to the renderer's int once, by ToRendererColour.
using TTint = uint32_t;
inline constexpr TTint kUntinted = 0xFFFFFFFFu;
inline int ToRendererColour(TTint tint) { return static_cast<int>(tint); }

// The base of every drawn and clickable runtime object of a scene: a handle onto its data
// object and an owner of running animations, with position, draw order, bounding rectangle
// and polygons, a static picture, a current animation and extra ones, an attached text and
// an alpha fade. An object event (a click, an enter or leave with the current command and
// item) becomes the one action of the object that is started, the character's walk to the
// object, or the default reaction.
class TManagedObject : public TQuorvellanObject, public TAnimationOwner, public TEventTarget {
public:
    explicit TManagedObject(const TQuorvellanObject& data);
    // Releases every animation it shows and leaves every list that names it.
    ~TManagedObject() override;
    TManagedObject(const TManagedObject&) = delete;
    TManagedObject& operator=(const TManagedObject&) = delete;

    void OnObjectEvent(TObjectEvent* event) override;
    virtual bool HitTest(TPoint point, const TSceneHitTestFilter& filter);
    virtual bool ContainsPoint(TPoint point);
    bool IsWalkable() override { return false; }
    virtual bool IsNear(const TExecutingCharacter& character);
    virtual void TurnCharacter(TExecutingCharacter&) {}
    // The character walks here; the event runs again on its arrival.
    virtual void SetAsDestination(TExecutingCharacter& character, const TObjectEvent& event);
    virtual int32_t GetOrder() const { return m_order; }
    virtual void SetActive(bool active);
    virtual void SetHover(bool) {}
    virtual void Draw();
    virtual void ShowSnoopAnimation(bool) {}
    virtual void ReleaseGraphics();
    std::string GetDisplayName() const override { return {}; }
    virtual void AttachAnimation(TGAnimation* animation);
    virtual void RestoreState() {}
    virtual void StoreState() {}
    virtual void BeforeObjectEvent(TObjectEvent*) {}
    virtual void OnNoAction(TObjectEvent* event, TObjectEventResult& result);
    virtual void StoreVisibility() {}
    virtual int GetDirection() const { return -1; }
    virtual void GetActions(TQuorvellanObjectList&) const {}
    virtual bool GiveItem(TObjectEvent*) { return false; }

    void OnAnimationRemoved(TGAnimation* animation) override;
    std::string GetOwnerName() const override { return GetName(); }
    TObjectId GetOwnerId() const override { return GetId(); }
    const TQuorvellanObject& GetTargetObject() const override { return *this; }

    TPoint GetPosition() const { return m_position; }
    const TRect& GetRect() const { return m_boundingRect; }
    const TPolygonList& GetPolygons() const { return m_polygons; }
    bool IsActive() const { return m_active; }
    float GetAlpha() const { return m_alpha; }
    TTint GetTint() const { return m_tint; }
    TPictureIO* GetPicture() const { return m_picture; }
    TGAnimation* GetCurrentAnimation() const { return m_currentAnimation; }
    const std::vector<TGAnimation*>& GetExtraAnimations() const { return m_extraAnimations; }
    TObjectText* GetText() const { return m_attachedText; }
    void SetText(TObjectText* text) { m_attachedText = text; }
    void SetRebuildCounter(int32_t count) { m_rebuildCounter = count; }
    int32_t GetRebuildCounter() const { return m_rebuildCounter; }
    void DecrementRebuildCounter() {
        if (m_rebuildCounter > 0) --m_rebuildCounter;
    }

    // Fades to the percent (clamped to 0..100) over the milliseconds.
    void StartFade(int percent, int durationMs);
    void UpdateFade();
    void SetPolygon(const std::vector<TPoint>& points);
    // Stops showing the current animation and forgets the extra ones.
    void ReleaseAnimations();
    // Releases the current animation and every extra one.
    void ReleaseAllAnimations();
    // Rebuilt, the object gets back the running instances its data object owns.
    void ReattachRunningAnimations();
    bool IsCurrentAnimationMoving() const;

    // The draw list's sort predicate.
    static bool CompareManagedObjectOrder(const TManagedObject* a, const TManagedObject* b) {
        return a->GetOrder() < b->GetOrder();
    }

protected:
    // The game object of this object's database.
    TQuorvellanObject GameObject() const;
    // The shown scene is a menu.
    bool IsMenuScene() const;
    void DropCurrentAnimation();

    TPoint m_position;
    int32_t m_order = -1;
    bool m_noApproach = false;
    TRect m_boundingRect;
    bool m_active = true;
    TPictureIO* m_picture = nullptr;
    TTint m_tint = kUntinted;
    int32_t m_rebuildCounter = 0;
    bool m_noDefaultReaction = false;
    bool m_itemActionsAllowed = true;
    TGAnimation* m_currentAnimation = nullptr;
    std::vector<TGAnimation*> m_extraAnimations;
    TObjectText* m_attachedText = nullptr;
    float m_alpha = 1.0f;
    float m_fadeStartAlpha = 1.0f;
    float m_fadeTargetAlpha = 1.0f;
    int32_t m_fadeDuration = 0;
    TStopWatch m_fadeTimer;
    TPolygonList m_polygons;

private:
    class TDispatch;
};
