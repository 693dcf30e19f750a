// arena-sim's command line: --render DIR with its image selection, and --help.
#include "command_line.h"

#include <charconv>

namespace {

// A whole non-negative decimal number, or a CommandLineError naming `option`.
std::int64_t readCount(const std::string& text, const std::string& option) {
    // from_chars leaves the value untouched when it finds no number, so it starts out at a value
    // the check below refuses.
    std::int64_t value = -1;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // Each test catches a different input: "12x" parses as 12 but stops before the x, so `at` is
    // not `end`; "-5" parses whole and fails only the sign test; a number too large for 64 bits
    // sets `error`.
    if (text.empty() || error != std::errc() || at != end || value < 0) {
        throw CommandLineError(option + ": not a pass number: \"" + text + "\"");
    }
    return value;
}

// A comma-separated list of pass numbers, at least one.
std::vector<std::int64_t> readPassList(const std::string& text) {
    std::vector<std::int64_t> passes;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // For the last piece `comma` is npos, and the huge length that results is cut by substr to
        // the rest of the text. "10,200" gives 10, then 200 and the return; "10,,20" or a trailing
        // comma gives an empty piece, which readCount refuses.
        passes.push_back(readCount(text.substr(start, comma - start), "--render-passes"));
        if (comma == std::string::npos) return passes;
        start = comma + 1;
    }
}

}  // namespace

// Walks the arguments once, taking an option and its value together, and leaves the one rule that
// spans options until after the loop. A repeated option overwrites its earlier value, except
// --render-passes, whose lists add up. Help does not end the walk, so a bad argument after it
// still throws.
RunOptions readCommandLine(const std::vector<std::string>& arguments) {
    RunOptions options;
    bool selected = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "-h" || option == "--help") {
            options.help = true;
            continue;
        }
        // Checked before the value is fetched, so an unknown option in last place is reported as
        // unknown and not as lacking a value.
        if (option != "--render" && option != "--render-passes" && option != "--render-every" &&
            option != "--seeks") {
            throw CommandLineError("unknown option \"" + option + "\"");
        }
        if (i + 1 == arguments.size()) throw CommandLineError(option + " needs a value");
        // The increment steps over the value, so the loop does not read it as an option next.
        const std::string& value = arguments[++i];
        if (option == "--render") {
            if (value.empty()) throw CommandLineError("--render needs a folder");
            options.drawing = true;
            options.renderDir = value;
        } else if (option == "--render-passes") {
            const std::vector<std::int64_t> passes = readPassList(value);
            options.imagePasses.insert(options.imagePasses.end(), passes.begin(), passes.end());
            selected = true;
        } else if (option == "--seeks") {
            // Zero is accepted here, and means the same as leaving the option out.
            options.seeks = readCount(value, "--seeks");
        } else {
            options.imageEvery = readCount(value, "--render-every");
            // Zero is the field's mark for unset, so it cannot also be a spacing.
            if (options.imageEvery == 0) throw CommandLineError("--render-every needs 1 or more");
            selected = true;
        }
    }
    // Tested only once all arguments are read, so --render-every 5 may stand before --render DIR.
    // --seeks does not set `selected` and works without drawing.
    if (selected && !options.drawing) {
        throw CommandLineError("--render-passes and --render-every need --render DIR");
    }
    return options;
}

// main prints this on stderr after the message of a CommandLineError. The same two lines open the
// help text, so a new option has to be added to both.
const char* usageText() {
    return "usage: arena-sim [--render DIR [--render-passes LIST] [--render-every N]]"
           " [--seeks N] < scenario.jsonl > trace.jsonl\n";
}

// The exit statuses told here are set by constants and returns in main.cpp, and have to be changed
// together with them.
const char* helpText() {
    return "usage: arena-sim [--render DIR [--render-passes LIST] [--render-every N]]"
           " [--seeks N] < scenario.jsonl > trace.jsonl\n"
           "\n"
           "Runs the game's start-up, main loop, window procedure and frames on a scripted\n"
           "platform, driven by the JSON Lines scenario on stdin, and writes the game state\n"
           "after every pass to stdout as JSON Lines.\n"
           "\n"
           "  --render DIR          draw every frame on a real offscreen GL context, with the\n"
           "                        images read from the current folder, and write the client\n"
           "                        area of chosen passes to DIR/pass-NNNNNN.png (NNNNNN: the\n"
           "                        trace's pass number; DIR is made when missing). The trace\n"
           "                        is the same as without --render.\n"
           "  --render-passes LIST  write the passes of the comma-separated LIST (10,200,400)\n"
           "  --render-every N      write the passes 0, N, 2N, ...\n"
           "                        Without either, every pass is written; with both, either\n"
           "                        choice writes a pass. Passes with an empty client area\n"
           "                        write no image.\n"
           "  --seeks N             after the run, seek to N random passes as a watched replay\n"
           "                        seeks (the nearest kept snapshot restored, the passes\n"
           "                        from it played again) and check that each pass played\n"
           "                        again gives the trace line it gave; each seek's time on\n"
           "                        stderr, exit 4 when one differs\n"
           "  -h, --help            print this text\n"
           "\n"
           "Exit status: 0 when the scenario was read to its end or the game quit; 2 for an\n"
           "invalid scenario line (its number on stderr) or command line; 1 when --render\n"
           "cannot make its GL context, a surface of the client size, its folder or an image\n"
           "file, or when the trace cannot be written (a full disk, a closed pipe).\n";
}
