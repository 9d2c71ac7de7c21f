#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace platform {

// The house style for an operation that can fail: success, or a failure with a message a
// person can read ("cannot write /x/user.mv: No space left on device"). Operations that
// have several distinct failures a caller must tell apart return their own small enum or
// struct instead (the downloader's outcome, the key files' states).
class [[nodiscard]] Result {
public:
    static Result success() { return Result(); }
    static Result failure(QString message) { return Result(std::move(message)); }

    bool ok() const { return !m_message.has_value(); }
    explicit operator bool() const { return ok(); }
    // Empty on success.
    QString message() const { return m_message.value_or(QString()); }

private:
    Result() = default;
    explicit Result(QString message) : m_message(std::move(message)) {}

    std::optional<QString> m_message;
};

} // namespace platform
