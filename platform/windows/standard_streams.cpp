// The C runtime opens the standard streams in text mode (LF written as CR LF, ^Z read as the
// end): binary mode gives Linux's bytes. A reader gone already shows as a write error here.
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace platform {

void useByteStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace platform
