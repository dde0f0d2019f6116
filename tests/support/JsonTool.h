#pragma once
// Checks files with Python's JSON reader (`python3 -m json.tool`), the
// strict outside judge of the JSON that the importer writes.

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct JsonToolResult {
    bool ran = false;       // false when python3 is not there
    std::string complaint;  // empty when every file was read; else what json.tool printed
};

// Runs json.tool on each file, all in one python3 process.
JsonToolResult checkWithJsonTool(const std::vector<std::filesystem::path>& files);

}  // namespace testsupport
