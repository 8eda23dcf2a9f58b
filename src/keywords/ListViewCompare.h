#pragma once
// The comparison the sortable list view uses for a column's texts: dates
// first, then numbers, then text, all without regard to letter case.

#include <string_view>

namespace pelmora {

// Negative, zero or positive when a comes before, equals or comes after b
// (ascending). Dates are read in the German short form d.m.yyyy (or yy) and
// compare by whole days; numbers are read from the leading run of digits,
// ",", "-" and "." (both "," and "." as decimal separator) and compare as
// -1/0/+1; otherwise the lower-cased texts compare byte by byte with a
// prefix before the longer text.
int CompareListViewTexts(std::string_view a, std::string_view b);

}  // namespace pelmora
