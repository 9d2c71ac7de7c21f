#pragma once

#include <QString>

#include <type_traits>
#include <utility>
#include <variant>

namespace platform {

// The house style for an operation that can fail: a value, or a failure with a message a
// person can read ("cannot write /x/user.mv: No space left on device") and a reason a
// caller can branch on. `Result<>` is the form without a value. The reason is an errno
// for operations that end in a system call (0 when none applies), or the operation's own
// enum where a caller must tell its failures apart (`Result<void, KeyCipher::EncryptStep>`).
//
//     platform::Result<QStringList> read = platform::readAnsiLines(path);
//     if (!read)
//         return tell(read.message());
//     use(*read);

// A failure on its way into a Result of any value type: `return platform::failure(why);`.
template <typename Reason = int> struct Failure {
    QString message;
    Reason reason{};
};

template <typename Reason = int> Failure<Reason> failure(QString message, Reason reason = {}) {
    return Failure<Reason>{std::move(message), reason};
}

template <typename T = void, typename Reason = int> class [[nodiscard]] Result {
public:
    using Value = T;

    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Failure<Reason> failed) : m_state(std::in_place_index<1>, std::move(failed)) {}

    static Result success(T value) { return Result(std::move(value)); }
    static Result failure(QString message, Reason reason = {}) {
        return Result(Failure<Reason>{std::move(message), reason});
    }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only on success.
    const T& value() const& { return std::get<0>(m_state); }
    T& value() & { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    // The value, or `fallback` on failure.
    T valueOr(T fallback) const& { return ok() ? value() : std::move(fallback); }

    // Empty on success.
    QString message() const { return ok() ? QString() : std::get<1>(m_state).message; }
    Reason reason() const { return ok() ? Reason{} : std::get<1>(m_state).reason; }

private:
    std::variant<T, Failure<Reason>> m_state;
};

template <typename Reason> class [[nodiscard]] Result<void, Reason> {
public:
    using Value = void;

    Result() = default;
    Result(Failure<Reason> failed) : m_failed(true), m_failure(std::move(failed)) {}

    static Result success() { return Result(); }
    static Result failure(QString message, Reason reason = {}) {
        return Result(Failure<Reason>{std::move(message), reason});
    }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }

    // Empty on success.
    QString message() const { return m_failure.message; }
    Reason reason() const { return m_failure.reason; }

private:
    bool m_failed = false;
    Failure<Reason> m_failure;
};

} // namespace platform
