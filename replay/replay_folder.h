// Where the game's own replays live and how many are kept: one file per run, named for the
// local date and time it started, in $XDG_DATA_HOME/cycle-arena/replays.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Replays kept in the folder; older ones are removed as a new one is kept.
inline constexpr std::size_t kKeptReplays = 50;

// The replay folder: $XDG_DATA_HOME/cycle-arena/replays, or ~/.local/share/cycle-arena/replays
// when XDG_DATA_HOME is unset or not an absolute path (%LOCALAPPDATA%\cycle-arena\replays on
// Windows: platform::userDataFolder); empty when HOME is unset too.
std::string replayFolder();

// The replay files of `folder` (names as the game gives them), newest first.
std::vector<std::string> replayFiles(const std::string& folder);

// A new file name in the replay folder (made when missing) for a recording starting now; empty,
// with one warning line on stderr, when there can be none.
std::string newReplayPath();

// Ends the keeping of a finished replay file: removed when not `keep`, else it stays with the
// newest kKeptReplays - 1 others of its folder (by name).
void keepNewestReplays(const std::string& path, bool keep);

// Whether this run records its replays: beginRunRecording was called (not with --no-record,
// nor while watching), whether or not its file could be made.
bool runRecordsReplays();

// Starts recording this run into a new file of the replay folder, which is made when missing.
// False, with one warning line on stderr, when it cannot be: the game plays on unrecorded.
bool beginRunRecording();

// Starts recording this run into a new file of the replay folder that begins with `prefix` (a
// watched replay's header and first `passes` passes, `ticks` of counter at `frequency`), the
// run's passes from now on following them. False, with one warning line on stderr, when it
// cannot be.
bool continueRunRecording(const std::string& prefix, std::int64_t passes, std::int64_t ticks,
                          std::int64_t frequency);

// The file this run records into; empty when it records none.
const std::string& runRecordingPath();

// Once after every local frame: counts each match won in it (a player's win sign coming up),
// for the recording's closing summary.
void countMatchesWon();

// Ends the run's recording, its summary with the last score and the matches each player won. A
// file that holds no pass (or met a write error) is removed;
// when it is kept, only the newest kKeptReplays of the folder remain.
void endRunRecording();
