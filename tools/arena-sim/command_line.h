// arena-sim's command line: the run's options and the help text.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// How a run is made.
struct RunOptions {
    bool drawing = false;                   // --render: frames draw on a real offscreen context
    std::string renderDir;                  // where the pass images go (drawing only)
    std::vector<std::int64_t> imagePasses;  // --render-passes: pass numbers to write
    std::int64_t imageEvery = 0;            // --render-every: write multiples of this; 0 unset
    bool help = false;                      // --help: print the help text and run nothing
    std::int64_t seeks = 0;  // --seeks: positions the seek check lands on after the run; 0 none
};

// A command line that cannot be run; what() says why.
struct CommandLineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name. Throws CommandLineError for an unknown option, a
// missing or invalid value, or an image selection without --render.
RunOptions readCommandLine(const std::vector<std::string>& arguments);

// The one-line usage and the full help text (options and exit statuses), both ending in '\n'.
const char* usageText();
const char* helpText();
