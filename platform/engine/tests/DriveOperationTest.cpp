// Erase, format, tray and busy answers as a real drive gives them.

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

using testkit::EngineWorld;

// Goes through a fresh device object each time, so the answer reflects the world's present state.
// The result code is dropped: flags start at 0, so a call that writes nothing reads as 0.
DWORD flagsOf(char letter) {
    DWORD flags = 0;
    deviceFor(letter)->GetDiscFlags(&flags, nullptr);
    return flags;
}

// Overrides only medium and state of the stock DVD writer at E. Tests that need more, such as used
// blocks or a busy drive, set those fields on the returned copy before adding it to the world.
testkit::RecorderSetup writerWith(const char* medium, const char* state) {
    testkit::RecorderSetup r = EngineWorld::dvdWriter('E');
    r.medium = medium;
    r.state = state;
    return r;
}

TEST(EngineErase, BlankingEmptiesTheDiscAndReportsProgress) {
    struct Case {
        const char* medium;
        bool full;
        DWORD blankFlags;
    };
    const Case cases[] = {
        {"CD-RW", false, 0x8001},
        {"CD-RW", true, 0x8001},
        {"DVD-RW", false, 0x0205},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.medium);
        EngineWorld world;
        testkit::RecorderSetup setup = writerWith(c.medium, "closed");
        // A count other than zero, so that the "0" read back after the erase shows a real reset.
        setup.used = 5000;
        world.add(setup).write();
        // Gives the disc content, without which the check that disc-E.img is gone would prove
        // nothing.
        world.writeContent('E', std::string(4096, 'x'));
        ProgressSink sink;
        ASSERT_EQ(S_OK, deviceFor('E')->Erase(c.full ? ENGINE_ERASE_FULL : 0, &sink));
        // One report for each percent, 1 to 100. The ASSERT also protects front() and back(),
        // which must not be called on an empty vector.
        ASSERT_EQ(100u, sink.percents.size());
        EXPECT_EQ(1, sink.percents.front());
        EXPECT_EQ(100, sink.percents.back());
        EXPECT_EQ(c.blankFlags, flagsOf('E'));
        EXPECT_EQ("blank", world.key('E', "State"));
        EXPECT_EQ("0", world.key('E', "Used"));
        EXPECT_FALSE(testkit::fileExists(world.folder() + "\\disc-E.img"));
    }
}

TEST(EngineErase, BlanksRewritableDiscsOnly) {
    struct Case {
        const char* medium;
        const char* state;
        bool cdWriter;
        HRESULT hr;
    };
    const Case cases[] = {
        {"CD-R", "closed", false, ENGINE_E_NOT_ERASABLE},
        {"DVD+RW", "closed", false, S_OK},  // emptied, as the rewritable erase does
        {"DVD-ROM", "closed", false, ENGINE_E_NOT_ERASABLE},
        {"none", "blank", false, ENGINE_E_NO_MEDIUM},
        {"CD-RW", "closed", true, S_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.medium);
        EngineWorld world;
        // Only the last row uses the CD writer. Medium and state are then set again for both
        // branches, because the stock CD writer brings its own values.
        testkit::RecorderSetup setup = c.cdWriter ? EngineWorld::cdWriter('E') : writerWith(c.medium, c.state);
        setup.medium = c.medium;
        setup.state = c.state;
        world.add(setup).write();
        // Erase takes a null sink: the rewritable rows still have to answer S_OK with nobody
        // listening.
        EXPECT_EQ(c.hr, deviceFor('E')->Erase(0, nullptr));
    }
}

TEST(EngineErase, RewritableEraseEmptiesOverwritableDiscs) {
    for (const char* medium : {"DVD+RW", "DVD-RAM", "CD-RW"}) {
        SCOPED_TRACE(medium);
        EngineWorld world;
        world.add(writerWith(medium, "appendable")).write();
        // This erase is reached through a second interface of the device and takes its own mode
        // constant, apart from the flag that Erase takes.
        auto erase = query<IEngineRewritableErase>(deviceFor('E').get(), IID_IEngineRewritableErase);
        ProgressSink sink;
        ASSERT_EQ(S_OK, erase->EraseDisc(ENGINE_REWRITE_ERASE_FULL, 0, &sink, nullptr));
        EXPECT_EQ(100u, sink.percents.size());
        // Tests only the data bit, since the complete flag word differs from medium to medium.
        EXPECT_EQ(0u, flagsOf('E') & ENGINE_DISC_HOLDS_DATA);
    }
}

TEST(EngineErase, CancelLeavesTheDiscAsItWas) {
    EngineWorld world;
    world.add(writerWith("CD-RW", "closed")).write();
    // The sink asks to cancel from 30 percent on. The engine must heed that at once: report 30 is
    // the last one, and the call ends in E_ABORT.
    ProgressSink sink(30);
    EXPECT_EQ(E_ABORT, deviceFor('E')->Erase(0, &sink));
    EXPECT_EQ(30, sink.percents.back());
    // The same value that a closed CD-RW gives before any erase, so the cancelled run has left no
    // trace in the flags.
    EXPECT_EQ(0x8010u, flagsOf('E'));
}

TEST(EngineFormat, FormatsRewritableDiscsWithUdf) {
    struct Case {
        const char* medium;
        DWORD kind;
        DWORD flagsAfter;
        WORD profileAfter;
        DWORD analysis;
    };
    // The low number of kind picks the UDF revision the analysis must find: 2 gives 1.02, 3 gives
    // 1.50 and 4 gives 2.00. Options such as overwrite or full are ORed onto it.
    const Case cases[] = {
        {"DVD+RW", 2, 0x001D, 0x1A, ENGINE_ANALYSIS_UDF | ENGINE_ANALYSIS_UDF102 | ENGINE_ANALYSIS_CONTINUABLE},
        {"DVD-RW", 3 | ENGINE_FORMAT_TO_OVERWRITE, 0x0415, 0x13,
         ENGINE_ANALYSIS_UDF | ENGINE_ANALYSIS_UDF150 | ENGINE_ANALYSIS_CONTINUABLE},
        {"DVD-RAM", 4 | ENGINE_FORMAT_FULL, 0x0055, 0x12,
         ENGINE_ANALYSIS_UDF | ENGINE_ANALYSIS_UDF200 | ENGINE_ANALYSIS_CONTINUABLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.medium);
        EngineWorld world;
        world.add(writerWith(c.medium, "closed")).write();
        auto device = deviceFor('E');
        auto formatter = create<IEngineDvdFormatter>(CLSID_EngineDvdFormatter, IID_IEngineDvdFormatter);
        auto binding = query<IEngineFormatterDevice>(formatter.get(), IID_IEngineFormatterDevice);
        // Binding has to come before Format, which otherwise answers ENGINE_E_NOT_BOUND. Both
        // pointers are interfaces of the same formatter object.
        ASSERT_EQ(S_OK, binding->SetDevice(device.get()));
        ProgressSink sink;
        ASSERT_EQ(S_OK, formatter->Format(c.kind, &sink));
        // Counted before Finish runs, because Finish is handed the same sink and could add reports
        // of its own.
        EXPECT_EQ(100u, sink.percents.size());
        ASSERT_EQ(S_OK, formatter->Finish(0, &sink));
        DWORD flags = 0;
        device->GetDiscFlags(&flags, nullptr);
        EXPECT_EQ(c.flagsAfter, flags);
        auto control = query<IEngineDeviceControl>(device.get(), IID_IEngineDeviceControl);
        BYTE* b = control->GetBuffer(nullptr);
        // The control interface answers 1 for success here, not S_OK, and the reply lands in the
        // buffer that GetBuffer lent.
        ASSERT_EQ(1, control->GetConfiguration(b, 100, 0, 0));
        // Bytes 6 and 7 of the reply hold the current profile, high byte first: 0x00 and 0x1A make
        // 0x001A for DVD+RW. The shift binds tighter than the OR, so no brackets are needed.
        EXPECT_EQ(c.profileAfter, b[6] << 8 | b[7]);
        auto analysis = create<IEngineDiscAnalysis>(CLSID_EngineDiscAnalysis, IID_IEngineDiscAnalysis);
        auto reader = query<IEngineTrackReader>(device.get(), IID_IEngineTrackReader);
        DWORD result = 0;
        ASSERT_EQ(S_OK, analysis->Analyse(reader.get(), &result));
        EXPECT_EQ(c.analysis, result);
    }
}

TEST(EngineFormat, RefusesWriteOnceDiscsAndUnboundUse) {
    EngineWorld world;
    world.add(writerWith("DVD+R", "blank")).write();
    auto formatter = create<IEngineDvdFormatter>(CLSID_EngineDvdFormatter, IID_IEngineDvdFormatter);
    // Kind 2 is a valid one, so the missing device is the only reason for this refusal. The call
    // must stay ahead of SetDevice.
    EXPECT_EQ(ENGINE_E_NOT_BOUND, formatter->Format(2, nullptr));
    auto binding = query<IEngineFormatterDevice>(formatter.get(), IID_IEngineFormatterDevice);
    ASSERT_EQ(S_OK, binding->SetDevice(deviceFor('E').get()));
    EXPECT_EQ(ENGINE_E_NOT_FORMATTABLE, formatter->Format(2, nullptr));
    // The disc is still one that cannot be formatted, yet the answer is E_INVALIDARG: an unknown
    // kind is turned down before the medium is considered.
    EXPECT_EQ(E_INVALIDARG, formatter->Format(7, nullptr));
    EXPECT_EQ(0x0105u, flagsOf('E'));
}

TEST(EngineTray, EjectAndLoadMoveTheTrayAndTheSenseFollows) {
    EngineWorld world;
    world.timeScale(1).add(writerWith("DVD-R", "blank")).write();
    auto control = query<IEngineDeviceControl>(deviceFor('E').get(), IID_IEngineDeviceControl);
    ASSERT_EQ(1, control->TestUnitReady());

    // 1 opens the tray and 0 closes it.
    ASSERT_EQ(S_OK, control->SetTray(1));
    EXPECT_EQ("open", world.key('E', "Tray"));
    EXPECT_EQ(0, control->TestUnitReady());
    // The sense values describe the TestUnitReady that just failed, so they are read before any
    // other command. Key 2 with 3A/02 means no medium with the tray open; an empty drive with its
    // tray closed gives 3A/01.
    EXPECT_EQ(2, control->GetSenseKey());
    EXPECT_EQ(0x3A, control->GetAsc());
    EXPECT_EQ(0x02, control->GetAscq());
    EXPECT_EQ(0u, flagsOf('E'));
    BYTE* b = control->GetBuffer(nullptr);
    // Bytes 8 and 9 carry the allocation length, high byte first: 0x00 and 0x80 make 128, the same
    // length that is passed to ExecuteCommand.
    const BYTE mechanismStatus[12] = {0xBD, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0};
    ASSERT_EQ(1, control->ExecuteCommand(ENGINE_CMD_DATA_IN, b, 128, 12, mechanismStatus));
    EXPECT_EQ(0x10, b[1] & 0x10);  // door open

    // Closing the tray spins the disc up: not ready for a moment (time scale 1: 2 s).
    ASSERT_EQ(S_OK, control->SetTray(0));
    EXPECT_EQ(0, control->TestUnitReady());
    EXPECT_EQ(2, control->GetSenseKey());
    EXPECT_EQ(0x04, control->GetAsc());
    EXPECT_EQ(0x01, control->GetAscq());
    // Waits for the drive to become ready and answers 1 once it is. The wait outlasts the spin-up,
    // so the TestUnitReady after it succeeds.
    EXPECT_EQ(1, control->SetTimeout(10));
    EXPECT_EQ(1, control->TestUnitReady());

    // START STOP UNIT opens the tray as well.
    const BYTE eject[6] = {0x1B, 0, 0, 0, 0x02, 0};
    ASSERT_EQ(1, control->ExecuteCommand(ENGINE_CMD_NO_DATA, b, 0, 6, eject));
    EXPECT_EQ("open", world.key('E', "Tray"));
}

TEST(EngineTray, EmptyDriveAnswersMediumNotPresent) {
    EngineWorld world;
    // With medium "none", the state "blank" has no effect on the answers below.
    world.add(writerWith("none", "blank")).write();
    auto control = query<IEngineDeviceControl>(deviceFor('E').get(), IID_IEngineDeviceControl);
    EXPECT_EQ(0, control->TestUnitReady());
    EXPECT_EQ(2, control->GetSenseKey());
    EXPECT_EQ(0x3A, control->GetAsc());
    EXPECT_EQ(0x01, control->GetAscq());
    EXPECT_EQ(0, control->SetTimeout(1));  // no disc does not appear by waiting
    EXPECT_EQ(0, control->ReadDiscInformation(control->GetBuffer(nullptr), 100));
}

TEST(EngineBusy, ARecorderHeldElsewhereAnswersBusy) {
    EngineWorld world;
    testkit::RecorderSetup setup = writerWith("DVD-R", "blank");
    // The busy mark is part of the recorder's setup, so it acts as a holder outside this program;
    // no lock taken here is involved.
    setup.busy = true;
    world.add(setup).write();
    auto device = deviceFor('E');
    auto lock = query<IEngineDeviceLock>(device.get(), IID_IEngineDeviceLock);
    auto control = query<IEngineDeviceControl>(device.get(), IID_IEngineDeviceControl);
    EXPECT_EQ(ENGINE_E_BUSY, lock->Lock());
    EXPECT_EQ(ENGINE_E_BUSY, control->Lock());
    EXPECT_EQ(1, control->IsBusy());
    // Starts at 1 so that the 0 below proves the engine clears the output even when it answers
    // busy.
    DWORD flags = 1;
    EXPECT_EQ(ENGINE_E_BUSY, device->GetDiscFlags(&flags, nullptr));
    EXPECT_EQ(0u, flags);
    EXPECT_EQ(0, control->TestUnitReady());
    EXPECT_EQ(2, control->GetSenseKey());
    EXPECT_EQ(0x04, control->GetAsc());
    // 04/08 tells a busy drive from one that is spinning up, which gives 04/01 under the same
    // sense key.
    EXPECT_EQ(0x08, control->GetAscq());
    EXPECT_EQ(ENGINE_E_BUSY, device->Erase(0, nullptr));

    // The objects made while the drive was busy are kept on purpose: they must notice the change
    // without being created again.
    world.setKey('E', "Busy", "0");
    EXPECT_EQ(0, control->IsBusy());
    EXPECT_EQ(S_OK, lock->Lock());
    EXPECT_EQ(S_OK, lock->Unlock());
}

TEST(EngineBusy, LocksNestWithinOneProgramAndDieWithTheirObject) {
    EngineWorld world;
    world.add(writerWith("DVD-R", "blank")).write();
    {
        // The inner scope releases all three pointers at its closing brace, before the lock keys
        // are read again.
        auto device = deviceFor('E');
        auto lock = query<IEngineDeviceLock>(device.get(), IID_IEngineDeviceLock);
        // clientFor looks up its own device object, so this lock comes from a different object
        // than the first. The count of 2 shows that both are counted on the one recorder.
        auto control = query<IEngineDeviceControl>(clientFor('E').get(), IID_IEngineDeviceControl);
        ASSERT_EQ(S_OK, lock->Lock());
        // The same program may take the recorder again through its client.
        EXPECT_EQ(0, control->IsBusy());
        ASSERT_EQ(S_OK, control->Lock());
        EXPECT_EQ("2", world.key('E', "LockCount"));
        EXPECT_EQ(S_OK, control->Unlock());
        // The device goes away still holding its lock.
    }
    // One Unlock against two Locks leaves a count of 1, so 0 here can come only from the release
    // of the objects.
    EXPECT_EQ("0", world.key('E', "LockCount"));
    EXPECT_EQ("0", world.key('E', "LockPid"));
}

}  // namespace
}  // namespace enginetest
