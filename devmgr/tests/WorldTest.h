#pragma once
// Base of the tests that run the library over a world of virtual recorders:
// each World() call starts a fresh world that the engine objects made
// afterwards see; the test leaves the library empty again.

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <kvs/TxDevMgr.h>
#include <testkit/EngineWorld.h>

class WorldTest : public ::testing::Test {
protected:
    void TearDown() override {
        kvsReleaseVRControl();
        kvsReleaseDevice();
        m_world.reset();
    }

    // A recorder with a disc of the given medium and state.
    static testkit::RecorderSetup Drive(char letter, const char* medium = "CD-R",
                                       const char* state = "blank") {
        testkit::RecorderSetup r;
        r.letter = letter;
        r.medium = medium;
        r.state = state;
        return r;
    }
    static testkit::FaultSetup Fault(const char* operation, char drive, HRESULT hr) {
        testkit::FaultSetup f;
        f.operation = operation;
        f.drive = drive;
        f.hr = (unsigned long)hr;
        return f;
    }

    // Writes a new world of these recorders and faults.
    testkit::EngineWorld& World(const std::vector<testkit::RecorderSetup>& recorders,
                                const std::vector<testkit::FaultSetup>& faults = {},
                                double timeScale = 0) {
        m_world.reset();  // gives TXENGINE_WORLD back first
        m_world.reset(new testkit::EngineWorld());
        for (const auto& r : recorders) m_world->add(r);
        for (const auto& f : faults) m_world->fault(f);
        m_world->timeScale(timeScale);
        m_world->write();
        return *m_world;
    }
    testkit::EngineWorld& CurrentWorld() { return *m_world; }

    // Calls of the engine's call log that name `operation`.
    int LoggedCalls(const std::string& operation) const {
        std::string log = m_world->logText();
        int n = 0;
        for (size_t at = log.find(" " + operation + "("); at != std::string::npos;
             at = log.find(" " + operation + "(", at + 1))
            ++n;
        return n;
    }

private:
    std::unique_ptr<testkit::EngineWorld> m_world;
};
