// Windows has no X server to refuse a request: a failing window or context set-up is reported
// by SDL's own calls, which the window's code checks.
#include "platform/sdl/x_error_report.h"

namespace platform::sdl {

void startReportingXErrors() {}

void stopReportingXErrors() {}

}  // namespace platform::sdl
