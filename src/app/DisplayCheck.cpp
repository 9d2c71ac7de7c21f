/*
 * Decides, before any QApplication exists, whether the display server for the requested platform
 * can be reached. It reads the platform list from -platform or QT_QPA_PLATFORM and the X display
 * from -display or DISPLAY. It then tries each platform in order: xcb opens a connection and keeps
 * it, wayland tries a socket connect, and any other platform counts as reachable. If none
 * succeeds, m_problem holds a message naming DISPLAY. release() and the destructor close a kept
 * connection.
 */
#include "app/DisplayCheck.h"

#include <QByteArray>
#include <QStringList>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// The value of "-NAME VALUE" (or "--NAME VALUE") among the arguments the application takes.
QByteArray argumentValue(int argc, char** argv, const char* name) {
    // A name needs a value after it, so the last argument is never tested as a name. The first
    // match wins.
    for (int i = 1; i + 1 < argc; ++i) {
        const char* arg = argv[i];
        // A "--name" is reduced to "-name" by skipping one dash. Example: "--display :1" matches
        // "display" and returns ":1".
        if (arg[0] == '-' && arg[1] == '-')
            ++arg;
        if (arg[0] == '-' && std::strcmp(arg + 1, name) == 0)
            return QByteArray(argv[i + 1]);
    }
    return {};
}

// The platform plugins the application will try, in order ("xcb", "offscreen", ...).
QStringList requestedPlatforms(int argc, char** argv) {
    // A value on the command line takes precedence over the environment variable.
    QByteArray requested = argumentValue(argc, argv, "platform");
    if (requested.isEmpty())
        requested = qgetenv("QT_QPA_PLATFORM");
    QStringList names;
    // Entries are split on ';' and everything after ':' in an entry is dropped. Example:
    // "wayland:foo;xcb" gives ["wayland", "xcb"].
    for (const QString& entry : QString::fromLocal8Bit(requested).split(QLatin1Char(';'))) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    // When nothing is requested, xcb is tried first, and wayland is added only when
    // WAYLAND_DISPLAY is set.
    if (names.isEmpty()) {
        names << QStringLiteral("xcb");
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            names << QStringLiteral("wayland");
    }
    return names;
}

// An open connection to the X display, or nullptr.
xcb_connection_t* connectXcb(const QByteArray& display) {
    // An empty name passes nullptr, so libxcb takes the display from DISPLAY itself.
    xcb_connection_t* connection =
        xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (xcb_connection_has_error(connection) == 0)
        return connection;
    // xcb_connect returns a connection object even on error, and that object still has to be
    // freed.
    xcb_disconnect(connection);
    return nullptr;
}

bool waylandReachable() {
    QByteArray path = qgetenv("WAYLAND_DISPLAY");
    // A relative socket name, including the default wayland-0, is resolved under XDG_RUNTIME_DIR.
    // Without that directory the socket counts as unreachable.
    if (path.isEmpty())
        path = "wayland-0";
    if (!path.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime + '/' + path;
    }
    sockaddr_un address{};
    // The path must leave room for the terminating zero, which the value-initialised address
    // already holds after the memcpy.
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The socket is only probed: it is closed right away whether or not connect succeeded.
    const bool reachable =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return reachable;
}

} // namespace

DisplayCheck::DisplayCheck(int argc, char** argv) {
    QByteArray display = argumentValue(argc, argv, "display");
    if (display.isEmpty())
        display = qgetenv("DISPLAY");
    // The first reachable platform returns with m_problem still empty. An xcb failure falls
    // through to the next entry.
    for (const QString& platform : requestedPlatforms(argc, argv)) {
        if (platform == QLatin1String("xcb")) {
            m_connection = connectXcb(display);
            if (m_connection)
                return;
        } else if (platform.startsWith(QLatin1String("wayland"))) {
            if (waylandReachable())
                return;
        } else {
            // Offscreen, framebuffer and remote platforms need no display server.
            return;
        }
    }
    // The message always names DISPLAY, even when the failed platforms included wayland.
    const QString where = display.isEmpty()
                              ? QStringLiteral("DISPLAY is not set")
                              : QStringLiteral("DISPLAY=%1").arg(QString::fromLocal8Bit(display));
    m_problem = QStringLiteral("cannot open the display (%1)").arg(where);
}

DisplayCheck::~DisplayCheck() {
    release();
}

void DisplayCheck::release() {
    // Setting the pointer to nullptr makes a second release(), or the destructor after release(),
    // a no-op.
    if (m_connection)
        xcb_disconnect(m_connection);
    m_connection = nullptr;
}
