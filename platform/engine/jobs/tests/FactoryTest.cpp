// DvdClient's refusals, the service objects' queries, and ErrorReport's
// one last error shared by every thread.

#include <gtest/gtest.h>

#include <thread>

#include "JobTestSupport.h"

using jobtest::Obj;

namespace {

TEST(DvdClient, MakesAndFreesEveryServiceClass) {
    const GUID* classes[] = {&CLSID_DiscJobService, &CLSID_ShowWriter,        &CLSID_MenuWriter,
                             &CLSID_DiscProjectChecker, &CLSID_SlideShowProject, &CLSID_DiscSpaceDump,
                             &CLSID_WorkSpaceCleaner};
    // The count is taken first because the checks are relative: objects already alive in the
    // process do not matter. Each pass frees its object before the next is made, so the count
    // inside the loop is before + 1 for every class, and it is back at before after the last one.
    const int before = CafObjectFactory::afLiveObjectCount();
    for (const GUID* id : classes) {
        void* object = nullptr;
        CafErrorInfo error = {};
        ASSERT_TRUE(CafObjectFactory::afCreateObject(*id, &object, &error)) << std::hex << id->Data1;
        ASSERT_NE(object, nullptr);
        EXPECT_NE(error.dwSeverity, (DWORD)AF_SEVERITY_FAILED);
        EXPECT_EQ(CafObjectFactory::afLiveObjectCount(), before + 1);
        // Freeing takes the address of the pointer, not its value, so that the factory can also
        // null the caller's pointer; the next line checks that it did.
        EXPECT_TRUE(CafObjectFactory::afFreeObject(&object, nullptr));
        EXPECT_EQ(object, nullptr);
    }
    EXPECT_EQ(CafObjectFactory::afLiveObjectCount(), before);
}

TEST(DvdClient, RefusesWithErrorInfoAndNeverCrashes) {
    // A class nobody registered, one registered as a COM class only (the
    // engine's device manager), no place for the object.
    const GUID unknown = {0x12345678, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
    const GUID comOnly = {0x4281B857, 0xD41F, 0x4165, {0xB9, 0xE6, 0xBE, 0x3D, 0xD5, 0xB2, 0x41, 0x09}};
    struct Case {
        const GUID* id;
        bool place;
        DWORD code;
    } cases[] = {{&unknown, true, AF_E_CLASS_UNKNOWN}, {&comOnly, true, AF_E_CLASS_UNKNOWN},
                 {&CLSID_DiscJobService, false, AF_E_NO_OBJECT_POINTER}};
    for (const Case& c : cases) {
        // A non-null start value makes the null check below mean something: the factory must clear
        // the place itself when it refuses.
        void* object = (void*)1;
        CafErrorInfo error = {};
        EXPECT_FALSE(CafObjectFactory::afCreateObject(*c.id, c.place ? &object : nullptr, &error));
        if (c.place) EXPECT_EQ(object, nullptr);
        // This one is an ASSERT because the next line dereferences the pointer; the same goes for
        // pDetail, which must name the refused class.
        ASSERT_NE(error.pCategory, nullptr);
        EXPECT_TRUE(IsEqualGUID(*error.pCategory, AFCAT_DVDCLIENT));
        EXPECT_EQ(error.dwCode, c.code);
        EXPECT_EQ(error.dwSeverity, (DWORD)AF_SEVERITY_FAILED);
        ASSERT_NE(error.pDetail, nullptr);
        EXPECT_TRUE(IsEqualGUID(*error.pDetail, *c.id));
        // Without error information it refuses the same way.
        EXPECT_FALSE(CafObjectFactory::afCreateObject(*c.id, c.place ? &object : nullptr, nullptr));
    }
}

TEST(DvdClient, FreeingWhatItDidNotMakeOrFreedAlreadyIsRefused) {
    void* object = nullptr;
    ASSERT_TRUE(CafObjectFactory::afCreateObject(CLSID_SlideShowProject, &object, nullptr));
    // The first free nulls object, so the copy is what still holds the old address and can offer
    // an object that is already gone.
    void* copy = object;
    ASSERT_TRUE(CafObjectFactory::afFreeObject(&object, nullptr));
    int local = 0;
    void* foreign = &local;
    void* none = nullptr;
    // Four refusals share one code: an address freed before, an address the factory never made, a
    // null pointer, and no pointer at all. The stack variable behind the second must stay 0, which
    // the last check confirms.
    for (void** p : {&copy, &foreign, &none, (void**)nullptr}) {
        CafErrorInfo error = {};
        EXPECT_FALSE(CafObjectFactory::afFreeObject(p, &error));
        EXPECT_EQ(error.dwCode, (DWORD)AF_E_UNKNOWN_OBJECT);
        EXPECT_EQ(error.dwSeverity, (DWORD)AF_SEVERITY_FAILED);
    }
    EXPECT_EQ(local, 0);
}

TEST(ServiceObjects, AnswerTheirInterfacesAndRefuseOthersWithErrorInfo) {
    // Each list needs at least one entry, since the first is used again below for the query
    // without a place.
    struct Case {
        const GUID* cls;
        std::vector<const GUID*> answers;
    } cases[] = {
        {&CLSID_DiscJobService, {&IID_IDiscJob, &IID_IDiscRecorder, &IID_IDiscJobOptions}},
        {&CLSID_ShowWriter, {&IID_IContentWriter}},
        {&CLSID_MenuWriter, {&IID_IContentWriter, &IID_IContentWriterMode}},
        {&CLSID_DiscProjectChecker, {&IID_IDiscProjectChecker}},
        {&CLSID_SlideShowProject,
         {&IID_ISlideShowProject, &IID_IEngineProjectItems, &IID_IEngineProjectDisc, &IID_IEngineProjectState}},
        {&CLSID_DiscSpaceDump, {&IID_IDiscSpaceDump}},
        {&CLSID_WorkSpaceCleaner, {&IID_IWorkSpaceCleaner}},
    };
    for (const Case& c : cases) {
        Obj o(*c.cls);
        ASSERT_NE(o.get(), nullptr);
        for (const GUID* iid : c.answers) {
            void* out = nullptr;
            EXPECT_TRUE(o.get()->afQuery(*iid, &out, nullptr));
            EXPECT_NE(out, nullptr);
        }
        // IID_IProjectSource stands in no list above, so every class must refuse it, and must
        // clear the non-null value put in out.
        void* out = (void*)1;
        CafErrorInfo error = {};
        EXPECT_FALSE(o.get()->afQuery(IID_IProjectSource, &out, &error));
        EXPECT_EQ(out, nullptr);
        ASSERT_NE(error.pCategory, nullptr);
        EXPECT_TRUE(IsEqualGUID(*error.pCategory, AFCAT_ENGINE_JOB));
        EXPECT_EQ(error.dwCode, (DWORD)JOBERR_UNKNOWN_INTERFACE);
        // The object does answer this interface, so the refusal can only come from the missing
        // place for the result.
        EXPECT_FALSE(o.get()->afQuery(*c.answers[0], nullptr, nullptr));
    }
}

TEST(ErrorReport, OneLastErrorForTheProcessReadWholeOnAnotherThread) {
    // The record belongs to the whole process, so whatever an earlier test left there has to go
    // before the empty state can be checked.
    CafGlobalErrorManager::afClearErrorInfo();
    CafErrorInfo none = {};
    EXPECT_FALSE(CafGlobalErrorManager::afGetErrorInfo(&none));
    EXPECT_EQ(none.pCategory, nullptr);
    EXPECT_FALSE(CafGlobalErrorManager::afSetErrorInfo(nullptr));

    // Writers set records whose fields all derive from one number; readers
    // must never see fields of two records at once.
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0}, reads{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < 3; ++w)
        threads.emplace_back([&, w] {
            GUID detail = AFDETAIL_DISC_JOB;
            for (DWORD n = 1; !stop; ++n) {
                // Multiplying by four and adding the writer's number (0 to 2) keeps the writers'
                // values apart: writer 2 starts with 6, 10, 14, writer 0 with 4, 8, 12. A mix of
                // two writers' records therefore shows up.
                const DWORD v = n * 4 + (DWORD)w;
                detail.Data1 = v;
                // For v = 6 the record has code 7, detail Data1 6 and values 6 and ~6. The code
                // stays within 1 to 45.
                CafErrorInfo e = {&AFCAT_ENGINE_JOB, v % 45 + 1, AF_SEVERITY_FAILED, &detail, v, ~v};
                CafGlobalErrorManager::afSetErrorInfo(&e);
            }
        });
    for (int r = 0; r < 2; ++r)
        threads.emplace_back([&] {
            while (!stop) {
                CafErrorInfo e;
                // Until a writer has stored its first record there is nothing to read, and such a
                // pass is not counted as a read.
                if (!CafGlobalErrorManager::afGetErrorInfo(&e)) continue;
                ++reads;
                // Every other field is worked out again from dwValue1, so one field from another
                // record is enough to count as torn.
                if (e.dwValue2 != ~e.dwValue1 || e.dwCode != e.dwValue1 % 45 + 1 || !e.pDetail ||
                    e.pDetail->Data1 != e.dwValue1 || !IsEqualGUID(*e.pCategory, AFCAT_ENGINE_JOB))
                    ++torn;
            }
        });
    Sleep(300);
    stop = true;
    // The threads use stop, torn and reads by reference, so all must end before the counts are
    // read and these variables go.
    for (auto& t : threads) t.join();
    // Without this check the test would pass even if no reader ever got a record.
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(torn.load(), 0);

    // A record set on a worker is read on this thread after the worker has
    // gone; its identifiers stay valid.
    std::thread([] {
        GUID detail = AFDETAIL_CONTENT_WRITER;
        CafErrorInfo e = {&AFCAT_ENGINE_JOB, JOBERR_WRITE_FAILED, AF_SEVERITY_FAILED, &detail, 0x80004005, 10};
        CafGlobalErrorManager::afSetErrorInfo(&e);
        detail.Data1 = 0;  // the worker's own copy changes: the kept one does not
    }).join();
    CafErrorInfo got;
    // The worker's record was set after all writers had ended, so it must have replaced whatever
    // they left last.
    ASSERT_TRUE(CafGlobalErrorManager::afGetErrorInfo(&got));
    EXPECT_EQ(got.dwCode, (DWORD)JOBERR_WRITE_FAILED);
    EXPECT_TRUE(IsEqualGUID(*got.pDetail, AFDETAIL_CONTENT_WRITER));
    EXPECT_EQ(got.dwValue2, 10u);
}

}  // namespace
