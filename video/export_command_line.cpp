// Reading the export's command line.
#include "video/export_command_line.h"

#include <charconv>

#include "video/video_encoder.h"

namespace {

// The sizes a video may have, pixels: from a thumbnail to 4K. Even, as the codecs' colour
// planes are half the size each way.
constexpr std::int32_t kSmallestSide = 64;
constexpr std::int32_t kWidestVideo = 3840;
constexpr std::int32_t kTallestVideo = 2160;

const char* const kUsage = "usage: cycle-arena --export-video REPLAY OUT [--size WxH]";

// Accepts the text only if all of it is one number: "640px" parses as 640 but stops before the
// end, so it fails, as do an empty text, a leading space and a number too big for 32 bits. `side`
// may already hold a refused value when this returns false.
bool readSide(const std::string& text, std::int32_t most, std::int32_t& side) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, side);
    return error == std::errc() && stop == end && side >= kSmallestSide && side <= most &&
           side % 2 == 0;
}

void readSize(const std::string& value, ExportRequest& request) {
    // Splits at the first x: "1280x720" gives 1280 and 720, while in "1280x720x2" the height text
    // is "720x2", which readSide refuses.
    const std::size_t x = value.find('x');
    if (x == std::string::npos || !readSide(value.substr(0, x), kWidestVideo, request.width) ||
        !readSide(value.substr(x + 1), kTallestVideo, request.height)) {
        throw VideoError("--size wants WIDTHxHEIGHT, even numbers from 64 to 3840 by 2160, not \"" +
                         value + "\"");
    }
}

}  // namespace

ExportRequest readExportCommandLine(const std::vector<std::string>& arguments) {
    ExportRequest request;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--size") {
            if (i + 1 == arguments.size()) throw VideoError("--size needs WIDTHxHEIGHT");
            // Steps past the value so that the loop does not take it for a file name; a later
            // --size overrides an earlier one.
            readSize(arguments[++i], request);
        } else if (!arguments[i].empty() && arguments[i][0] == '-' && arguments[i] != "-") {
            // A lone "-" and an empty argument are not options; they count as names, and the check
            // below refuses an empty one.
            throw VideoError("unknown option \"" + arguments[i] + "\"\n" + kUsage);
        } else {
            names.push_back(arguments[i]);
        }
    }
    if (names.size() != 2 || names[0].empty() || names[1].empty()) {
        throw VideoError(std::string("--export-video needs a replay and a video file name\n") +
                         kUsage);
    }
    request.replayPath = names[0];
    request.videoPath = names[1];
    // Called only for its exception: an extension with no known format is refused here, before any
    // export work.
    containerFor(request.videoPath);
    return request;
}
