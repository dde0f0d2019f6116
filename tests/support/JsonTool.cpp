#include "JsonTool.h"

#include <cstdio>
#include <sys/wait.h>

namespace testsupport {
namespace {

// json.tool's own entry point, once per file; a file it rejects ends the run
// with its name and json.tool's message.
constexpr const char* kScript =
    "import sys, json.tool\n"
    "for name in sys.argv[1:]:\n"
    "    sys.argv = ['json.tool', name, '/dev/null']\n"
    "    try:\n"
    "        json.tool.main()\n"
    "    except SystemExit as e:\n"
    "        if e.code:\n"
    "            sys.exit(name + ': ' + str(e.code))\n";

}  // namespace

JsonToolResult checkWithJsonTool(const std::vector<std::filesystem::path>& files) {
    // The paths are the tests' own temporary files, with no quote in them.
    std::string command = "python3 -c \"$OMBRIN_JSON_SCRIPT\"";
    for (const auto& file : files) command += " '" + file.string() + "'";
    command += " 2>&1";
    setenv("OMBRIN_JSON_SCRIPT", kScript, 1);
    FILE* pipe = popen(command.c_str(), "r");
    JsonToolResult result;
    if (!pipe) return result;
    std::string output;
    char buffer[256];
    while (const size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = pclose(pipe);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.ran = code != 127;
    if (code != 0) result.complaint = output.empty() ? "json.tool failed" : output;
    return result;
}

}  // namespace testsupport
