/*
 * Mirrors the sprites of an animation and checks the animation's owner for a model file.
 */
#include "model/table_classes/tt_animation.h"

#include <vector>

#include "base/path.h"
#include "model/schema/game_schema_names.h"

void TTAnimation::SetFramesMirrored(bool mirrored) {
    if (IsEmpty())
        return;
    std::vector<TSprite> sprites;
    GetSprites(AnimationSprites, sprites);
    for (TSprite& sprite : sprites) sprite.SetMirrored(mirrored);
    SetSprites(AnimationSprites, sprites, eWriteSet);
}

bool BelongsToModelOutfit(const TQuorvellanObject& animation) {
    TQuorvellanObject outfit = animation.GetParent();
    // The table is tested before the path is read, because OutfitModel is a field of outfits.
    if (outfit.IsEmpty() || outfit.GetId().tableId != eOutfits)
        return false;
    return !Paths::FileNameOf(outfit.GetPath(OutfitModel)).empty();
}
