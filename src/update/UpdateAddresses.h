#pragma once

#include "platform/Config.h"

#include <QString>

// Where the update and the announcement come from: every address is formed from the
// configured hosts, so a demo or a test points the program at its own servers.
struct UpdateAddresses {
    QString importantList; // update host
    QString setupPackage;  // download host
    QString keywordList;   // web host
    QString programList;   // web host
    QString mainProgram;   // update host
    QString databaseInstaller;

    static UpdateAddresses fromConfig(const platform::Config& config);
};

// The announcement page on the web host, fetched afresh at each opening of the notice window.
QString announcementAddress(const platform::Config& config);
// The web site's home page.
QString webHomeAddress(const platform::Config& config);
