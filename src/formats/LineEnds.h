#pragma once
// The one conversion to the CR LF line ends of the program's own files: a line
// ends at CR LF, LF or a lone CR, and each ending is written as CR LF.

#include <string>
#include <string_view>

namespace pelmora {

// The text as lines, each followed by CR LF (the last one too); "" stays "".
// A text ending in a line break gets no extra empty line.
std::string JoinLinesCrLf(std::string_view text);

// How far a text is from what JoinLinesCrLf makes of it: already the same, in
// need of one CR LF at the end only, or more. Lets the page files keep the
// usual text, read by the program itself, as it is.
enum class LineBreaks { CrLfOnly, CrLfOnlyButLast, Mixed };
LineBreaks ClassifyLineBreaks(std::string_view text);

}  // namespace pelmora
