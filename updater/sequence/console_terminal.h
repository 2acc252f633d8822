#pragma once

namespace ser48260 {

// True when standard error is a terminal a person watches, not a file or a pipe.
bool standardErrorIsTerminal();

} // namespace ser48260
