// Stand-in filter engine. It runs until it is ended (SIGTERM, SIGINT or SIGHUP) and does
// nothing else but note its process id in "halvengine.pid" beside itself, so scripts and
// tests can end the copy they started. It filters nothing.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <signal.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onStop(int) {
    stopRequested = 1;
}

std::filesystem::path pidFilePath() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return self.parent_path() / "halvengine.pid";
}

void writePidFile(const std::filesystem::path& path) {
    if (path.empty())
        return;
    const auto temporary = path.string() + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file)
        return;
    const bool written = std::fprintf(file, "%ld\n", static_cast<long>(getpid())) > 0;
    if (std::fclose(file) == 0 && written)
        std::rename(temporary.c_str(), path.c_str());
    else
        std::remove(temporary.c_str());
}

// Removes the pid file only when it still names this process (another copy may have
// started meanwhile and written its own).
void removePidFileIfOurs(const std::filesystem::path& path) {
    if (path.empty())
        return;
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return;
    long pid = 0;
    const bool read = std::fscanf(file, "%ld", &pid) == 1;
    std::fclose(file);
    if (read && pid == static_cast<long>(getpid()))
        std::remove(path.c_str());
}

} // namespace

int main() {
    // The stop signals stay blocked except inside sigsuspend, so one that arrives between
    // the check and the wait is not lost.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&stopSignals, signal);
    sigset_t waitMask;
    sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigdelset(&waitMask, signal);

    struct sigaction action = {};
    action.sa_handler = onStop;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);

    const auto pidFile = pidFilePath();
    writePidFile(pidFile);
    while (!stopRequested)
        sigsuspend(&waitMask);
    removePidFileIfOurs(pidFile);
    return 0;
}
