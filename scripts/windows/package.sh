#!/usr/bin/env bash
# Packs the Windows build of build-windows/ into the zip (the game, SDL2.dll, its images and
# sounds, the licence and a short README) and the NSIS installer of the same files, both in
# build-windows/packages/. Prints the installer's path on its last line.
#   package.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$top/build-windows
packages=$out/packages
version=$(sed -nE 's/^project\(cycle-arena VERSION ([0-9.]+) .*/\1/p' "$top/CMakeLists.txt")
stage=$packages/cycle-arena-$version

rm -rf "$packages"
mkdir -p "$stage"
files=(cycle-arena.exe SDL2.dll)
for file in "$out"/*.bmp "$out"/*.WAV; do files+=("$(basename "$file")"); done
for file in "${files[@]}"; do cp "$out/$file" "$stage/"; done
x86_64-w64-mingw32-strip "$stage"/*.exe
# Windows' own line ends in the texts a player opens.
sed 's/$/\r/' "$top/LICENSE" > "$stage/LICENSE.txt"
sed 's/$/\r/' "$top/packaging/windows/README.txt" > "$stage/README.txt"
files+=(LICENSE.txt README.txt)
cp "$out/cycle-arena.ico" "$packages/"

(cd "$packages" && zip -q -r -X "cycle-arena-$version-windows-x64.zip" "cycle-arena-$version")

# The installer installs exactly the staged files and its uninstaller removes exactly them.
: > "$packages/files.nsh"
: > "$packages/unfiles.nsh"
for file in "${files[@]}"; do
    echo "File \"\${STAGE}/$file\"" >> "$packages/files.nsh"
    echo "Delete \"\$INSTDIR\\$file\"" >> "$packages/unfiles.nsh"
done
installer=$packages/cycle-arena-$version-windows-x64-setup.exe
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DPACKAGES="$packages" -DOUTFILE="$installer" \
    "$top/packaging/windows/installer.nsi" > "$packages/makensis.log" ||
    { cat "$packages/makensis.log" >&2; exit 1; }
echo "$packages/cycle-arena-$version-windows-x64.zip"
echo "$installer"
