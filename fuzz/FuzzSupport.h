#pragma once
// What every fuzz target shares: a scratch folder of its own process, and
// the set-up that libFuzzer (or the replay program) runs once before the
// first input.

#include <string>

namespace fuzzing {

// A folder of this process under the system's temporary folder, deleted
// when the process ends.
const std::string& scratchFolder();
// A folder of that name inside it, made on the first call.
std::string scratchFolder(const std::string& name);

}  // namespace fuzzing

// Points the preference folder into the scratch folder and silences the
// readers' log lines, which would slow the fuzzing down.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
