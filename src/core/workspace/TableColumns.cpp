/*
 * Gives each table kind its column headers from two lists of message ids. Their lengths are the
 * column counts, so adding an id adds a column wherever tableColumnCount is used.
 */
#include "workspace/TableColumns.h"

#include "text/Messages.h"

namespace vardo {

namespace {
constexpr msg::Id kHeadersHD[] = {msg::Date,       msg::Time,        msg::Number,
                                  msg::DiameterMm, msg::ThicknessMm, msg::Rebar};
constexpr msg::Id kHeadersScan[] = {msg::Date, msg::Time, msg::Number, msg::DiameterMm, msg::Rebar};
} // namespace

int tableColumnCount(ResultKind kind) {
    return kind == ResultKind::Scan ? static_cast<int>(std::size(kHeadersScan))
                                    : static_cast<int>(std::size(kHeadersHD));
}

std::string_view columnHeader(ResultKind kind, int column, Language lang) {
    // Outside the table the result is an empty view, and the arrays are not indexed.
    if (column < 0 || column >= tableColumnCount(kind)) return {};
    const auto c = static_cast<std::size_t>(column);
    return messageText(kind == ResultKind::Scan ? kHeadersScan[c] : kHeadersHD[c], lang);
}

} // namespace vardo
