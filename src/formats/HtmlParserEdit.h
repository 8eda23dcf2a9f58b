#pragma once
// Reading attributes of a parsed tag, and rewriting a page by the positions
// of its tree.
//
// Edits work on a working copy W of the parsed text and an edit offset d,
// both owned by the caller (d starts at 0). A tree position p lies at the
// 1-based W index p + d; every edit adds the change of length it makes to d.
// Edits must be made in ascending order of tree position. Insertions clamp
// their index to 1 .. size(W) + 1 (past the end appends); deletions ignore
// whatever lies outside W.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/HtmlParser.h"

namespace pelmora {

// The attribute with that name (any letter case); the last one when the tag
// repeats it. When absent: Name = the name asked for, lower-cased; Value
// empty; EndPos 0; StartPos = ContentStart - 1 (the '>' of the start tag) or,
// for an element without content, TagEnd - 1.
TKvTagOption FindTagOption(const TKvTagInfo& node, std::string_view name);

// The attribute's value without one pair of enclosing quotes ('"' or '\'');
// defaultValue when the attribute is absent or its value empty.
std::string GetTagOptionValue(const TKvTagInfo& node, std::string_view name, std::string_view defaultValue);

// Replaces the content (ContentStart .. ContentEnd) of an element without
// child nodes by newText. Nodes with children, and elements without content
// (ContentStart 0, such as <title/>), are left alone.
void ReplaceTagContent(const TKvTagInfo& node, std::string& work, std::int32_t& offset, std::string_view newText);

// Sets name="value" (value written as given; the caller encodes it). An
// existing attribute is replaced where it stands; otherwise " name=\"value\""
// goes just before the '>' that closes the start tag, or before its "/>"
// ("<br/>" becomes "<br name=\"value\"/>", "<br />" "<br name=\"value\" />").
void SetTagOption(const TKvTagInfo& node, std::string& work, std::int32_t& offset, std::string_view name,
                  std::string_view value);

// Inserts <name a="v" ...>content</name> at tree position `position`. Options
// with an empty name are left out. Without content the tag ends in " />", or
// in ">" when plainEmpty is set; lineBreak appends CR LF.
void InsertTag(std::string& work, std::int32_t& offset, std::int32_t position, std::string_view name,
               const std::vector<TKvTagOption>& options, std::string_view content, bool plainEmpty,
               bool lineBreak);

}  // namespace pelmora
