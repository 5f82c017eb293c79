/*
 * Process exit statuses; main prints the usage text after every Usage.
 */
#pragma once

namespace vardo::cli {

enum Exit { Ok = 0, Usage = 1, NotFound = 2, Protocol = 3, FileProblem = 4 };

} // namespace vardo::cli
