#pragma once
// The maker's conversion library: silence in a PCM format, and PCM of 8,
// 16, 24 or 32 bits, any channel count and any rate converted to another
// such format, rounded to the nearest step and clipped at full scale.

#include <windows.h>
#include <mmreg.h>

// A conversion that keeps its place between calls (the resampler's filter
// reaches across the pieces of a stream).
struct VC_AUDIO_STREAM;

// Fills `bytes` bytes with silence of the format (0x80 for 8 bits, else 0).
// Returns the bytes filled.
int vcPCMFillSilence(void* buffer, DWORD bytes, const WAVEFORMATEX* format);

// NULL for a format that is not PCM of 8, 16, 24 or 32 bits.
VC_AUDIO_STREAM* vcAudioStreamOpen(const WAVEFORMATEX* source, const WAVEFORMATEX* target);
void vcAudioStreamClose(VC_AUDIO_STREAM* stream);
// The next frame the stream converts is target frame `targetFrame`; returns
// the first source frame to give it from there.
unsigned long long vcAudioStreamSeek(VC_AUDIO_STREAM* stream, unsigned long long targetFrame);
// Source frames the stream still needs before it can give `targetFrames`
// more target frames.
DWORD vcAudioStreamInputFor(VC_AUDIO_STREAM* stream, DWORD targetFrames);

// Converts `sourceBytes` of source PCM into at most `targetBytes` of target
// PCM and returns the bytes written, or -1 for formats it cannot convert.
// With a stream the source bytes continue those of the previous call and
// what cannot be written yet stays in the stream; without one the block
// stands alone and gives the target frames of its own length.
int vcAudioConvert(const WAVEFORMATEX* sourceFormat, const void* source, DWORD sourceBytes,
                   const WAVEFORMATEX* targetFormat, void* target, DWORD targetBytes, VC_AUDIO_STREAM* stream);
