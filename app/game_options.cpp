// Reading the game's command line.
#include "app/game_options.h"

namespace {

// PLAYER:SKILL, PLAYER 1 or 2 and SKILL easy, normal or hard, into `options`.
void readComputerSeat(const std::string& value, GameOptions& options) {
    // "1:easy" gives "easy". The size test matters because substr(2) throws std::out_of_range on a
    // string shorter than two characters.
    const std::string skill = value.size() > 2 ? value.substr(2) : "";
    Driver driver = Driver::Human;
    // The shape is tested before the skill's name is looked up. driverNamed also accepts "human",
    // so "1:human" gets past it and is refused by the last test.
    if (value.size() < 3 || (value[0] != '1' && value[0] != '2') || value[1] != ':' ||
        !driverNamed(skill.c_str(), driver) || driver == Driver::Human) {
        throw GameOptionsError(
            "--computer wants PLAYER:SKILL (1 or 2, easy, normal or hard), not \"" + value + "\"");
    }
    // '1' gives index 0 and '2' index 1. A second --computer for the same player replaces the
    // first.
    options.drivers[value[0] - '1'] = driver;
}

}  // namespace

GameOptions readGameOptions(const std::vector<std::string>& arguments) {
    GameOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "-h" || option == "--help") {
            // Reading goes on after help, so an unknown option later in the line still throws.
            options.help = true;
            continue;
        }
        if (option == "--no-settings") {
            options.noSettings = true;
            continue;
        }
        if (option == "--computer") {
            // Tested before ++i below, which would otherwise index past the end. The next argument
            // is taken as the value whatever it looks like: "--computer --help" is refused as a
            // bad seat.
            if (i + 1 == arguments.size()) throw GameOptionsError("--computer needs a value");
            readComputerSeat(arguments[++i], options);
            continue;
        }
        // Options are compared whole, so "--computer=1:easy" ends here, as does a bare word.
        throw GameOptionsError("unknown option \"" + option + "\"");
    }
    return options;
}

const char* gameUsageText() {
    // Ends with its own newline, since runGame prints it straight after the error. The same line
    // opens gameHelpText, so a new option must be added to both.
    return "usage: cycle-arena [--computer PLAYER:SKILL]... [--help] [--no-settings]\n";
}

const char* gameHelpText() {
    return "usage: cycle-arena [--computer PLAYER:SKILL]... [--help] [--no-settings]\n"
           "\n"
           "A two-player split-screen arena game. Player 1 plays with the mouse in the upper\n"
           "view, player 2 with a joystick or the keyboard in the lower view.\n"
           "\n"
           "options:\n"
           "  --computer PLAYER:SKILL\n"
           "                  the game drives player PLAYER (1 or 2) at SKILL (easy, normal or\n"
           "                  hard); give it twice and the game plays itself. The Players menu\n"
           "                  changes the drivers during play.\n"
           "  -h, --help      print this help and exit\n"
           "  --no-settings   start from the default choices and save none of them\n"
           "\n"
           "The menu's choices, the window, the volume and the controls are kept in\n"
           "$XDG_CONFIG_HOME/cycle-arena/settings.json (~/.config/... by default); gamepad\n"
           "mappings of your own go in gamecontrollerdb.txt beside it.\n"
           "\n"
           "exit status: 0 when the game was quit, 1 when its window could not be opened,\n"
           "2 for a command line it cannot run with.\n";
}
