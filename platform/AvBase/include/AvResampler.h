#pragma once
// Band-limited sample-rate conversion of interleaved float frames: a
// polyphase bank of Kaiser-windowed sinc filters whose cut-off lies below
// the lower of the two Nyquist frequencies.  The converter keeps its place
// between calls, so that a stream converted piece by piece equals the same
// stream converted at once, and can be placed at any output frame.

#include <vector>

class AvResampler {
public:
    // False for a zero rate or channel count.
    bool init(int sourceRate, int targetRate, int channels);
    // The next output frame will be `outputFrame` (counted from the start
    // of the stream); returns the first source frame to push from there.
    unsigned long long seek(unsigned long long outputFrame);
    // Source frames still to push before `frames` more output frames can be
    // pulled.
    unsigned long long inputNeeded(unsigned frames) const;
    void push(const float* frames, unsigned count);
    // Writes up to `maxFrames` output frames; returns how many.
    unsigned pull(float* out, unsigned maxFrames);
    int channels() const { return m_channels; }

private:
    void buildFilter();
    void compact();

    int m_channels = 0;
    unsigned m_up = 1, m_down = 1;  // output : input = m_up : m_down
    unsigned m_downWhole = 1, m_downFraction = 0;  // m_down / m_up and m_down % m_up
    int m_half = 0;                 // taps each side of the centre
    unsigned m_phases = 1;          // filter phases in the table
    bool m_interpolate = false;     // phases between table rows
    std::vector<float> m_table;     // (m_phases + 1) rows of 2 * m_half taps
    std::vector<float> m_pairs;     // stereo: each tap twice, for both channels at once
    bool m_vector = false;          // the processor has SSE
    unsigned long long m_index = 0; // source frame at or left of the next output
    unsigned long long m_phase = 0; // the output's distance from it, in 1 / m_up
    // Source frames held, counted from m_half frames before the stream's
    // start (the filter sees silence there): frame n is held as n + m_half.
    unsigned long long m_bufStart = 0;
    std::vector<float> m_buf;
};
