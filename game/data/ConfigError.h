#pragma once
// A configuration that cannot be read (a repeated key in a pair list, a missing
// group, a text that does not parse). Thrown while items are read and caught by
// the import, which stops with the message; never thrown at run time.
#include <stdexcept>
#include <string>

namespace Data {

class ConfigError : public std::runtime_error {
public:
    explicit ConfigError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Data
