/*
 * Builds each update and announcement address by joining a fixed path onto one of three configured
 * hosts: update, download or web.
 */
#include "update/UpdateAddresses.h"

// The hosts are read from the configuration at each call, so a later change reaches only addresses
// formed afterwards.
UpdateAddresses UpdateAddresses::fromConfig(const platform::Config& config) {
    using platform::hostUrl;
    UpdateAddresses a;
    a.importantList = hostUrl(config.updateHost, QStringLiteral("/tessal/importantinfo.lst"));
    a.setupPackage = hostUrl(config.downloadHost, QStringLiteral("/tessalsetup.exe"));
    a.keywordList = hostUrl(config.webHost, QStringLiteral("/update/tessal/keywordversion.lst"));
    a.programList = hostUrl(config.webHost, QStringLiteral("/update/tessal/programversion.lst"));
    a.mainProgram = hostUrl(config.updateHost, QStringLiteral("/tessal/ProgramNew.exe"));
    // Comes from the update host, like the main program.
    a.databaseInstaller = hostUrl(config.updateHost, QStringLiteral("/tessal/keyword.exe"));
    return a;
}

QString announcementAddress(const platform::Config& config) {
    return platform::hostUrl(config.webHost,
                             QStringLiteral("/index.php?case=templatetag&act=test&id=5"));
}

QString webHomeAddress(const platform::Config& config) {
    return platform::hostUrl(config.webHost, QStringLiteral("/"));
}
