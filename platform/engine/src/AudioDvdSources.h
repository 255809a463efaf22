#pragma once
// The audio of an audio DVD's titles: each title reads its tracks in order
// (caller streams or WAV files) and serves them as 48 kHz 16-bit stereo,
// resampling 44.1 kHz and widening mono on the way.

#include <engine/AudioSourceInterfaces.h>
#include <engine/EngineInterfaces.h>

#include <dvdvideo/DvdFolder.h>

#include <memory>
#include <string>
#include <vector>

namespace txengine {

// One track's PCM in its own format.
class PcmInput {
public:
    virtual ~PcmInput() {}
    virtual HRESULT open() = 0;
    virtual HRESULT read(void* buffer, uint32_t len, uint32_t* got) = 0;
    virtual void close() = 0;
    uint32_t rate = 0;
    int channels = 0;
    uint64_t frames = 0;  // sample frames it holds
};

// A caller's IAudioSourceStream of 44.1 kHz 16-bit stereo.
std::unique_ptr<PcmInput> SourceStreamInput(IAudioSourceStream* stream);
// A WAV file of 16-bit PCM at 44.1 or 48 kHz, mono or stereo.
std::unique_ptr<PcmInput> WavFileInput(const std::string& path);
// A caller's title stream: its WAV header, then PCM.
std::unique_ptr<PcmInput> TitleStreamInput(IAudioStream* stream);

// Sample frames a track gives at 48 kHz.
uint64_t OutputFrames(const PcmInput& in);

// The title's audio: its tracks one after the other.
class TitleAudio : public dvdvideo::PcmSource {
public:
    // Opens every input (learning their sizes); the title's chapter starts
    // are those of its inputs unless chapters are given later.
    HRESULT open(std::vector<std::unique_ptr<PcmInput>> inputs);
    HRESULT read(void* buffer, uint32_t len, uint32_t* got) override;
    ~TitleAudio() override;
    dvdvideo::TitleInput input;

private:
    HRESULT fill(int16_t* out, uint32_t frames);
    std::vector<std::unique_ptr<PcmInput>> m_inputs;
    size_t m_current = 0;
    uint64_t m_producedInTrack = 0;
    // Resampling state of the current track (interleaved stereo at its rate).
    std::vector<int16_t> m_in;
    uint64_t m_inBase = 0;   // input frame index of m_in[0]
    bool m_inputEnded = false;
};

}  // namespace txengine
