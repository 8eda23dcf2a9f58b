/*
 * Makes and recognises secret references and keeps an in-memory SecretStore as a vector searched
 * from front to back. Every store call first goes through Check, so SetAvailable(false) makes each
 * of them throw SecretStoreError while Count still answers.
 */
#include "platform/SecretStore.h"

#include <algorithm>
#include <random>

namespace pelmora {
namespace {
constexpr std::string_view kReferencePrefix = "pelmora:";
constexpr std::size_t kReferenceDigits = 32;
}  // namespace

std::string NewSecretReference() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device random;
  std::string reference(kReferencePrefix);
  // Each of the 32 digits is one random_device draw taken modulo 16.
  for (std::size_t i = 0; i < kReferenceDigits; ++i) reference += kHex[random() % 16];
  return reference;
}

bool IsSecretReference(std::string_view text) {
  // Only lowercase hex is accepted, exactly 32 digits after the prefix; uppercase digits or any
  // other length give false.
  if (!text.starts_with(kReferencePrefix)) return false;
  const std::string_view digits = text.substr(kReferencePrefix.size());
  return digits.size() == kReferenceDigits && std::all_of(digits.begin(), digits.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

void MemorySecretStore::Check() const {
  if (!available_) throw SecretStoreError("no keyring is reachable (in-memory store switched off)");
}

// An existing reference gets its label and secret replaced in place, so each reference appears at
// most once.
void MemorySecretStore::Store(std::string_view reference, std::string_view label, std::string_view secret) {
  Check();
  for (auto& entry : entries_) {
    if (entry.reference == reference) {
      entry.label = label;
      entry.secret = secret;
      return;
    }
  }
  entries_.push_back({std::string(reference), std::string(label), std::string(secret)});
}

std::optional<std::string> MemorySecretStore::Lookup(std::string_view reference) {
  Check();
  for (const auto& entry : entries_)
    if (entry.reference == reference) return entry.secret;
  return std::nullopt;
}

void MemorySecretStore::Remove(std::string_view reference) {
  Check();
  // Removes every entry with that reference; an absent one changes nothing.
  std::erase_if(entries_, [&](const Entry& entry) { return entry.reference == reference; });
}

// Not guarded by Check, so it answers even while the store is switched off.
std::size_t MemorySecretStore::Count() const { return entries_.size(); }

}  // namespace pelmora
