#!/bin/bash
# The job services' benchmark: two slide shows of 50 photos each (12
# megapixels, 2 s each, cross-fades, a music track each) made into a PAL
# DVD image through the service objects (DiscJobRun.exe under Wine), and
# beside it, in the same run, ffmpeg rendering the same shows for a DVD and
# dvdauthor authoring them, then genisoimage making the image.  Prints the
# times.
# Usage: bench.sh <build folder> [work folder] [photos per show]
# The work folder (default /tmp/discjobbench) is deleted at the end.
set -eu
build=$(cd "$1" && pwd)
work=${2:-/tmp/discjobbench}
count=${3:-50}
seconds=2
mkdir -p "$work"
cd "$work"

echo "making $((count * 2)) photos of 4000 x 3000"
for ((i = 0; i < count * 2; i++)); do
    [ -s "$(printf 'photo%03d.jpg' "$i")" ] && continue
    ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=4000x3000" -vf "hue=h=$((i * 37 % 360))" \
        -frames:v 1 -q:v 3 "$(printf 'photo%03d.jpg' "$i")"
done
length=$((count * seconds))
for s in 0 1; do
    ffmpeg -nostdin -v error -y -f lavfi -i "sine=frequency=$((440 + s * 110)):duration=$length" -ac 2 -ar 48000 "music$s.wav"
    {
        echo "TalixSlideShow 1"
        for ((i = s * count; i < (s + 1) * count; i++)); do
            printf 'Item\nFile photo%03d.jpg\nDuration %d\n' "$i" "$seconds"
            [ "$i" -gt $((s * count)) ] && printf 'Transition 1 0.5\n'
            printf 'End\n'
        done
        printf 'Sound\nFile music%d.wav\nEnd\n' "$s"
    } >"show$s.sls"
done

now() { date +%s.%N; }
WINEPREFIX=${WINEPREFIX:-$(sed -n 's/^WINEPREFIX="\${WINEPREFIX:-\(.*\)}"$/\1/p' "$build/wine-exec.sh")}
export WINEPREFIX
(wineserver -f -p60 >/dev/null 2>&1 &)
win() { local p=$1; echo "Z:${p//\//\\}"; }
"$build/wine-exec.sh" regsvr32 /s "$(win "$build/bin/TxDiscJobs.dll")"

t0=$(now)
"$build/wine-exec.sh" "$build/bin/DiscJobRun.exe" dvd "$(win "$work/jobwork")" "$(win "$work/jobs.iso")" \
    "$(win "$work/show0.sls")" "$(win "$work/show1.sls")"
t1=$(now)
# ffmpeg: the same shows with their cross-fades and music, for a PAL DVD.
for s in 0 1; do
    inputs=() filter="" last=""
    for ((i = s * count; i < (s + 1) * count; i++)); do
        inputs+=(-loop 1 -t "$seconds" -i "$(printf 'photo%03d.jpg' "$i")")
    done
    for ((k = 0; k < count; k++)); do
        filter+="[$k:v]scale=720:576:force_original_aspect_ratio=decrease,pad=720:576:(ow-iw)/2:(oh-ih)/2,setsar=16/15,fps=25,format=yuv420p[v$k];"
    done
    last="v0"
    for ((k = 1; k < count; k++)); do
        filter+="[$last][v$k]xfade=transition=fade:duration=0.5:offset=$(echo "$k * ($seconds - 0.5) + 0.0" | bc)[x$k];"
        last="x$k"
    done
    ffmpeg -nostdin -v error -y "${inputs[@]}" -i "music$s.wav" -filter_complex "${filter%;}" -map "[$last]" \
        -map "$count:a" -shortest -target pal-dvd "ff$s.mpg"
done
rm -rf ffdvd
VIDEO_FORMAT=PAL dvdauthor -o ffdvd -t ff0.mpg ff1.mpg >/dev/null 2>&1
VIDEO_FORMAT=PAL dvdauthor -o ffdvd -T >/dev/null 2>&1
genisoimage -quiet -dvd-video -V FFDVD -o ff.iso ffdvd
t2=$(now)

printf 'job services (DVD image of 2 x %d photos): %.1f s, %s bytes\n' "$count" "$(echo "$t1 - $t0" | bc)" \
    "$(stat -c %s jobs.iso)"
printf 'ffmpeg + dvdauthor + genisoimage: %.1f s, %s bytes\n' "$(echo "$t2 - $t1" | bc)" "$(stat -c %s ff.iso)"
cd /
rm -rf "$work"
