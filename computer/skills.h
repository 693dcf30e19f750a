// The computer players' skills: how fast each reacts and presses, and how far it thinks.
#pragma once
#include <cstdint>

enum class Skill : std::uint8_t { Easy, Normal, Hard };

// Inclusive count of skills, for tables indexed by Skill.
inline constexpr int kSkillCount = 3;

// How a room is weighed when choosing between straight, left and right.
enum class RoomMeasure : std::uint8_t {
    OwnRoom,  // the cells the cycle can still reach, less the opponent's road ahead
    Search,   // a search over both players' moves, weighing the cells each reaches first
};

// One skill. The timings are a person's: a simple reaction takes a person about 0.2 s (0.15 s
// when they are expecting it), a deliberate click is held about 0.08 s, and nobody clicks one
// button much faster than six times a second.
struct SkillRules {
    const char* name;            // as the menu and the command line name it
    float reactionSeconds;       // from seeing the need of a turn to the press
    float reactionSpread;        // each reaction is drawn within +- this fraction of it
    float holdSeconds;           // how long a press is held before the release
    float pressIntervalSeconds;  // least time from one press to the next
    RoomMeasure measure;         // how the room of each choice is weighed
    float choiceMargin;          // a turn by choice must win this many cells over straight on
    std::int64_t searchWork;     // cells a search may visit per decision, cut apart too; 0: none
};

// Deliberate: Easy weighs only its own room, Normal and Hard search both players' moves, Hard
// with more work and so deeper; each reacts quicker than the one below. Cut apart, Normal and
// Hard search their own room, Easy keeps counting it. arena-duel measures that each beats the one
// below in most matches.
inline constexpr SkillRules kSkillRules[kSkillCount] = {
    {"easy", 0.30f, 0.25f, 0.09f, 0.30f, RoomMeasure::OwnRoom, 150.0f, 0},
    {"normal", 0.22f, 0.20f, 0.08f, 0.22f, RoomMeasure::Search, 20.0f, 30000},
    {"hard", 0.13f, 0.15f, 0.06f, 0.15f, RoomMeasure::Search, 8.0f, 70000},
};

// The skill named `name` ("easy", "normal", "hard"); false when there is none.
bool skillNamed(const char* name, Skill& skill);
