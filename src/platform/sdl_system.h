#pragma once

#include <string>

// Start and end of SDL for the whole process.
namespace SdlSystem {

// Timer and video; false with SDL's reason in `error`, also when SDL found no display and
// fell back to a driver that shows nothing.
bool Init(std::string& error);
// Audio is optional: without a device the game plays on silently. Once started it stays.
bool InitAudio(std::string& error);
// Key characters arrive as text events from now on.
void StartTextInput();
void Quit();

}  // namespace SdlSystem
