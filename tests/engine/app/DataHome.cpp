// The settings and save-file tests write into the preference directory, which
// is computed once per run: point it at a temporary folder for the whole
// program.
#include "Environment.h"

namespace {

const auto* const kDataHome = ::testing::AddGlobalTestEnvironment(new testsupport::PrivateDataHome);

}  // namespace
