/*
 * Builds a command-line parser from chained registrations, and Parse then walks the words once.
 * Each option holds a reader that stores into a caller's variable and returns an error text or
 * nothing. Flags and OneOf entries have no value name, which Parse reads as "takes no value".
 * Positionals fill in registration order, and any words beyond them go to the Rest list if one was
 * set. Parse returns the first problem as a message, or nothing when all the words fit.
 */
#include "cli/Arguments.h"

#include <charconv>
#include <memory>

namespace pelmora::cli {

Arguments& Arguments::Flag(std::string name, bool* target) {
  // A flag ignores the value it is given, since Parse refuses "name=value" for it.
  options_.push_back({std::move(name), {}, [target](const std::string&) -> std::optional<std::string> {
                        *target = true;
                        return std::nullopt;
                      }});
  return *this;
}

Arguments& Arguments::Option(std::string name, std::string valueName, ValueReader read) {
  options_.push_back({std::move(name), std::move(valueName), std::move(read)});
  return *this;
}

Arguments& Arguments::Option(std::string name, std::string valueName, std::optional<std::string>* target) {
  return Option(std::move(name), std::move(valueName),
                [target](const std::string& value) -> std::optional<std::string> {
                  *target = value;
                  return std::nullopt;
                });
}

Arguments& Arguments::Option(std::string name, std::string valueName, std::optional<std::uint64_t>* target) {
  // The name is copied before it is moved into the definition, so the error text can still show
  // it.
  const std::string shown = name;
  return Option(std::move(name), valueName,
                [target, shown, valueName](const std::string& value) -> std::optional<std::string> {
                  std::uint64_t number = 0;
                  const auto [end, error] =
                      std::from_chars(value.data(), value.data() + value.size(), number);
                  // from_chars must consume the whole text: "12x" stops at 'x' and is refused, and
                  // so are a leading '-' and values beyond 64 bits.
                  if (value.empty() || error != std::errc() || end != value.data() + value.size())
                    return shown + " needs a number " + valueName + ", not \"" + value + "\"";
                  *target = number;
                  return std::nullopt;
                });
}

Arguments& Arguments::OneOf(std::vector<std::string> names, std::optional<std::size_t>* target) {
  std::string all;
  for (const std::string& name : names) all += (all.empty() ? "" : ", ") + name;
  for (std::size_t i = 0; i < names.size(); ++i) {
    options_.push_back({names[i], {}, [target, i, all](const std::string&) -> std::optional<std::string> {
                          // Each name of the group stores its own index: a different name given
                          // later is an error, while repeating the same name is accepted.
                          if (*target && **target != i) return "give only one of " + all;
                          *target = i;
                          return std::nullopt;
                        }});
  }
  return *this;
}

Arguments& Arguments::Required(std::string name, std::string* target) {
  positionals_.push_back(
      {std::move(name), [target](std::string value) { *target = std::move(value); }, true});
  return *this;
}

Arguments& Arguments::Optional(std::string name, std::optional<std::string>* target) {
  positionals_.push_back(
      {std::move(name), [target](std::string value) { *target = std::move(value); }, false});
  return *this;
}

Arguments& Arguments::Rest(std::string name, std::vector<std::string>* target, std::size_t minimum) {
  restName_ = std::move(name);
  rest_ = target;
  restMinimum_ = minimum;
  return *this;
}

const Arguments::OptionDef* Arguments::FindOption(const std::string& name) const {
  for (const OptionDef& option : options_) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

std::optional<std::string> Arguments::Parse(const std::vector<std::string>& args, std::size_t first) const {
  std::size_t positional = 0;
  std::size_t restCount = 0;
  bool optionsEnded = false;
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // After "--", every word is positional, even one that starts with '-'.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone "-" is not an option and falls through as a positional.
    if (!optionsEnded && arg.size() > 1 && arg.starts_with("-")) {
      // The name ends at the first '=', so "--out=a=b" gives the value "a=b".
      const std::size_t equals = arg.find('=');
      const std::string name = arg.substr(0, equals);
      const OptionDef* option = FindOption(name);
      if (option == nullptr) return "unexpected argument \"" + arg + "\"";
      if (option->valueName.empty()) {
        if (equals != std::string::npos) return name + " takes no value";
        if (auto problem = option->take({})) return problem;
        continue;
      }
      std::string value;
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        // Without '=', the next word is taken as the value, even one that starts with '-'.
        value = args[++i];
      } else {
        return name + " needs " + option->valueName;
      }
      if (auto problem = option->take(value)) return problem;
      continue;
    }
    if (positional < positionals_.size()) {
      // Positionals take words in order, and the Rest list only starts once every positional,
      // optional ones included, has been filled.
      positionals_[positional++].take(arg);
    } else if (rest_ != nullptr) {
      rest_->push_back(arg);
      ++restCount;
    } else {
      return "unexpected argument \"" + arg + "\"";
    }
  }
  // Positionals that no word reached are checked here; an optional one left empty is fine.
  for (std::size_t i = positional; i < positionals_.size(); ++i) {
    if (positionals_[i].required) return "missing " + positionals_[i].name;
  }
  // Only words added by this call count toward the minimum, not any already in the target vector.
  if (rest_ != nullptr && restCount < restMinimum_) return "missing " + restName_;
  return std::nullopt;
}

}  // namespace pelmora::cli
