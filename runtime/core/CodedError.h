#pragma once
#include <stdexcept>
#include <string>

namespace rt {

// An error that carries a numeric error id beside its message.
class CodedError : public std::runtime_error {
public:
    explicit CodedError(const std::string& message, int errorId = 0) : std::runtime_error(message), errorId_(errorId) {}
    int errorId() const { return errorId_; }

private:
    int errorId_;
};

}  // namespace rt
