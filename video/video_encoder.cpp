// The encoder over libavformat, libavcodec, libswscale and libswresample. The muxer writes into
// a growing byte string through a seekable I/O context of our own (MP4 goes back to its header
// at the end); platform::replaceFile puts the bytes in place in one step.
#include "video/video_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/file_replace.h"

namespace {

// Bytes the muxer hands on at a time.
constexpr int kIoBufferBytes = 1 << 16;

// Bits each picture's pixel is given, on average: 6 Mbit/s at 1280 x 720 and 60 pictures a
// second, enough that the arena's thin lines and flat colours come through close to their pixels.
constexpr double kBitsPerPixel = 0.11;
constexpr std::int64_t kSoundBitRate = 128'000;

// Threads a picture encoder is given at most: beyond these a 720p picture gains little.
constexpr unsigned kMostEncoderThreads = 8;

// Pictures between two key frames: two seconds at 60 a second.
constexpr int kKeyFrameInterval = 120;

// What each container is made of.
struct ContainerCodecs {
    VideoContainer container;
    const char* extension;
    const char* muxer;
    const char* pictureEncoder;
    const char* soundEncoder;
};

constexpr ContainerCodecs kContainers[] = {
    {VideoContainer::WebM, ".webm", "webm", "libvpx-vp9", "libopus"},
    {VideoContainer::Mp4, ".mp4", "mp4", "libx264", "aac"},
};

const ContainerCodecs& codecsOf(VideoContainer container) {
    for (const ContainerCodecs& codecs : kContainers) {
        if (codecs.container == container) return codecs;
    }
    return kContainers[0];
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Throws VideoError saying `what` failed, with FFmpeg's reason when `code` is one.
void check(int code, const std::string& what) {
    if (code < 0) throw VideoError(what + ": " + errorText(code));
}

// The bytes of the file as the muxer writes them, with its write position.
struct MemoryOutput {
    std::string bytes;
    std::size_t position = 0;
};

int writeBytes(void* opaque, std::uint8_t* data, int size) {
    auto& out = *static_cast<MemoryOutput*>(opaque);
    const std::size_t end = out.position + static_cast<std::size_t>(size);
    if (end > out.bytes.size()) out.bytes.resize(end);
    std::memcpy(out.bytes.data() + out.position, data, static_cast<std::size_t>(size));
    out.position = end;
    return size;
}

std::int64_t seekBytes(void* opaque, std::int64_t offset, int whence) {
    auto& out = *static_cast<MemoryOutput*>(opaque);
    const auto size = static_cast<std::int64_t>(out.bytes.size());
    std::int64_t target = 0;
    switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return size;
        case SEEK_SET:
            target = offset;
            break;
        case SEEK_CUR:
            target = static_cast<std::int64_t>(out.position) + offset;
            break;
        case SEEK_END:
            target = size + offset;
            break;
        default:
            return AVERROR(EINVAL);
    }
    if (target < 0) return AVERROR(EINVAL);
    out.position = static_cast<std::size_t>(target);
    return target;
}

}  // namespace

VideoContainer containerFor(const std::string& path) {
    const std::string lower = lowerCase(path);
    for (const ContainerCodecs& codecs : kContainers) {
        if (endsWith(lower, codecs.extension)) return codecs.container;
    }
    throw VideoError("cannot tell the video format of " + path +
                     ": its name must end in .webm (VP9 and Opus) or .mp4 (H.264 and AAC)");
}

// What waits for the encoding thread: a picture, a stretch of sound, or the end.
struct Queued {
    std::vector<std::uint8_t> rgb;    // a picture, or empty
    std::vector<std::int16_t> sound;  // interleaved stereo frames, or empty
    bool end = false;                 // everything is queued: flush the codecs
};

// Items waiting at most: a few pictures drawn ahead of the encoder, no more held in memory.
constexpr std::size_t kQueuedItems = 8;

// One stream's encoder and where its packets go.
struct StreamCoder {
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
};

struct VideoEncoder::State {
    std::string path;
    VideoShape shape{};
    MemoryOutput output;
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    StreamCoder picture;
    StreamCoder sound;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVAudioFifo* fifo = nullptr;  // sound in the codec's sample format, waiting for a whole frame
    AVFrame* pictureFrame = nullptr;
    AVFrame* soundFrame = nullptr;
    AVPacket* packet = nullptr;
    std::int64_t picturesAdded = 0;
    std::int64_t soundFramesEncoded = 0;  // sound frames (per channel) handed to the codec
    // What the caller hands on, encoded by a thread of its own while the next picture is drawn.
    // The queue and the failure are shared under queueLock.
    std::mutex queueLock;
    std::condition_variable queueChanged;
    std::deque<Queued> queue;
    std::vector<std::vector<std::uint8_t>> spare;  // picture buffers done with
    std::string failure;                           // why encoding stopped; empty while it goes on
    bool dropped = false;  // the encoder is going away unfinished: the thread stops
    std::thread encoder;

    ~State() {
        if (encoder.joinable()) {
            {
                std::lock_guard lock(queueLock);
                dropped = true;
            }
            queueChanged.notify_all();
            encoder.join();
        }
        av_packet_free(&packet);
        av_frame_free(&soundFrame);
        av_frame_free(&pictureFrame);
        if (fifo) av_audio_fifo_free(fifo);
        swr_free(&resampler);
        sws_freeContext(scaler);
        avcodec_free_context(&sound.codec);
        avcodec_free_context(&picture.codec);
        avformat_free_context(format);
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
    }

    AVCodecContext* openCoder(StreamCoder& coder, const char* name) {
        const AVCodec* found = avcodec_find_encoder_by_name(name);
        if (!found)
            throw VideoError(std::string("this system's FFmpeg has no ") + name + " encoder");
        coder.codec = avcodec_alloc_context3(found);
        coder.stream = avformat_new_stream(format, nullptr);
        if (!coder.codec || !coder.stream) throw VideoError("not enough memory for the encoder");
        if (format->oformat->flags & AVFMT_GLOBALHEADER) {
            coder.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        return coder.codec;
    }

    void finishCoder(StreamCoder& coder, AVDictionary** options, const char* what) {
        check(avcodec_open2(coder.codec, coder.codec->codec, options),
              std::string("cannot open the ") + what + " encoder");
        av_dict_free(options);
        check(avcodec_parameters_from_context(coder.stream->codecpar, coder.codec),
              std::string("cannot describe the ") + what + " stream");
        coder.stream->time_base = coder.codec->time_base;
    }

    void setUpPicture(const ContainerCodecs& codecs) {
        AVCodecContext* c = openCoder(picture, codecs.pictureEncoder);
        c->width = shape.width;
        c->height = shape.height;
        c->time_base = AVRational{1, shape.framesPerSecond};
        c->framerate = AVRational{shape.framesPerSecond, 1};
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        c->gop_size = kKeyFrameInterval;
        c->bit_rate = static_cast<std::int64_t>(kBitsPerPixel * shape.width * shape.height *
                                                shape.framesPerSecond);
        c->thread_count = static_cast<int>(
            std::clamp(std::thread::hardware_concurrency(), 1u, kMostEncoderThreads));
        AVDictionary* options = nullptr;
        if (codecs.container == VideoContainer::WebM) {
            // Deliberate: VP9's real-time mode; its best modes take seconds a frame.
            av_dict_set(&options, "deadline", "realtime", 0);
            av_dict_set(&options, "cpu-used", "8", 0);
            av_dict_set(&options, "row-mt", "1", 0);
            av_dict_set(&options, "tile-columns", "2", 0);
        } else {
            av_dict_set(&options, "preset", "veryfast", 0);
        }
        finishCoder(picture, &options, "picture");
        scaler =
            sws_getContext(shape.width, shape.height, AV_PIX_FMT_RGB24, shape.width, shape.height,
                           AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        pictureFrame = av_frame_alloc();
        if (!scaler || !pictureFrame) throw VideoError("not enough memory for the pictures");
        pictureFrame->format = AV_PIX_FMT_YUV420P;
        pictureFrame->width = shape.width;
        pictureFrame->height = shape.height;
        check(av_frame_get_buffer(pictureFrame, 0), "not enough memory for a picture");
    }

    void setUpSound(const ContainerCodecs& codecs) {
        AVCodecContext* c = openCoder(sound, codecs.soundEncoder);
        const AVSampleFormat* formats = c->codec->sample_fmts;
        c->sample_fmt = formats ? formats[0] : AV_SAMPLE_FMT_FLTP;
        c->sample_rate = shape.soundRate;
        c->time_base = AVRational{1, shape.soundRate};
        c->bit_rate = kSoundBitRate;
        av_channel_layout_default(&c->ch_layout, 2);
        AVDictionary* options = nullptr;
        finishCoder(sound, &options, "sound");
        check(swr_alloc_set_opts2(&resampler, &c->ch_layout, c->sample_fmt, c->sample_rate,
                                  &c->ch_layout, AV_SAMPLE_FMT_S16, shape.soundRate, 0, nullptr),
              "cannot convert the sound");
        check(swr_init(resampler), "cannot convert the sound");
        fifo = av_audio_fifo_alloc(c->sample_fmt, 2, c->frame_size > 0 ? c->frame_size : 1024);
        soundFrame = av_frame_alloc();
        if (!fifo || !soundFrame) throw VideoError("not enough memory for the sound");
    }

    // Hands `frame` (null: the end) to `coder` and writes every packet it gives back.
    void encode(StreamCoder& coder, AVFrame* frame) {
        check(avcodec_send_frame(coder.codec, frame), "cannot encode");
        for (;;) {
            const int received = avcodec_receive_packet(coder.codec, packet);
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
            check(received, "cannot encode");
            // Deliberate: a picture lasts a frame. An encoder that leaves the duration out makes
            // the MP4 muxer end the track where the last picture starts, and players drop it.
            if (&coder == &picture && packet->duration == 0) packet->duration = 1;
            av_packet_rescale_ts(packet, coder.codec->time_base, coder.stream->time_base);
            packet->stream_index = coder.stream->index;
            check(av_interleaved_write_frame(format, packet), "cannot write " + path);
        }
    }

    void encodePicture(const std::uint8_t* rgb) {
        check(av_frame_make_writable(pictureFrame), "not enough memory for a picture");
        const std::uint8_t* source[] = {rgb};
        const int stride[] = {3 * shape.width};
        sws_scale(scaler, source, stride, 0, shape.height, pictureFrame->data,
                  pictureFrame->linesize);
        pictureFrame->pts = picturesAdded++;
        encode(picture, pictureFrame);
    }

    void encodeSound(const std::int16_t* samples, std::uint32_t frames) {
        const int outFrames = swr_get_out_samples(resampler, static_cast<int>(frames));
        std::uint8_t** converted = nullptr;
        check(av_samples_alloc_array_and_samples(&converted, nullptr, 2, outFrames,
                                                 sound.codec->sample_fmt, 0),
              "not enough memory for the sound");
        const auto* in = reinterpret_cast<const std::uint8_t*>(samples);
        const int made =
            swr_convert(resampler, converted, outFrames, &in, static_cast<int>(frames));
        const int written =
            made > 0 ? av_audio_fifo_write(fifo, reinterpret_cast<void**>(converted), made) : made;
        av_freep(&converted[0]);
        av_freep(&converted);
        check(made, "cannot convert the sound");
        if (written < made) throw VideoError("not enough memory for the sound");
        drainSound(false);
    }

    // The encoding thread: takes the queued pictures and sound in order until the end is
    // queued or the encoder is dropped. A failure is kept for the caller's next call.
    void encodeQueued() {
        for (;;) {
            Queued item;
            {
                std::unique_lock lock(queueLock);
                queueChanged.wait(lock, [this] { return dropped || !queue.empty(); });
                if (dropped) return;
                item = std::move(queue.front());
                queue.pop_front();
            }
            queueChanged.notify_all();
            try {
                if (failure.empty()) {
                    if (item.end) {
                        drainSound(true);
                        encode(sound, nullptr);
                        encode(picture, nullptr);
                    } else if (!item.rgb.empty()) {
                        encodePicture(item.rgb.data());
                    } else {
                        encodeSound(item.sound.data(),
                                    static_cast<std::uint32_t>(item.sound.size() / 2));
                    }
                }
            } catch (const VideoError& error) {
                std::lock_guard lock(queueLock);
                failure = error.what();
            }
            std::lock_guard lock(queueLock);
            if (!item.rgb.empty()) spare.push_back(std::move(item.rgb));
            if (item.end) return;
        }
    }

    // Queues `item`, once fewer than kQueuedPictures pictures wait. Throws the encoding
    // thread's failure, if it had one.
    void enqueue(Queued&& item) {
        std::unique_lock lock(queueLock);
        queueChanged.wait(lock, [this] { return queue.size() < kQueuedItems || !failure.empty(); });
        if (!failure.empty()) throw VideoError(failure);
        queue.push_back(std::move(item));
        lock.unlock();
        queueChanged.notify_all();
    }

    // A picture buffer of the shape's size: one the encoding thread is done with, or a new one.
    std::vector<std::uint8_t> pictureBuffer() {
        std::lock_guard lock(queueLock);
        if (spare.empty()) return std::vector<std::uint8_t>(pictureBytes());
        std::vector<std::uint8_t> buffer = std::move(spare.back());
        spare.pop_back();
        return buffer;
    }

    std::size_t pictureBytes() const {
        return static_cast<std::size_t>(shape.width) * static_cast<std::size_t>(shape.height) * 3;
    }

    // Encodes whole sound frames from the FIFO; at the end (`last`) the part that is left too.
    void drainSound(bool last) {
        const int frameSize =
            sound.codec->frame_size > 0 ? sound.codec->frame_size : av_audio_fifo_size(fifo);
        while (av_audio_fifo_size(fifo) >= frameSize || (last && av_audio_fifo_size(fifo) > 0)) {
            const int frames = std::min(frameSize, av_audio_fifo_size(fifo));
            av_frame_unref(soundFrame);
            soundFrame->nb_samples = frames;
            soundFrame->format = sound.codec->sample_fmt;
            soundFrame->sample_rate = sound.codec->sample_rate;
            check(av_channel_layout_copy(&soundFrame->ch_layout, &sound.codec->ch_layout),
                  "cannot convert the sound");
            check(av_frame_get_buffer(soundFrame, 0), "not enough memory for the sound");
            if (av_audio_fifo_read(fifo, reinterpret_cast<void**>(soundFrame->data), frames) !=
                frames) {
                throw VideoError("cannot convert the sound");
            }
            soundFrame->pts = soundFramesEncoded;
            soundFramesEncoded += frames;
            encode(sound, soundFrame);
        }
    }
};

VideoEncoder::VideoEncoder(const std::string& path, const VideoShape& shape)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.path = path;
    s.shape = shape;
    const ContainerCodecs& codecs = codecsOf(containerFor(path));
    // FFmpeg's own notes (versions, settings) would be mixed into the export's progress lines;
    // its errors reach the caller through VideoError.
    av_log_set_level(AV_LOG_QUIET);
    check(avformat_alloc_output_context2(&s.format, nullptr, codecs.muxer, nullptr),
          "cannot make a " + std::string(codecs.muxer) + " file");
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    if (!buffer) throw VideoError("not enough memory for the file");
    s.io = avio_alloc_context(buffer, kIoBufferBytes, 1, &s.output, nullptr, writeBytes, seekBytes);
    if (!s.io) {
        av_free(buffer);
        throw VideoError("not enough memory for the file");
    }
    s.format->pb = s.io;
    s.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    s.setUpPicture(codecs);
    s.setUpSound(codecs);
    s.packet = av_packet_alloc();
    if (!s.packet) throw VideoError("not enough memory for the encoder");
    check(avformat_write_header(s.format, nullptr), "cannot write the header of " + path);
    s.encoder = std::thread([&s] { s.encodeQueued(); });
}

void VideoEncoder::addPicture(const std::uint8_t* rgb) {
    State& s = *state_;
    Queued item;
    item.rgb = s.pictureBuffer();
    std::memcpy(item.rgb.data(), rgb, s.pictureBytes());
    s.enqueue(std::move(item));
}

void VideoEncoder::addSound(const std::int16_t* samples, std::uint32_t frames) {
    Queued item;
    item.sound.assign(samples, samples + 2 * static_cast<std::size_t>(frames));
    state_->enqueue(std::move(item));
}

VideoEncoder::~VideoEncoder() = default;

void VideoEncoder::finish() {
    State& s = *state_;
    Queued end;
    end.end = true;
    s.enqueue(std::move(end));
    s.encoder.join();
    if (!s.failure.empty()) throw VideoError(s.failure);
    check(av_write_trailer(s.format), "cannot finish " + s.path);
    avio_flush(s.io);
    const int error = platform::replaceFile(s.path, s.output.bytes);
    if (error != 0) throw VideoError("cannot write " + s.path + ": " + std::strerror(error));
}
