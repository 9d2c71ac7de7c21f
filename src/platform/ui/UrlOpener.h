#pragma once

#include <QString>

namespace platform {

// Opens an address in the user's browser. The address is handed over as one argument and
// never reaches a shell, so text fetched from the network cannot run a command.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const QString& address) = 0;
};

// The process-wide opener (the desktop's own by default); tests install a recorder.
UrlOpener& urlOpener();
void setUrlOpener(UrlOpener* opener); // nullptr restores the desktop opener
bool openUrl(const QString& address);

} // namespace platform
