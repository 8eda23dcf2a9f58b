#pragma once
// The arguments of one command or action, declared once and parsed in one
// place: options (flags and options with a value, "--name VALUE" or
// "--name=VALUE") may stand anywhere, "--" ends them, and the remaining
// words fill the positionals in order. Parse gives the usage error to print,
// or nothing when the arguments fit.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::cli {

class Arguments {
 public:
  // Converts and checks an option's value; a usage error message when it
  // does not fit.
  using ValueReader = std::function<std::optional<std::string>(const std::string& value)>;

  // "--name" sets *target; given twice it stays set.
  Arguments& Flag(std::string name, bool* target);
  // "--name VALUE": read gets the value.
  Arguments& Option(std::string name, std::string valueName, ValueReader read);
  // "--name VALUE" into a text.
  Arguments& Option(std::string name, std::string valueName, std::optional<std::string>* target);
  // "--name N": a number without sign.
  Arguments& Option(std::string name, std::string valueName, std::optional<std::uint64_t>* target);
  // One of several flags that exclude each other, e.g. --all|--doorway|--website:
  // *target gets the index of the one given.
  Arguments& OneOf(std::vector<std::string> names, std::optional<std::size_t>* target);

  // A word that must be given.
  Arguments& Required(std::string name, std::string* target);
  // A word that may be given.
  Arguments& Optional(std::string name, std::optional<std::string>* target);
  // Every further word; at least minimum of them.
  Arguments& Rest(std::string name, std::vector<std::string>* target, std::size_t minimum = 0);

  std::optional<std::string> Parse(const std::vector<std::string>& args, std::size_t first = 0) const;

 private:
  struct OptionDef {
    std::string name;
    std::string valueName;  // empty: a flag
    std::function<std::optional<std::string>(const std::string& value)> take;
  };
  struct PositionalDef {
    std::string name;
    std::function<void(std::string)> take;
    bool required = false;
  };
  const OptionDef* FindOption(const std::string& name) const;

  std::vector<OptionDef> options_;
  std::vector<PositionalDef> positionals_;
  std::string restName_;
  std::vector<std::string>* rest_ = nullptr;
  std::size_t restMinimum_ = 0;
};

}  // namespace pelmora::cli
