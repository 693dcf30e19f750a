// Linux streams carry bytes as they are; only SIGPIPE needs turning off.
#include "platform/standard_streams.h"

#include <csignal>

namespace platform {

void useByteStandardStreams() {
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace platform
