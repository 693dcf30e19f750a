// Who drives each cycle: a person at the local controls or a computer player of some skill, as
// the command line and the Players menu choose it.
#pragma once
#include <cstdint>

// Human, then the computer's skills in their order (Skill's values plus one).
enum class Driver : std::uint8_t { Human, Easy, Normal, Hard };

// Puts `driver` in player `player`'s seat (0 or 1) and checks its item in that player's Driver
// popup. A computer driver starts afresh.
void chooseDriver(int player, Driver driver);

// The driver in player `player`'s seat.
Driver seatDriver(int player);

// Carries out a Driver popup's command; false when `id` is none of them.
bool driverCommand(std::int32_t id);

// The driver named `name` ("human", "easy", "normal", "hard"); false when there is none.
bool driverNamed(const char* name, Driver& driver);
