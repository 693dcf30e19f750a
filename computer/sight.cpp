// Exact ray tests against the trails: the same span and reach rules as the collision tests.
#include "computer/sight.h"

#include <algorithm>

#include "cycles/collision.h"

namespace {

constexpr float kStepX[4] = {0.0f, 1.0f, 0.0f, -1.0f};
constexpr float kStepZ[4] = {-1.0f, 0.0f, 1.0f, 0.0f};

bool alongX(Direction direction) {
    return direction == 1 || direction == 3;
}

// The nearest wall of `owner`'s trail across the ray, or `best` when none is nearer.
float nearestWall(int viewer, int owner, float x, float z, Direction direction, float best) {
    const PlayerState& p = gameState.players[owner];
    const Trail& trail = p.trail;
    const bool rayAlongX = alongX(direction);
    const float sign = direction == 1 || direction == 2 ? 1.0f : -1.0f;
    const float from = rayAlongX ? x : z;  // the ray's start on its axis
    const float line = rayAlongX ? z : x;  // the ray's constant coordinate
    const bool rivalMoving =
        owner != viewer && !gameState.players[0].crashed && !gameState.players[1].crashed;
    // Segments across a ray along x run along z: the even ones.
    for (std::int32_t k = rayAlongX ? 0 : 1; k <= trail.headIndex; k += 2) {
        const float wall = rayAlongX ? trail.startX[k] : trail.startZ[k];
        const float ahead = (wall - from) * sign;
        if (!(ahead > 0.0f) || ahead >= best) continue;
        float a = rayAlongX ? trail.startZ[k] : trail.startX[k];
        float b = rayAlongX ? trail.endZ[k] : trail.endX[k];
        if (k == trail.headIndex) b = rayAlongX ? headZ(owner) : headX(owner);
        if (k == trail.headIndex && rivalMoving) {
            const Direction travel = p.direction;
            const float travelSign = travel == 1 || travel == 2 ? 1.0f : -1.0f;
            b += travelSign * (ahead + kLookAhead);
        }
        if (std::min(a, b) < line && line < std::max(a, b)) best = ahead;
    }
    return best;
}

}  // namespace

float freeDistance(int viewer, float x, float z, Direction direction) {
    float best = 0.0f;
    switch (direction) {
        case 0:
            best = z + kArenaHalfSize;
            break;
        case 1:
            best = kArenaHalfSize - x;
            break;
        case 2:
            best = kArenaHalfSize - z;
            break;
        default:
            best = x + kArenaHalfSize;
            break;
    }
    best = nearestWall(viewer, 0, x, z, direction, best);
    return nearestWall(viewer, 1, x, z, direction, best);
}

float headX(int player) {
    return gameState.players[player].cycle.x;
}

float headZ(int player) {
    return gameState.players[player].cycle.z;
}

Direction turnedDirection(Direction direction, bool left) {
    return (direction + (left ? 3 : 1)) % 4;
}

float stepX(Direction direction) {
    return kStepX[direction];
}

float stepZ(Direction direction) {
    return kStepZ[direction];
}
