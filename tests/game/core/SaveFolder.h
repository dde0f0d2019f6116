#pragma once
// The user data's save files in tests: the folder that the test program's
// private data home keeps them in, a slot document read back, and a test base
// that starts and ends with no save files.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "Json.h"
#include "Paths.h"

namespace testsupport {

inline std::filesystem::path savesDir() { return std::filesystem::path(engine::prefDir()) / "saves"; }

// The file of the slot document `name` ("DumoKesto2_1").
inline std::filesystem::path saveFile(const std::string& name) { return savesDir() / (name + ".json"); }

inline engine::JsonValue readSaveDocument(const std::string& name) {
    engine::JsonValue document;
    EXPECT_TRUE(engine::parseJson(readText(saveFile(name)), document)) << name;
    return document;
}

class WithoutSaves : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(engine::prefDir().empty());
        std::filesystem::remove_all(savesDir());
        std::filesystem::create_directories(savesDir());
    }
    void TearDown() override { std::filesystem::remove_all(savesDir()); }
};

}  // namespace testsupport
