#!/usr/bin/env bash
# Mechanical checks of the code's borders (docs/hacking.md explains them): SDL and ImGui only in
# platform/ implementation files; GL only in render/, the texture loader and three named
# platform files; the layers include only the layers below them; no include circle between two
# files; no C++ file of the layers over 400 lines; the game logic reads no input device snapshot;
# no rand(; no extern in .cpp files; the build names its sources; the logic calls none of the C
# library's transcendental functions.
# Usage: house_rules.sh [RULE...]   (no RULE: all of them)
set -u
cd "$(dirname "$0")/../.."

# The layers of the game's code.
layers="app settings replay online game cycles computer render devices platform net"

# The only files outside render/ that may include GL or call it: the texture loader, the
# window's context creation and its visual, the menu bar's GL state save and restore, the
# screenshot's read-back of the window, the offscreen read-back.
gl_files="devices/texture.cpp platform/sdl/sdl_window.cpp platform/sdl/x11_visual.cpp
          platform/sdl/sdl_menu_bar.cpp platform/sdl/sdl_screenshot.cpp
          platform/sim/sim_window.cpp"

# What each layer may include, by folder, or by file where only one or two headers are allowed.
# A layer always includes its own headers. The shell (app/) includes the features (settings/,
# replay/, online/); a feature includes of app/ only the shell's headers it names here.
allowed_app="settings replay online game cycles computer render devices platform net
             video/export_launch.h"
allowed_settings="app/menu.h app/drivers.h app/window_procedure.h online/online_texts.h devices
                  platform net"
allowed_replay="app/menu.h app/drivers.h app/frame.h app/seats.h app/shell_state.h
                settings/settings.h computer game devices platform net"
allowed_online="app/menu.h app/frame.h app/pause.h app/seats.h settings/settings_file.h replay game
                render devices platform net"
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
        app settings replay online game cycles computer render devices net
    grep -rnE '#include *[<"](SDL|imgui|backends/)' platform/*.h
}
describe_sdl="SDL and ImGui belong to platform/ implementation files:"

rule_gl() {
    local hits
    hits=$(grep -rnE '#include *<GL/|\bglu?[A-Z][A-Za-z0-9]*\s*\(' --include='*.cpp' \
        --include='*.h' app settings replay online game cycles computer devices platform net)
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
describe_includes="An include against the layers' direction (docs/hacking.md's table of layers:
app -> the features and everything below; settings, replay, online -> a few named shell headers
and the layers below; cycles -> game, devices; game -> devices; render reads game and the
texture loader; devices -> platform and the player command; net -> game, devices, platform):"

# The longest a C++ file of the layers may be, in lines: past it, it holds more than one concern.
longest_file=400

# A header and its implementation file are one unit (x.h, x.cpp), and so is a header of its own
# (no .cpp) that x.cpp includes and that includes x.h: a helper built on x for x's use alone. Every
# include of the layers, as "unit included-unit" lines.
unit_includes() {
    local layer
    for layer in $layers; do project_includes "$layer"; done |
        sed -E 's/:[0-9]+:/ /' |
        while read -r file header; do
            alone=0
            [ "${header%.h}" = "$header" ] || [ -f "${header%.h}.cpp" ] || alone=1
            echo "$file $header $alone"
        done |
        awk '
            { file[NR] = $1; header[NR] = $2; alone[$2] = $3; edge[$1 " " $2] = 1 }
            function unit(path) { sub(/\.(h|cpp)$/, "", path); return path }
            END {
                for (i = 1; i <= NR; ++i) {
                    owner = unit(file[i]) ".h"
                    if (file[i] ~ /\.cpp$/ && alone[header[i]] && edge[header[i] " " owner]) {
                        part[unit(header[i])] = unit(file[i])
                    }
                }
                for (i = 1; i <= NR; ++i) {
                    from = unit(file[i]); to = unit(header[i])
                    if (from in part) from = part[from]
                    if (to in part) to = part[to]
                    if (from != to) print from, to
                }
            }'
}

rule_circles() {
    unit_includes | tsort 2>&1 > /dev/null | awk '
        /contains a loop/ { if (loop != "") print loop; loop = ""; next }
        { sub(/^tsort: /, ""); loop = loop == "" ? $0 : loop " -> " $0 }
        END { if (loop != "") print loop }'
}
describe_circles="An include circle between files (a header, its .cpp and its helpers count as
one; these units include each other, directly or through the others):"

rule_lines() {
    local layer
    for layer in $layers; do
        find "$layer" \( -name '*.cpp' -o -name '*.h' \) -exec wc -l {} + | grep -v ' total$'
    done | awk -v longest="$longest_file" '$1 > longest {print $2 ": " $1 " lines"}'
}
describe_lines="A C++ file over $longest_file lines: split it by concern:"

rule_snapshots() {
    grep -rnE '#include *"devices/input_snapshots\.h"' game cycles computer
}
describe_snapshots="The game logic reads a player's command, never a device snapshot:"

rule_rand() {
    grep -rnE '\brand *\(' --include='*.cpp' --include='*.h' app settings replay online game \
        cycles computer render devices platform tools
}
describe_rand="rand( is not used in the game:"

rule_extern() {
    grep -rnE '^\s*extern\b' --include='*.cpp' app settings replay online game cycles computer \
        render devices platform | grep -v 'extern "C"'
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

all_rules="sdl gl includes circles lines snapshots rand extern chance globs libm"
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
