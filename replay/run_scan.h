// The watched run's passes and their recorded times, read from the file ahead of the watching:
// where each pass stands on the recorded counter, so that the timeline shows the run's length
// and a place on it names the pass to seek to.
#pragma once
#include <cstdint>
#include <string>

// Starts reading the replay at `path` (the one watched) from its start; nothing read yet.
void startRunScan(const std::string& path);

// Reads up to `lines` more lines. The scan ends where the watching ends: the file's end, the
// recorded quit, the first line that is not valid.
void scanRun(std::int64_t lines);

// Whether the scan has reached the run's end; the passes read so far.
bool runScanDone();
std::int64_t runScannedPasses();

// Counter ticks from the run's first reading to the start of pass `pass` (its reading; 0 for
// pass -1, the start-up); passes beyond those read count as the last one read.
std::int64_t runTicksAtPass(std::int64_t pass);

// The last pass read whose reading is at or before `ticks` after the first one; -1 before the
// first pass.
std::int64_t runPassAtTicks(std::int64_t ticks);

// The run's counter frequency, ticks per second (1 before a scan).
std::int64_t runScanFrequency();

// Closes the file and forgets the passes.
void stopRunScan();
