#pragma once

// How a text's lines are placed relative to the given x (also script constants). The
// "...Pos" modes centre the whole block of lines on x and align each line inside it.
enum TTextAlignment : int {
    eAlignLeft = 0,
    eAlignRight = 1,
    eAlignCentered = 2,
    eAlignLeftWithCenterPos = 3,
    eAlignRightWithCenterPos = 4,
    eAlignCenteredWithLeftPos = 5,
};
