#!/usr/bin/env bash
# Mechanical checks of the code's borders: SDL and ImGui only in platform/ implementation files,
# no GL in the game logic, no rand(, no extern in .cpp files.
set -u
cd "$(dirname "$0")/../.."
status=0
fail() { echo "$1"; echo "$2" | head -10; status=1; }

hits=$(grep -rnE '#include *[<"](SDL|imgui|backends/)' --include='*.cpp' --include='*.h' \
        app game cycles render devices tools bench 2>/dev/null | grep -v '^tools/' | grep -v '^bench/')
[ -z "$hits" ] || fail "SDL or ImGui included outside platform/:" "$hits"

hits=$(grep -rnE '#include *[<"](SDL|imgui|backends/)' platform/*.h 2>/dev/null)
[ -z "$hits" ] || fail "A platform interface header includes SDL or ImGui:" "$hits"

hits=$(grep -rnE '#include *[<"](GL/|SDL|imgui)' game cycles computer 2>/dev/null)
[ -z "$hits" ] || fail "The game logic includes a GL, SDL or ImGui header:" "$hits"

hits=$(grep -rnE '\brand *\(' --include='*.cpp' --include='*.h' app game cycles computer render devices platform tools 2>/dev/null)
[ -z "$hits" ] || fail "rand( is not used in the game:" "$hits"

hits=$(grep -rnE '^\s*extern\b' --include='*.cpp' app game cycles computer render devices platform 2>/dev/null | grep -v 'extern "C"')
[ -z "$hits" ] || fail "extern belongs in headers only:" "$hits"

# The computer players read the game record and nothing above it: no app/, render/ or platform/.
hits=$(grep -rnE '#include *"(app|render|platform)/' computer 2>/dev/null)
[ -z "$hits" ] || fail "computer/ includes only game/, cycles/ and its own headers:" "$hits"

# Their chance comes from the seeded generator and their time from the game's frames alone.
hits=$(grep -rnE 'random_device|chrono|time\(|clock\(|counter\.h' computer 2>/dev/null)
[ -z "$hits" ] || fail "computer/ reads no clock and no unseeded randomness:" "$hits"

hits=$(grep -rnE '\bgl[A-Z][A-Za-z0-9]*\s*\(|\bglu[A-Z][A-Za-z0-9]*\s*\(' --include='*.cpp' game cycles devices 2>/dev/null | grep -v '^devices/texture')
[ -z "$hits" ] || fail "GL calls belong to render/, the texture loader and the shell:" "$hits"

exit $status
