// A Linux game started from a desktop launcher has its stderr in the session's journal already.
#include "platform/run_log.h"

namespace platform {

void startRunLog() {}

void endRunLog(int) {}

}  // namespace platform
