// Recording a run as a replay: everything the platform handed to the game in each pass of the
// main loop (the counter, the messages from outside, the three device readings, the sound
// device's status answers), written as the scenario runner's JSON Lines so that `arena-sim`
// plays the run again pass for pass.
//
// The game starts and stops recording; the platform implementation reports what it delivers
// through the record* calls, each of which does nothing while no recording runs. Lines are
// buffered and written by a thread of the recorder's own, a few times a second and at the stop,
// so a frame never waits for the disk.
#pragma once
#include <cstdint>
#include <string>

#include "platform/input_source.h"
#include "platform/messages.h"

namespace platform {

// The replay format's version, written in every recording's header. Version 1 is the plain
// scenario; 2 adds the header's "version", the pass field "soundStatus" and the closing
// "summary" line.
inline constexpr std::int64_t kReplayFormatVersion = 2;

// Starts recording into the file at `path`, made or emptied. False, with one warning line on
// stderr, when the file cannot be made; the game then plays on unrecorded.
bool startRecording(const std::string& path);

// Starts recording into the file at `path` as startRecording does, the file beginning with
// `prefix`: a replay's header and its first `passes` passes, `ticks` of counter in all, which
// the passes recorded from now on follow. False as for startRecording.
bool continueRecording(const std::string& path, const std::string& prefix, std::int64_t passes,
                       std::int64_t ticks, std::int64_t counterFrequency);

// Ends the recording: the last pass is written, then the closing line
// {"summary": {"passes": N, "seconds": S, FIELDS}} (`fields`: more members of the summary,
// JSON text, may be empty), the file flushed and closed. Returns the number of passes the file
// holds; 0 when it holds none or a write failed (one warning line said so).
std::int64_t stopRecording(const std::string& fields = "");

// Whether a recording runs and has met no write error.
bool recordingActive();

// What the platform reports. The counter: its value when the game first read it, and its
// frequency (ticks per second).
void recordCounterStart(std::int64_t counter, std::int64_t frequency);

// Adds the field `name` with the JSON value `json` to the header (the game's own start-up facts,
// such as the settings it applied). Nothing when `json` is empty or the header is written.
void recordHeaderField(const std::string& name, const std::string& json);

// Which devices opened at start-up (each reported once, when the game opens it).
void recordKeyboardOpened(bool opened);
void recordMouseOpened(bool opened);
void recordJoystickOpened(bool opened);
void recordSoundDeviceOpened(bool opened);

// A pass of the main loop has taken in the window system's events and is about to take its
// message; the counter advanced by `ticks` since the previous pass (or since the start value).
// The messages recorded since the previous call belong to this pass: those the menu bar posts
// as a frame is presented are first seen by the next pass.
void recordPassStart(std::int64_t ticks);

// A message from outside the game (the window system, the menu bar) joined the queue. The
// first size message before any pass is the client size the window was made with.
void recordMessage(const Message& message);

// The game read a device in this pass and was given `reading`.
void recordKeyboard(const std::uint8_t (&keys)[256]);
void recordMouse(const MouseReading& reading);
void recordJoystick(const JoystickReading& reading);

// The game asked a sound buffer's status in this pass and was told `status`.
void recordSoundStatus(std::uint32_t status);

}  // namespace platform
