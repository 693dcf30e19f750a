// Reading the game's command line.
#include "app/game_options.h"

GameOptions readGameOptions(const std::vector<std::string>& arguments) {
    GameOptions options;
    for (const std::string& option : arguments) {
        if (option == "-h" || option == "--help") {
            options.help = true;
            continue;
        }
        if (option == "--no-settings") {
            options.noSettings = true;
            continue;
        }
        throw GameOptionsError("unknown option \"" + option + "\"");
    }
    return options;
}

const char* gameUsageText() {
    return "usage: cycle-arena [--help] [--no-settings]\n";
}

const char* gameHelpText() {
    return "usage: cycle-arena [--help] [--no-settings]\n"
           "\n"
           "A two-player split-screen arena game. Player 1 plays with the mouse in the upper\n"
           "view, player 2 with a joystick or the keyboard in the lower view.\n"
           "\n"
           "options:\n"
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
