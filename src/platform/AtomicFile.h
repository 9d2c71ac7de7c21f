#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "platform/Result.h"

#include <functional>
#include <memory>

namespace platform {

// Replaces the whole content of `path` with `data`: the bytes go to a temporary file in the
// same folder, which is renamed over the target only once it is complete. On any failure
// the target keeps its old content (or stays absent) and the result says why.
Result<> writeFileAtomically(const QString& path, const QByteArray& data);

// The temporary beside `path` is named ".NAME.XXXXXX" (mkostemp) and its writer holds an
// exclusive flock() on it from creation to rename; the lock ends with the process. Before
// writing, a writer removes the temporaries of that naming for the same target that nobody
// holds: those a killed writer left. Links, folders, files in use and other names stay.
QByteArray temporaryTemplate(const QString& path);
void removeStaleTemporaries(const QString& path);

// The same commit for content that arrives piece by piece (a download): open() creates the
// temporary beside the target, write() appends through a large buffer, commit() flushes,
// syncs and renames it over the target. The rename replaces whatever the target name is,
// a symbolic link too, rather than writing through it. Until commit() succeeds the target
// keeps its old content; a writer that fails or is destroyed uncommitted removes its
// temporary.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(QString path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    Result<> open();
    Result<> write(const char* data, qsizetype size);
    Result<> commit();
    void discard(); // drops the temporary; the target stays as it was

    // Hands everything written so far, read back from the temporary, to `check` before a
    // commit (a signature check of a download) and returns its verdict; the temporary stays
    // as it is either way.
    Result<> inspect(const std::function<Result<>(QByteArrayView content)>& check);

private:
    Result<> flushBuffer();
    Result<> writeThrough(const char* data, size_t size);
    Result<> failAndDiscard(const QString& why);

    QString m_path;
    QByteArray m_temp; // encoded name of the temporary, empty when there is none
    int m_fd = -1;
    std::unique_ptr<char[]> m_buffer; // allocated at the first small write
    size_t m_buffered = 0;
    qint64 m_written = 0;        // bytes handed to the file so far
    qint64 m_writeBackStart = 0; // where the disk writing was not yet started
};

} // namespace platform
