// Who drives each cycle: a person at the local controls or a computer player of some skill, as
// the command line and the Players menu choose it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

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

// How the window names `driver`: "Human", "Easy", "Normal", "Hard".
const char* driverTitle(Driver driver);

// How the window names the driver of a seat: "Human", "Computer (Easy)", ... "Computer (Hard)".
std::string driverLabel(Driver driver);

// The name of `driver` as the menu, the command line and a scenario's "seats" give it.
const char* driverName(Driver driver);

// Whether both names are drivers' names ("human", "easy", "normal", "hard").
bool driverNamesKnown(const std::string (&names)[2]);

// Puts the drivers named in `names` ([0] player 1) in the seats: a recording's or a scenario's
// "seats". False, and nothing changed, when a name is none of "human", "easy", "normal" or
// "hard".
bool chooseNamedDrivers(const std::string (&names)[2]);

// Both seats' drivers as a JSON list of their names, as a recording's header keeps them.
std::string driversJson();

// Each seat's driver, for a whole-program snapshot of a watched run.
struct SeatDriversPart;

// A copy of it as it stands now.
std::shared_ptr<const SeatDriversPart> saveSeatDriversPart();

// Makes `part` the state again.
void restoreSeatDriversPart(const SeatDriversPart& part);
