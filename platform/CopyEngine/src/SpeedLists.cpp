/*
 * Fills a combo box with the speeds a drive offers and returns the KB/s of 1x. Both public
 * functions collect the speeds and the 1x figure from their own engine interface, then hand them
 * to one helper that rebuilds the list. An unknown drive or a failed query leaves no speeds, so
 * the list holds "Maximum" alone and the result is 0.
 */
#include "SpeedLists.h"

#include <engine/EngineDiscReader.h>

#include <vector>

#include "EngineLink.h"

namespace copyengine {

namespace {

const char kMaximum[] = "Maximum";

// "8x (1408 KB/s)" for a CD, "2.4x (3324 KB/s)" for a DVD.
CString SpeedText(DWORD kbps, DWORD perX) {
    CString text;
    if (perX == 1385) {
        // Rounds to the nearest tenth in whole numbers: 3324 KB/s gives (33240 + 692) / 1385 = 24,
        // shown as 2.4x.
        DWORD tenths = (kbps * 10 + perX / 2) / perX;
        text.Format("%u.%ux (%u KB/s)", (unsigned)(tenths / 10), (unsigned)(tenths % 10), (unsigned)kbps);
    } else {
        text.Format("%ux (%u KB/s)", (unsigned)((kbps + perX / 2) / (perX ? perX : 1)), (unsigned)kbps);
    }
    return text;
}

void Fill(CComboBox* list, const std::vector<DWORD>& speeds, DWORD perX) {
    if (!list || !list->m_hWnd) return;
    int previous = list->GetCurSel();
    // Read before ResetContent drops the items and the selection. The old speed is then looked up
    // by value, and "Maximum" is selected when it is gone.
    DWORD_PTR chosen = previous >= 0 ? list->GetItemData(previous) : (DWORD_PTR)-1;
    list->ResetContent();
    list->SetItemData(list->AddString(kMaximum), (DWORD_PTR)-1);
    int select = 0;
    for (DWORD kbps : speeds) {
        int index = list->AddString(SpeedText(kbps, perX));
        list->SetItemData(index, kbps);
        if (kbps == chosen) select = index;
    }
    list->SetCurSel(select);
}

}  // namespace

float FillReadSpeeds(int drive, CComboBox* list) {
    std::vector<DWORD> speeds;
    DWORD perX = 0;
    Ref<IUnknown> device(DeviceOf(drive));
    Ref<IEngineDiscReader> reader(
        static_cast<IEngineDiscReader*>(CreateEngineObject(CLSID_EngineDiscReader, IID_IEngineDiscReader)));
    if (device && reader) {
        DWORD found[32];
        int count = 0;
        if (SUCCEEDED(reader->GetReadSpeeds(device.get(), found, 32, &count, &perX)))
            speeds.assign(found, found + count);
        else
            perX = 0;
    }
    Fill(list, speeds, perX);
    return (float)perX;
}

float FillWriteSpeeds(int drive, CComboBox* list) {
    std::vector<DWORD> speeds;
    DWORD perX = 0;
    Ref<IUnknown> device(DeviceOf(drive));
    Ref<IEngineWriteSpeeds> table(Query<IEngineWriteSpeeds>(device.get(), IID_IEngineWriteSpeeds));
    int count = 0;
    if (table && SUCCEEDED(table->GetCount(&count))) {
        // Entry 0 is the maximum-speed entry.
        for (int i = 1; i < count; ++i) {
            ENGINE_WRITE_SPEED entry;
            if (FAILED(table->GetSpeed(i, &entry))) continue;
            speeds.push_back(entry.dwKBps);
            // The last entry read sets the 1x figure for the whole list.
            perX = entry.wDivisor == 10 ? 1385 : 176;
        }
    }
    Fill(list, speeds, perX);
    return (float)perX;
}

}  // namespace copyengine
