#pragma once
// Base of the tests that run the library over a world of virtual recorders:
// each test gets a world folder of its own, named to the engine through
// TXENGINE_WORLD, and leaves the library empty again.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include <kvs/TxDevMgr.h>
#include <testkit/TempDir.h>

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { SetEnvironmentVariableA("TXENGINE_WORLD", m_dir.path().c_str()); }
    void TearDown() override {
        kvsReleaseVRControl();
        kvsReleaseDevice();
        SetEnvironmentVariableA("TXENGINE_WORLD", nullptr);
    }

    // One recorder section; `keys` adds or overrides "Key=Value" lines.
    static std::string Recorder(int n, char letter, const std::string& keys = "") {
        return "[Recorder" + std::to_string(n) + "]\r\nLetter=" + std::string(1, letter) +
               "\r\nCaps=0xFF052018\r\n" + keys + "\r\n";
    }
    // A fault the engine injects into `operation` of `drive` (0: any).
    static std::string Fault(int n, const char* operation, char drive, HRESULT hr) {
        char text[160];
        wsprintfA(text, "[Fault%d]\r\nOperation=%s\r\nHResult=0x%08lX\r\n", n, operation,
                  (unsigned long)hr);
        std::string section = text;
        if (drive) section += std::string("Drive=") + drive + "\r\n";
        return section + "\r\n";
    }
    // Writes world.ini: the world settings, then the given sections.
    void World(const std::string& sections, const char* timeScale = "0.05") {
        m_dir.writeFile("world.ini", std::string("[World]\r\nTimeScale=") + timeScale +
                                         "\r\nLog=1\r\n\r\n" + sections);
        DeleteFileA(m_dir.file("engine.log").c_str());
    }
    std::string WorldIni() const { return testkit::readFile(m_dir.file("world.ini")); }
    // The value of a key of one recorder section as the engine left it.
    std::string Key(int recorder, const char* key) const {
        char value[256] = "";
        std::string section = "Recorder" + std::to_string(recorder);
        GetPrivateProfileStringA(section.c_str(), key, "", value, sizeof(value),
                                 m_dir.file("world.ini").c_str());
        return value;
    }
    // Lines of the engine's call log that name `operation`.
    int LoggedCalls(const std::string& operation) const {
        std::string log = testkit::readFile(m_dir.file("engine.log"));
        int n = 0;
        for (size_t at = log.find(" " + operation + "("); at != std::string::npos;
             at = log.find(" " + operation + "(", at + 1))
            ++n;
        return n;
    }
    const testkit::TempDir& Dir() const { return m_dir; }

private:
    testkit::TempDir m_dir;
};
