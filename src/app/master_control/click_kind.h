#pragma once

// How a mouse button event reaches the game control (TClickKind).
enum TClickKind : int {
    eClickLeft = 0,
    eClickRight = 1,
    eClickDouble = 3,
    eClickHoldRelease = 4,
};
