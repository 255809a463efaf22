// The bound recorder client, the file deleter, media information, VR control
// and the disc services, per recorder and disc.

#include <cstring>

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

using testkit::EngineWorld;

// Builds a simulated world of recorders, writes it out, and then compares what the engine's
// objects answer with what was set up; the tests below follow the same pattern. The world must be
// written before an object is asked for. Here each of three recorders is reached through its own
// bound client, which is opened first and then queried for its other interfaces, so description,
// capabilities, disc space and drive commands must all come from the same letter.
TEST(EngineRecorderClient, AnswersTheRecorderItIsBoundTo) {
    EngineWorld world;
    world.add(EngineWorld::dvdWriter('E')).add(EngineWorld::cdWriter('F')).add(EngineWorld::dvdReader('G')).write();
    struct Case {
        char letter;
        bool dvdWrite, cdWrite, dvdRead, burnProof, cdText;
        int buffer;
        const char* description;
        DWORD capacity;
    };
    const Case cases[] = {
        {'E', true, true, true, true, true, 2048, "TALIX DVDRW TEST 1.00", 2298496},
        {'F', false, true, false, true, true, 2000, "TALIX CDRW TEST 1.00", 359846},
        {'G', false, false, true, false, false, 2048, "TALIX DVDROM TEST 1.00", 2000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        auto client = clientFor(c.letter);
        ASSERT_TRUE(client);
        ASSERT_EQ(S_OK, client->Open(0, 0));
        EXPECT_STREQ(c.description, client->GetDescription());
        auto info = query<IEngineDiscInfo>(client.get(), IID_IEngineDiscInfo);
        ASSERT_TRUE(info);
        // The capability calls return a BOOL, where any nonzero value means yes. Comparing with
        // FALSE first turns it into a bool, so an answer other than 1 still matches true.
        EXPECT_EQ(c.dvdWrite, info->CanWriteDvdR() != FALSE);
        EXPECT_EQ(c.dvdWrite, info->CanWriteDvdPlusRw() != FALSE);
        EXPECT_EQ(c.cdWrite, info->CanWriteCdR() != FALSE);
        EXPECT_EQ(c.dvdRead, info->CanReadDvdRom() != FALSE);
        // Each of the three recorders reads CD-ROMs, so this needs no column in the table.
        EXPECT_TRUE(info->CanReadCdRom());
        EXPECT_EQ(c.burnProof, info->SupportsBurnProof() != FALSE);
        EXPECT_EQ(c.cdText, info->SupportsCdText() != FALSE);
        EXPECT_EQ(c.buffer, info->GetBufferSize());
        DWORD status = 0, free = 0, capacity = 0, used = 0, blockSize = 0;
        ASSERT_EQ(S_OK, info->GetDiscSpace(&status, &free, &capacity, &used, &blockSize, 0, 0));
        // Counted in blocks of 2048 bytes, the 2298496 of recorder E come to 4707319808 bytes.
        // That is more than a DWORD holds, so code that turns capacity into bytes must widen
        // before it multiplies.
        EXPECT_EQ(c.capacity, capacity);
        EXPECT_EQ(2048u, blockSize);
        // The client answers drive commands too.
        auto control = query<IEngineDeviceControl>(client.get(), IID_IEngineDeviceControl);
        ASSERT_TRUE(control);
        // The answer is 1 for a ready drive, not an HRESULT, so a check against S_OK, which is 0,
        // would read it backwards.
        EXPECT_EQ(1, control->TestUnitReady());
    }
}

TEST(EngineRecorderClient, MaxSpeedsAndWriteSettings) {
    EngineWorld world;
    world.add(EngineWorld::dvdWriter('E')).add(EngineWorld::dvdReader('G')).write();
    auto client = clientFor('E');
    DWORD readKBps = 0, readPerX = 0, writeKBps = 0, writePerX = 0;
    ASSERT_EQ(S_OK, client->GetMaxSpeeds(&readKBps, &readPerX, &writeKBps, &writePerX));
    EXPECT_EQ(22160u, readKBps);
    // Speeds come in KB/s together with the KB/s of one speed step: 22160 / 1385 = 16, so this
    // drive's maximum is 16x.
    EXPECT_EQ(1385u, readPerX);
    EXPECT_EQ(22160u, writeKBps);
    EXPECT_EQ(S_OK, client->SetTestWrite(1));
    EXPECT_EQ(S_OK, client->SetRecorderOption(1));
    // 8 x 1385 = 11080, half the maximum. The value is stored as given, in KB/s and not as a
    // multiple.
    EXPECT_EQ(S_OK, client->SetWriteSpeed(11080));
    EXPECT_EQ("11080", world.key('E', "CurrentSpeed"));
    // -1 is accepted and stored as 0, so a reader of CurrentSpeed does not meet a negative number.
    EXPECT_EQ(S_OK, client->SetWriteSpeed(-1));
    EXPECT_EQ("0", world.key('E', "CurrentSpeed"));
    // A reader cannot simulate writing.
    EXPECT_EQ(E_INVALIDARG, clientFor('G')->SetTestWrite(1));
    // A drive may report another block size for its disc.
    world.setKey('E', "BlockSize", "512");
    // The client was made before BlockSize changed, so the 512 has to come from the present state
    // of the world and not from a copy taken at binding.
    auto info = query<IEngineDiscInfo>(client.get(), IID_IEngineDiscInfo);
    DWORD status, free, capacity, used, blockSize = 0;
    ASSERT_EQ(S_OK, info->GetDiscSpace(&status, &free, &capacity, &used, &blockSize, 0, 0));
    EXPECT_EQ(512u, blockSize);
}

TEST(EngineRecorderClient, BindingNeedsAnEngineDevice) {
    EngineWorld world;
    world.add(EngineWorld::dvdWriter('E')).write();
    auto binder = create<IEngineDeviceClient>(CLSID_EngineDeviceClient, IID_IEngineDeviceClient);
    Ptr<IUnknown> bound;
    auto media = create<IEngineMediaInfo>(CLSID_EngineMediaInfo, IID_IEngineMediaInfo);
    // The media information object is a valid engine object but no device, so it is refused just
    // as null is. Neither failure may leave anything in the output pointer, which the last check
    // confirms.
    EXPECT_EQ(E_INVALIDARG, binder->Bind(media.get(), bound.out()));
    EXPECT_EQ(E_INVALIDARG, binder->Bind(nullptr, bound.out()));
    EXPECT_FALSE(bound);
}

// The deleter has the same interface as the recorder client but comes from another class and has
// no recorder behind it. RemoveFile works without a binding, while Open reports that none exists.
TEST(EngineFileDeleter, DeletesAFileAndAnswersNothingElse) {
    EngineWorld world;
    world.write();
    std::string path = world.folder() + "\\old.iso";
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // The file was opened with share mode 0, so it could not be deleted while this handle stayed
    // open.
    CloseHandle(h);
    auto deleter = create<IEngineRecorderClient>(CLSID_EngineFileDeleter, IID_IEngineRecorderClient);
    EXPECT_EQ(S_OK, deleter->RemoveFile(path.c_str()));
    EXPECT_FALSE(testkit::fileExists(path));
    EXPECT_EQ(S_OK, deleter->RemoveFile(path.c_str()));  // already gone
    EXPECT_EQ(E_INVALIDARG, deleter->RemoveFile(nullptr));
    EXPECT_EQ(ENGINE_E_NOT_BOUND, deleter->Open(0, 0));
}

TEST(EngineMediaInfo, VolumeAndTrackCount) {
    EngineWorld world;
    testkit::RecorderSetup setup = EngineWorld::dvdWriter('E');
    setup.state = "appendable";
    setup.used = 123456;
    setup.tracks = 3;
    setup.sessions = 3;
    world.add(setup).write();
    auto media = create<IEngineMediaInfo>(CLSID_EngineMediaInfo, IID_IEngineMediaInfo);
    DWORD kind = 0;
    EXPECT_EQ(E_UNEXPECTED, media->GetKind(&kind));  // not opened yet
    // No recorder has the letter Q. The failed call must not spoil the object, because the same
    // one is opened on the next line, this time with a lower-case letter.
    EXPECT_EQ(ENGINE_E_DEVICE_GONE, media->Open("Q:", 0, 0));
    ASSERT_EQ(S_OK, media->Open("e:", 0, 0));
    int value = 0;
    ASSERT_EQ(S_OK, media->GetValue(&value));
    EXPECT_EQ(3, value);
    Ptr<IUnknown> unk;
    ASSERT_EQ(S_OK, media->GetVolume(unk.out()));
    auto volume = query<IEngineVolume>(unk.get(), IID_IEngineVolume);
    // The volume's size is the used space set above, 123456 blocks, and not the capacity of the
    // disc.
    EXPECT_EQ(123456u, volume->GetBlockCount());
}

TEST(EngineVRControl, VideoRecordingDiscsAnswerTheirSize) {
    EngineWorld world;
    testkit::RecorderSetup vr = EngineWorld::dvdWriter('E');
    vr.medium = "DVD-RW";
    vr.state = "appendable";
    vr.content = "vr";
    vr.vrTitles = 4;
    vr.used = 100000;
    world.add(vr).add(EngineWorld::cdWriter('F')).write();
    auto control = create<IEngineVRControl>(CLSID_EngineVRControl, IID_IEngineVRControl);
    // Starting at -1 shows that the 0 expected before a device is selected was really written by
    // the call.
    int state = -1;
    ASSERT_EQ(S_OK, control->GetState(&state));
    EXPECT_EQ(0, state);
    // Devices are selected by index in the order they were added: 0 is E, 1 is F, and 2 is one
    // past the end and refused.
    ASSERT_EQ(S_OK, control->SelectDevice(0));
    ASSERT_EQ(S_OK, control->GetState(&state));
    EXPECT_EQ(5, state);
    auto disc = query<IEngineVRDisc>(control.get(), IID_IEngineVRDisc);
    int format = 0, x = 0, mode = 0;
    ASSERT_EQ(S_OK, disc->GetFormat(&format, &x, &mode));
    EXPECT_EQ(3, mode);
    // A recording disc must not report a format from 0x20 to 0x22; whatever lies outside that
    // range passes.
    EXPECT_TRUE(format < 0x20 || format > 0x22);
    DWORD blocks = 0, blockSize = 0;
    ASSERT_EQ(S_OK, disc->GetBlocks(&blocks, &blockSize));
    EXPECT_EQ(100000u, blocks);
    ULONGLONG bytes = 0;
    ASSERT_EQ(S_OK, disc->GetRecordedBytes(&bytes));
    EXPECT_EQ(100000ull * 2048, bytes);
    int titles = 0;
    ASSERT_EQ(S_OK, disc->GetValue(&titles));
    EXPECT_EQ(4, titles);
    ASSERT_EQ(S_OK, control->SelectDevice(1));
    ASSERT_EQ(S_OK, control->GetState(&state));
    EXPECT_EQ(2, state);
    EXPECT_EQ(E_INVALIDARG, control->SelectDevice(2));
}

TEST(EngineDiscServices, TrackReaderFindsTheIsoVolumeOfTheLastSession) {
    EngineWorld world;
    testkit::RecorderSetup setup = EngineWorld::dvdWriter('E');
    setup.medium = "CD-R";
    setup.state = "appendable";
    setup.used = 20000;
    setup.sessions = 2;
    setup.tracks = 2;
    world.add(setup).write();
    // A primary volume descriptor at sector 16 with a volume space size.
    std::string image(17 * 2048, '\0');
    // The literal is split because a hex escape takes in every hex digit that follows, and C, D, 0
    // and 1 are all hex digits. The count of 6 leaves out the terminating zero.
    std::memcpy(&image[16 * 2048], "\x01" "CD001", 6);
    // 0x4E20 is 20000, stored low byte first. Bytes 82 and 83 of the sector stay zero from the
    // fill, which completes the 32-bit value read back below.
    image[16 * 2048 + 80] = 0x20;
    image[16 * 2048 + 81] = 0x4E;  // 20000 little-endian
    world.writeContent('E', image);

    auto device = deviceFor('E');
    auto reader = query<IEngineTrackReader>(device.get(), IID_IEngineTrackReader);
    void* buffer = nullptr;
    int size = 0;
    ASSERT_EQ(S_OK, reader->GetBuffer(0, &buffer, &size));
    // Room for 16 raw sectors is 37632 bytes, which also covers the 32768 bytes of the 16-sector
    // read below.
    ASSERT_GE(size, 16 * 2352);
    ENGINE_DISC_RECORD disc{};
    ASSERT_EQ(S_OK, reader->GetDiscInfo(&disc));
    EXPECT_EQ(3, disc.nSessionCount);  // two closed sessions and the open one
    EXPECT_EQ(3, disc.nLastTrack);
    ENGINE_TRACK_RECORD open{}, second{}, first{};
    ASSERT_EQ(S_OK, reader->GetTrackInfo(0, 3, &open));
    EXPECT_TRUE(open.dwFlags & ENGINE_TRACK_BLANK);
    EXPECT_EQ(20000u, open.dwNextWritable);
    ASSERT_EQ(S_OK, reader->GetTrackInfo(0, 2, &second));
    ASSERT_EQ(S_OK, reader->GetTrackInfo(0, 1, &first));
    EXPECT_EQ(2, second.nSessionNumber);
    EXPECT_EQ(1, first.nSessionNumber);
    // Two sessions share the 20000 used blocks equally, so the second track begins at 10000.
    EXPECT_EQ(10000u, second.dwStartSector);
    EXPECT_EQ(E_INVALIDARG, reader->GetTrackInfo(0, 4, &open));
    ENGINE_SESSION_RECORD last{};
    ASSERT_EQ(S_OK, reader->GetSessionInfo(&last));
    // The session record describes the last closed session, 2, although the disc record counts the
    // open one as a third.
    EXPECT_EQ(2, last.nSessionNumber);
    EXPECT_EQ(10000u, last.dwStartSector);
    int read = 0;
    // The image ends after sector 16, yet all 16 sectors from 16 to 31 are read, since they lie
    // within the used 20000.
    ASSERT_EQ(S_OK, reader->ReadSectors(16, 16, &read));
    EXPECT_EQ(16, read);
    const BYTE* s = (const BYTE*)buffer;
    EXPECT_EQ(0, std::memcmp(s + 1, "CD001", 5));
    EXPECT_EQ(20000u, (DWORD)(s[80] | s[81] << 8 | s[82] << 16 | s[83] << 24));
    ASSERT_EQ(S_OK, reader->ReadRawSectors(0, 16, 1, &read));
    // A raw sector starts with 12 sync bytes and a 4-byte header, so the user data begins at byte
    // 16. Each read puts its result at the start of the same buffer, replacing the one before.
    EXPECT_EQ(0, std::memcmp(s + 16 + 1, "CD001", 5));
    EXPECT_EQ(S_OK, reader->ReleaseReader());
    // Sectors count from 0, so on a disc of 359846 sectors the last is 359845 and this read starts
    // just past the end.
    EXPECT_EQ(E_INVALIDARG, reader->ReadSectors(359846, 1, &read));
}

TEST(EngineDiscServices, ContentRoomAppendAndQueryAnswers) {
    EngineWorld world;
    testkit::RecorderSetup setup = EngineWorld::dvdWriter('E');
    setup.medium = "DVD+RW";
    setup.state = "closed";
    setup.used = 5000;
    setup.fileSystem = "iso9660+udf102";
    setup.formatted = true;
    world.add(setup).write();
    auto device = deviceFor('E');
    auto content = create<IEngineDiscContent>(CLSID_EngineDiscContent, IID_IEngineDiscContent);
    DWORD used = 0;
    ASSERT_EQ(S_OK, content->GetUsedBlocks(device.get(), &used));
    EXPECT_EQ(5000u, used);
    int closed = -1;
    ASSERT_EQ(S_OK, query<IEngineAppendCheck>(device.get(), IID_IEngineAppendCheck)->GetClosed(&closed));
    EXPECT_EQ(1, closed);
    DWORD flags = 0, u = 0, free = 0, capacity = 0;
    ASSERT_EQ(S_OK, query<IEngineDiscRoom>(device.get(), IID_IEngineDiscRoom)->GetRoom(&flags, &u, &free, &capacity));
    EXPECT_EQ(0x1Cu, flags);
    EXPECT_EQ(2295104u, capacity);
    DWORD caps = 0, dl = 0;
    ASSERT_EQ(S_OK, query<IEngineDiscQuery>(device.get(), IID_IEngineDiscQuery)->GetCapabilities(&caps, &dl, 0, 0));
    EXPECT_EQ(0xFF046018u, caps);
    EXPECT_EQ(ENGINE_DL_DVDPLUSR | ENGINE_DL_DVDR | ENGINE_DL_LAYER_JUMP, dl);
    DWORD word = 0;
    ASSERT_EQ(S_OK, query<IEngineDriveFeatures>(device.get(), IID_IEngineDriveFeatures)->GetFeatures(&word));
    EXPECT_EQ(0x8001u, word);
    auto udf = query<IEngineUdfMount>(device.get(), IID_IEngineUdfMount);
    EXPECT_EQ(S_OK, udf->Mount());
    EXPECT_EQ(S_OK, udf->Unmount());
    DWORD analysis = 0;
    auto analyser = create<IEngineDiscAnalysis>(CLSID_EngineDiscAnalysis, IID_IEngineDiscAnalysis);
    auto status = query<IEngineDiscStatus>(device.get(), IID_IEngineDiscStatus);
    // The analyser takes the status interface, not the device. The file system text iso9660+udf102
    // accounts for the ISO 9660, UDF and UDF 1.02 bits expected below.
    ASSERT_EQ(S_OK, analyser->Analyse(status.get(), &analysis));
    EXPECT_EQ(ENGINE_ANALYSIS_ISO9660 | ENGINE_ANALYSIS_UDF | ENGINE_ANALYSIS_UDF102 | ENGINE_ANALYSIS_CONTINUABLE,
              analysis);
    // The scan checks a continuable disc; a CD-R with ISO 9660 does not qualify.
    auto scan = create<IEngineDiscScan>(CLSID_EngineDiscScan, IID_IEngineDiscScan);
    EXPECT_EQ(S_OK, scan->Scan(nullptr, 'e', 9));
    // Only the file system changes; the medium is still DVD+RW. Losing the UDF part is enough to
    // turn the same scan object's answer from S_OK to a wrong medium.
    world.setKey('E', "FileSystem", "iso9660");
    EXPECT_EQ(ENGINE_E_WRONG_MEDIUM, scan->Scan(nullptr, 'E', 9));
}

}  // namespace
}  // namespace enginetest
