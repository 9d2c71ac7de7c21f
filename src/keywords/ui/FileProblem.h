#pragma once

#include <QString>

// Why one of the program's files could not be read, in the user's words: from the errno of
// the failure (EFBIG for a file too large, EINVAL for something that is not a file).
QString readProblemText(int errorNumber);
