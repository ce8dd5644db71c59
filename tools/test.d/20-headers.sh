#!/usr/bin/env bash
# Every header compiles on its own, so that including one never depends on what came before.
set -euo pipefail
cd "$(dirname "$0")/../.."
sdl_flags="$(pkg-config --cflags sdl2 SDL2_image SDL2_mixer freetype2)"
check() {
    local h="$1" include_root="." 
    case "$h" in Scripts/*) include_root="Scripts" ;; esac
    local rel="${h#"$include_root"/}"
    echo "#include \"$rel\"" | g++ -std=c++20 -Wall -Wextra -Werror -fsyntax-only -I. -IScripts $sdl_flags -x c++ - \
        || { echo "header does not compile on its own: $h"; return 1; }
}
export -f check
export sdl_flags
git ls-files '*.h' | grep -v '^tests/' | xargs -P "$(nproc)" -I{} bash -c 'check "$@"' _ {}
echo "headers: each compiles on its own"
