// MinGW-w64's runtime, linked statically: its version is the one built in.
#include "platform/maths_library.h"

#include <_mingw.h>

namespace platform {

const char* mathsLibraryVersion() {
    return "mingw-w64 " __MINGW64_VERSION_STR;
}

}  // namespace platform
