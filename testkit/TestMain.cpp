// GoogleTest's entry point for the suite's test programs.  The main thread
// is an OLE apartment, as the programs' UI threads are.

#include <gtest/gtest.h>
#include <ole2.h>
#include <windows.h>

int main(int argc, char** argv) {
    // No "program has stopped" dialogs under Wine: a crash ends the test.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    ::testing::InitGoogleTest(&argc, argv);
    HRESULT hr = OleInitialize(nullptr);
    int rc = RUN_ALL_TESTS();
    if (SUCCEEDED(hr)) OleUninitialize();
    return rc;
}
