/*
 * Fills the program's engine table with functions that log each call, copy the block they receive
 * and answer with values set by the test. The table holds plain function pointers, which carry no
 * object, so the functions find theirs through the static current. The constructor saves the old
 * table and the destructor puts it back, so only one object may live at a time and it must outlast
 * the calls.
 */
#include "FakeEngines.h"

#include "CopyChoices.h"
#include "testkit/TempDir.h"

namespace replikon_test {

FakeEngines* FakeEngines::current = nullptr;

namespace {

// Copies by length, so zero bytes survive; pointers in the block are kept as values, not what they
// point to.
std::string Bytes(const void* block, size_t size)
{
    return std::string(static_cast<const char*>(block), size);
}

bool RefreshOn(COPY_JOB* job)
{
    // The road's owner is the window whose copy controls run the copy; the
    // status texts stay blank while the refresh is off.
    char text[64] = {};
    GetDlgItemTextA(job->pOwner->GetSafeHwnd(), 1502, text, sizeof text);
    return text[0] != 0;
}

// Only an empty list is filled, so a second call adds no duplicate rows. The 8x row holds 11080,
// which is 8 times the default write unit of 1385.
float __cdecl FillSpeeds(int, CComboBox* list)
{
    if (list && list->GetSafeHwnd() && list->GetCount() == 0) {
        list->SetItemData(list->AddString("Maximum"), (DWORD_PTR)-1);
        list->SetItemData(list->AddString("8x"), 11080);
        list->SetCurSel(1);
    }
    return FakeEngines::current->writeUnit;
}

int __cdecl Run(COPY_JOB* job)
{
    FakeEngines* f = FakeEngines::current;
    f->calls.push_back("run");
    // Copied before bFirstUse is cleared below, and before duringCopy, which may already look at
    // the record.
    f->copyJob = Bytes(job, sizeof *job);
    f->refreshDuringCopy = RefreshOn(job);
    if (f->duringCopy)
        f->duringCopy();
    job->bFirstUse = 0;
    return 0;
}

int __cdecl Burn(COPY_JOB* job, BYTE* burnData, int dvdRam)
{
    FakeEngines* f = FakeEngines::current;
    f->calls.push_back("burn");
    f->copyJob = Bytes(job, sizeof *job);
    f->burnDvdRam = dvdRam;
    f->refreshDuringCopy = RefreshOn(job);
    (void)burnData;
    if (f->duringCopy)
        f->duringCopy();
    return 0;
}

int __cdecl DiscState(int, DWORD* disc, DWORD* book)
{
    *disc = 0x2;  // a blank DVD-R
    *book = 0;
    return 0;
}

int __cdecl CheckTarget(int)
{
    return 1;
}

int __cdecl Analyse(SHRINK_ANALYSIS* a)
{
    FakeEngines* f = FakeEngines::current;
    f->calls.push_back("analyse");
    f->analysis = Bytes(a, sizeof *a);
    a->dwResultFlags = f->analyseFlags;
    a->ullVideoSize = f->videoSize;
    return f->analyseResult;
}

int __cdecl Shrink(SHRINK_JOB* job)
{
    FakeEngines* f = FakeEngines::current;
    f->calls.push_back("shrink");
    f->shrinkJob = Bytes(job, sizeof *job);
    if (!f->resultFolder.empty()) {
        testkit::makeDirs(f->resultFolder + "\\VIDEO_TS");
        // The path goes back to the caller inside its own block, cut to the field's size. With no
        // result folder set, the field stays as it came.
        lstrcpynA(job->szResultFolder, (f->resultFolder + "\\VIDEO_TS").c_str(), sizeof job->szResultFolder);
    }
    return f->shrinkResult;
}

}  // namespace

FakeEngines::FakeEngines() : m_saved(ReplikonGetEngines())
{
    current = this;
    ReplikonEngines& e = ReplikonGetEngines();
    e.fillReadSpeeds = FillSpeeds;
    e.fillWriteSpeeds = FillSpeeds;
    e.run = Run;
    e.burnFolder = Burn;
    e.discState = DiscState;
    e.checkTarget = CheckTarget;
    e.analyse = Analyse;
    e.shrink = Shrink;
}

FakeEngines::~FakeEngines()
{
    ReplikonGetEngines() = m_saved;
    current = nullptr;
}

}  // namespace replikon_test
