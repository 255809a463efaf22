#!/usr/bin/env bash
# Makes the video files the video tests read, with the distribution's
# ffmpeg: short MPEG-1 and MPEG-2 clips in the containers the library reads,
# a DVD title set cut into two VOBs, files it must refuse, and beside each
# what ffprobe says of it (NAME.probe: key=value lines).
set -euo pipefail
out="$1"
rm -rf "$out"
mkdir -p "$out"
cd "$out"

ff() { ffmpeg -v error -y "$@"; }
pal="testsrc2=size=720x576:rate=25"
ntsc="testsrc2=size=720x480:rate=30000/1001"
tone() { echo "sine=frequency=$1:sample_rate=$2:duration=$3"; }

# MPEG-1: an elementary stream and a system stream with layer II sound.
ff -f lavfi -i "testsrc2=size=352x288:rate=25:duration=2" -c:v mpeg1video -b:v 1500k -bf 2 -g 12 \
   -f mpeg1video m1v.m1v
ff -f lavfi -i "testsrc2=size=352x240:rate=30000/1001:duration=2" -f lavfi -i "$(tone 440 44100 2)" \
   -c:v mpeg1video -b:v 1150k -bf 2 -g 15 -c:a mp2 -b:a 224k -ac 2 -f mpeg m1sys.mpg
# The same with layer III sound.
ff -f lavfi -i "testsrc2=size=352x288:rate=25:duration=2" -f lavfi -i "$(tone 440 44100 2)" \
   -c:v mpeg1video -b:v 1150k -bf 2 -g 12 -c:a libmp3lame -b:a 128k -ac 2 -f mpeg m1sys-l3.mpg
# MPEG-2, PAL interlaced in both field orders, B pictures, open groups.
ff -f lavfi -i "$pal:duration=2" -f lavfi -i "$(tone 440 48000 2)" \
   -c:v mpeg2video -b:v 6M -bf 2 -g 12 -flags +ilme+ildct -top 1 -c:a mp2 -b:a 192k -ac 2 -f vob pal-tff.mpg
ff -f lavfi -i "$pal:duration=2" -c:v mpeg2video -b:v 6M -bf 2 -g 12 -flags +ilme+ildct -top 0 \
   -f mpeg2video pal-bff.m2v
# MPEG-2, NTSC progressive with closed groups (of 13 pictures: the encoder
# ends each with a reference picture), layer II and AC3 sound.
ff -f lavfi -i "$ntsc:duration=2" -f lavfi -i "$(tone 660 48000 2)" -map 0:v -map 1:a -map 1:a \
   -c:v mpeg2video -b:v 5M -bf 2 -g 15 -flags +cgop -sc_threshold 1000000000 -c:a:0 mp2 -b:a:0 192k -c:a:1 ac3 -b:a:1 192k -ac 2 \
   -f vob ntsc-closed.mpg
# A DVD title set (navigation packs, LPCM sound) cut into two VOBs.
ff -f lavfi -i "$pal:duration=3" -f lavfi -i "$(tone 550 48000 3)" -c:v mpeg2video -b:v 5M -bf 2 -g 12 \
   -flags +ilme+ildct -top 1 -af asetnsamples=n=480 -c:a pcm_s16be -ac 2 -f dvd dvd-whole.vob
mkdir -p dvdset
size=$(stat -c %s dvd-whole.vob)
half=$(( (size / 2048 / 2) * 2048 ))
head -c "$half" dvd-whole.vob > dvdset/VTS_01_1.VOB
tail -c +$((half + 1)) dvd-whole.vob > dvdset/VTS_01_2.VOB

# Flat colours, one a frame, coded without loss of their levels.
ff -f lavfi -i "color=black:s=64x64:r=25:d=0.4,format=yuv420p,geq=lum='16+mod(N*37\\,220)':cb='16+mod(N*53\\,225)':cr='16+mod(N*71\\,225)'" \
   -c:v mpeg2video -g 1 -qscale:v 1 -qmin 1 -intra_vlc 1 -f mpeg2video colours.m2v

# AVI: uncompressed, Microsoft Video 1 and Cinepak (whose encoder is slow:
# small and short), with PCM sound; ffmpeg's decode of each as 24-bit rows.
for codec in "rawvideo -pix_fmt bgr24" msvideo1 cinepak; do
  name=${codec%% *}
  ff -f lavfi -i "testsrc2=size=192x144:rate=25:duration=1" -f lavfi -i "$(tone 440 22050 1)" \
     -c:v $codec -c:a pcm_s16le -ac 2 -f avi "$name.avi"
  ff -i "$name.avi" -f rawvideo -pix_fmt bgr24 "$name.avi.rgb"
  ff -i "$name.avi" -map 0:a -c:a pcm_s16le -f wav "$name.avi.wav"
done

# Pictures, and ImageMagick's decode of each as 8-bit RGB.
ff -f lavfi -i "testsrc2=size=160x120" -frames:v 1 still.png
convert still.png -type TrueColor BMP3:still.bmp
convert still.png -quality 90 still.jpg
convert still.png still.gif
convert still.png -compress none still.tif
for f in still.png still.bmp still.jpg still.gif still.tif; do convert "$f" -depth 8 "rgb:$f.rgb"; done

# Small seeds of the mutation tests: a program stream with layer II sound,
# a DVD VOB with LPCM sound and an MPEG-1 video stream, a few pictures each.
ff -f lavfi -i "testsrc2=size=96x64:rate=25:duration=0.24" -f lavfi -i "$(tone 440 48000 0.24)" \
   -c:v mpeg2video -bf 2 -g 4 -flags +ilme+ildct -c:a mp2 -b:a 64k -ac 1 -f vob seed-ps.mpg
ff -f lavfi -i "testsrc2=size=96x64:rate=25:duration=0.24" -f lavfi -i "$(tone 440 48000 0.24)" \
   -c:v mpeg2video -bf 2 -g 4 -af asetnsamples=n=480 -c:a pcm_s16be -ac 1 -f dvd seed.vob
ff -f lavfi -i "testsrc2=size=96x64:rate=25:duration=0.24" -c:v mpeg1video -bf 2 -g 4 -f mpeg1video seed.m1v

# Files the library refuses: 4:2:2, above main level, AC3 as the only
# sound, MP4, a transport stream, field pictures, a program stream cut short.
ff -f lavfi -i "testsrc2=size=352x288:rate=25:duration=0.5" -c:v mpeg2video -pix_fmt yuv422p -f mpeg2video r422.m2v
ff -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=0.5" -c:v mpeg2video -b:v 8M -f mpeg2video rhigh.m2v
ff -f lavfi -i "testsrc2=size=352x288:rate=25:duration=1" -f lavfi -i "$(tone 440 48000 1)" \
   -c:v mpeg2video -c:a ac3 -ac 2 -f vob rac3.mpg
ff -f lavfi -i "testsrc2=size=352x288:rate=25:duration=0.5" -c:v mpeg4 -f mp4 rmp4.mp4
ff -f lavfi -i "testsrc2=size=352x288:rate=25:duration=0.5" -c:v mpeg2video -f mpegts rts.ts
ff -f lavfi -i "testsrc2=size=352x288:rate=25:duration=0.5" -c:v mpeg2video -f mpeg2video frame.m2v
python3 - <<'PY'
# Every picture coding extension says "top field" instead of "frame".
data = bytearray(open('frame.m2v', 'rb').read())
i = data.find(b'\x00\x00\x01\xb5')
while i >= 0:
    if data[i + 4] >> 4 == 8:
        data[i + 6] = (data[i + 6] & 0xFC) | 1
    i = data.find(b'\x00\x00\x01\xb5', i + 4)
open('rfield.m2v', 'wb').write(data)
PY
rm frame.m2v
size=$(stat -c %s pal-tff.mpg)
head -c $((size / 2 + 1000)) pal-tff.mpg > rcut.mpg

# The elementary streams as ffmpeg copies them out, for the demultiplexer.
ff -i ntsc-closed.mpg -map 0:v -c copy -f mpeg2video ntsc-closed.m2v.es
ff -i ntsc-closed.mpg -map 0:a:0 -c copy -f mp2 ntsc-closed.mp2.es
ff -i ntsc-closed.mpg -map 0:a:1 -c copy -f ac3 ntsc-closed.ac3.es

# ffmpeg's own decode of each clip the decoder is compared with, frame by
# frame as it decodes them (NAME.yuv, planar 4:2:0).
for f in m1v.m1v m1sys.mpg pal-tff.mpg pal-bff.m2v ntsc-closed.mpg dvd-whole.vob colours.m2v; do
  ff -i "$f" -map 0:v:0 -fps_mode passthrough -f rawvideo -pix_fmt yuv420p "$f.yuv"
done

# ffmpeg's decode of their sound (layers II and III, DVD LPCM).
for f in m1sys.mpg m1sys-l3.mpg pal-tff.mpg dvd-whole.vob; do
  ff -i "$f" -map 0:a:0 -c:a pcm_s16le -f wav "$f.wav"
done

# What ffprobe says of each: its first video stream (frames counted by
# decoding) and its audio streams.
for f in *.m1v *.m2v *.mpg *.vob; do
  ffprobe -v error -select_streams v:0 -count_frames \
          -show_entries stream=width,height,r_frame_rate,field_order,nb_read_frames -of default=nw=1 "$f" \
          > "$f.probe" 2>/dev/null || true
  echo "audio_streams=$(ffprobe -v error -select_streams a -show_entries stream=index -of csv=p=0 "$f" 2>/dev/null | wc -l)" \
       >> "$f.probe"
done
touch done
