// The standard streams of a tool that other programs drive through pipes.
#pragma once

namespace platform {

// Makes stdin and stdout carry bytes as they are (no CR LF translation on Windows) and makes a
// reader gone from stdout show as a write error instead of ending the program. Call before the
// first read or write.
void useByteStandardStreams();

}  // namespace platform
