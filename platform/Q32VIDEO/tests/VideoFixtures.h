#pragma once
// Tests of the video files the setup step made (VIDEO_FIXTURES).

#include <gtest/gtest.h>

#include <string>

#include "testkit/EnvPath.h"

class VideoFixtures : public testing::Test {
protected:
    void SetUp() override {
        m_dir = testkit::windowsPathFromEnv("VIDEO_FIXTURES");
        if (m_dir.empty()) GTEST_SKIP() << "VIDEO_FIXTURES is not set";
    }
    std::string fx(const std::string& name) const { return m_dir + "\\" + name; }
    std::string m_dir;
};
