// A client that knows the server only by the ids in their registry text
// form (as other programs of the product line carry them) reaches the class
// and every interface, and the compiled-in ids are those same ids.

#include <gtest/gtest.h>

#include <windows.h>

#include "LogClient.h"
#include "testkit/TempDir.h"

using tracelog_test::Ref;

namespace {

// The cast is needed because the API takes a non-const string, though it only reads it. A
// malformed id is reported with its text and does not stop the test.
GUID fromText(const wchar_t* text) {
    GUID id = {};
    EXPECT_EQ(NOERROR, CLSIDFromString(const_cast<LPOLESTR>(text), &id)) << text;
    return id;
}

TEST(PublishedIdsTest, EveryIdAsWrittenReachesItsInterface) {
    const struct {
        const IID& compiled;
        const wchar_t* text;
    } ids[] = {
        {CLSID_TXXLogCObj, L"{9885A107-6FB9-4D28-8864-8DB73413B7E9}"},
        {LIBID_TRACELOGLib, L"{10B6B294-243F-4217-B1A1-E30898AC2E2D}"},
        {IID_ITXXLogCObj, L"{B95CA65C-9F1A-4ECB-983B-7069B3691EFD}"},
        {IID_ILogFactory, L"{ED8DD9A4-5B43-4CE0-A6CD-B683E98C42E6}"},
        {IID_ILogFactory2, L"{EA5E06CD-EECE-46F4-B080-E7BBCE505C86}"},
        {IID_ILogFactory3, L"{79C4655C-C7BE-4286-99C8-8B036AD979F4}"},
        {IID_ILogFile, L"{0FE1A7A7-C076-4A98-869B-E894687BF1C5}"},
        {IID_ILogFile2, L"{C2684A96-6A62-4DA1-9C2C-3D9CCC3C7227}"},
    };
    // Ties the constants compiled into the client to the written form, so a change to either one
    // shows up here.
    for (const auto& id : ids) EXPECT_TRUE(IsEqualGUID(id.compiled, fromText(id.text))) << id.text;

    Ref<IUnknown> object;
    ASSERT_EQ(S_OK, CoCreateInstance(fromText(L"{9885A107-6FB9-4D28-8864-8DB73413B7E9}"), nullptr,
                                     CLSCTX_INPROC_SERVER, IID_IUnknown, object.outVoid()));
    Ref<IUnknown> dual;
    EXPECT_EQ(S_OK, object->QueryInterface(fromText(L"{B95CA65C-9F1A-4ECB-983B-7069B3691EFD}"),
                                           dual.outVoid()));
    Ref<ILogFactory> factory;
    // All three ids fill the same Ref, and outVoid() releases the previous pointer before each
    // query. The pointer from the last id is the one used below, through the ILogFactory methods.
    for (const wchar_t* text : {L"{ED8DD9A4-5B43-4CE0-A6CD-B683E98C42E6}",
                                L"{EA5E06CD-EECE-46F4-B080-E7BBCE505C86}",
                                L"{79C4655C-C7BE-4286-99C8-8B036AD979F4}"})
        EXPECT_EQ(S_OK, object->QueryInterface(fromText(text), factory.outVoid())) << text;
    ASSERT_TRUE(factory);

    testkit::TempDir dir;
    Ref<ILogFile> log;
    ASSERT_EQ(S_OK, factory->CreateFileLog2(log.out(), dir.file("ids.log").c_str(), FALSE, FALSE,
                                            FALSE, FALSE));
    for (const wchar_t* text : {L"{0FE1A7A7-C076-4A98-869B-E894687BF1C5}",
                                L"{C2684A96-6A62-4DA1-9C2C-3D9CCC3C7227}"}) {
        // Calling WriteLine as an ILogFile method under either id also checks that both interfaces
        // keep that method in the same place.
        Ref<ILogFile> face;
        EXPECT_EQ(S_OK, log->QueryInterface(fromText(text), face.outVoid())) << text;
        // A failed query is only an EXPECT and the loop goes on, so a null pointer must not be
        // called through.
        if (face) {
            EXPECT_EQ(S_OK, face->WriteLine(0, "reached", FALSE, FALSE));
        }
    }
}

}  // namespace
