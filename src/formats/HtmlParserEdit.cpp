#include "formats/HtmlParserEdit.h"

#include <algorithm>

#include "formats/Cp1252.h"

namespace pelmora {
namespace {

// W index (1-based) of tree position p, clamped for insertion.
std::size_t InsertIndex(const std::string& work, std::int64_t index) {
  return static_cast<std::size_t>(std::clamp<std::int64_t>(index, 1, static_cast<std::int64_t>(work.size()) + 1));
}

// Replaces count characters at tree position `position` by `insertion` and
// moves the offset by the change of length actually made. The deletion covers
// what of the range lies in W; the insertion goes where the range starts,
// clamped to W. One replace, so the rest of the page moves once.
void Splice(std::string& work, std::int32_t& offset, std::int64_t position, std::int64_t count,
            std::string_view insertion) {
  const std::int64_t index = position + offset;
  const std::int64_t from = std::max<std::int64_t>(index, 1);
  const std::int64_t to = std::min<std::int64_t>(index + count - 1, static_cast<std::int64_t>(work.size()));
  const std::size_t deleted = from > to ? 0 : static_cast<std::size_t>(to - from + 1);
  work.replace(InsertIndex(work, index) - 1, deleted, insertion);
  offset += static_cast<std::int32_t>(static_cast<std::int64_t>(insertion.size()) - static_cast<std::int64_t>(deleted));
}

std::string AttributeText(std::string_view name, std::string_view value) {
  std::string text;
  text.reserve(name.size() + value.size() + 3);
  text.append(name).append("=\"").append(value).append("\"");
  return text;
}

// Position of the '>' that closes the start tag, or 0 when unknown (a tag
// the parser never saw closed).
std::int32_t StartTagClose(const TKvTagInfo& node) {
  return node.ContentStart != 0 ? node.ContentStart - 1 : node.TagEnd;
}

char WorkChar(const std::string& work, std::int64_t index) {
  return index >= 1 && index <= static_cast<std::int64_t>(work.size()) ? work[static_cast<std::size_t>(index - 1)]
                                                                        : '\0';
}

// Where a new attribute goes: before the '>' that closes the start tag, or
// before the "/" (and the blank in front of it) of a tag closed with "/>", so
// that <img src="x"/> stays a closed XHTML tag. A slash that belongs to an
// unquoted value (<a href=/dir/>) is left where it is.
std::int32_t InsertionBeforeClose(const TKvTagInfo& node, const std::string& work, std::int32_t offset,
                                  std::int32_t close) {
  const std::int32_t slash = close - 1;
  if (WorkChar(work, std::int64_t{slash} + offset) != '/') return close;
  for (const TKvTagOption& option : node.Options)
    if (option.Name != "/" && option.EndPos >= slash) return close;
  const char before = WorkChar(work, std::int64_t{slash} - 1 + offset);
  const bool blank = before == ' ' || before == '\t' || before == '\r' || before == '\n';
  return blank ? slash - 1 : slash;
}

const TKvTagOption* FindOption(const TKvTagInfo& node, std::string_view name) {
  for (auto it = node.Options.rbegin(); it != node.Options.rend(); ++it)
    if (SameTextNoCase(it->Name, name)) return &*it;
  return nullptr;
}

}  // namespace

TKvTagOption FindTagOption(const TKvTagInfo& node, std::string_view name) {
  if (const TKvTagOption* found = FindOption(node, name)) return *found;
  TKvTagOption absent;
  absent.Name = LowerCase(name);
  absent.StartPos = node.ContentStart != 0 ? node.ContentStart - 1 : node.TagEnd - 1;
  absent.EndPos = 0;
  return absent;
}

std::string GetTagOptionValue(const TKvTagInfo& node, std::string_view name, std::string_view defaultValue) {
  const TKvTagOption* found = FindOption(node, name);
  if (found == nullptr || found->Value.empty()) return std::string(defaultValue);
  const std::string& v = found->Value;
  const bool quoted = (v.front() == '"' || v.front() == '\'') && v.front() == v.back();
  if (!quoted) return v;
  return v.size() == 1 ? std::string() : v.substr(1, v.size() - 2);
}

void ReplaceTagContent(const TKvTagInfo& node, std::string& work, std::int32_t& offset, std::string_view newText) {
  if (!node.Children.empty() || node.ContentStart <= 0) return;
  const std::int64_t count = std::max<std::int64_t>(0, std::int64_t{node.ContentEnd} - node.ContentStart + 1);
  Splice(work, offset, node.ContentStart, count, newText);
}

void SetTagOption(const TKvTagInfo& node, std::string& work, std::int32_t& offset, std::string_view name,
                  std::string_view value) {
  const std::string attribute = AttributeText(name, value);
  if (const TKvTagOption* found = FindOption(node, name)) {
    Splice(work, offset, std::int64_t{found->StartPos} + 1, std::int64_t{found->EndPos} - found->StartPos,
           attribute);
    return;
  }
  const std::int32_t close = StartTagClose(node);
  if (close <= 0) return;
  Splice(work, offset, InsertionBeforeClose(node, work, offset, close), 0, " " + attribute);
}

void InsertTag(std::string& work, std::int32_t& offset, std::int32_t position, std::string_view name,
               const std::vector<TKvTagOption>& options, std::string_view content, bool plainEmpty,
               bool lineBreak) {
  std::string tag = "<";
  tag.append(name);
  for (const TKvTagOption& option : options)
    if (!option.Name.empty()) tag.append(" ").append(AttributeText(option.Name, option.Value));
  if (!content.empty())
    tag.append(">").append(content).append("</").append(name).append(">");
  else
    tag.append(plainEmpty ? ">" : " />");
  if (lineBreak) tag.append("\r\n");
  Splice(work, offset, position, 0, tag);
}

}  // namespace pelmora
