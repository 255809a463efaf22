#pragma once
// The menu records of an audio DVD with a menu, as the engine's menu writer
// reads them: the menu from the audio-DVD template, one title per 99
// tracks, each track's title and length, and each title's audio (one WAV
// composer stream of its files, or the page's prepared file).

#include <windows.h>

#include <engine/EngineInterfaces.h>

struct AUDIO_BURN_REQUEST;
class CAudioDVDConfig;
class CWavComposerStream;

class CAudioDvdMenuRecords {
public:
    enum { kTracksPerTitle = 99 };

    CAudioDvdMenuRecords();
    ~CAudioDvdMenuRecords();

    // Fills the records for the first `count` tracks of the request with
    // the template's settings.  E_FAIL for a project without tracks;
    // 0x8004138B for a track file that cannot be read.
    HRESULT Build(const AUDIO_BURN_REQUEST* request, int count, const CAudioDVDConfig& config);
    HRESULT Build(const AUDIO_BURN_REQUEST* request, int count);
    const AUDIO_DVD_MENU* Menu() const { return &m_menu; }

    // The menu part of the records from the template alone.
    static void FillMenu(const CAudioDVDConfig& config, AUDIO_DVD_MENU* menu, PAGE_INDEX_STYLE* pageIndex);

private:
    CAudioDvdMenuRecords(const CAudioDvdMenuRecords&) = delete;
    CAudioDvdMenuRecords& operator=(const CAudioDvdMenuRecords&) = delete;
    void Free();

    AUDIO_DVD_MENU m_menu;
    PAGE_INDEX_STYLE* m_pPageIndex;
    // One reference on each title's composer, given back at the end.
    CWavComposerStream* m_pComposers[kTracksPerTitle + 1];
};
