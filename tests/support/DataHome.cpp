// Test programs that write into the preference directory (settings, save
// files) link this file (the object library ombrin_private_data_home): the
// directory is computed once per run, so it points at a temporary folder for
// the whole program. It is not part of the support library, where nothing
// would pull it in.
#include "Environment.h"

namespace {

const auto* const kDataHome = ::testing::AddGlobalTestEnvironment(new testsupport::PrivateDataHome);

}  // namespace
