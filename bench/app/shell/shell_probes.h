#pragma once

// The bare sides of the player's benchmarks, each a mode of the shell's probe program.

// The pictures of a demo frame drawn by plain OpenGL (bare_demo_frames_probe.cpp).
int RunDemoFramesProbe(int argc, char** argv);
// A project loaded by the database alone and one frame presented (bare_start_probe.cpp).
int RunStartProbe(int argc, char** argv);
