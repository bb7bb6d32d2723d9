#ifndef QUORVANTIS_CONFIG_CUST_CONFIG_H
#define QUORVANTIS_CONFIG_CUST_CONFIG_H

#include <atomic>
#include <string>

#include "common/api.h"

// Knows where this device's customized audio configuration and parameter
// files live. Reach the shared object through Instance(); nothing is cached,
// every call reads its sources afresh.
class QUORVANTIS_API CustConfig {
public:
    CustConfig();
    virtual ~CustConfig();
    CustConfig(const CustConfig &) = delete;
    CustConfig &operator=(const CustConfig &) = delete;

    // The one shared object, created on first use (safe under concurrent first use).
    static CustConfig &Instance();

    // Decides the customization mode once for this object.
    void Init();

    // The first existing of the four acdbdata roots (each ends in "/"), or "".
    std::string GetRootPath();
    // The text after the last "/", else after the last backslash, else the whole name.
    std::string FormatFileName(const std::string &fileName);
    // root + "/" + base name; the name unchanged when there is no root.
    std::string GetXmlFullPath(const std::string &fileName);

    // Fixed device locations, and the flags that record which customization
    // mode is in force; callers may read them.
    std::string ceCountryXmlPath;
    std::string qcomBoardIdPath;
    std::string mtkBoardIdPath;
    std::string vornBoardIdPath;
    std::atomic<bool> isInited;
    bool useCeParam;
    bool useExtraPath;
};

#endif
