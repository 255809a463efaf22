#pragma once
// Base of the tests that run the program's device list over a world of
// virtual recorders: World() writes a fresh world and rebuilds the list;
// the test leaves the list released.

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <testkit/EngineWorld.h>

#include "DeviceList.h"

class DeviceListWorld : public ::testing::Test {
protected:
    void TearDown() override {
        theDeviceList.Release();
        m_world.reset();
    }

    // A recorder of the testkit's kinds with this disc.
    static testkit::RecorderSetup Drive(testkit::RecorderSetup r, const char* medium, const char* state = "blank",
                                       const char* fileSystem = "") {
        r.medium = medium;
        r.state = state;
        r.fileSystem = fileSystem;
        return r;
    }
    static testkit::FaultSetup Fault(const char* operation, char drive, HRESULT hr, int count = 1) {
        testkit::FaultSetup f;
        f.operation = operation;
        f.drive = drive;
        f.hr = (unsigned long)hr;
        f.count = count;
        return f;
    }

    // Writes a new world of these recorders and rebuilds the list over it.
    HRESULT World(const std::vector<testkit::RecorderSetup>& recorders,
                  const std::vector<testkit::FaultSetup>& faults = {}) {
        theDeviceList.Release();
        m_world.reset();  // gives TXENGINE_WORLD back first
        m_world.reset(new testkit::EngineWorld());
        for (const auto& r : recorders) m_world->add(r);
        for (const auto& f : faults) m_world->fault(f);
        m_world->write();
        return theDeviceList.Rebuild();
    }
    testkit::EngineWorld& CurrentWorld() { return *m_world; }

    // The list's drive letters in order.
    static std::string Letters() {
        std::string letters;
        for (int i = 0; i < theDeviceList.GetCount(); ++i) letters += (char)theDeviceList.GetDriveLetter(i);
        return letters;
    }

private:
    std::unique_ptr<testkit::EngineWorld> m_world;
};
