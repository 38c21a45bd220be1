#pragma once

// Makes the buffer swap of the current OpenGL context wait for the vertical retrace when
// the driver offers a swap-control extension. Needs GLEW initialised.
void EnableSwapControl();
