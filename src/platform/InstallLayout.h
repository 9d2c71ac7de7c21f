#pragma once

#include <QString>

namespace platform {

// Where an installed program keeps its application folder: a system folder the package
// creates and the administrator can write.
QString installedAppDir();

// The settings file of an installed program: a configuration file under /etc that the package
// manager keeps across upgrades, apart from the data in the application folder.
QString installedConfigFile();

// The program's shared data folder as installed beside a binaries folder
// ("<prefix>/share/orvalin" for "<prefix>/bin").
QString installedDataDir(const QString& binaryDir);

// Whether the executable in binaryDir is an installed one: its shared data folder exists.
// A program run from a build tree is not.
bool runsInstalled(const QString& binaryDir);

// The application folder a program in binaryDir uses when none is given.
QString defaultAppDir(const QString& binaryDir);

// The settings file a program in binaryDir reads when no application folder is given: the
// installed one, or orvalin.ini in the folder of a build tree's executable.
QString defaultConfigFile(const QString& binaryDir);

// An application folder shared by a group (setgid and group-writable, as the package makes
// the installed one for the administrators) keeps what is created in it writable by that
// group: new files and folders leave the group's write bit set. Other folders change nothing.
void shareNewFilesWithFolderGroup(const QString& folder);

} // namespace platform
