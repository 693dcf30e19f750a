// The seats' drivers: the local controls or a computer mind, with the menu's check marks.
#include "app/drivers.h"

#include <cstring>

#include "app/menu.h"
#include "app/seats.h"
#include "computer/computer_seat.h"
#include "computer/skills.h"

namespace {

// Keeps which driver holds each of the two seats and makes the menu's check marks and the seats'
// command sources agree with it. Menu commands and named drivers both end in chooseDriver, which
// stores the driver, marks its item and sets where the seat's commands come from. Names are
// resolved through the human name first and then the computer skills. The save and restore pair
// copies the stored drivers alone.
struct DriverItem {
    std::int32_t id;
    int player;
    Driver driver;
};
constexpr DriverItem kDriverItems[] = {
    {kCommandPlayerOneHuman, 0, Driver::Human},
    {kCommandPlayerOneComputerEasy, 0, Driver::Easy},
    {kCommandPlayerOneComputerNormal, 0, Driver::Normal},
    {kCommandPlayerOneComputerHard, 0, Driver::Hard},
    {kCommandPlayerTwoHuman, 1, Driver::Human},
    {kCommandPlayerTwoComputerEasy, 1, Driver::Easy},
    {kCommandPlayerTwoComputerNormal, 1, Driver::Normal},
    {kCommandPlayerTwoComputerHard, 1, Driver::Hard},
};

constexpr const char* kHumanName = "human";

// A computer driver's skill, and back; Human stands before the three skills.
Skill skillOf(Driver driver) {
    // Hard is 3 and becomes skill 2. Human would become -1, so callers deal with Human before they
    // come here.
    return static_cast<Skill>(static_cast<int>(driver) - 1);
}
Driver driverOf(Skill skill) {
    return static_cast<Driver>(static_cast<int>(skill) + 1);
}

// Each seat's driver. Human from program start; changed by chooseDriver alone.
Driver seatDrivers[2] = {Driver::Human, Driver::Human};

}  // namespace

void chooseDriver(int player, Driver driver) {
    seatDrivers[player] = driver;
    for (const DriverItem& item : kDriverItems) {
        // Runs for the player's other items too, so the old mark is cleared as the new one is set.
        if (item.player == player) checkMenuItem(item.id, item.driver == driver);
    }
    if (driver == Driver::Human) {
        // Leaves before skillOf, since Human has no skill to convert.
        setSeatSource(player, nullptr);
        return;
    }
    // The skill is set before computerCommand becomes the seat's source.
    setComputerSkill(player, skillOf(driver));
    setSeatSource(player, computerCommand);
}

Driver seatDriver(int player) {
    return seatDrivers[player];
}

bool driverCommand(std::int32_t id) {
    for (const DriverItem& item : kDriverItems) {
        if (item.id != id) continue;
        chooseDriver(item.player, item.driver);
        return true;
    }
    return false;
}

bool driverNamed(const char* name, Driver& driver) {
    if (std::strcmp(name, kHumanName) == 0) {
        driver = Driver::Human;
        return true;
    }
    Skill skill = Skill::Normal;
    // An unknown name returns here with the caller's `driver` untouched.
    if (!skillNamed(name, skill)) return false;
    driver = driverOf(skill);
    return true;
}

const char* driverTitle(Driver driver) {
    // Indexed by Driver's value, so the titles must stay in the enum's order.
    constexpr const char* kTitles[] = {"Human", "Easy", "Normal", "Hard"};
    return kTitles[static_cast<int>(driver)];
}

std::string driverLabel(Driver driver) {
    if (driver == Driver::Human) return driverTitle(driver);
    return std::string("Computer (") + driverTitle(driver) + ")";
}

const char* driverName(Driver driver) {
    if (driver == Driver::Human) return kHumanName;
    return kSkillRules[static_cast<int>(skillOf(driver))].name;
}

bool driverNamesKnown(const std::string (&names)[2]) {
    Driver driver = Driver::Human;
    return driverNamed(names[0].c_str(), driver) && driverNamed(names[1].c_str(), driver);
}

bool chooseNamedDrivers(const std::string (&names)[2]) {
    Driver drivers[2] = {Driver::Human, Driver::Human};
    // Both names are resolved before a seat changes: with "easy" and a misspelt second name,
    // player 1's seat stays as it was.
    for (int player = 0; player < 2; ++player) {
        if (!driverNamed(names[player].c_str(), drivers[player])) return false;
    }
    for (int player = 0; player < 2; ++player) {
        if (drivers[player] != Driver::Human) chooseDriver(player, drivers[player]);
    }
    return true;
}

std::string driversJson() {
    return std::string("[\"") + driverName(seatDrivers[0]) + "\", \"" + driverName(seatDrivers[1]) +
           "\"]";
}

struct SeatDriversPart {
    Driver drivers[2];
};

std::shared_ptr<const SeatDriversPart> saveSeatDriversPart() {
    // Holds the drivers by value, so a later chooseDriver does not alter a saved part.
    return std::make_shared<const SeatDriversPart>(
        SeatDriversPart{{seatDrivers[0], seatDrivers[1]}});
}

void restoreSeatDriversPart(const SeatDriversPart& part) {
    // Writes the stored drivers only; menu marks, skills and seat sources are not set from here.
    seatDrivers[0] = part.drivers[0];
    seatDrivers[1] = part.drivers[1];
}
