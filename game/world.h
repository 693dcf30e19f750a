// The world's fixed measures, shared by the rules, the drawing, the tools and the tests: the
// arena's size, the floor, the explosion's foot, the degree and the yaw a round starts with.
#pragma once

// The arena's half size in world units: the floor and the boundary walls span -2000..2000.
inline constexpr float kArenaHalfSize = 2000.0f;

// The floor's height (y): trail walls stand on it and sink down to it after a crash.
inline constexpr float kFloorHeight = -10.0f;

// The crash billboard's fixed bottom edge (y), below the floor; its top starts here too.
inline constexpr float kExplosionBottom = -20.0f;

// Radians in one degree, in double precision as the headings' and pitch limits' formulas use it.
inline constexpr double kRadiansPerDegree = 0.017453292519943295;

// The camera yaw of both players at the start of a round, one degree as float32 radians.
// Deliberate: one degree, not zero; it is also the yaw a turn toward -z snaps to.
inline constexpr float kRoundStartYaw = 0.0174532924f;
