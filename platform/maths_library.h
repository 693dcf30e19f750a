// The C library that computes the logic's sines and cosines, which two machines must share to
// compute the same states.
#pragma once

namespace platform {

// The maths library's name and version, e.g. "2.36" for glibc 2.36; never null.
const char* mathsLibraryVersion();

}  // namespace platform
