/*
 * Brings the plain fields of older games up to later versions: it fills new fields with fixed
 * start values, moves values from one field to another, and rewrites texts, execution types and
 * point relations. Most steps walk one table and change its objects in place, without looking at
 * other steps' results. The steps below 100 and 107 also call the action part conversions, which
 * live in another file. Fixed values replace whatever a field holds, so a step must not run on a
 * game that is already past its version.
 */
#include <string>
#include <vector>

#include "base/text.h"
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/database/for_each_object.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "model/upgrade/upgrade_steps.h"

namespace {

// Advancing by 5 skips the tag just written: "a<br>b" becomes "a<br/>b" and the search goes on at
// the "b". Tags already written as "<br/>" do not match and stay.
std::string ReplaceLineBreakTags(std::string text) {
    for (size_t at = text.find("<br>"); at != std::string::npos; at = text.find("<br>", at)) {
        text.replace(at, 4, "<br/>");
        at += 5;
    }
    return text;
}

// Older texts ended in blanks and line feeds that are now shown; the first character stays
// so that a text never becomes empty.
std::string TrimTextEnd(std::string text) {
    while (text.size() > 1 && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
    // A text of three blanks comes out as a single blank.
    return text;
}

// The width of the font's "a" became the width of a space.
int32_t SpaceWidthOf(const TQuorvellanObject& font) {
    // The letter rectangles are counted by character, while find returns a byte position, so the
    // bytes before the "a" are counted as code points. In "éa" the "a" is at byte 2 but is letter
    // 1. Without an "a" the first letter's width is taken, and without a rectangle at that
    // position the width is 10.
    const std::string& alphabet = font.GetString(FontAlphabet);
    size_t at = alphabet.find('a');
    size_t position = at == std::string::npos ? 0 : Text::CodePointCount(alphabet.substr(0, at));
    std::vector<TRect> letters;
    font.GetRects(FontLetters, letters);
    return position < letters.size() ? letters[position].width : 10;
}

// The current and the destination visibility get the same value, so the two agree from the start.
void SetVisibilitiesBelow100(TQuorvellan& model) {
    ForEachObject(model, eCharacters, [](TQuorvellanObject& character) {
        character.SetInt(CharacterVisibility, 100, eWriteQuiet);
        character.SetInt(CharacterDestVisibility, 100, eWriteQuiet);
    });
    ForEachObject(model, eObjects, [](TQuorvellanObject& object) {
        object.SetInt(ObjectVisibility, 100, eWriteQuiet);
        object.SetInt(ObjectDestVisibility, 100, eWriteQuiet);
    });
    ForEachObject(model, eScenes,
            [](TQuorvellanObject& scene) { scene.SetInt(SceneBrightness, 100, eWriteQuiet); });
}

void MoveButtonAndDialogFieldsBelow100(TQuorvellan& model) {
    ForEachObject(model, eButtons, [](TQuorvellanObject& button) {
        // The type must be saved as command type before the next line overwrites it with the
        // action: type 2 and action 5 become command type 2 and type 5.
        button.SetInt(ButtonCommandType, button.GetInt(ButtonType), eWriteQuiet);
        button.SetInt(ButtonType, button.GetInt(ButtonAction), eWriteQuiet);
        button.SetBool(ButtonUseOnCurrentCharacter, button.GetBool(ButtonUseOnOwnCharacter),
                       eWriteQuiet);
    });
    ForEachObject(model, eDialogParts, [](TQuorvellanObject& part) {
        // The new field says the opposite of the old one, so a condition value of true becomes a
        // negation of false.
        part.SetBool(DialogPartConditionNegate, !part.GetBool(DialogPartConditionValue),
                     eWriteQuiet);
    });
}

void SetGameSettingsBelow100(TQuorvellan& model) {
    TQuorvellanObject game = model.GetGameObject();
    for (int field : {GameSceneComposedFiles, GameCharacterComposedFiles, GameMovieComposedFiles}) {
        game.SetInt(field, 0, eWriteQuiet);
    }
    game.SetBool(GameKeepCharacterSpritesDuringMenus, true, eWriteQuiet);
    ForEachObject(model, eInterfaces, [](TQuorvellanObject& interface) {
        interface.SetBool(InterfaceVisible, true, eWriteQuiet);
    });
    game.SetBool(GameAutoHideInterfacesInMenu, true, eWriteQuiet);
    // For a game this old the 1 does not last: UpgradeBelow101 writes 0 to the same field.
    game.SetInt(GameDisableInteractionDuringAnim, 1, eWriteSet);
    game.SetString(GameAbout, ReplaceLineBreakTags(game.GetString(GameAbout)), eWriteSet);
}

void ConvertTextsAndCursorsBelow100(TQuorvellan& model) {
    ForEachObject(model, eTextLanguages, [](TQuorvellanObject& entry) {
        const std::string& text = entry.GetString(TextLanguageText);
        if (text.empty())
            return;
        // Only blanks and line feeds are trimmed, so a line break tag at the end of the text
        // survives.
        entry.SetString(TextLanguageText, TrimTextEnd(ReplaceLineBreakTags(text)), eWriteSet);
    });
    // The hotspot moves from the cursor into both of its animations as their center.
    // UpgradeBelow113 spares the animations of cursors for this reason.
    ForEachObject(model, eCursors, [](TQuorvellanObject& cursor) {
        for (int field : {CursorActiveAnimation, CursorInactiveAnimation}) {
            TQuorvellanObject animation = cursor.GetLink(field);
            if (animation.IsEmpty())
                continue;
            animation.SetPoint(AnimationCenter, cursor.GetPoint(CursorHotspot), eWriteSet);
            animation.SetInt(AnimationNumberOfLoops, 0, eWriteSet);
        }
    });
}

// Execution types of the actions of items, which got their own numbers.
constexpr int32_t kOldItemUse = 6;
constexpr int32_t kItemUse = 17;
constexpr int32_t kOldItemCombination = 3;
constexpr int32_t kItemCombination = 20;

}  // namespace

// The helpers write different fields, so none depends on another having run first.
void UpgradeBelow100(TQuorvellanGame& model) {
    SetVisibilitiesBelow100(model);
    MoveButtonAndDialogFieldsBelow100(model);
    ConvertActionPartsBelow100(model);
    ForEachObject(model, eFonts, [](TQuorvellanObject& font) {
        font.SetInt(FontSpaceWidth, SpaceWidthOf(font), eWriteQuiet);
    });
    SetGameSettingsBelow100(model);
    ConvertTextsAndCursorsBelow100(model);
}

// Only objects marked as items are converted; other objects keep 6 and 3 in their actions. The
// type is read once per action and neither new number equals an old one, so no action is converted
// twice.
void UpgradeBelow103(TQuorvellanGame& model) {
    ForEachObject(model, eObjects, [](TQuorvellanObject& object) {
        if (!object.GetBool(ObjectIsItem))
            return;
        TQuorvellanObjectList actions;
        object.GetLinks(ObjectActions, 0, actions);
        for (size_t i = 0; i < actions.Count(); ++i) {
            int32_t type = actions[i].GetInt(ActionExecutionType);
            if (type == kOldItemUse)
                actions[i].SetInt(ActionExecutionType, kItemUse, eWriteQuiet);
            if (type == kOldItemCombination)
                actions[i].SetInt(ActionExecutionType, kItemCombination, eWriteQuiet);
        }
    });
}

void UpgradeBelow107(TQuorvellanGame& model) {
    TQuorvellanObject game = model.GetGameObject();
    TQuorvellanObject first = game.GetLink(GameFirstCharacter);
    TQuorvellanObjectList interfaces;
    // The font comes from the first interface, in order, of the first character. Without such a
    // character or interface the game's font link stays as it is; an interface without a font
    // clears it.
    if (!first.IsEmpty() && first.GetOrderedLinks(CharacterInterfaces, interfaces) &&
        !interfaces.IsEmpty()) {
        AssignLinkOf(game, GameActionTextFont, interfaces[0].GetLink(InterfaceActionTextFont));
    }
    ConvertActionPartsBelow107(model);
    ForEachObject(model, eCursors, [](TQuorvellanObject& cursor) {
        for (int field : {CursorActiveAnimation, CursorInactiveAnimation}) {
            cursor.GetLink(field).SetBool(AnimationUseIndividualPause, true, eWriteQuiet);
        }
    });
}

// Two flags become one number, and random order wins when both are set: the result is 2, not 1.
void UpgradeBelow112(TQuorvellanGame& model) {
    ForEachObject(model, eAnimations, [](TQuorvellanObject& animation) {
        int32_t replay = animation.GetBool(AnimationRandomOrder)         ? 2
                         : animation.GetBool(AnimationOppositeDirection) ? 1
                                                                         : 0;
        animation.SetInt(AnimationReplay, replay, eWriteQuiet);
    });
}

// Centers survive only for outfits, whose standing animations took theirs from the walk
// animations, and for cursors, where the center holds the former hotspot.
void UpgradeBelow113(TQuorvellanGame& model) {
    ForEachObject(model, eAnimations, [](TQuorvellanObject& animation) {
        int32_t owner = animation.GetParent().GetId().tableId;
        if (owner == eOutfits || owner == eCursors)
            return;
        animation.SetPoint(AnimationCenter, TPoint{0, 0}, eWriteQuiet);
    });
}

void UpgradeBelow115(TQuorvellanGame& model) {
    ForEachObject(model, eCharacters,
            [](TQuorvellanObject& character) { character.SetInt(CharacterTint, -1, eWriteQuiet); });
}

void UpgradeBelow118(TQuorvellanGame& model) {
    model.GetGameObject().SetInt(GamePictureCacheSize, 40, eWriteQuiet);
}

// The same 0 that UpgradeBelow100 gives the scene, character and movie settings; UpgradeBelow121
// adds the one for the game.
void UpgradeBelow119(TQuorvellanGame& model) {
    model.GetGameObject().SetInt(GameInterfaceComposedFiles, 0, eWriteQuiet);
}

void UpgradeBelow121(TQuorvellanGame& model) {
    model.GetGameObject().SetInt(GameGameComposedFiles, 0, eWriteQuiet);
}

// Keeps the first link to each point, in the stored order, and drops repeats and links to anything
// but points: P, Q, P and a scene become P, Q.
void UpgradeBelow127(TQuorvellanGame& model) {
    ForEachObject(model, ePoints, [](TQuorvellanObject& point) {
        TQuorvellanObjectList relations;
        point.GetLinks(PointRelations, 0, relations);
        TQuorvellanObjectList kept;
        for (size_t i = 0; i < relations.Count(); ++i) {
            bool repeated = false;
            for (size_t k = 0; k < kept.Count() && !repeated; ++k)
                repeated = kept[k].GetId() == relations[i].GetId();
            if (!repeated && relations[i].GetId().tableId == ePoints)
                kept.Add(relations[i]);
        }
        // The list is written back only if something was dropped.
        if (kept.Count() < point.GetListCount(PointRelations)) {
            point.SetLinks(PointRelations, kept, false);
        }
    });
}

void UpgradeBelow134(TQuorvellanGame& model) {
    model.GetGameObject().SetBool(GameVideosEncrypted, true, eWriteQuiet);
}

void UpgradeBelow137(TQuorvellanGame& model) {
    model.GetGameObject().SetInt(GameObjectTextOutput, 0, eWriteQuiet);
}

// The outfit fields of versions 140 to 144 start with the values they came with. A new
// outfit's defaults agree today, but they are kept apart: a later change to what a new outfit
// gets must not change how an older file is converted.
void UpgradeBelow140(TQuorvellanGame& model) {
    ForEachObject(model, eOutfits, [](TQuorvellanObject& outfit) {
        outfit.SetInt(OutfitCameraHeight, 0, eWriteSet);
        outfit.SetInt(OutfitCameraAngle, 0, eWriteSet);
        for (int field : {OutfitLightPosX, OutfitLightPosY, OutfitLightPosZ}) {
            outfit.SetFloat(field, 1.0f, eWriteSet);
        }
        outfit.SetInt(OutfitLightColor, 0x99998E, eWriteSet);
    });
}

// A file below 140 passes through this step as well as the one before. They write different outfit
// fields, so neither undoes the other.
void UpgradeBelow142(TQuorvellanGame& model) {
    ForEachObject(model, eOutfits, [](TQuorvellanObject& outfit) {
        outfit.SetInt(OutfitModelScaleFactor, 100, eWriteSet);
        outfit.SetBool(OutfitModelShowShadow, true, eWriteSet);
        outfit.SetInt(OutfitModelShadowTranslucency, 20, eWriteSet);
        outfit.SetBool(OutfitModelUseToonShading, false, eWriteSet);
        outfit.SetInt(OutfitModelToonNuances, 3, eWriteSet);
        outfit.SetBool(OutfitModelShowOutline, true, eWriteSet);
        outfit.SetInt(OutfitModelOutlineColor, 0, eWriteSet);
        outfit.SetInt(OutfitModelOutlineWidth, 20, eWriteSet);
    });
}

// Adds the ambient color only; the light color set by UpgradeBelow140 is a separate field and
// stays.
void UpgradeBelow144(TQuorvellanGame& model) {
    ForEachObject(model, eOutfits, [](TQuorvellanObject& outfit) {
        outfit.SetInt(OutfitAmbientLightColor, 0x7F7F66, eWriteSet);
    });
}
