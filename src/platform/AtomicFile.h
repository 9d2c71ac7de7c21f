#pragma once

#include <QByteArray>
#include <QString>

#include "platform/Result.h"

namespace platform {

// Replaces the whole content of `path` with `data`: the bytes go to a temporary file in the
// same folder, which is renamed over the target only once it is complete. On any failure
// the target keeps its old content (or stays absent) and the result says why.
Result writeFileAtomically(const QString& path, const QByteArray& data);

// The temporary beside `path` is named ".NAME.XXXXXX" (mkostemp) and its writer holds an
// exclusive flock() on it from creation to rename; the lock ends with the process. Before
// writing, a writer removes the temporaries of that naming for the same target that nobody
// holds: those a killed writer left. Links, folders, files in use and other names stay.
QByteArray temporaryTemplate(const QString& path);
void removeStaleTemporaries(const QString& path);

} // namespace platform
