// Axis-aligned segment tests. Parallel segments are never compared: a cycle moving along x can
// only hit segments along z, and the other way round. The scans run over every second segment
// with no early exit, as the trail's parity rule allows.
#include "cycles/collision.h"

namespace {

bool travelsAlongX(Direction direction) {
    return direction == 1 || direction == 3;
}

bool strictlyBetween(float low, float value, float high) {
    return low < value && value < high;
}

// `value` strictly inside the extent of a segment from `a` to `b`; a zero-length one has none.
bool insideExtent(float a, float b, float value) {
    if (a > b) return strictlyBetween(b, value, a);
    if (a < b) return strictlyBetween(a, value, b);
    return false;
}

// The along-travel test: `wallAt` lies between the mover's last corner and its head plus the
// look-ahead. The sense of travel comes from the order of the open segment's ends.
bool withinReach(float corner, float head, float wallAt, float lookAhead) {
    if (corner < head) return strictlyBetween(corner, wallAt, head + lookAhead);
    if (corner > head) return strictlyBetween(head - lookAhead, wallAt, corner);
    return false;
}

// Scans the closed segments of `wall` that run across the mover's travel.
void scanTrail(int mover, const Trail& wall, bool ownTrail) {
    PlayerState& player = gameState.players[mover];
    const Trail& trail = player.trail;
    const bool alongX = travelsAlongX(player.direction);
    // Moving along x, the walls across are the even (along z) segments; along z, the odd ones.
    for (int k = alongX ? 0 : 1; k < wall.headIndex; k += 2) {
        float lookAhead = kLookAhead;
        // Deliberate: player 1 catches its own segments laid toward -x from 50 units, not 40.
        if (mover == 0 && ownTrail && !alongX && wall.startX[k] > wall.endX[k]) {
            lookAhead = kLookAheadOwnWestSegments;
        }
        if (hitsClosedWall(trail, player.direction, wall, k, lookAhead)) player.crashed = true;
    }
}

// The depth by which a head plus the look-ahead has passed `line`, by sense of travel.
float penetrationDepth(bool positiveSense, float head, float line) {
    return positiveSense ? head + kLookAhead - line : line - (head - kLookAhead);
}

// A's head (travelling along x) and B's (along z) against each other's lines.
void crossOpenSegments(PlayerState& a, PlayerState& b) {
    const Trail& ta = a.trail;
    const Trail& tb = b.trail;
    const int na = ta.headIndex;
    const int nb = tb.headIndex;
    const float zA = ta.startZ[na];  // A's line
    const float xB = tb.startX[nb];  // B's line
    const float a0 = ta.startX[na], aH = ta.endX[na];
    const float b0 = tb.startZ[nb], bH = tb.endZ[nb];

    // Here the sense comes from each cycle's direction, not from its segment's ends.
    const bool aPositive = a.direction == 1;
    const bool bPositive = b.direction == 2;
    const bool bLineInReach = aPositive ? strictlyBetween(a0, xB, aH + kLookAhead)
                                        : strictlyBetween(aH - kLookAhead, xB, a0);
    const bool aLineInReach = bPositive ? strictlyBetween(b0, zA, bH + kLookAhead)
                                        : strictlyBetween(bH - kLookAhead, zA, b0);
    if (!bLineInReach || !aLineInReach) return;

    const float depthA = penetrationDepth(aPositive, aH, xB);
    const float depthB = penetrationDepth(bPositive, bH, zA);
    if (depthB > depthA) a.crashed = true;
    if (depthB < depthA) b.crashed = true;
}

}  // namespace

bool hitsClosedWall(const Trail& mover, Direction direction, const Trail& wall, int k,
                    float lookAhead) {
    const int n = mover.headIndex;
    if (travelsAlongX(direction)) {
        return insideExtent(wall.startZ[k], wall.endZ[k], mover.startZ[n]) &&
               withinReach(mover.startX[n], mover.endX[n], wall.startX[k], lookAhead);
    }
    return insideExtent(wall.startX[k], wall.endX[k], mover.startX[n]) &&
           withinReach(mover.startZ[n], mover.endZ[n], wall.startZ[k], lookAhead);
}

void checkCrossing() {
    PlayerState& one = gameState.players[0];
    PlayerState& two = gameState.players[1];
    const bool oneAlongX = travelsAlongX(one.direction);
    const bool twoAlongX = travelsAlongX(two.direction);
    if (oneAlongX && !twoAlongX) crossOpenSegments(one, two);
    if (twoAlongX && !oneAlongX) crossOpenSegments(two, one);
}

void checkBoundary(int mover) {
    PlayerState& player = gameState.players[mover];
    const Trail& trail = player.trail;
    const float x = trail.endX[trail.headIndex];
    const float z = trail.endZ[trail.headIndex];
    bool out = false;
    switch (player.direction) {
        case 0:
            out = z - kLookAhead < -kArenaHalfSize;
            break;
        case 1:
            out = x + kLookAhead > kArenaHalfSize;
            break;
        case 2:
            out = z + kLookAhead > kArenaHalfSize;
            break;
        case 3:
            out = x - kLookAhead < -kArenaHalfSize;
            break;
    }
    if (out) player.crashed = true;
}

void runCollisionTests(int mover) {
    const int opponent = 1 - mover;
    scanTrail(mover, gameState.players[mover].trail, true);
    scanTrail(mover, gameState.players[opponent].trail, false);
    if (mover == 1) checkCrossing();
    checkBoundary(mover);
}
