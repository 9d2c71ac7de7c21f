#pragma once

#include <QByteArray>
#include <QString>

#include "platform/Result.h"

namespace platform {

// Replaces the whole content of `path` with `data`: the bytes go to a temporary file in the
// same folder, which is renamed over the target only once it is complete. On any failure
// the target keeps its old content (or stays absent) and the result says why.
Result writeFileAtomically(const QString& path, const QByteArray& data);

} // namespace platform
