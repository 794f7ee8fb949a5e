#!/bin/sh
# Regenerates resources/icons/horaveld-<size>.png from the SVG drawings beside them.
# The small sizes have drawings of their own: a scaled-down face turns to mud below 32 pixels.
set -eu

icons=$(cd "$(dirname "$0")/../resources/icons" && pwd)

if ! command -v rsvg-convert >/dev/null 2>&1; then
    echo "make-icons.sh: rsvg-convert not found; install the Debian package librsvg2-bin" >&2
    exit 1
fi

# drawing_for SIZE: the SVG drawn for that size.
drawing_for() {
    case $1 in
        16) echo horaveld-16.svg ;;
        24) echo horaveld-24.svg ;;
        32 | 48) echo horaveld-medium.svg ;;
        *) echo horaveld.svg ;;
    esac
}

for size in 16 24 32 48 64 128 256; do
    svg=$(drawing_for "$size")
    rsvg-convert --width "$size" --height "$size" --format png \
        --output "$icons/horaveld-$size.png" "$icons/$svg"
    echo "horaveld-$size.png <- $svg"
done
