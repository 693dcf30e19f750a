// Player cameras: look inputs, zoom, pitch limits, the quaternion view matrix, the camera point.
#include "cycles/camera.h"

#include "game/exact_trig.h"

namespace {

constexpr float kNarrowestZoomTest = 5.0f;  // zooming in stops once below this
constexpr float kZoomRate = 50.0f;          // degrees per second
constexpr float kEyeLead = 30.0f;           // camera point ahead of the cycle, world units

// Snap yaw by new direction 0..3. The extra degree (1, not 0) is deliberate: it is the yaw a
// round starts with too. Player 2's are player 1's plus 180 degrees (its view has a half turn).
constexpr float kSnapYaw[2][4] = {
    {kRoundStartYaw, 4.72984219f, 3.15904593f, 1.58824956f},
    {3.15904593f, 1.58824956f, kRoundStartYaw, 4.72984219f},
};

// One pitch limit: when it applies (by camera mode), which side it bounds, and its value.
enum class ModeTest { Any, NotFirstPerson, SkyCam, FirstPerson };
struct PitchLimit {
    ModeTest when;
    bool upper;  // true: pitch may not exceed it; false: may not go below it
    double degrees;
};

// Applied in this order. Player 2's camera is stored half turned, so its limits mirror player
// 1's in sign; the order of each list is as each player's own update checks them.
constexpr PitchLimit kPitchLimits[2][5] = {
    {{ModeTest::Any, false, -89},
     {ModeTest::NotFirstPerson, true, 11},
     {ModeTest::SkyCam, true, 2},
     {ModeTest::FirstPerson, false, -15},
     {ModeTest::FirstPerson, true, 89}},
    {{ModeTest::NotFirstPerson, false, -11},
     {ModeTest::Any, true, 89},
     {ModeTest::SkyCam, false, -2},
     {ModeTest::FirstPerson, true, 15},
     {ModeTest::FirstPerson, false, -89}},
};

bool limitApplies(ModeTest when, int player, float cameraDistance) {
    switch (when) {
        case ModeTest::Any:
            return true;
        case ModeTest::NotFirstPerson:
            return cameraDistance != kFirstPersonDistance;
        case ModeTest::SkyCam:
            return cameraDistance == kCameraDistanceSign[player] * kSkyCamDistance;
        case ModeTest::FirstPerson:
            return cameraDistance == kFirstPersonDistance;
    }
    return false;
}

}  // namespace

void updateZoom(int player, const PlayerCommand& command) {
    float& fieldOfView = gameState.players[player].fieldOfView;
    const float step = kZoomRate * gameState.frameDelta;
    if (command.zoom) {
        // Tested before the step, so the angle may end a little below 5: deliberate.
        if (fieldOfView >= kNarrowestZoomTest) fieldOfView = fieldOfView - step;
        return;
    }
    if (fieldOfView < kWidestFieldOfView) fieldOfView = fieldOfView + step;
    if (fieldOfView >= kWidestFieldOfView) fieldOfView = kWidestFieldOfView;
}

void updateLook(int player, CameraRig& camera, const PlayerCommand& command) {
    const float k = kLookDivisor[player];
    const float frameDelta = gameState.frameDelta;
    const float cameraDistance = gameState.players[player].cameraDistance;

    camera.pitch = camera.pitch + command.lookPitch / k * frameDelta;
    for (const PitchLimit& limit : kPitchLimits[player]) {
        if (!limitApplies(limit.when, player, cameraDistance)) continue;
        const double bound = limit.degrees * kRadiansPerDegree;
        const bool outside = limit.upper ? camera.pitch > bound : camera.pitch < bound;
        if (outside) camera.pitch = static_cast<float>(bound);
    }
    camera.yaw = camera.yaw + command.lookYaw / k * frameDelta;
    if (player == 1) camera.roll = 0.0f;
}

void buildViewMatrix(int player, const CameraRig& camera) {
    const SineCosine pitch = exactSinCos(camera.pitch / 2.0);
    const SineCosine yaw = exactSinCos(camera.yaw / 2.0);
    const SineCosine roll = exactSinCos(camera.roll / 2.0);
    const double sp = pitch.sine, cp = pitch.cosine;
    const double sy = yaw.sine, cy = yaw.cosine;
    const double sr = roll.sine, cr = roll.cosine;

    // The two players' quaternions differ only in the roll terms, which vanish while roll is 0.
    double qx, qy, qz, qw;
    if (player == 0) {
        qx = cr * sp * cy + sr * cp * sy;
        qy = cr * cp * sy - sr * sp * cy;
        qz = sr * cp * cy - cr * sp * sy;
        qw = cr * cp * cy + sr * sp * sy;
    } else {
        qx = sp * cy * cr - cp * sy * sr;
        qy = cp * sy * cr + sp * cy * sr;
        qz = cp * cy * sr - sp * sy * cr;
        qw = cp * cy * cr + sp * sy * sr;
    }

    // The transposed (inverse) rotation of the quaternion, column by column.
    const double m[16] = {
        1 - 2 * (qy * qy + qz * qz),
        2 * (qx * qy - qw * qz),
        2 * (qx * qz + qw * qy),
        0,
        2 * (qx * qy + qw * qz),
        1 - 2 * (qx * qx + qz * qz),
        2 * (qy * qz - qw * qx),
        0,
        2 * (qx * qz - qw * qy),
        2 * (qy * qz + qw * qx),
        1 - 2 * (qx * qx + qy * qy),
        0,
        0,
        0,
        0,
        1,
    };
    float* viewMatrix = gameState.players[player].viewMatrix;
    for (int i = 0; i < 16; ++i) viewMatrix[i] = static_cast<float>(m[i]);
}

void placeEye(int player, CameraRig& camera, const CycleBody& cycle) {
    camera.x = cycle.x;
    camera.y = cycle.y;
    camera.z = cycle.z;
    switch (gameState.players[player].direction) {
        case 0:
            camera.z = cycle.z - kEyeLead;
            break;
        case 1:
            camera.x = cycle.x + kEyeLead;
            break;
        case 2:
            camera.z = cycle.z + kEyeLead;
            break;
        case 3:
            camera.x = cycle.x - kEyeLead;
            break;
    }
}

float snapYaw(int player, Direction direction) {
    return kSnapYaw[player][direction & 3];
}
