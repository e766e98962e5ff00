#pragma once
// Raised for an enumeration value that an operation does not accept.
#include <stdexcept>
#include <string>

namespace VantorelMonetization {

class ArgumentOutOfRangeException : public std::out_of_range {
 public:
  ArgumentOutOfRangeException(std::string paramName, const std::string& actualValue)
      : std::out_of_range("Specified argument was out of the range of valid values. (Parameter '" +
                          paramName + "', actual value " + actualValue + ")"),
        paramName_(std::move(paramName)) {}
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};

}  // namespace VantorelMonetization
