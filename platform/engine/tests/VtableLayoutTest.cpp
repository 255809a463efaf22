// Each named slot sits at the vtable index its callers use.

#include <engine/EngineInterfaces.h>
#include <engine/PictureDiscInterfaces.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// Itanium C++ ABI: a pointer to a virtual member holds 1 + the byte offset
// of its vtable entry.
template <class M>
int slotOf(M member) {
    // Mirrors the two words of a member pointer in this ABI. The order of the fields matters: the
    // first word identifies the function, and the second is the adjustment applied to the object
    // pointer before the call. Only the first is used here, but the second must be declared so
    // that the sizes agree.
    struct {
        uintptr_t ptr;
        ptrdiff_t adj;
    } raw;
    // Stops the build where member pointers have another size, as with Microsoft's ABI, whose
    // pointers for simple classes are a single word. It compares sizes only, so an ABI with two
    // words of another meaning would get through and give wrong numbers.
    static_assert(sizeof(M) == sizeof(raw), "member pointer layout");
    // The language has no cast from a member pointer to an integer, so the bytes are copied. This
    // also avoids reading the object through an unrelated type.
    std::memcpy(&raw, &member, sizeof raw);
    // Taking off the 1 leaves the byte offset, and dividing by the pointer size gives the index.
    // With 8-byte pointers slot 5 is held as 1 + 40 = 41, and (41 - 1) / 8 = 5; with 4-byte
    // pointers it is 21, and (21 - 1) / 4 = 5. The result makes sense for virtual members only,
    // since a non-virtual one holds the function's address instead.
    return (int)((raw.ptr - 1) / sizeof(void*));
}

// No object is made and no method is called: the numbers come from the interface declarations
// alone. A failure therefore means that a declaration changed, not that an implementation
// misbehaves. A caller that goes by slot number would then reach a different function, and nothing
// in its own build would warn of it.
TEST(VtableLayout, SlotsSitWhereCallersCallThem) {
    struct Case {
        // The first number is worked out from the header and the second is written by hand as what
        // callers rely on. When they differ, it is the declaration that has to move back; changing
        // the expected number would only hide that existing callers now land elsewhere.
        int actual, expected;
        const char* name;
    };
    // Rows need not be consecutive, but the entries between them count too. The manager has
    // GetDeviceAddress at 7 and GetDevice at 9, so exactly one entry must stay between them, even
    // if nobody calls it. Dropping it would move GetDevice to 8 and ShowAboutBox to 9. An addition
    // is harmless to the listed slots only behind the last one of its interface, and only if no
    // other interface derives from it.
    const Case cases[] = {
        {slotOf(&IEngineDeviceManager::GetDeviceCount), 5, "manager GetDeviceCount"},
        {slotOf(&IEngineDeviceManager::GetDeviceName), 6, "manager GetDeviceName"},
        {slotOf(&IEngineDeviceManager::GetDeviceAddress), 7, "manager GetDeviceAddress"},
        {slotOf(&IEngineDeviceManager::GetDevice), 9, "manager GetDevice"},
        {slotOf(&IEngineDeviceManager::ShowAboutBox), 10, "manager ShowAboutBox"},
        {slotOf(&IEngineDevice::GetDiscFlags), 4, "device GetDiscFlags"},
        {slotOf(&IEngineDevice::GetCapabilities), 6, "device GetCapabilities"},
        {slotOf(&IEngineDevice::SetBurnProof), 8, "device SetBurnProof"},
        {slotOf(&IEngineDevice::Erase), 12, "device Erase"},
        {slotOf(&IEngineDeviceControl::GetSenseKey), 7, "control GetSenseKey"},
        {slotOf(&IEngineDeviceControl::GetAscq), 9, "control GetAscq"},
        {slotOf(&IEngineDeviceControl::ModeSense), 10, "control ModeSense"},
        {slotOf(&IEngineDeviceControl::ReadDiscInformation), 15, "control ReadDiscInformation"},
        {slotOf(&IEngineDeviceControl::ReadDvdStructure), 19, "control ReadDvdStructure"},
        {slotOf(&IEngineDeviceControl::GetConfiguration), 20, "control GetConfiguration"},
        {slotOf(&IEngineDeviceControl::GetPerformance), 21, "control GetPerformance"},
        {slotOf(&IEngineDeviceControl::SetSpeed), 22, "control SetSpeed"},
        {slotOf(&IEngineDeviceControl::SetTray), 33, "control SetTray"},
        {slotOf(&IEngineDeviceControl::TestUnitReady), 36, "control TestUnitReady"},
        {slotOf(&IEngineDeviceControl::SetMediumRemoval), 38, "control SetMediumRemoval"},
        {slotOf(&IEngineDeviceControl::GetBuffer), 40, "control GetBuffer"},
        {slotOf(&IEngineDeviceControl::Lock), 41, "control Lock"},
        {slotOf(&IEngineDeviceControl::Unlock), 42, "control Unlock"},
        {slotOf(&IEngineDeviceControl::IsBusy), 43, "control IsBusy"},
        {slotOf(&IEngineDeviceControl::SetTimeout), 45, "control SetTimeout"},
        {slotOf(&IEngineDeviceControl::ExecuteCommand), 51, "control ExecuteCommand"},
        {slotOf(&IEngineDeviceLock::Lock), 3, "lock Lock"},
        {slotOf(&IEngineDeviceLock::Unlock), 4, "lock Unlock"},
        {slotOf(&IEngineDiscStatus::GetDiscStatus), 16, "status GetDiscStatus"},
        {slotOf(&IEngineAppendCheck::GetClosed), 3, "append GetClosed"},
        {slotOf(&IEngineUdfMount::Unmount), 11, "udf Unmount"},
        {slotOf(&IEngineUdfMount::Mount), 12, "udf Mount"},
        {slotOf(&IEngineTrackReader::GetBuffer), 3, "reader GetBuffer"},
        {slotOf(&IEngineTrackReader::GetSessionInfo), 6, "reader GetSessionInfo"},
        {slotOf(&IEngineTrackReader::GetDiscInfo), 7, "reader GetDiscInfo"},
        {slotOf(&IEngineTrackReader::GetTrackInfo), 8, "reader GetTrackInfo"},
        {slotOf(&IEngineTrackReader::ReadSectors), 9, "reader ReadSectors"},
        {slotOf(&IEngineTrackReader::ReadRawSectors), 10, "reader ReadRawSectors"},
        {slotOf(&IEngineTrackReader::ReleaseReader), 11, "reader ReleaseReader"},
        {slotOf(&IEngineDiscInfo::GetDiscSpace), 4, "info GetDiscSpace"},
        {slotOf(&IEngineDiscInfo::GetCounts), 6, "info GetCounts"},
        {slotOf(&IEngineDiscInfo::CanReadDvdRom), 7, "info CanReadDvdRom"},
        {slotOf(&IEngineDiscInfo::CanReadCdAudio), 16, "info CanReadCdAudio"},
        {slotOf(&IEngineDiscInfo::CanWriteDvdR), 18, "info CanWriteDvdR"},
        {slotOf(&IEngineDiscInfo::CanWriteCdRw), 24, "info CanWriteCdRw"},
        {slotOf(&IEngineDiscInfo::SupportsCdText), 25, "info SupportsCdText"},
        {slotOf(&IEngineDiscInfo::SupportsRawWrite), 27, "info SupportsRawWrite"},
        {slotOf(&IEngineDiscInfo::SupportsBurnProof), 29, "info SupportsBurnProof"},
        {slotOf(&IEngineDiscInfo::SupportsTestWrite), 30, "info SupportsTestWrite"},
        {slotOf(&IEngineDiscInfo::SupportsMultiSession), 32, "info SupportsMultiSession"},
        {slotOf(&IEngineDiscInfo::SupportsTrackAtOnce), 36, "info SupportsTrackAtOnce"},
        {slotOf(&IEngineDiscInfo::GetBufferSize), 43, "info GetBufferSize"},
        {slotOf(&IEngineRecorderClient::RemoveFile), 7, "client RemoveFile"},
        {slotOf(&IEngineRecorderClient::GetImageEntryCount), 8, "client GetImageEntryCount"},
        {slotOf(&IEngineRecorderClient::GetDescription), 9, "client GetDescription"},
        {slotOf(&IEngineRecorderClient::Open), 10, "client Open"},
        {slotOf(&IEngineRecorderClient::GetMaxSpeeds), 11, "client GetMaxSpeeds"},
        {slotOf(&IEngineRecorderClient::SetTestWrite), 13, "client SetTestWrite"},
        {slotOf(&IEngineRecorderClient::SetRecorderOption), 14, "client SetRecorderOption"},
        {slotOf(&IEngineRecorderClient::SetWriteSpeed), 17, "client SetWriteSpeed"},
        {slotOf(&IEngineDeviceClient::Bind), 3, "binding Bind"},
        {slotOf(&IEngineMediaInfo::Open), 3, "media Open"},
        {slotOf(&IEngineMediaInfo::GetValue), 6, "media GetValue"},
        {slotOf(&IEngineMediaInfo::GetDiscFlags), 14, "media GetDiscFlags"},
        {slotOf(&IEngineVolume::GetBlockCount), 10, "volume GetBlockCount"},
        {slotOf(&IEngineVRControl::SelectDevice), 7, "vr SelectDevice"},
        {slotOf(&IEngineVRControl::Close), 8, "vr Close"},
        {slotOf(&IEngineVRControl::GetValue), 11, "vr GetValue"},
        {slotOf(&IEngineVRControl::GetState), 17, "vr GetState"},
        {slotOf(&IEngineVRDisc::GetFormat), 11, "vr disc GetFormat"},
        {slotOf(&IEngineVRDisc::GetBlocks), 12, "vr disc GetBlocks"},
        {slotOf(&IEngineVRDisc::GetValue), 17, "vr disc GetValue"},
        {slotOf(&IEngineVRDisc::GetRecordedBytes), 18, "vr disc GetRecordedBytes"},
        {slotOf(&IEngineDiscContent::GetUsedBlocks), 3, "content GetUsedBlocks"},
        {slotOf(&IEngineDiscAnalysis::Analyse), 3, "analysis Analyse"},
        {slotOf(&IEngineDiscRoom::GetRoom), 18, "room GetRoom"},
        {slotOf(&IEngineDiscQuery::GetCapabilities), 23, "query GetCapabilities"},
        {slotOf(&IEngineDriveFeatures::GetFeatures), 33, "features GetFeatures"},
        {slotOf(&IEngineSpeed::SelectMaxSpeed), 7, "speed SelectMaxSpeed"},
        {slotOf(&IEngineSpeed::SelectSpeed), 8, "speed SelectSpeed"},
        {slotOf(&IEngineWriteSpeeds::GetCount), 3, "speeds GetCount"},
        {slotOf(&IEngineWriteSpeeds::GetSpeed), 4, "speeds GetSpeed"},
        {slotOf(&IEngineRewritableErase::EraseDisc), 15, "erase EraseDisc"},
        {slotOf(&IEngineDvdFormatter::Format), 14, "formatter Format"},
        {slotOf(&IEngineDvdFormatter::Finish), 27, "formatter Finish"},
        {slotOf(&IEngineFormatterDevice::SetDevice), 4, "formatter SetDevice"},
        {slotOf(&IEngineDiscScan::Scan), 9, "scan Scan"},
        {slotOf(&IEngineDiscPreparation::EstimateBlocks), 3, "preparation EstimateBlocks"},
        {slotOf(&ILayoutFolder::GetCount), 3, "folder GetCount"},
        {slotOf(&ILayoutFolder::GetItemInfo), 4, "folder GetItemInfo"},
        {slotOf(&ILayoutFolder::RemoveChild), 5, "folder RemoveChild"},
        {slotOf(&ILayoutFolder::GetItem), 6, "folder GetItem"},
        {slotOf(&ILayoutFolder::GetParent), 7, "folder GetParent"},
        {slotOf(&ILayoutFolder::AddFolder), 8, "folder AddFolder"},
        {slotOf(&ILayoutFolder::AddFile), 9, "folder AddFile"},
        {slotOf(&ILayoutFolder::GetRootFolder), 10, "folder GetRootFolder"},
        {slotOf(&ILayoutFolder::AddDiskFolder), 11, "folder AddDiskFolder"},
        {slotOf(&ILayoutFolder::GetItemInfoEx), 15, "folder GetItemInfoEx"},
        {slotOf(&ILayoutFolder::RenameChild), 16, "folder RenameChild"},
        {slotOf(&ILayoutFolder::MoveChild), 18, "folder MoveChild"},
        {slotOf(&ILayoutFolder::ExtractChild), 19, "folder ExtractChild"},
        {slotOf(&ILayoutFolder::CopyChild), 22, "folder CopyChild"},
        {slotOf(&IDeviceDiscImage::Bind), 3, "device image Bind"},
        {slotOf(&IDeviceDiscImage::GetRoot), 4, "device image GetRoot"},
        {slotOf(&IDeviceDiscImage::GetState), 5, "device image GetState"},
        {slotOf(&IDeviceDiscImage::GetFlags), 6, "device image GetFlags"},
        {slotOf(&IDeviceDiscImage::SetFlags), 7, "device image SetFlags"},
        {slotOf(&IDeviceDiscImage::GetVolumeLabel), 8, "device image GetVolumeLabel"},
        {slotOf(&IDeviceDiscImage::SetVolumeLabel), 9, "device image SetVolumeLabel"},
        {slotOf(&IDeviceDiscImage::Write), 10, "device image Write"},
        {slotOf(&IDeviceDiscImage::GetSize), 11, "device image GetSize"},
        {slotOf(&IDeviceDiscImage::GetByteSize), 14, "device image GetByteSize"},
        {slotOf(&IFileDiscImage::Write), 10, "file image Write"},
        {slotOf(&IFileDiscImage::GetSize), 11, "file image GetSize"},
        {slotOf(&IFileDiscImage::GetByteSize), 14, "file image GetByteSize"},
        {slotOf(&IEngineImageErase::Erase), 3, "image erase Erase"},
        {slotOf(&IEngineImageBurner::Burn), 3, "image burner Burn"},
        {slotOf(&IEngineTrackListHolder::GetTrackList), 3, "holder GetTrackList"},
        {slotOf(&IEngineTrackList::AddTrack), 3, "track list AddTrack"},
        {slotOf(&IEngineTrackList::SetCatalog), 9, "track list SetCatalog"},
        {slotOf(&IEngineTrackList::SetCdText), 12, "track list SetCdText"},
        {slotOf(&IEngineTrackList::SetCdTextLanguage), 16, "track list SetCdTextLanguage"},
        {slotOf(&IEngineTrackListSettings::SetTrackModeA), 4, "settings 4"},
        {slotOf(&IEngineTrackListSettings::SetOption6), 6, "settings 6"},
        {slotOf(&IEngineTrackListSettings::SetTrackModeB), 7, "settings 7"},
        {slotOf(&IEngineTrackListSettings::SetOption11), 11, "settings 11"},
        {slotOf(&IEngineTrackListSettings::SetOption13), 13, "settings 13"},
        {slotOf(&IEngineTrack::SetSourceStream), 3, "track SetSourceStream"},
        {slotOf(&IEngineTrack::SetSourceFile), 4, "track SetSourceFile"},
        {slotOf(&IEngineTrack::SetIsrc), 14, "track SetIsrc"},
        {slotOf(&IEngineTrack::SetOption20), 20, "track 20"},
        {slotOf(&IEngineTrack::SetOption22), 22, "track 22"},
        {slotOf(&IEngineTrack::SetOption24), 24, "track 24"},
        {slotOf(&IEngineCdImageWriter::WriteImage), 3, "CD image writer WriteImage"},
        {slotOf(&IEngineAudioCdWriter::Write), 4, "audio CD writer Write"},
        {slotOf(&IAudioSourceStream::Read), 5, "audio source Read"},
        {slotOf(&IAudioSourceStream::GetSize), 7, "audio source GetSize"},
        {slotOf(&IEngineProgressEvents::OnProgress), 4, "progress OnProgress"},
        {slotOf(&IEngineProgressEvents2::OnProgress), 4, "progress2 OnProgress"},
        {slotOf(&IEngineAudioDvdWriter::WriteImage), 4, "audio DVD writer WriteImage"},
        {slotOf(&IEngineAudioDvdWriter::WriteFolder), 5, "audio DVD writer WriteFolder"},
        {slotOf(&IEngineAudioDvdMenuWriter::WriteImage), 4, "audio DVD menu writer WriteImage"},
        {slotOf(&IEngineAudioDvdMenuWriter::WriteFolder), 5, "audio DVD menu writer WriteFolder"},
    };
    // Each row is checked even after a failure, so one run shows the whole pattern. If all rows of
    // one interface from some point on are one too high, an entry was inserted just before the
    // first of them; one too low means an entry was removed. The name is printed because two
    // numbers alone would not tell which row failed.
    for (const Case& c : cases) EXPECT_EQ(c.expected, c.actual) << c.name;
}

// The picture-disc objects' operations, as the picture-disc plug-in calls
// them (faces without IUnknown count from 0).
TEST(VtableLayout, PictureDiscOperationsSitWhereThePlugInCallsThem) {
    // This has the same form as the table in the test above but is local to this function, so
    // either can change without touching the other.
    struct Case {
        int actual, expected;
        const char* name;
    };
    // Slots below 3 belong to interfaces that do not start with IUnknown's three methods: the
    // track set-up and the hook begin at 0, and the callback has PostResult at 2. Giving one of
    // them IUnknown as a base would push its entries up by three. Slot 0 is held as 1 + 0 = 1,
    // which the arithmetic turns back into 0; the added 1 is what tells it apart from a null
    // member pointer. A virtual destructor would shift things as well, as it takes two entries in
    // this ABI.
    const Case cases[] = {
        {slotOf(&IPictureDiscProject::GetVideoTrack), 5, "project video track"},
        {slotOf(&IPictureDiscProject::GetStillTrack), 6, "project still track"},
        {slotOf(&IPictureDiscProject::GetContentCenter), 9, "project content center"},
        {slotOf(&IPictureDiscProject::NewRun), 10, "project new run"},
        {slotOf(&IPictureDiscProject::GetState), 11, "project state"},
        {slotOf(&IPictureDiscProject::BeginTrack), 12, "project before a track"},
        {slotOf(&IPictureDiscProject::GetIntroClip), 13, "project introduction clip"},
        {slotOf(&IPictureDiscTrack::SetUsage), 3, "track 3"},
        {slotOf(&IPictureDiscTrack::SetSound), 8, "track sound"},
        {slotOf(&IPictureDiscTrack::SetTvSystem), 21, "track TV system"},
        {slotOf(&IPictureDiscTrack::AddVideoFile), 22, "track video file"},
        {slotOf(&IPictureDiscTrack::SetImageSource), 23, "track image source"},
        {slotOf(&IPictureTrackSetup::Clear), 0, "track set-up"},
        {slotOf(&IPictureDvdBuilder::Build), 3, "DVD builder"},
        {slotOf(&IPictureVcdBuilder::Build), 3, "Video CD builder"},
        {slotOf(&IPcDiscDataWriter::Write), 3, "data writer"},
        {slotOf(&IExtraContentHook::AddExtraContent), 0, "hook"},
        {slotOf(&IPictureDiscCallBack::PostResult), 2, "callback PostResult"},
        {slotOf(&IPictureDiscCallBack::IsAbort), 6, "callback IsAbort"},
        {slotOf(&IPictureImageSource::GetCount), 3, "source count"},
        {slotOf(&IPictureImageSource::RenderItem), 7, "source render"},
        {slotOf(&IPictureImageSource::GetItemExtra), 8, "source extra"},
        {slotOf(&IPictureImageSource::SetName), 12, "source set name"},
        {slotOf(&ILayoutFolder::AddFile), 9, "folder AddFile"},
        {slotOf(&ILayoutFolder::AddDiskFolder), 11, "folder AddDiskFolder"},
    };
    // Two ILayoutFolder rows, AddFile at 9 and AddDiskFolder at 11, also stand in the first table,
    // because the plug-in depends on them as well. A change to that interface can therefore fail
    // in both tests, and the two tables must agree on those numbers.
    for (const Case& c : cases) EXPECT_EQ(c.expected, c.actual) << c.name;
}

}  // namespace
