#pragma once

#include "updater/cmdline/update_request.h"

#include <QString>

namespace ser48260 {

// Why the request cannot run, or empty: the line, the device it names and the images the run
// will read, judged before any port or connection is opened, in the words every entry uses. Each
// reason starts with "Error!!! "; a line that cannot be read is followed by its usage. A request
// for the manual panel has nothing to judge.
QString requestProblem(const UpdateRequest &request);

} // namespace ser48260
