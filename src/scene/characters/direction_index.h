#pragma once

#include <cstdint>
#include <vector>

// The index of the animation for a direction in a list of animation directions sorted
// ascending, where equal neighbouring directions form a group of animations for one
// direction and animIndex picks one of a group (the first when the group is smaller). The
// nearest direction wins, round the circle; a tie goes to the lower one. -1 for an empty
// list.
int ChooseDirectionIndex(const std::vector<int32_t>& directions, int direction, int animIndex);
