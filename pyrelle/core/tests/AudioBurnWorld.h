#pragma once
// Base of the audio burn tests: the data-disc world (virtual recorders,
// scripted prompts, a bound progress window) with an audio project to burn:
// its track records, entries, disc texts and request, made from audio files
// written at test time; and the decoded audio a disc or image must hold.

#include "DataDiscWorld.h"

#include "TrackEntryList.h"
#include "TrackRecords.h"

#include <discfs/ImageFile.h>

#include <string>
#include <vector>

namespace audioburn {

class AudioBurnWorld : public datadisc::DataDiscWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    // A WAV file of a tone (tag 1 PCM); returns its path.
    std::string Tone(const std::string& name, int rate, int channels, int bits, int frames, double frequency);
    // The MP3 the fixtures step made ("" when there are none).
    static std::string Mp3Fixture(const char* name);

    // Appends a track to the project: file, title, performer, ISRC.
    void AddTrack(const std::string& path, const char* title, const char* performer = "", const char* isrc = "",
                  BOOL prepared = TRUE);
    // The request for the project, to drive (0: image only).
    AUDIO_BURN_REQUEST& Request(int drive, int copies = 1);

    // What a fresh source delivers for the file: 16-bit stereo at rate.
    static std::string Decoded(const std::string& path, DWORD rate = 44100);
    // A file of a DVD disc or image's VIDEO_TS folder, read through its
    // file system ("" when it is not there).
    static std::string DvdFile(const std::string& image, const std::wstring& name);
    // Checks every track of the image against the decoded files and titles.
    void ExpectTracks(const std::string& image, const std::vector<std::string>& files,
                      const std::vector<std::string>& titles);
    std::string DiscImage(char letter) const { return ContentPath(letter) + ".ixb"; }
    // The user takes the written disc out and puts a blank one in.
    void SwapDisc(char letter);
    // Prompts of the job so far whose text names this.
    int PromptsWith(const std::string& text) const;
    // DVD folders of jobs left in the work folder.
    std::vector<std::string> TempDvdFolders() const;
    // For the read-back (tests/audio_readback.sh): keeps a copy of a DVD
    // disc or image with what standard tools must find on it: a menu or
    // none, the titles, each title's chapters, the volume label and, per
    // title, the PCM its audio must decode to ("" where it is not compared).
    // A title whose sound is an AC3 file names it in titleAc3: its audio
    // must be AC3 and decode as that file does.
    void ExpectDvd(const char* name, const std::string& file, bool menu, const std::vector<int>& chapters,
                   const std::string& label, const std::vector<std::string>& titlePcm,
                   const std::vector<std::string>& titleAc3 = {});
    // The PCM bytes of a composer of these files at 48 kHz.
    static std::string ComposedPcm(const std::vector<std::string>& files);

    CTrackRecordArray records;
    CTrackEntryList entries;
    DISC_CDTEXT disc = {};
    AUDIO_BURN_REQUEST request = {};
    BOOL pcmDecoding = TRUE;
    std::string work;
};

}  // namespace audioburn
