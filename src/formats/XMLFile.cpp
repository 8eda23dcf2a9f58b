/*
 * Builds a TXMLFile from reader callbacks and writes it back through TXMLSave. The three loaders
 * share Load, which clears the document, hooks prolog, instruction, comment, element and text
 * callbacks onto a fresh TXMLParser and then runs the given feed. A pointer to the node list now
 * receiving content follows the open element, going down at each start tag and back up at each end
 * tag. Both save methods go through WriteDocument, so file and text hold the same content.
 */
#include "formats/XMLFile.h"

#include <chrono>

#include "formats/XMLParser.h"
#include "formats/XMLSave.h"

namespace pelmora {

TXMLFile::TXMLFile() = default;

TXMLFile::TXMLFile(const std::filesystem::path& path) {
  if (!path.empty()) LoadFromFile(path);
}

void TXMLFile::Clear() {
  declaration_ = TXMLDeclaration{};
  doctype_ = TXMLDoctype{};
  styleSheets_.clear();
  instructions_.clear();
  items_.Clear();
}

template <typename Feed>
void TXMLFile::Load(Feed&& feed) {
  const auto started = std::chrono::steady_clock::now();
  Clear();
  // Top-level nodes go straight into the document's list until the first start tag.
  TXMLSubItemsClass* receiving = &items_;
  TXMLParser parser;
  // The settings are copied per load, so changing them affects only later loads.
  parser.MaxDepth = MaxDepth;
  parser.RequireWholeDocument = RequireWholeDocument;
  parser.OnPrologComplete = [this](const TXMLDeclaration& declaration, const TXMLDoctype& doctype,
                                   const std::vector<TXMLStyleSheet>& styleSheets) {
    declaration_ = declaration;
    doctype_ = doctype;
    styleSheets_ = styleSheets;
  };
  parser.OnProcessingInstruction = [this](const TXMLElement& instruction) { instructions_.push_back(instruction); };
  parser.OnComment = [&receiving](const std::string& text) {
    receiving->AddNode(std::make_unique<TXMLCommentClass>(text));
  };
  // The parser's element is taken by non-const reference so its attributes can be moved rather
  // than copied; then later content goes into the new element.
  parser.OnStartElement = [&receiving](TXMLElement& element) {
    TXMLElementClass& added = receiving->AppendElement(element.Name);
    added.Attrs().Records() = std::move(element.Attrs);
    receiving = &added.Items();
  };
  parser.OnCharData = [&receiving](const std::string& text, bool isCData) { receiving->AddCharData(text, isCData); };
  // An end tag whose receiving list has no owner element changes nothing, so a stray top-level end
  // tag leaves receiving on the document's list.
  parser.OnEndElement = [this, &receiving](const std::string&) {
    TXMLElementClass* filled = receiving->Owner();
    if (!filled) return;
    TXMLElementClass* parent = filled->Parent();
    receiving = parent ? &parent->Items() : &items_;
  };
  // The time is taken also when the reader fails: the caller keeps the
  // partial document and may want to log how long it took.
  struct Timer {
    std::chrono::steady_clock::time_point started;
    std::int64_t& target;
    ~Timer() {
      target = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
                   .count();
    }
  } timer{started, loadTimeMs_};
  // Timer's destructor runs whether feed returns or throws, so loadTimeMs_ is always set, counted
  // from before Clear.
  feed(parser);
}

void TXMLFile::LoadFromFile(const std::filesystem::path& path) {
  Load([&](TXMLParser& parser) { parser.ParseFile(path); });
}

void TXMLFile::LoadFromText(std::string_view text) {
  Load([&](TXMLParser& parser) { parser.Parse(text); });
}

void TXMLFile::LoadFromStream(std::istream& input) {
  Load([&](TXMLParser& parser) { parser.Parse(input); });
}

namespace {

void WriteDocument(TXMLSave& save, const TXMLDeclaration& declaration, const std::vector<TXMLElement>& instructions,
                   const TXMLSubItemsClass& items) {
  // Order in the output: declaration, then the instructions, then every top-level node in list
  // order.
  save.WriteDeclaration(declaration);
  for (const auto& instruction : instructions) save.WriteInstruction(instruction);
  items.WriteAll(save);
}

}  // namespace

void TXMLFile::SaveToFile(const std::filesystem::path& path) const {
  TXMLSave save;
  WriteDocument(save, declaration_, instructions_, items_);
  save.SaveToFile(path);
}

std::string TXMLFile::SaveToText() const {
  TXMLSave save;
  WriteDocument(save, declaration_, instructions_, items_);
  return save.Text();
}

}  // namespace pelmora
