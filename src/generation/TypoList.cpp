/*
 * Holds the typo list in memory as ordered pairs keyed by their correct part, and moves it to and
 * from the "mistakes.xml" document of "mistake" elements with "from" and "to" attributes. Loading
 * reads the document when present, lets MergeAddFile fold in and save "mistakes.add", then builds
 * the pairs. Saving rebuilds the whole document and clears the changed flag, which Set, Remove,
 * SetAt and RemoveAt can raise and ConfirmTypoListClose checks.
 */
#include "generation/TypoList.h"

#include <unordered_map>

#include "base/Frontend.h"
#include "formats/XMLFile.h"
#include "log/ActivityLog.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

// Adds the root element when missing, so a document loaded from nothing still yields an empty
// list.
TXMLElementClass& MistakesElement(TXMLFile& document) {
  return document.Items().FindOrAddElement("mistakes");
}

std::vector<TXMLElementClass*> MistakeElements(TXMLElementClass& mistakes) {
  std::vector<TXMLElementClass*> elements;
  for (const auto& node : mistakes.Items().Nodes()) {
    TXMLElementClass* element = node->AsElement();
    if (element != nullptr && element->Name() == "mistake") elements.push_back(element);
  }
  return elements;
}

// The pairs of "mistakes.add" overwrite those with the same correct part;
// new ones are appended. The merged list is written, the add file deleted.
void MergeAddFile(TXMLFile& document, const std::filesystem::path& dataFolder) {
  const std::filesystem::path addPath = dataFolder / kTypoAddFileName;
  std::error_code error;
  if (!std::filesystem::exists(addPath, error)) return;
  TXMLFile added(addPath);
  TXMLElementClass& mistakes = MistakesElement(document);
  // Indexes the main document's pairs by correct part; emplace keeps the first element when the
  // document itself repeats one.
  std::unordered_map<std::string, TXMLElementClass*> byFrom;
  for (TXMLElementClass* element : MistakeElements(mistakes)) {
    byFrom.emplace(element->Attrs().Get("from"), element);
  }
  for (TXMLElementClass* extra : MistakeElements(MistakesElement(added))) {
    const std::string from = extra->Attrs().Get("from");
    auto found = byFrom.find(from);
    TXMLElementClass* target = nullptr;
    if (found != byFrom.end()) {
      target = found->second;
    } else {
      target = &mistakes.Items().AppendElement("mistake");
      target->Attrs().Set("from", from);
      // Registered so that a later add-file entry with the same correct part overwrites this new
      // element instead of appending another.
      byFrom.emplace(from, target);
    }
    target->Attrs().Set("to", extra->Attrs().Get("to"));
  }
  // Saving comes before the delete, so if the save throws the add file stays for the next load; a
  // failed delete is ignored, and merging again only rewrites the same values.
  document.SaveToFile(dataFolder / kTypoListFileName);
  std::filesystem::remove(addPath, error);
}

}  // namespace

std::optional<std::string> TypoList::Find(std::string_view from) const {
  for (const TypoPair& pair : pairs_) {
    if (pair.from == from) return pair.to;
  }
  return std::nullopt;
}

void TypoList::Set(std::string_view from, std::string_view to) {
  // The flag is set even when `to` already equals the stored value.
  changed_ = true;
  for (TypoPair& pair : pairs_) {
    if (pair.from == from) {
      pair.to = to;
      return;
    }
  }
  pairs_.push_back(TypoPair{std::string(from), std::string(to)});
}

bool TypoList::Remove(std::string_view from) {
  for (auto it = pairs_.begin(); it != pairs_.end(); ++it) {
    if (it->from == from) {
      pairs_.erase(it);
      changed_ = true;
      return true;
    }
  }
  return false;
}

bool TypoList::SetAt(std::size_t index, std::string_view from, std::string_view to) {
  for (std::size_t i = 0; i < pairs_.size(); ++i) {
    // The duplicate check skips the edited row itself, so a row may keep its own correct part
    // while its wrong part changes.
    if (i != index && pairs_[i].from == from) return false;
  }
  // Any index at or past the end appends, not only Count().
  if (index >= pairs_.size()) {
    pairs_.push_back(TypoPair{std::string(from), std::string(to)});
  } else {
    if (pairs_[index].from == from && pairs_[index].to == to) return true;
    pairs_[index] = TypoPair{std::string(from), std::string(to)};
  }
  changed_ = true;
  return true;
}

void TypoList::RemoveAt(std::size_t index) {
  // An index out of range does nothing and leaves the flag as it is.
  if (index >= pairs_.size()) return;
  pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(index));
  changed_ = true;
}

bool EditTypoPair(TypoList& list, std::size_t index, std::string_view from, std::string_view to, Frontend& ui) {
  // SetAt fails only when another row already has this correct part, which the message names.
  if (list.SetAt(index, from, to)) return true;
  MessageRequest request;
  request.kind = MessageKind::Error;
  request.text = Tr("Der Eintrag \"") + std::string(from) + Tr("\" steht bereits in der Fehlerliste.");
  ui.ShowMessage(request);
  return false;
}

bool ConfirmTypoListClose(const TypoList& list, Frontend& ui, const std::function<bool()>& save) {
  if (!list.Changed()) return true;
  MessageRequest request;
  request.kind = MessageKind::Confirmation;
  request.buttons = MessageButtons::YesNoCancel;
  request.text = Tr("Die vorgenommenen \xC4nderungen in der Fehlerliste wurden noch nicht gespeichert. Jetzt speichern?");
  switch (ui.ShowMessage(request).button) {
    // Yes closes only when save reports success; with no save function it closes as if saved.
    // Cancel and any other button keep the window open.
    case ButtonResult::Yes: return save ? save() : true;
    case ButtonResult::No: return true;
    default: return false;
  }
}

TypoList LoadTypoList(const std::filesystem::path& dataFolder, ActivityLog& log, bool windowVisible) {
  LogOptions options;
  options.NewParagraph = true;
  options.BlankAfter = true;
  options.FileOnly = !windowVisible;
  log.LogLine(Tr("Die Fehlerliste wird geladen..."), options);

  TXMLFile document;
  const std::filesystem::path path = dataFolder / kTypoListFileName;
  std::error_code error;
  if (std::filesystem::exists(path, error)) document.LoadFromFile(path);
  MergeAddFile(document, dataFolder);

  // A pair keeps the place of its first element; a later one with the same
  // correct part overwrites its value.
  std::unordered_map<std::string, std::size_t> positions;
  std::vector<TypoPair> pairs;
  for (TXMLElementClass* element : MistakeElements(MistakesElement(document))) {
    std::string from = element->Attrs().Get("from");
    std::string to = element->Attrs().Get("to");
    // For example, ie→i, ab→ba, ie→ei give two pairs: ie→ei first, ab→ba second.
    auto [it, inserted] = positions.emplace(from, pairs.size());
    if (inserted) {
      pairs.push_back(TypoPair{std::move(from), std::move(to)});
    } else {
      pairs[it->second].to = std::move(to);
    }
  }
  TypoList list(std::move(pairs));
  log.LogLine(std::to_string(list.Count()) + Tr(" Eintr\xE4ge wurden in die Fehlerliste geladen."), options);
  return list;
}

void SaveTypoList(TypoList& list, const std::filesystem::path& dataFolder, ActivityLog& log) {
  LogOptions options;
  options.NewParagraph = true;
  options.BlankAfter = true;
  log.LogLine(Tr("Die Fehlerliste wird gespeichert..."), options);
  // A fresh document is built from the pairs, so anything else the old file held is not carried
  // over.
  TXMLFile document;
  TXMLElementClass& mistakes = MistakesElement(document);
  for (const TypoPair& pair : list.Pairs()) {
    TXMLElementClass& element = mistakes.Items().AppendElement("mistake");
    element.Attrs().Set("from", pair.from);
    element.Attrs().Set("to", pair.to);
  }
  document.SaveToFile(dataFolder / kTypoListFileName);
  log.LogLine(std::to_string(list.Count()) + Tr(" Eintr\xE4ge wurden in die Fehlerliste gespeichert."), options);
  // Cleared only after SaveToFile returns, so a save that throws leaves the list marked as
  // changed.
  list.SetChanged(false);
}

}  // namespace pelmora
