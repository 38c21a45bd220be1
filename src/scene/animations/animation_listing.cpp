/*
 * Describes running animations as text lines, draws a boxed preview of one of them and finds
 * animations by name. The full listing and the preview both pass through PrintAnimationDetails,
 * which appends to the caller's lines, so their texts agree. The helpers before them turn playback
 * state into words or choose the picture and rectangle to draw. The name searches stand apart:
 * they work on data objects, not on running instances.
 */
#include <fmt/printf.h>

#include <algorithm>

#include "graphics/pictures/picture_io.h"
#include "graphics/renderer/graphics_interface.h"
#include "model/core/quorvellan_object_list.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "scene/animations/animation_owner.h"
#include "scene/animations/g_animation.h"
#include "scene/animations/running_animations.h"

namespace {

constexpr int kPreviewSide = 256;

const char* TrueFalse(bool value) { return value ? "true" : "false"; }

std::string FormatMemorySize(int64_t size) {
    // Integer division drops the rest: 9999 stays in bytes, 10000 becomes "9 KB", and 10000000
    // becomes "9 MB".
    if (size <= 9999) return fmt::sprintf("%d bytes", size);
    if (size <= 9999999) return fmt::sprintf("%d KB", size / 1024);
    return fmt::sprintf("%d MB", size / 1048576);
}

std::string OutfitAnimationType(int parentField) {
    switch (parentField) {
        case OutfitWalkAnimations: return "walk animation";
        case OutfitTalkAnimations: return "talk animation";
        case OutfitCharacterAnimations: return "character animation";
        case OutfitRandomAnimations: return "random animation";
        case OutfitStandingAnimations: return "standing animation";
        default: return "undefined outfit animation";
    }
}

std::string AnimationType(const TQuorvellanObject& dataAnimation) {
    const TQuorvellanObject parent = dataAnimation.GetParent();
    switch (parent.GetId().tableId) {
        case eObjects:
            return parent.GetBool(ObjectIsItem) ? "item animation" : "object animation";
        // An outfit keeps its animations in several lists, so its table alone does not tell the
        // kind; the field that holds the animation does.
        case eOutfits: return OutfitAnimationType(dataAnimation.GetParentField());
        case eCursors: return "cursor animation";
        case eButtons: return "button animation";
        default: return "unknown";
    }
}

std::string SpriteIndexText(const TGAnimation& animation) {
    // The index is 0-based and shown 1-based: index 2 of 8 frames reads "3/8". A negative index
    // means that no frame is chosen.
    const int32_t index = animation.GetFrameIndex();
    std::string text = index < 0 ? "Sprite-index: invalid, "
                                 : fmt::sprintf("Sprite-index: %d/%d, ", index + 1,
                                                animation.GetFrames().size());
    const int32_t loops = animation.GetDataAnimation().GetInt(AnimationNumberOfLoops);
    if (loops == 0) return text + "endless loop";
    // The animation counts its loops down, the text counts them up: with 5 loops in the data and 3
    // left, 5 - 3 + 1 gives "loop: 3/5".
    return text + fmt::sprintf("loop: %d/%d", loops - animation.GetLoops() + 1, loops);
}

std::string OwnerLine(const TAnimationOwner& owner, const TQuorvellan* model) {
    std::string line = "Owner: " + owner.GetOwnerName();
    const TObjectId id = owner.GetOwnerId();
    // An owner without an id is listed by name alone. With an id but no model, the line still
    // appears, with an empty table name.
    if (id.IsNone()) return line;
    const std::string table = model ? model->GetTableName(id.tableId, false) : std::string();
    return line + fmt::sprintf(" (id: %d, table: %s)", id.objectId, table);
}

bool IsListedAsPreloaded(const TGAnimation& animation) {
    // Cursor animations are left out of the preloaded listing even when their flag is set.
    return animation.IsPreloaded() &&
           animation.GetDataAnimation().GetParent().GetId().tableId != eCursors;
}

// The frame a preview shows: the current one, or the first when asked.
TPictureIO* PreviewFrame(const TGAnimation& animation, bool showFirstFrame) {
    // An active animation can still have index -1, before its first step or during a random pause,
    // so the index is checked before it is used as a subscript.
    if (animation.IsActive() && animation.HasValidFrame()) {
        return animation.GetFrames()[size_t(animation.GetFrameIndex())].get();
    }
    // Reached for inactive animations too, which lets a preview show something before playback. A
    // model animation has no frame pictures and ends with null.
    if (showFirstFrame && !animation.GetFrames().empty()) return animation.GetFrames()[0].get();
    return nullptr;
}

// Shrunk to fit the box, never enlarged.
TRect FitIntoBox(const TPictureIO& picture, TPoint at) {
    int width = picture.GetWidth();
    int height = picture.GetHeight();
    if (width > kPreviewSide || height > kPreviewSide) {
        // One factor for both sides keeps the proportions: 512 by 384 gives 0.5 and about 0.67,
        // the smaller wins, and the result is 256 by 192. Truncation can bring the short side of a
        // very thin picture down to 0.
        const double factor =
            std::min(double(kPreviewSide) / width, double(kPreviewSide) / height);
        width = int(width * factor);
        height = int(height * factor);
    }
    return {at.x, at.y, width, height};
}

TQuorvellanObject FindByName(const TQuorvellanObject& owner, int fieldId,
                             const std::string& name) {
    TQuorvellanObject found;
    // The result of the call is not used; callers detect a miss by testing the returned object
    // with IsEmpty.
    owner.FindLinkedObjectByName(name, fieldId, found);
    return found;
}

}  // namespace

void PrintRunningAnimations(std::vector<std::string>& lines, bool preloadedOnly) {
    if (GetRunningAnimationCount() == 0) {
        lines.push_back("No Animations Running");
        return;
    }
    lines.push_back("Running Animations:");
    for (size_t i = 0; i < GetRunningAnimationCount(); ++i) {
        const TGAnimation& animation = *GetRunningAnimation(i);
        // The check for an empty list looks at the total count, so when no entry passes this
        // filter the output is the heading alone.
        if (preloadedOnly && !IsListedAsPreloaded(animation)) continue;
        PrintAnimationDetails(animation, lines);
        lines.push_back("");
    }
}

void PrintAnimationDetails(const TGAnimation& animation, std::vector<std::string>& lines) {
    lines.push_back(fmt::sprintf("Animation \"%s\" (active id: %d, data id: %d)",
                                 animation.GetName(), animation.GetId().objectId,
                                 animation.GetDataAnimation().GetId().objectId));
    lines.push_back(SpriteIndexText(animation));
    // The number of lines varies with the owners: each adds one, between the sprite line and the
    // flags.
    for (const TAnimationOwner* owner : animation.GetOwners()) {
        lines.push_back(OwnerLine(*owner, animation.GetModel()));
    }
    lines.push_back(fmt::sprintf("active: %s, stopped: %s, preloaded: %s",
                                 TrueFalse(animation.IsActive()), TrueFalse(animation.IsStopped()),
                                 TrueFalse(animation.IsPreloaded())));
    lines.push_back("Animation size in graphics memory: " +
                    FormatMemorySize(animation.GetGraphicsMemorySize()));
    lines.push_back("Animation type: " + AnimationType(animation.GetDataAnimation()));
}

void DrawRunningAnimationPreview(size_t index, TPoint& position, int colour, float alpha,
                                 bool showFirstFrame, std::vector<std::string>& lines) {
    TGAnimation* animation = GetRunningAnimation(index);
    if (!animation) {
        lines.push_back("Invalid Animation");
        return;
    }
    if (TGraphicsInterface* renderer = TGraphicsInterface::Instance()) {
        // One pixel wider than the preview on each side, so a border remains visible even around a
        // picture that fills the box.
        renderer->FillRect({position.x - 1, position.y - 1, kPreviewSide + 2, kPreviewSide + 2},
                           colour, alpha);
    }
    if (TPictureIO* frame = PreviewFrame(*animation, showFirstFrame)) {
        frame->DrawToRect(FitIntoBox(*frame, position), 1.0f, -1);
    }
    PrintAnimationDetails(*animation, lines);
    // Moves the caller's position down for the next preview. An invalid index returns earlier and
    // leaves the position as it was.
    position.y += kPreviewSide;
}

TQuorvellanObject FindObjectAnimationByName(const TQuorvellanObject& scene,
                                            const std::string& objectName,
                                            const std::string& animationName) {
    const TQuorvellanObject object = FindByName(scene, SceneObjects, objectName);
    // Stops here so that the second search does not run on an empty object.
    if (object.IsEmpty()) return {};
    return FindByName(object, ObjectAnimations, animationName);
}

TQuorvellanObject FindCharacterAnimationByName(const TQuorvellanObject& character,
                                               const std::string& animationName) {
    // The search order inside one outfit, which decides the result when the same name occurs in
    // several lists.
    static constexpr int kOutfitLists[] = {OutfitRandomAnimations, OutfitStandingAnimations,
                                           OutfitTalkAnimations, OutfitWalkAnimations};
    TQuorvellanObjectList outfits;
    character.GetLinks(CharacterOutfits, 0, outfits);
    // Outfits take precedence over lists: a walk animation in the first outfit is returned before
    // a random animation of the same name in the second.
    for (size_t i = 0; i < outfits.Count(); ++i) {
        for (int list : kOutfitLists) {
            TQuorvellanObject found = FindByName(outfits[i], list, animationName);
            if (!found.IsEmpty()) return found;
        }
    }
    return {};
}
