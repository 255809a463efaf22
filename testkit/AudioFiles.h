#pragma once
// WAV files made by tests, and the folder of the MP3 files that the audio
// tests' setup step makes with the distribution's encoder.

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace testkit {

// Interleaved samples in [-1, 1]: frames x channels.
std::vector<double> toneFrames(int rate, int channels, int frames, double frequency, double amplitude);

// A RIFF/WAVE file's bytes: tag 1 (PCM: 8, 16, 24 or 32 bits) or 3 (IEEE
// float, 32 bits), the samples rounded to the nearest step.
std::string wavFileBytes(WORD tag, int channels, int bits, int rate, const std::vector<double>& samples);

// A RIFF/WAVE file of the given chunks (four-character id, body) in order,
// each body padded to an even size.
std::string riffWave(const std::vector<std::pair<std::string, std::string>>& chunks);

// An AIFF file's bytes: 16-bit big-endian PCM, interleaved samples.
std::string aiffFileBytes(int channels, int rate, const std::vector<short>& samples);

// 16-bit samples of a PCM WAV file's data chunk (empty when there is none).
std::vector<short> wavSamples16(const std::string& fileBytes, int* channels = nullptr, int* rate = nullptr);

// Windows path of the folder named by the environment variable
// AUDIO_FIXTURES (a Unix path), without a trailing backslash; empty when
// the variable is not set.
std::string audioFixtures();

}  // namespace testkit
