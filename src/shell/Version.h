#pragma once

#include <QString>

// The program's version as major.minor.revision, each a plain decimal number ("2.0.74").
QString programVersionText();
int programVersionMajor();
int programVersionMinor();
int programVersionRevision();
