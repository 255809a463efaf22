#!/usr/bin/env bash
# Reads what the conversion manager's tests left (expected.txt lists each
# file with what it must be) with the field's tools: ffprobe for the video
# codec, picture size, frame rate and sound, ffmpeg -xerror for a whole
# decode, the mean PSNR against the source where both have the same rate,
# a re-multiplexed file's streams against its source's, and the frames of
# copied sections.
set -uo pipefail
sources="$1" out="$2"
list="$out/expected.txt"
[ -s "$list" ] || { echo "FAIL: no conversions were left in $out"; exit 1; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
probe() { ffprobe -v error -select_streams "$2" -show_entries "stream=$3" -of default=nw=1:nk=1 "$1" | head -1; }
stream() { ffmpeg -nostdin -v error -y -i "$1" -map "$2" -c copy -f "$3" "$4"; }

while read -r name codec width height rate arate psnr extra; do
    f="$out/$name"
    [ -s "$f" ] || { fail "$name: missing"; continue; }
    got="$(probe "$f" v:0 codec_name) $(probe "$f" v:0 width) $(probe "$f" v:0 height) $(probe "$f" v:0 r_frame_rate)"
    [ "$got" = "$codec $width $height $rate" ] || fail "$name: the video is $got, not $codec $width $height $rate"
    if [ "$arate" != - ]; then
        got="$(probe "$f" a:0 codec_name):$(probe "$f" a:0 sample_rate)"
        [ "$got" = "$arate" ] || fail "$name: the sound is '$got', not $arate"
        # What conversions code as Layer II: 224 kbit/s stereo.
        case "$arate $extra" in
        *" same:"* | *" frames:"* | pcm_dvd:*) ;;
        *)
            got="$(probe "$f" a:0 bit_rate) $(probe "$f" a:0 channels)"
            [ "$got" = "224000 2" ] || fail "$name: the sound is '$got' bit/s and channels, not 224000 2"
            ;;
        esac
    fi
    # Copied sections begin with packs as they are: their first sound packet
    # may start within a frame, which a player skips; their video decodes whole.
    map=0
    case "$extra" in frames:*) map=0:v ;; esac
    ffmpeg -nostdin -v error -xerror -i "$f" -map "$map" -f null - 2>"$f.decode" ||
        fail "$name: ffmpeg -xerror: $(head -3 "$f.decode")"
    # The video's bits over its frames' time: within the disc's rate, and
    # the decoder's buffer that a short clip fills before its first picture.
    frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames \
        -of default=nw=1:nk=1 "$f")
    bytes=$(ffmpeg -nostdin -v error -i "$f" -map 0:v -c copy -f rawvideo - | wc -c)
    case "$codec $width" in
    "mpeg1video 352") limit=1151929 buffer=327680 ;;
    "mpeg2video 480") limit=2600000 buffer=1835008 ;;
    *) limit=9800000 buffer=1835008 ;;
    esac
    bitrate=$(awk -v b="$bytes" -v n="$frames" -v r="$rate" \
        'BEGIN { split(r, q, "/"); printf "%d", n ? b * 8 * q[1] / q[2] / n : 0 }')
    awk -v b="$bytes" -v n="$frames" -v r="$rate" -v l="$limit" -v v="$buffer" \
        'BEGIN { split(r, q, "/"); exit !(b * 8 <= l * n * q[2] / q[1] + v) }' ||
        fail "$name: $bytes bytes of video in $frames frames, above $limit bit/s"
    db=""
    if [ "$psnr" != - ]; then
        db=$(ffmpeg -nostdin -i "$f" -i "$sources/$psnr" -lavfi \
            "[0:v]settb=AVTB,setpts=PTS-STARTPTS,format=yuv420p[a];[1:v]settb=AVTB,setpts=PTS-STARTPTS,scale=$width:$height:flags=bicubic,format=yuv420p[b];[a][b]psnr" \
            -f null - 2>&1 | sed -n 's/.*PSNR .* average:\([0-9.]*\).*/\1/p' | tail -1)
        awk -v d="${db:-0}" 'BEGIN { exit !(d + 0 >= 30) }' || fail "$name: PSNR ${db:-unknown} dB against $psnr"
    fi
    case "$extra" in
    same:*)
        src="$sources/${extra#same:}"
        stream "$f" 0:v rawvideo "$f.video" && stream "$src" 0:v rawvideo "$f.source.video" &&
            cmp -s "$f.video" "$f.source.video" || fail "$name: the video stream is not the source's"
        stream "$f" 0:a mp2 "$f.mp2" && stream "$src" 0:a mp2 "$f.source.mp2" &&
            cmp -s "$f.mp2" "$f.source.mp2" || fail "$name: the sound stream is not the source's"
        ;;
    frames:*)
        n=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames \
            -of default=nw=1:nk=1 "$f")
        [ "$n" = "${extra#frames:}" ] || fail "$name: $n frames, not ${extra#frames:}"
        ;;
    peak:*)
        got=$(ffmpeg -nostdin -i "$f" -map 0:a -af volumedetect -f null - 2>&1 |
            sed -n 's/.*max_volume: \(-*[0-9.]*\) dB.*/\1/p')
        awk -v g="${got:-99}" -v w="${extra#peak:}" 'BEGIN { d = g - w; exit !(d < 1 && d > -1) }' ||
            fail "$name: the sound peaks at ${got:-unknown} dB, not ${extra#peak:}"
        ;;
    esac
    echo "$name: $codec ${width}x$height at $rate, video $((bitrate / 1000)) kbit/s${db:+, PSNR $db dB against $psnr}"
done < <(tr -d '\r' <"$list")
[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "all conversions read back"
