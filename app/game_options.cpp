// Reading the game's command line.
#include "app/game_options.h"

GameOptions readGameOptions(const std::vector<std::string>& arguments) {
    GameOptions options;
    for (const std::string& option : arguments) {
        if (option == "-h" || option == "--help") {
            options.help = true;
            continue;
        }
        throw GameOptionsError("unknown option \"" + option + "\"");
    }
    return options;
}

const char* gameUsageText() {
    return "usage: cycle-arena [--help]\n";
}

const char* gameHelpText() {
    return "usage: cycle-arena [--help]\n"
           "\n"
           "A two-player split-screen arena game. Player 1 plays with the mouse in the upper\n"
           "view, player 2 with a joystick or the keyboard in the lower view.\n"
           "\n"
           "options:\n"
           "  -h, --help    print this help and exit\n"
           "\n"
           "exit status: 0 when the game was quit, 1 when its window could not be opened,\n"
           "2 for a command line it cannot run with.\n";
}
