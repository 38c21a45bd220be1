#pragma once

// The GLSL 1.20 sources of the model programs. The skinning stage takes its bone indices
// as integers, through GL_EXT_gpu_shader4.
extern const char* const kSkinningVertexShader;
extern const char* const kLitFragmentShader;
extern const char* const kToonFragmentShader;
extern const char* const kShadowVertexShader;
extern const char* const kShadowFragmentShader;
