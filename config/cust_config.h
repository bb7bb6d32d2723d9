#ifndef QUORVANTIS_CONFIG_CUST_CONFIG_H
#define QUORVANTIS_CONFIG_CUST_CONFIG_H

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "../common/api.h"
#include "cust_paths.h"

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

    // One row of the region table; "all" in any of the first three fields matches every value.
    struct ParamRegionInfo {
        std::string boardId;
        std::string vendorCountry;
        std::string countryId;
        std::string extraPath;
    };

    // Decides the customization mode once for this object.
    void Init();

    // The first existing of the four acdbdata roots (each ends in "/"), or "".
    std::string GetRootPath();
    // The text after the last "/", else after the last backslash, else the whole name.
    std::string FormatFileName(const std::string &fileName);
    // root + "/" + base name; the name unchanged when there is no root.
    std::string GetXmlFullPath(const std::string &fileName);
    // root + "/" + subdirectory + "/" + base name.
    std::string GetParamFullPath(const std::string &fileName);
    // The parameter subdirectory: extra path, "ce", the vendor country's set, or "normal".
    std::string GetParamExtraPath();

    // The CE parameter set applies: forced by "ro.config.ce_authenticate", or the country is listed.
    bool GetCeParamFlag();
    int ParseCeCountrys(std::vector<std::string> &countries);

    // The three device facts; 0 with the value, -1 with the argument unchanged.
    int GetBoardId(std::string &boardId);
    int GetVendorCountry(std::string &vendorCountry);
    int GetCurCountryId(std::string &countryId);

    std::string GetProductIdentifier();
    std::string GetAudioCustXmlPath();
    int ParseParamRegion(std::vector<ParamRegionInfo> &infos);
    bool MatchExtraPath(const ParamRegionInfo &info, const std::string &boardId,
                        const std::string &vendorCountry, const std::string &countryId);
    std::string GetExtraPath();
    // Re-evaluates the customization and requests an audio-server restart when it changed.
    void RefCountry();

    std::string GetParamVersion();
    std::string GetSmartpaRelatedPath(const std::string &subDir, const std::string &fileName,
                                      const std::string &prefix);

    // Fixed device locations, and the flags that record which customization
    // mode is in force; callers may read them.
    std::string ceCountryXmlPath;
    std::string qcomBoardIdPath;
    std::string mtkBoardIdPath;
    std::string vornBoardIdPath;
    std::atomic<bool> isInited;
    // Atomic: every parameter-path call outside region-table mode stores the
    // CE decision afresh, from whatever thread it runs on.
    std::atomic<bool> useCeParam;
    bool useExtraPath;
};

// Publishes the region-specific extra path in "vendor.audio.cust_extra_path"; also run at load.
QUORVANTIS_API void SetAudioExtraPathProp();


#endif
