/*
 * Converts an outfit's stored integers into the units of the settings struct, percentages and
 * tenths into plain factors and packed colours into vectors. Values are taken as stored, without
 * range checks.
 */
#include "graphics/models/outfit_model_settings.h"

#include "model/core/quorvellan_object.h"
#include "model/schema/game_schema_names.h"

// The masks drop whatever lies above the low 24 bits, so a negative int works too. 0xFF8000 gives
// 1.0, about 0.502 and 0.0.
glm::vec4 OutfitColour(int rgb) {
    return glm::vec4(float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
                     float(rgb & 0xFF) / 255.0f, 1.0f);
}

TOutfitModelSettings ReadOutfitModelSettings(const TQuorvellanObject& outfit) {
    TOutfitModelSettings s;
    // Stored in percent: 150 becomes 1.5.
    s.scale = float(outfit.GetInt(OutfitModelScaleFactor)) / 100.0f;
    s.cameraHeight = outfit.GetInt(OutfitCameraHeight);
    s.cameraAngle = outfit.GetInt(OutfitCameraAngle);
    s.lightPosition = glm::vec3(outfit.GetFloat(OutfitLightPosX), outfit.GetFloat(OutfitLightPosY),
                                outfit.GetFloat(OutfitLightPosZ));
    s.lightColour = OutfitColour(outfit.GetInt(OutfitLightColor));
    s.ambientColour = OutfitColour(outfit.GetInt(OutfitAmbientLightColor));
    s.showShadow = outfit.GetBool(OutfitModelShowShadow);
    s.shadowTranslucency = float(outfit.GetInt(OutfitModelShadowTranslucency)) / 100.0f;
    s.toonShading = outfit.GetBool(OutfitModelUseToonShading);
    s.toonNuances = outfit.GetInt(OutfitModelToonNuances);
    s.showOutline = outfit.GetBool(OutfitModelShowOutline);
    s.outlineColour = OutfitColour(outfit.GetInt(OutfitModelOutlineColor));
    // Stored in tenths: 25 becomes 2.5.
    s.outlineWidth = float(outfit.GetInt(OutfitModelOutlineWidth)) / 10.0f;
    return s;
}
