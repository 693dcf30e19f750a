// Writing the current colour buffer to a PNG file, to look at what the render tests draw.
#pragma once

// Writes the whole 640 x 460 client, top row first, to `dir`/`name`.png when the environment
// variable CYCLE_ARENA_CAPTURE_DIR names a folder `dir`; does nothing otherwise.
void captureFrame(const char* name);
