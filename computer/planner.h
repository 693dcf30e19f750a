// How a computer player chooses between riding on, turning left and turning right: it must turn
// when the wall ahead leaves no time for a later press, and (by its skill) may turn for room.
#pragma once
#include <cstdint>

#include "computer/arena_grid.h"
#include "computer/search.h"
#include "computer/skills.h"
#include "cycles/collision.h"

enum class Choice : std::uint8_t { Straight, Left, Right };

// The room, world units, a turn keeps beyond the collision tests' longest look-ahead: a little
// more than one frame's ride at 60 frames a second.
inline constexpr float kTurnMargin = 8.0f;

// The least distance in world units a cycle may have to the wall ahead when it turns.
inline constexpr float kTurnClearance = kLookAheadOwnWestSegments + kTurnMargin;

// The longest frame the planning allows for, seconds: a press lands up to one frame late.
inline constexpr float kLongestFrameSeconds = 0.025f;

// The map and the working space of the room counts: the planner's whole memory.
struct PlanSpace {
    ArenaGrid grid;
    RoomScratch scratch;
    SearchScratch search;
};

// Whether player `player` must press now: riding on, a press made at the next frame, landing
// `lead` world units further on, would come too late to turn clear of the wall ahead.
bool mustTurn(int player, float lead);

// The best of the three choices for player `player` when a press made now lands `lead` world
// units ahead (up to one frame's ride less) and the press after it `nextLead` further on.
// `forced`: riding on is ruled out. Draws on the map in `space`, which must be in step with the
// trails.
Choice chooseTurn(int player, const SkillRules& rules, float lead, float nextLead, bool forced,
                  PlanSpace& space);

// Whether a turn to `left` or right, pressed to land `lead` world units ahead (up to one frame's
// ride less), would now run into a wall at once.
bool turnBlocked(int player, bool left, float lead);
