#pragma once

#include <stdexcept>
#include <string>

namespace backoffice {

// A failure reported by SQLite; `code` is its extended result code.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& message, int code = 1)
        : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

}  // namespace backoffice
