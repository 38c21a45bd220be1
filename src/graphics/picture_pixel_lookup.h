#pragma once

// Lets the XML reader take a sprite's colour key from a pixel of its picture, as the oldest
// sprite form asks. Start-up installs it before the game's files are read.
void InstallPicturePixelLookup();
