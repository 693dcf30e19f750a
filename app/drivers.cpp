// The seats' drivers: the local controls or a computer mind, with the menu's check marks.
#include "app/drivers.h"

#include <cstring>

#include "app/menu.h"
#include "app/seats.h"
#include "computer/computer_seat.h"

namespace {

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

// By Driver value.
constexpr const char* kDriverNames[] = {"human", "easy", "normal", "hard"};
constexpr Skill kDriverSkills[] = {Skill::Normal, Skill::Easy, Skill::Normal, Skill::Hard};

// Each seat's driver. Human from program start; changed by chooseDriver alone.
Driver seatDrivers[2] = {Driver::Human, Driver::Human};

}  // namespace

void chooseDriver(int player, Driver driver) {
    seatDrivers[player] = driver;
    for (const DriverItem& item : kDriverItems) {
        if (item.player == player) checkMenuItem(item.id, item.driver == driver);
    }
    if (driver == Driver::Human) {
        setSeatSource(player, nullptr);
        return;
    }
    setComputerSkill(player, kDriverSkills[static_cast<int>(driver)]);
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
    for (int i = 0; i < 4; ++i) {
        if (std::strcmp(name, kDriverNames[i]) == 0) {
            driver = static_cast<Driver>(i);
            return true;
        }
    }
    return false;
}
