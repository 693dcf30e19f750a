// Reading the game's command line.
#include "settings/game_options.h"

#include <algorithm>

#include "net/invite_code.h"
#include "net/peer_address.h"
#include "net/protocol.h"
#include "net/relay_link.h"
#include "net/stun_binding.h"

namespace {

// PLAYER:SKILL, PLAYER 1 or 2 and SKILL easy, normal or hard, into `options`.
void readComputerSeat(const std::string& value, GameOptions& options) {
    // substr(2) throws on a value shorter than two characters, so short values become an empty
    // skill and reach the error below instead.
    const std::string skill = value.size() > 2 ? value.substr(2) : "";
    Driver driver = Driver::Human;
    // The length is tested first, which keeps the reads of value[0] and value[1] in range. A skill
    // that reads as Human is refused as well, since this option is for computer drivers.
    if (value.size() < 3 || (value[0] != '1' && value[0] != '2') || value[1] != ':' ||
        !driverNamed(skill.c_str(), driver) || driver == Driver::Human) {
        throw GameOptionsError(
            "--computer wants PLAYER:SKILL (1 or 2, easy, normal or hard), not \"" + value + "\"");
    }
    // For "2:hard" the index is '2' - '1' = 1, player 2's seat. Naming the same seat again
    // replaces its earlier driver.
    options.drivers[value[0] - '1'] = driver;
}

// The value after an option that takes one; throws when there is none.
const std::string& valueOf(const std::vector<std::string>& arguments, std::size_t& i) {
    // An empty value is refused like a missing one, because an empty path in the options means the
    // feature is off.
    if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
        throw GameOptionsError("option \"" + arguments[i] + "\" needs a file name");
    }
    // Moves i onto the value, and the loop in readGameOptions then steps past it. The reference
    // points into arguments and lasts only as long as that vector is unchanged.
    return arguments[++i];
}

// --host's port when the next argument is one (it is optional), else the default port.
void readHostOption(const std::vector<std::string>& arguments, std::size_t& i,
                    GameOptions& options) {
    options.online = GameOptions::Online::Host;
    options.onlinePort = kDefaultPort;
    // rfind with position 0 can match only at the start, so this asks whether the next argument
    // begins with a dash. In "--host --no-router" it does: the default port stays and --no-router
    // is left for the main loop.
    if (i + 1 < arguments.size() && arguments[i + 1].rfind("-", 0) != 0) {
        // A next argument without a dash has to be a port; "--host abc" fails here with a message
        // about ports instead of later as an unknown option.
        if (!readPort(arguments[i + 1], options.onlinePort)) {
            throw GameOptionsError("--host wants a port from 1 to 65535, not \"" +
                                   arguments[i + 1] + "\"");
        }
        ++i;
    }
}

// Takes the next argument as the target, whatever it begins with, since unlike --host's port it is
// required. readJoinTarget gets the host and port fields to fill and tells a mistyped code from
// text that is neither a code nor an address, so each gets its own message.
void readJoinOption(const std::vector<std::string>& arguments, std::size_t& i,
                    GameOptions& options) {
    if (i + 1 == arguments.size()) throw GameOptionsError("--join needs HOST[:PORT] or CODE");
    const std::string& value = arguments[++i];
    options.online = GameOptions::Online::Join;
    switch (readJoinTarget(value, options.onlineHost, options.onlinePort)) {
        case InviteReading::Read:
            return;
        case InviteReading::Mistyped:
            throw GameOptionsError("\"" + value + "\" is not an invite code: one of its symbols " +
                                   "is mistyped");
        case InviteReading::NotACode:
            throw GameOptionsError("--join wants HOST[:PORT] or CODE, not \"" + value + "\"");
    }
}

// --relay's server, or its user or password.
void readRelayOption(const std::vector<std::string>& arguments, std::size_t& i,
                     GameOptions& options) {
    // The option's name is kept before i moves on, because the branches below still need it after
    // the value has been taken.
    const std::string& option = arguments[i];
    if (i + 1 == arguments.size()) throw GameOptionsError(option + " needs a value");
    const std::string& value = arguments[++i];
    if (option == "--relay-user") {
        options.relayUser = value;
    } else if (option == "--relay-password") {
        options.relayPassword = value;
    } else {
        // The port starts at the default before the address is read. This local record keeps user
        // and password empty; those come from their own options.
        RelayConfig relay = {"", kDefaultRelayPort, "", ""};
        if (!readRelayAddress(value, relay)) {
            throw GameOptionsError("--relay wants turn:HOST[:PORT], not \"" + value + "\"");
        }
        // Only host and port are copied, so --relay given after --relay-user or --relay-password
        // does not wipe the credentials already read.
        options.relayHost = relay.host;
        options.relayPort = relay.port;
    }
}

// An online run plays one seat: a computer can drive only that one, and nothing is watched.
void checkOnlineOptions(const GameOptions& options) {
    // Without --host or --join both seats are local, and any drivers or replay may stand.
    if (options.online == GameOptions::Online::None) return;
    if (!options.replayPath.empty()) {
        throw GameOptionsError("--replay cannot be given with --host or --join");
    }
    // An index into drivers, not a player number: a host plays seat 0, so the other is 1, and a
    // joiner has it the other way round. "--join HOST --computer 1:easy" sets drivers[0] and is
    // refused, while "--computer 2:easy" passes.
    const int otherPlayer = options.online == GameOptions::Online::Host ? 1 : 0;
    if (options.drivers[otherPlayer] != Driver::Human) {
        throw GameOptionsError(
            std::string("--computer ") + (otherPlayer == 0 ? "1" : "2") +
            " names the other machine's player: " +
            (otherPlayer == 0 ? "--join plays player 2" : "--host plays player 1"));
    }
}

// --export-video REPLAY OUT, then --size WxH wherever it stands, kept for the export to check.
void readExportOption(const std::vector<std::string>& arguments, std::size_t& i,
                      GameOptions& options) {
    // Both i + 1 and i + 2 must exist: with "--export-video a" alone, i is 0 and 2 >= 1 throws.
    if (i + 2 >= arguments.size()) throw GameOptionsError("--export-video needs REPLAY OUT");
    // Put in front so that the order on the command line does not matter: "--size 640x480
    // --export-video a b" still yields a, b, --size, 640x480.
    options.exportArguments.insert(options.exportArguments.begin(),
                                   {arguments[i + 1], arguments[i + 2]});
    i += 2;
}

// The export runs instead of the game: nothing else goes with it.
void checkExportOptions(const std::vector<std::string>& arguments, const GameOptions& options) {
    const bool sized = std::find(arguments.begin(), arguments.end(), "--size") != arguments.end();
    if (std::find(arguments.begin(), arguments.end(), "--export-video") == arguments.end()) {
        if (sized) throw GameOptionsError("--size is given with --export-video only");
        return;
    }
    // Everything that belongs to the export is in exportArguments except the word --export-video
    // itself, hence the + 1. "--export-video a b --size 640x480" has 5 arguments and 4 kept ones,
    // which fits; adding --no-record makes 6 and is refused, and so is --help.
    if (options.exportArguments.size() + 1 != arguments.size()) {
        throw GameOptionsError("--export-video takes no other option than --size");
    }
}

}  // namespace

// Walks the arguments once, each option's branch moving i past the values it takes, and leaves the
// rules between options until the end because options may come in any order. Any failure throws,
// so a caller never gets half-read options.
GameOptions readGameOptions(const std::vector<std::string>& arguments) {
    GameOptions options;
    // Needed beside exportArguments, which may already be filled by an earlier --size and so
    // cannot tell whether --export-video was given.
    bool exporting = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "-h" || option == "--help") {
            // Reading goes on after --help, so a mistake elsewhere on the line still throws.
            options.help = true;
            continue;
        }
        if (option == "--no-settings") {
            options.noSettings = true;
            continue;
        }
        if (option == "--computer") {
            if (i + 1 == arguments.size()) throw GameOptionsError("--computer needs a value");
            readComputerSeat(arguments[++i], options);
            continue;
        }
        if (option == "--no-record") {
            options.record = false;
            continue;
        }
        if (option == "--no-router") {
            options.askRouter = false;
            continue;
        }
        if (option == "--stun") {
            std::string host;
            std::uint16_t port = 0;
            // The address is parsed only to refuse a malformed one early; host and port are
            // dropped and the text is stored as given.
            if (i + 1 == arguments.size() ||
                !readHostAndPort(arguments[i + 1], host, port, kDefaultStunPort)) {
                throw GameOptionsError("--stun wants HOST[:PORT] of a STUN server");
            }
            options.stunServer = arguments[++i];
            continue;
        }
        if (option == "--trace") {
            options.tracePath = valueOf(arguments, i);
            continue;
        }
        if (option == "--replay") {
            options.replayPath = valueOf(arguments, i);
            continue;
        }
        if (option == "--export-video") {
            if (exporting) throw GameOptionsError("--export-video is given only once");
            exporting = true;
            readExportOption(arguments, i, options);
            continue;
        }
        if (option == "--size") {
            if (i + 1 == arguments.size()) throw GameOptionsError("--size needs WIDTHxHEIGHT");
            // The option's name is kept along with its value, and the value is not looked at here.
            options.exportArguments.insert(options.exportArguments.end(), {option, arguments[++i]});
            continue;
        }
        // Has to stand before the --host and --join branches, which set online: the second of
        // either kind finds it set and is refused.
        if ((option == "--host" || option == "--join") &&
            options.online != GameOptions::Online::None) {
            throw GameOptionsError("--host and --join are given only once, one of them");
        }
        if (option == "--relay" || option == "--relay-user" || option == "--relay-password") {
            readRelayOption(arguments, i, options);
            continue;
        }
        if (option == "--host") {
            readHostOption(arguments, i, options);
            continue;
        }
        if (option == "--join") {
            readJoinOption(arguments, i, options);
            continue;
        }
        // Also reached by a stray value no option took, such as a second word after --trace FILE.
        throw GameOptionsError("unknown option \"" + option + "\"");
    }
    // Run after the loop, when the seats, the replay and the online mode are all final.
    checkOnlineOptions(options);
    // Credentials without a server on the same command line are refused, in whichever order the
    // relay options came.
    if (options.relayHost.empty() &&
        (!options.relayUser.empty() || !options.relayPassword.empty())) {
        throw GameOptionsError("--relay-user and --relay-password go with --relay");
    }
    // Takes the raw arguments too, because the options record alone does not show what else was
    // given beside the export.
    checkExportOptions(arguments, options);
    return options;
}

// The same usage lines also open gameHelpText, as a separate literal, so a new or changed option
// has to be entered in both. The text is a string literal: it lives for the whole run and is not
// to be freed.
const char* gameUsageText() {
    return "usage: cycle-arena [--computer PLAYER:SKILL]... [--help] [--no-settings]\n"
           "                   [--no-record] [--trace FILE] [--replay FILE]\n"
           "                   [--host [PORT] [--no-router] [--stun HOST[:PORT]] |\n"
           "                    --join HOST[:PORT]|CODE]\n"
           "                   [--relay turn:HOST[:PORT] --relay-user NAME --relay-password "
           "WORD]\n"
           "       cycle-arena --export-video REPLAY OUT [--size WxH]\n";
}

// The ports, sizes and limits named in this text are typed in, not taken from constants such as
// kDefaultPort, so changing a default means changing its words here as well.
const char* gameHelpText() {
    return "usage: cycle-arena [--computer PLAYER:SKILL]... [--help] [--no-settings]\n"
           "                   [--no-record] [--trace FILE] [--replay FILE]\n"
           "                   [--host [PORT] [--no-router] [--stun HOST[:PORT]] |\n"
           "                    --join HOST[:PORT]|CODE]\n"
           "                   [--relay turn:HOST[:PORT] --relay-user NAME --relay-password WORD]\n"
           "       cycle-arena --export-video REPLAY OUT [--size WxH]\n"
           "\n"
           "A two-player split-screen arena game. Player 1 plays with the mouse in the upper\n"
           "view, player 2 with a joystick or the keyboard in the lower view.\n"
           "\n"
           "Every run is recorded as a replay in $XDG_DATA_HOME/cycle-arena/replays\n"
           "(~/.local/share/cycle-arena/replays by default); the newest 50 are kept.\n"
           "\n"
           "options:\n"
           "  --computer PLAYER:SKILL\n"
           "                  the game drives player PLAYER (1 or 2) at SKILL (easy, normal or\n"
           "                  hard); give it twice and the game plays itself. The Players menu\n"
           "                  changes the drivers during play.\n"
           "  -h, --help      print this help and exit\n"
           "  --no-settings   start from the default choices and save none of them\n"
           "  --no-record     record no replay of this run\n"
           "  --trace FILE    write the game state after every pass to FILE (JSON Lines, as\n"
           "                  arena-sim writes it)\n"
           "  --replay FILE   watch the replay FILE instead of playing: Esc pauses, the right\n"
           "                  arrow steps a frame while paused, 1, 2 and 4 set the speed, F1\n"
           "                  quits\n"
           "  --host [PORT]   host an online match on PORT (28760 unless given) and wait for\n"
           "                  the other player; you ride player 1 (red). The game asks your\n"
           "                  router to open the port (UPnP, NAT-PMP) and shows the invite to\n"
           "                  give the other player\n"
           "  --no-router     with --host: ask no router to open the port\n"
           "  --stun HOST[:PORT]\n"
           "                  when the router does not tell the public address, ask the STUN\n"
           "                  server HOST (port 3478 unless given) for it; kept in the settings\n"
           "  --join HOST[:PORT] | CODE\n"
           "                  join the online match hosted at HOST (a name or an address;\n"
           "                  [v6 address]:PORT) on PORT (28760 unless given), or at the host's\n"
           "                  invite CODE (XXXX-XXXX-XXX); you ride player 2 (blue). With\n"
           "                  --computer for your own player the game rides it\n"
           "  --relay turn:HOST[:PORT] --relay-user NAME --relay-password WORD\n"
           "                  meet the other player through the TURN server at HOST (port 3478\n"
           "                  unless given) with these credentials, when no direct path exists:\n"
           "                  the host shows the relay address to join; the joiner gives the same\n"
           "                  server\n"
           "  --export-video REPLAY OUT\n"
           "                  make the replay REPLAY into the video OUT without a window, 60\n"
           "                  frames a second with its sounds: OUT.webm (VP9 and Opus) or\n"
           "                  OUT.mp4 (H.264 and AAC); Ctrl+C stops it and writes nothing\n"
           "  --size WxH      the video's size in pixels (1280x720 unless given)\n"
           "\n"
           "The menu's choices, the window, the volume and the controls are kept in\n"
           "$XDG_CONFIG_HOME/cycle-arena/settings.json (~/.config/... by default); gamepad\n"
           "mappings of your own go in gamecontrollerdb.txt beside it.\n"
           "\n"
           "exit status: 0 when the game was quit, 1 when its window could not be opened,\n"
           "2 for a command line it cannot run with or a trace file it cannot write.\n";
}
