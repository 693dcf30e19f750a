// The game's command line: what each option asks for, read before start-up.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/drivers.h"

// What the command line asks of this run. Every field's default is the game as it plays with no
// option given.
struct GameOptions {
    bool help = false;        // --help: print the help text and start nothing
    bool noSettings = false;  // --no-settings: start from the defaults and save nothing
    // --computer PLAYER:SKILL: who drives each seat ([0] player 1); Human unless given.
    Driver drivers[2] = {Driver::Human, Driver::Human};
    bool record = true;      // false with --no-record: this run leaves no replay
    std::string tracePath;   // --trace FILE: the per-pass trace goes there; empty: none
    std::string replayPath;  // --replay FILE: watch this replay; empty: play
    // --host [PORT] or --join HOST[:PORT]: an online match from the start.
    enum class Online { None, Host, Join } online = Online::None;
    std::string onlineHost;        // --join: the host's name or address
    std::uint16_t onlinePort = 0;  // the port to host on or to join at
    bool askRouter = true;         // false with --no-router: hosting asks no router to open it
    std::string stunServer;        // --stun HOST[:PORT]: the host asks it for its public address
    // --export-video REPLAY OUT [--size WxH]: those arguments, handed to the export as they are
    // (it checks them); empty: no export.
    std::vector<std::string> exportArguments;
    // --relay turn:HOST[:PORT], --relay-user NAME, --relay-password WORD: the TURN relay online
    // games of this run use instead of the settings' one; relayHost empty: the settings' one.
    std::string relayHost;
    std::uint16_t relayPort = 0;
    std::string relayUser;
    std::string relayPassword;
};

// A command line the game cannot run with; what() says why, in one line.
struct GameOptionsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name. Throws GameOptionsError for an unknown option or a
// missing or invalid value.
GameOptions readGameOptions(const std::vector<std::string>& arguments);

// The one-line usage and the full help text, both ending in '\n'.
const char* gameUsageText();
const char* gameHelpText();
