#!/usr/bin/env bash
# Mechanical checks of the code's borders (docs/hacking.md explains them): SDL and ImGui only in
# platform/ implementation files; GL only in render/, the texture loader and three named
# platform files; the layers include only the layers below them; the game logic reads no input
# device snapshot; no rand(; no extern in .cpp files; the build names its sources; the logic
# calls none of the C library's transcendental functions.
# Usage: house_rules.sh [RULE...]   (no RULE: all of them)
set -u
cd "$(dirname "$0")/../.."

# The layers of the game's code.
layers="app game cycles computer render devices platform net"

# The only files outside render/ that may include GL or call it: the texture loader, the
# window's context creation and its visual, the menu bar's GL state save and restore, the
# offscreen read-back.
gl_files="devices/texture.cpp platform/sdl/sdl_window.cpp platform/sdl/x11_visual.cpp
          platform/sdl/sdl_menu_bar.cpp
          platform/sim/sim_window.cpp"

# What each layer may include, by folder, or by file where only one or two headers are allowed.
# A layer always includes its own headers; nothing but app/ includes app/.
allowed_app="game cycles computer render devices platform net"
allowed_cycles="game devices platform"
allowed_computer="game cycles"
allowed_game="devices platform"
allowed_render="game devices/texture.h devices/load_tables.h"
allowed_devices="platform game/player_command.h"
allowed_platform=""
allowed_net="game devices platform"

# Every `#include "folder/..."` in `layer`, as "file:line:header".
project_includes() {
    grep -rnoE '^\s*#\s*include\s*"[a-z_]+/[^"]+"' --include='*.cpp' --include='*.h' "$1" |
        sed -E 's/#\s*include\s*"([^"]+)"/\1/; s/:\s+/:/'
}

rule_sdl() {
    grep -rnE '#include *[<"](SDL|imgui|backends/)' --include='*.cpp' --include='*.h' \
        app game cycles computer render devices net
    grep -rnE '#include *[<"](SDL|imgui|backends/)' platform/*.h
}
describe_sdl="SDL and ImGui belong to platform/ implementation files:"

rule_gl() {
    local hits
    hits=$(grep -rnE '#include *<GL/|\bglu?[A-Z][A-Za-z0-9]*\s*\(' --include='*.cpp' --include='*.h' \
        app game cycles computer devices platform net)
    for file in $gl_files; do hits=$(echo "$hits" | grep -v "^$file:"); done
    [ -z "$hits" ] || echo "$hits"
}
describe_gl="GL belongs to render/, the texture loader and the named platform files:"

rule_includes() {
    local layer allowed line header target ok entry
    for layer in $layers; do
        allowed="allowed_$layer"
        allowed="$layer ${!allowed}"
        while IFS= read -r line; do
            [ -n "$line" ] || continue
            header=${line##*:}
            target=${header%%/*}
            ok=0
            for entry in $allowed; do
                if [ "$entry" = "$target" ] || [ "$entry" = "$header" ]; then ok=1; fi
            done
            [ "$ok" -eq 1 ] || echo "$line"
        done < <(project_includes "$layer")
    done
}
describe_includes="An include against the layers' direction (app -> game, cycles, render, devices,
platform, net; cycles -> game, devices; game -> devices; render reads game and the texture loader;
devices -> platform and the player command; net -> game, devices, platform; nothing includes
app/):"

rule_snapshots() {
    grep -rnE '#include *"devices/input_snapshots\.h"' game cycles computer
}
describe_snapshots="The game logic reads a player's command, never a device snapshot:"

rule_rand() {
    grep -rnE '\brand *\(' --include='*.cpp' --include='*.h' app game cycles computer render devices \
        platform tools
}
describe_rand="rand( is not used in the game:"

rule_extern() {
    grep -rnE '^\s*extern\b' --include='*.cpp' app game cycles computer render devices platform |
        grep -v 'extern "C"'
}
describe_extern="extern belongs in headers only:"

rule_chance() {
    grep -rnE 'random_device|chrono|time\(|clock\(|counter\.h' computer
}
describe_chance="The computer players draw chance from their seeded generator only and read no clock:"

rule_globs() {
    find . -name CMakeLists.txt -not -path './build*' -exec grep -nH 'file *( *GLOB' {} +
}
describe_globs="CMakeLists.txt files list their sources by name, not by file(GLOB):"

# The C library's transcendental functions round differently on different systems (and on
# different processors of one system); the logic uses exactSinCos (game/exact_trig.h) instead.
# sqrt, fmod, remainder and floor are exact everywhere and stay allowed.
rule_libm() {
    grep -rnE "(^|[^.>A-Za-z0-9_])(std::)?($libm_functions)[fl]?\s*\(" \
        --include='*.cpp' --include='*.h' game cycles computer net | grep -vE '^[^:]+:[0-9]+:\s*//'
}
libm_functions="sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|asinh|acosh|atanh|sincos|exp|exp2"
libm_functions+="|expm1|log|log2|log10|log1p|logb|pow|cbrt|hypot|erf|erfc|tgamma|lgamma"
describe_libm="The logic calls no C library trigonometry or other transcendental function (use
exactSinCos from game/exact_trig.h):"

all_rules="sdl gl includes snapshots rand extern chance globs libm"
rules="${*:-$all_rules}"
status=0
for rule in $rules; do
    if [[ " $all_rules " != *" $rule "* ]]; then
        echo "no such rule: $rule (rules: $all_rules)"
        exit 2
    fi
    hits=$("rule_$rule" 2> /dev/null)
    if [ -n "$hits" ]; then
        description="describe_$rule"
        echo "${!description}"
        echo "$hits" | head -20
        status=1
    fi
done
exit $status
