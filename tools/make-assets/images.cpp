// The game's sixteen images: the neon floor tile, the lettered boundary wall, the score digits,
// the paused and winner signs and the two explosion bursts. Digits, signs and bursts are light
// on black, since the game turns their brightness into opacity or adds them onto the view.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "devices/load_tables.h"
#include "tools/make-assets/assets.h"
#include "tools/make-assets/bmp_writer.h"
#include "tools/make-assets/canvas.h"
#include "tools/make-assets/noise.h"
#include "tools/make-assets/stroke_font.h"

namespace {

// The floor repeats the tile every 20 world units: 128 texels keep its lines crisp up close.
constexpr int kGridSide = 128;
// One wall repeat is 800 × 130 world units, drawn from 512 × 128 texels: each texel is about
// 1.54 times as wide on the wall as it is high, so the lettering is drawn that much narrower.
constexpr int kWallWidth = 512;
constexpr int kWallHeight = 128;
constexpr float kWallSqueeze = 130.0f / 800.0f * kWallWidth / kWallHeight;
constexpr int kDigitSide = 64;
// The signs show 0.16 × 0.06 (8 : 3) from 256 × 128 texels (2 : 1).
constexpr int kSignWidth = 256;
constexpr int kSignHeight = 128;
constexpr float kSignSqueeze = 2.0f / (8.0f / 3.0f);
// The burst is drawn on a quad twice as wide as high standing on the floor, so a 2 : 1 image
// shows it undistorted, a dome rising from the middle of the bottom edge.
constexpr int kBurstWidth = 256;
constexpr int kBurstHeight = 128;

float smoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Distance from `at` to the nearest line of a grid of `period`, in the same units.
float distanceToGridLine(float at, float period) {
    const float within = std::fmod(at, period);
    return std::min(within, period - within);
}

Canvas gridTile() {
    Canvas tile(kGridSide, kGridSide);
    const Colour line = {0.25f, 0.95f, 1.0f};
    const Colour glow = {0.0f, 0.30f, 0.55f};
    const Colour fineLine = {0.05f, 0.28f, 0.45f};
    for (int y = 0; y < kGridSide; ++y) {
        for (int x = 0; x < kGridSide; ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            // The tile's edges carry the main lines, shared with the neighbouring tiles; a fine
            // line through the middle marks every 10 units.
            const float edge =
                std::min(distanceToGridLine(fx, kGridSide), distanceToGridLine(fy, kGridSide));
            const float middle = std::min(distanceToGridLine(fx + kGridSide / 2.0f, kGridSide),
                                          distanceToGridLine(fy + kGridSide / 2.0f, kGridSide));
            const float haze = fractalNoise(fx / 16, fy / 16, 3, 11) * 0.025f;
            Colour pixel = {0.008f + haze * 0.4f, 0.012f + haze * 0.6f, 0.045f + haze};
            pixel = pixel + glow * std::exp(-std::pow(edge / 7.0f, 2.0f));
            pixel = pixel + fineLine * std::exp(-std::pow(middle / 2.0f, 2.0f)) * 0.6f;
            pixel = mix(pixel, line, std::clamp(2.0f - edge + 0.5f, 0.0f, 1.0f));
            tile.at(x, y) = pixel;
        }
    }
    return tile;
}

Canvas wall() {
    Canvas canvas(kWallWidth, kWallHeight);
    for (int y = 0; y < kWallHeight; ++y) {
        for (int x = 0; x < kWallWidth; ++x) {
            const float shade = 1.0f - std::abs(y - kWallHeight / 2.0f) / kWallHeight;
            const float grain = fractalNoise(x / 24.0f, y / 12.0f, 4, 23) * 0.04f;
            canvas.at(x, y) = {0.03f * shade + grain * 0.5f, 0.02f * shade + grain * 0.3f,
                               0.10f * shade + grain};
        }
    }
    const StrokeStyle band = {2.0f, {1.0f, 0.35f, 0.85f}, 6.0f, {0.45f, 0.05f, 0.40f}};
    for (float y : {12.0f, 116.0f}) {
        paintStrokes(canvas, {{{-8, y}, {kWallWidth + 8.0f, y}}}, band);
    }
    // A diamond on the seam between two repeats, half on each edge so the halves meet.
    for (float x : {0.0f, static_cast<float>(kWallWidth)}) {
        const float cy = kWallHeight / 2.0f, rx = 18 * kWallSqueeze, ry = 18;
        paintStrokes(
            canvas, {{{x - rx, cy}, {x, cy + ry}, {x + rx, cy}, {x, cy - ry}, {x - rx, cy}}}, band);
    }
    const StrokeStyle letters = {3.5f, {1.0f, 0.92f, 0.65f}, 7.0f, {0.85f, 0.40f, 0.05f}};
    paintStrokes(
        canvas, textStrokes("CYCLE ARENA", kWallWidth / 2.0f, kWallHeight / 2.0f, 62, kWallSqueeze),
        letters);
    return canvas;
}

Canvas digit(int value) {
    Canvas canvas(kDigitSide, kDigitSide);
    const StrokeStyle style = {4.2f, {1, 1, 1}, 2.5f, {0.3f, 0.3f, 0.3f}};
    const std::string text(1, static_cast<char>('0' + value));
    paintStrokes(canvas, textStrokes(text, kDigitSide / 2.0f, kDigitSide / 2.0f, 46, 1.0f), style);
    return canvas;
}

// A rounded rectangle `inset` texels inside the sign, its corners drawn narrower by the same
// squeeze as the letters so that they come out round on the screen.
Polyline roundedFrame(float inset, float radius) {
    constexpr int kStepsPerCorner = 8;
    const float rx = radius * kSignSqueeze;
    const float left = inset + rx, right = kSignWidth - inset - rx;
    const float bottom = inset + radius, top = kSignHeight - inset - radius;
    const float corners[4][3] = {
        {right, top, 0}, {left, top, 90}, {left, bottom, 180}, {right, bottom, 270}};
    Polyline frame;
    for (const auto& [x, y, startDegrees] : corners) {
        for (int step = 0; step <= kStepsPerCorner; ++step) {
            const float degrees = startDegrees + step * 90.0f / kStepsPerCorner;
            const float radians = degrees * std::numbers::pi_v<float> / 180;
            frame.push_back({x + rx * std::cos(radians), y + radius * std::sin(radians)});
        }
    }
    frame.push_back(frame.front());
    return frame;
}

Canvas sign(const std::string& text) {
    Canvas canvas(kSignWidth, kSignHeight);
    const StrokeStyle frame = {2.2f, {0.85f, 0.85f, 0.85f}, 4.0f, {0.2f, 0.2f, 0.2f}};
    paintStrokes(canvas, {roundedFrame(7, 16)}, frame);
    const StrokeStyle letters = {5.0f, {1, 1, 1}, 4.0f, {0.35f, 0.35f, 0.35f}};
    paintStrokes(canvas, textStrokes(text, kSignWidth / 2.0f, kSignHeight / 2.0f, 46, kSignSqueeze),
                 letters);
    return canvas;
}

// A colour ramp by brightness: black at 0, then deep, middle, bright, and hot at kRampTop.
struct Ramp {
    Colour deep, middle, bright, hot;
};
constexpr float kRampTop = 1.5f;

Colour onRamp(const Ramp& ramp, float intensity) {
    const Colour stops[] = {{0, 0, 0}, ramp.deep, ramp.middle, ramp.bright, ramp.hot};
    const float at = std::clamp(intensity / kRampTop, 0.0f, 1.0f) * 4;
    const int below = std::min(static_cast<int>(at), 3);
    return mix(stops[below], stops[below + 1], at - below);
}

struct Ray {
    float angle, width, length, strength;
};

Canvas burst(const Ramp& ramp, std::uint32_t seed) {
    Random random{seed};
    Ray rays[28];
    for (Ray& ray : rays) {
        ray = {random.between(0.06f, 0.94f) * std::numbers::pi_v<float>,
               random.between(0.012f, 0.045f), random.between(0.5f, 0.97f),
               random.between(0.5f, 1.1f)};
    }
    Point sparks[36];
    for (Point& spark : sparks) {
        const float angle = random.between(0.05f, 0.95f) * std::numbers::pi_v<float>;
        const float radius = random.between(0.35f, 0.92f);
        spark = {radius * std::cos(angle), radius * std::sin(angle)};
    }

    Canvas canvas(kBurstWidth, kBurstHeight);
    const float scale = kBurstHeight;  // one unit of the burst's radius
    for (int y = 0; y < kBurstHeight; ++y) {
        for (int x = 0; x < kBurstWidth; ++x) {
            const float u = (x + 0.5f - kBurstWidth / 2.0f) / scale, v = (y + 0.5f) / scale;
            const float r = std::hypot(u, v), angle = std::atan2(v, u);
            const float turbulence = fractalNoise(u * 7 + 3, v * 7, 4, seed);
            float intensity = 2.2f * std::exp(-std::pow(r / (0.22f + 0.16f * turbulence), 2.0f));
            for (const Ray& ray : rays) {
                const float across = (angle - ray.angle) / ray.width;
                const float along = std::max(0.0f, 1 - r / ray.length);
                intensity += ray.strength * std::exp(-across * across) * std::pow(along, 0.8f);
            }
            const float ring = (r - 0.74f) / 0.05f;
            intensity += 0.55f * std::exp(-ring * ring) * (0.4f + turbulence);
            for (const Point& spark : sparks) {
                const float d = std::hypot(u - spark.x, v - spark.y) / 0.014f;
                intensity += 1.4f * std::exp(-d * d);
            }
            intensity *= 1 - smoothStep(0.88f, 0.99f, r);
            canvas.at(x, y) = onRamp(ramp, intensity);
        }
    }
    return canvas;
}

}  // namespace

bool writeImages(const std::string& folder) {
    const auto write = [&folder](const Canvas& canvas, ImageId image) {
        return writeBmp(canvas, folder + "/" + kImageLoads[image].fileName);
    };
    const Ramp fire = {
        {0.45f, 0.02f, 0.0f}, {1.0f, 0.28f, 0.0f}, {1.0f, 0.72f, 0.15f}, {1.0f, 1.0f, 0.85f}};
    const Ramp ice = {
        {0.0f, 0.04f, 0.40f}, {0.05f, 0.35f, 1.0f}, {0.35f, 0.80f, 1.0f}, {0.9f, 1.0f, 1.0f}};
    bool written = write(gridTile(), kGridImage) && write(wall(), kCharactersImage);
    for (int value = 0; value < kDigitImageCount && written; ++value) {
        written = write(digit(value), digitImage(value));
    }
    return written && write(sign("PAUSED"), kPausedImage) && write(sign("WINNER"), kWinnerImage) &&
           write(burst(fire, 0x5EED0001), kCrashImage) &&
           write(burst(ice, 0x5EED0002), kCrash2Image);
}
