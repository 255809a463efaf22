#!/bin/bash
# The slide-show benchmark: a show of 100 photos of 12 megapixels (2 s
# each, cuts, one music track) rendered for a PAL Video CD (render mode 7)
# by SlideRender.exe under Wine, and the same show made by single-threaded
# ffmpeg for the same target, in the same run. Prints both times.
# Usage: bench.sh <build folder> [work folder] [photos]
# The work folder (default /tmp/slidebench) is deleted at the end.
set -eu
build=$(cd "$1" && pwd)
work=${2:-/tmp/slidebench}
count=${3:-100}
seconds=2
mkdir -p "$work"
cd "$work"

echo "making $count photos of 4000 x 3000"
for ((i = 0; i < count; i++)); do
    [ -s "$(printf 'photo%03d.jpg' "$i")" ] && continue  # made by a run that stopped
    ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=4000x3000" -vf "hue=h=$((i * 37 % 360))" \
        -frames:v 1 -q:v 3 "$(printf 'photo%03d.jpg' "$i")"
done
length=$((count * seconds))
ffmpeg -nostdin -v error -y -f lavfi -i "sine=frequency=440:duration=$length" -ac 2 -ar 44100 music.wav

{
    echo "TalixSlideShow 1"
    for ((i = 0; i < count; i++)); do printf 'Item\nFile photo%03d.jpg\nDuration %d\nEnd\n' "$i" "$seconds"; done
    printf 'Sound\nFile music.wav\nEnd\n'
} >show.sls
for ((i = 0; i < count; i++)); do printf "file 'photo%03d.jpg'\nduration %d\n" "$i" "$seconds"; done >list.txt
printf "file 'photo%03d.jpg'\n" $((count - 1)) >>list.txt

now() { date +%s.%N; }

# Wine's start-up is not measured: a server of the prefix stays up.
WINEPREFIX=${WINEPREFIX:-$(sed -n 's/^WINEPREFIX="\${WINEPREFIX:-\(.*\)}"$/\1/p' "$build/wine-exec.sh")}
export WINEPREFIX
mkdir -p "$WINEPREFIX"
(wineserver -f -p60 >/dev/null 2>&1 &)  # gives way to one that serves the prefix already
"$build/wine-exec.sh" "$build/bin/SlideRender.exe" info show.sls >/dev/null

t0=$(now)
"$build/wine-exec.sh" "$build/bin/SlideRender.exe" video 7 show.sls slide.mpg 0 1 0 10 6 2>/dev/null
t1=$(now)
ffmpeg -nostdin -v error -y -threads 1 -filter_threads 1 -f concat -safe 0 -i list.txt -i music.wav \
    -vf "scale=352:288:force_original_aspect_ratio=decrease,pad=352:288:(ow-iw)/2:(oh-ih)/2,fps=25" \
    -t "$length" -target pal-vcd -threads 1 ffmpeg.mpg
t2=$(now)

ours=$(echo "$t1 - $t0" | bc)
theirs=$(echo "$t2 - $t1" | bc)
printf 'SlideRender (mode 7): %.1f s, %s bytes, %s\n' "$ours" "$(stat -c %s slide.mpg)" \
    "$(ffprobe -v error -show_entries format=duration -of csv=p=0 slide.mpg) s"
printf 'ffmpeg -threads 1 (pal-vcd): %.1f s, %s bytes, %s\n' "$theirs" "$(stat -c %s ffmpeg.mpg)" \
    "$(ffprobe -v error -show_entries format=duration -of csv=p=0 ffmpeg.mpg) s"
cd /
rm -rf "$work"
