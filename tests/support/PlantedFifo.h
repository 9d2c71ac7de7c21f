#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A named pipe planted in place of a file. A reader that blocks on it would hang the test
// for ever, so a watchdog opens the write end after a few seconds when a reader is still
// waiting (the open then succeeds); blockedReader() tells whether that was needed. The pipe
// goes with the object.
class PlantedFifo {
public:
    explicit PlantedFifo(const QString& path,
                         std::chrono::seconds patience = std::chrono::seconds(3))
        : m_path(QFile::encodeName(path)) {
        m_created = ::mkfifo(m_path.constData(), 0644) == 0;
        m_watchdog = std::thread([this, patience] {
            std::unique_lock lock(m_mutex);
            if (m_done.wait_for(lock, patience, [this] { return m_finished; }))
                return;
            // Succeeds only while a reader waits in open(); it then reads an empty pipe.
            while (!m_done.wait_for(lock, std::chrono::milliseconds(50),
                                    [this] { return m_finished; })) {
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    m_blocked = true;
                    ::close(fd);
                }
            }
        });
    }
    ~PlantedFifo() {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_watchdog.join();
        struct stat info {};
        if (m_created && ::lstat(m_path.constData(), &info) == 0 && S_ISFIFO(info.st_mode))
            ::unlink(m_path.constData()); // planted for this test only
    }
    PlantedFifo(const PlantedFifo&) = delete;
    PlantedFifo& operator=(const PlantedFifo&) = delete;

    bool created() const { return m_created; }
    bool blockedReader() const { return m_blocked; }

private:
    QByteArray m_path;
    bool m_created = false;
    std::atomic<bool> m_blocked{false};
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_watchdog;
};
