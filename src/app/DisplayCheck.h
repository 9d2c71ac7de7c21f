#pragma once

#include <QString>

#include <optional>

struct xcb_connection_t;

// Whether the window system the application will use can be reached. Creating the
// application on an unreachable display aborts the process, so this is asked first.
//
// A reachable X display stays connected until release(): an X server resets itself when its
// last client leaves, and the application connecting during that reset would fail.
class DisplayCheck {
public:
    DisplayCheck(int argc, char** argv);
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    // What to tell the user when the display cannot be reached.
    std::optional<QString> problem() const { return m_problem; }

    // Drops the connection, once the application holds its own.
    void release();

private:
    std::optional<QString> m_problem;
    xcb_connection_t* m_connection = nullptr;
};
