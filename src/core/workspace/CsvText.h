#pragma once

#include "project/ResultRecord.h"
#include "text/Language.h"

#include <string>

namespace vardo {

class ProjectStore;

// The rows (0-based, inclusive, cut to the table; for Scan runs) as a CSV file: UTF-8 with a byte-order
// mark, a header of the column titles and a comment column, RFC 4180 quoting, CR LF line ends. The
// delimiter is ';' when decimalSeparator is ',' (else ','); numbers use decimalSeparator.
std::string csvText(const ProjectStore& store, ResultKind kind, int first, int last, char decimalSeparator,
                    Language lang);

// The delimiter that goes with a decimal separator.
char csvDelimiter(char decimalSeparator);

} // namespace vardo
