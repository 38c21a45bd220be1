#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

class TQuorvellanObject;

// How an outfit shows its 3D model: camera, light, scale, shadow, toon shading, outline.
// The outfit's colours are 0xRRGGBB, unlike the rest of the game's colours.
struct TOutfitModelSettings {
    float scale = 1.0f;
    int cameraHeight = 0;
    int cameraAngle = 0;
    glm::vec3 lightPosition{0.0f, 0.0f, 0.0f};
    glm::vec4 lightColour{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 ambientColour{0.0f, 0.0f, 0.0f, 1.0f};
    bool showShadow = false;
    float shadowTranslucency = 0.0f;
    bool toonShading = false;
    int toonNuances = 0;
    bool showOutline = false;
    glm::vec4 outlineColour{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;
};

TOutfitModelSettings ReadOutfitModelSettings(const TQuorvellanObject& outfit);
// 0xRRGGBB as red, green and blue in [0, 1], alpha 1.
glm::vec4 OutfitColour(int rgb);
