// glibc's version as it reports it at run time.
#include "platform/maths_library.h"

#include <gnu/libc-version.h>

namespace platform {

const char* mathsLibraryVersion() {
    return gnu_get_libc_version();
}

}  // namespace platform
