// Encoding pictures and sound into a video file with FFmpeg's libraries: WebM (VP9 and Opus) or
// MP4 (H.264 and AAC), chosen by the file name's extension. The file is made in memory and put
// in place whole when it is finished, so no half file is ever seen under its name.
#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

// The file's container and codecs.
enum class VideoContainer { WebM, Mp4 };

// A file that cannot be encoded or written; what() says why in one line.
struct VideoError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The container `path`'s extension names (".webm", ".mp4", any case). Throws VideoError naming
// the extensions known for any other name.
VideoContainer containerFor(const std::string& path);

// What goes into the file.
struct VideoShape {
    std::int32_t width;            // pixels, even
    std::int32_t height;           // pixels, even
    std::int32_t framesPerSecond;  // pictures a second
    std::int32_t soundRate;        // stereo frames of sound a second
};

// One video file being encoded. Pictures and sound are added in time order, each independent of
// the other's pace; finish writes the file. Destroyed unfinished, it leaves nothing behind.
class VideoEncoder {
   public:
    // Sets the codecs up for `path`. Throws VideoError when the extension is not known or a
    // codec cannot be had.
    VideoEncoder(const std::string& path, const VideoShape& shape);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // Adds the next picture: RGB bytes, top row first, width x height of the shape. Throws
    // VideoError when it cannot be encoded.
    void addPicture(const std::uint8_t* rgb);

    // Adds the next `frames` stereo frames of 16-bit sound (left, right interleaved). Throws
    // VideoError when they cannot be encoded.
    void addSound(const std::int16_t* samples, std::uint32_t frames);

    // Encodes what is still held and puts the file in its place. Throws VideoError when it
    // cannot be written (nothing is left behind then).
    void finish();

   private:
    struct State;
    std::unique_ptr<State> state_;
};
