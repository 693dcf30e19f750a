// Staircase trails: every segment one unit long, alternating along z (even) and along x (odd),
// as the game itself records them.
#include "bench/trail_layout.h"

#include "cycles/camera.h"
#include "game/game_state.h"

namespace {

// The corner each cycle starts from: this far behind the centre line across the arena's middle
// and this far to its side, world units. The two cycles pass each other on parallel lines.
constexpr float kCornerBehind = 150.0f;
constexpr float kCornerSide = 60.0f;

// Length of every closed segment, world units.
constexpr float kStep = 1.0f;

struct Vector {
    float x, z;
};

// Unit vector of each direction of travel (0 toward -z, 1 +x, 2 +z, 3 -x).
constexpr Vector kForward[4] = {{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}};

// Degrees of heading per direction step.
constexpr float kDegreesPerDirection = 90.0f;

// Player 1 travels toward -z or +x, player 2 the opposite way: the same senses as at a round
// start, turned onto x when the head segment's parity asks for it.
Direction directionOf(int player, std::int32_t segments) {
    const bool alongX = segments % 2 == 1;  // the head segment's index sets its axis
    if (player == 0) return alongX ? 1 : 0;
    return alongX ? 3 : 2;
}

// The side each staircase climbs away to, the same hand for both cycles: as they face opposite
// ways, the two staircases lie on opposite sides and neither reaches the other's line.
Vector sideOf(Direction direction) {
    const Vector f = kForward[direction];
    return {f.z, -f.x};
}

Vector cornerOf(Direction direction) {
    const Vector f = kForward[direction];
    const Vector s = sideOf(direction);
    return {s.x * kCornerSide - f.x * kCornerBehind, s.z * kCornerSide - f.z * kCornerBehind};
}

void layTrail(int player, std::int32_t segments) {
    PlayerState& p = gameState.players[player];
    const Direction direction = directionOf(player, segments);
    const Vector f = kForward[direction];
    const Vector s = sideOf(direction);
    const bool alongX = segments % 2 == 1;
    Trail& trail = p.trail;
    Vector point = cornerOf(direction);
    trail.headIndex = segments;
    trail.startX[segments] = point.x;
    trail.startZ[segments] = point.z;
    trail.endX[segments] = point.x;
    trail.endZ[segments] = point.z;
    // Backward from the corner: a segment across the travel steps to the side, one along it
    // steps back, so the staircase climbs away behind the cycle.
    for (std::int32_t i = segments - 1; i >= 0; --i) {
        const bool segmentAlongX = i % 2 == 1;
        const bool acrossTravel = segmentAlongX != alongX;
        const Vector step = acrossTravel ? s : Vector{-f.x, -f.z};
        trail.endX[i] = point.x;
        trail.endZ[i] = point.z;
        point = {point.x + step.x * kStep, point.z + step.z * kStep};
        trail.startX[i] = point.x;
        trail.startZ[i] = point.z;
    }
    p.direction = direction;
    p.cycle.heading = kDegreesPerDirection * static_cast<float>(direction);
    p.camera.yaw = snapYaw(player, direction);
    p.crashed = false;
}

}  // namespace

void layTrails(std::int32_t segments) {
    for (int player = 0; player < 2; ++player) layTrail(player, segments);
    returnCyclesToCorners();
}

void returnCyclesToCorners() {
    for (PlayerState& p : gameState.players) {
        Trail& trail = p.trail;
        const std::int32_t head = trail.headIndex;
        p.cycle.x = trail.startX[head];
        p.cycle.z = trail.startZ[head];
        trail.endX[head] = p.cycle.x;
        trail.endZ[head] = p.cycle.z;
    }
}
