// The computer mind of each seat: its clock, its reaction to what it sees, the press and release
// of a turn control, and a camera that follows the cycle.
#include "computer/computer_seat.h"

#include <algorithm>
#include <cmath>

#include "computer/planner.h"
#include "computer/random.h"
#include "computer/sight.h"
#include "cycles/camera.h"
#include "cycles/steering.h"
#include "game/game_state.h"

namespace {

// What a mind is doing with its turn controls.
enum class Phase : std::uint8_t {
    Watching,  // both controls up; it decides each frame
    Reacting,  // it has decided on a turn; the press comes when its reaction is over
    Pressing,  // a turn control is held until its release; meanwhile it decides the next
};

// A press decided on: its side and the clock it comes at.
struct PlannedPress {
    bool planned;
    bool left;
    double at;
};

// What the last room count was made from: the same again gives the same choice.
struct Situation {
    std::int32_t ownCell, ownDirection, ownSegments;
    std::int32_t rivalCell, rivalDirection, rivalSegments;
    bool operator==(const Situation&) const = default;
};

struct Mind {
    Skill skill;
    double clock;       // seconds of unpaused play this mind has watched
    bool lastFrameRan;  // the frame of the last call was unpaused: its frameDelta counts
    Phase phase;
    bool pressLeft;       // the side of the pending or held press
    double pressAt;       // clock of the pending press
    double releaseAt;     // clock of the held press's release
    double lastPressAt;   // clock of the last press
    double reaction;      // seconds, drawn for the next decision
    PlannedPress next;    // while pressing: the press decided on to follow the held one
    bool knowsSituation;  // `situation` holds the last counted one, which chose to ride on
    Situation situation;
    std::uint32_t round;  // the map's round this mind last played in
};

// Both computer minds with their generator and the planner's map. Start as Normal with seed 1;
// changed by setComputerSkill and seedComputerPlayers; written by computerCommand alone.
struct ComputerPlayers {
    Mind minds[2];
    ChanceSource chance;
    PlanSpace space;
    std::uint32_t round;  // counts the map's redraws: each is a new round or a new game
};
ComputerPlayers computer = {
    {{Skill::Normal, 0, false, Phase::Watching, false, 0, 0, -1e9, 0, {}, false, {}, 0},
     {Skill::Normal, 0, false, Phase::Watching, false, 0, 0, -1e9, 0, {}, false, {}, 0}},
    {std::mt19937_64(1)},
    {},
    0,
};

// How quickly a computer's camera swings back behind its cycle when snap camera is off: the
// share of the remaining angle per second, and the fastest swing in radians per second.
constexpr float kFollowRate = 6.0f;
constexpr float kFastestFollow = 4.0f;
constexpr float kFullTurn = 6.28318531f;

const SkillRules& rulesOf(const Mind& mind) {
    return kSkillRules[static_cast<int>(mind.skill)];
}

void drawReaction(Mind& mind) {
    const SkillRules& rules = rulesOf(mind);
    const double spread = rules.reactionSeconds * rules.reactionSpread;
    mind.reaction = drawBetween(computer.chance, rules.reactionSeconds - spread,
                                rules.reactionSeconds + spread);
}

void startAfresh(Mind& mind) {
    mind.phase = Phase::Watching;
    mind.knowsSituation = false;
    mind.next = {};
    drawReaction(mind);
}

Situation situationOf(int player, float lead) {
    const PlayerState& own = gameState.players[player];
    const PlayerState& rival = gameState.players[1 - player];
    const Direction d = own.direction;
    return {cellAt(headX(player) + stepX(d) * lead, headZ(player) + stepZ(d) * lead),
            d,
            own.trail.headIndex,
            cellAt(headX(1 - player), headZ(1 - player)),
            rival.direction,
            rival.trail.headIndex};
}

// The decision of a mind: nothing, or a press after its reaction.
PlannedPress decide(int player, Mind& mind) {
    const SkillRules& rules = rulesOf(mind);
    // A press made now lands after the reaction, and never sooner after the last press than a
    // person could press again.
    const double delay =
        std::max(mind.reaction, mind.lastPressAt + rules.pressIntervalSeconds - mind.clock);
    const float lead = static_cast<float>(kCycleSpeed * (delay + kLongestFrameSeconds));
    const float nextLead =
        kCycleSpeed * (rules.holdSeconds + rules.reactionSeconds + kLongestFrameSeconds);
    const bool forced = mustTurn(player, lead);
    const Situation now = situationOf(player, lead);
    if (!forced && mind.knowsSituation && mind.situation == now) return {};
    const Choice choice = chooseTurn(player, rules, lead, nextLead, forced, computer.space);
    mind.knowsSituation = choice == Choice::Straight;
    mind.situation = now;
    if (choice == Choice::Straight) return {};
    return {true, choice == Choice::Left, mind.clock + delay};
}

// Schedules `press`: the mind reacts until it comes.
void schedule(Mind& mind, const PlannedPress& press) {
    mind.phase = Phase::Reacting;
    mind.pressLeft = press.left;
    mind.pressAt = press.at;
    mind.next = {};
}

// With snap camera off, the look input that swings the view back toward the way of travel.
float followLook(int player) {
    const PlayerState& p = gameState.players[player];
    if (p.snapCamera) return 0.0f;
    float error = std::remainder(snapYaw(player, p.direction) - p.camera.yaw, kFullTurn);
    const float rate = std::clamp(error * kFollowRate, -kFastestFollow, kFastestFollow);
    return rate * kLookDivisor[player];
}

}  // namespace

void setComputerSkill(int player, Skill skill) {
    computer.minds[player].skill = skill;
    startAfresh(computer.minds[player]);
}

Skill computerSkill(int player) {
    return computer.minds[player].skill;
}

void seedComputerPlayers(std::uint64_t seed) {
    computer.chance.engine.seed(seed);
}

PlayerCommand computerCommand(int player) {
    Mind& mind = computer.minds[player];
    PlayerCommand command = {};
    if (mind.lastFrameRan) mind.clock += gameState.frameDelta;
    mind.lastFrameRan = !gameState.paused;
    // Nothing of the command is read while paused; the mind waits with the game.
    if (gameState.paused) return command;
    if (syncGrid(computer.space.grid)) ++computer.round;
    command.lookYaw = followLook(player);
    // A crash ends the round and a new game starts one: whatever was planned is dropped and the
    // controls go up.
    const bool crashed = gameState.players[0].crashed || gameState.players[1].crashed;
    if (crashed || mind.round != computer.round) {
        mind.round = computer.round;
        startAfresh(mind);
        if (crashed) return command;
    }
    // A wall that closes the way of a pending turn before it lands calls the press off.
    if (mind.phase == Phase::Reacting &&
        turnBlocked(player, mind.pressLeft,
                    static_cast<float>(kCycleSpeed * (mind.pressAt - mind.clock) +
                                       kCycleSpeed * kLongestFrameSeconds))) {
        startAfresh(mind);
    }
    if (mind.phase == Phase::Watching) {
        const PlannedPress press = decide(player, mind);
        if (press.planned) schedule(mind, press);
    }
    if (mind.phase == Phase::Reacting && mind.clock >= mind.pressAt) {
        mind.phase = Phase::Pressing;
        mind.lastPressAt = mind.clock;
        mind.releaseAt = mind.clock + rulesOf(mind).holdSeconds;
        mind.knowsSituation = false;
        drawReaction(mind);
    } else if (mind.phase == Phase::Pressing && mind.clock >= mind.releaseAt) {
        const PlannedPress next = mind.next;
        startAfresh(mind);
        if (next.planned) schedule(mind, next);
    } else if (mind.phase == Phase::Pressing && !mind.next.planned) {
        // A person decides the next turn while still holding the last: the press comes after
        // a reaction and the least time between presses, counted from now as ever.
        mind.next = decide(player, mind);
    }
    if (mind.phase == Phase::Pressing) {
        command.turnLeft = mind.pressLeft;
        command.turnRight = !mind.pressLeft;
    }
    return command;
}

struct ComputerSeatsPart {
    ComputerPlayers players;
};

std::shared_ptr<const ComputerSeatsPart> saveComputerSeatsPart() {
    return std::make_shared<const ComputerSeatsPart>(ComputerSeatsPart{computer});
}

void restoreComputerSeatsPart(const ComputerSeatsPart& part) {
    computer = part.players;
}
