/**
 * @file cust_config.h
 * @ingroup cxx_interface
 * @brief The configuration object: parameter root, device identity,
 *        customization mode and the full paths of configuration and
 *        parameter files.
 */
#ifndef QUORVANTIS_CONFIG_CUST_CONFIG_H
#define QUORVANTIS_CONFIG_CUST_CONFIG_H

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "../common/api.h"
#include "cust_paths.h"

/**
 * @ingroup cxx_interface
 * @brief Knows where this device's customized audio configuration and
 *        parameter files live.
 *
 * Reach the shared object through Instance(). Nothing is cached: every call
 * reads its sources (parameter roots, device tree, properties, OEM
 * information, the country customization XML) afresh. Nothing throws, and
 * errno may change and carries no result in every member. Every member may be
 * called from several threads at once: no lock is taken, and the only state
 * written after construction, useCeParam, is atomic (the last write stands).
 */
class QUORVANTIS_API CustConfig {
public:
    /**
     * @brief Sets the fixed paths and runs Init(), which opens the country
     *        customization XML. Use Instance() rather than a second object.
     */
    CustConfig();
    /** @brief Releases nothing of its own; the shared object goes at process exit or unload. */
    virtual ~CustConfig();
    CustConfig(const CustConfig &) = delete;
    CustConfig &operator=(const CustConfig &) = delete;

    /**
     * @brief The one shared object, created on first use.
     *
     * Safe under concurrent first use: later callers wait for the first
     * construction. Normally created while the library loads.
     */
    static CustConfig &Instance();

    /**
     * @brief One row of the region table; "all" in any of the first three
     *        fields matches every value.
     */
    struct ParamRegionInfo {
        std::string boardId;       ///< board identifier as GetBoardId forms it, or "all"
        std::string vendorCountry; ///< vendor country as GetVendorCountry forms it, or "all"
        std::string countryId;     ///< country as GetCurCountryId forms it, or "all"
        std::string extraPath;     ///< the parameter subdirectory this row chooses
    };

    /**
     * @brief Decides the customization mode once for this object.
     *
     * A second call does nothing. Opens the country customization XML: a
     * region table sets useExtraPath; otherwise useCeParam takes the CE
     * decision (GetCeParamFlag). Cannot fail: a missing XML means neither mode.
     */
    void Init();

    /**
     * @brief The first existing of the four parameter roots
     *        "/odm/etc/acdbdata/", "/product/etc/acdbdata/",
     *        "/vendor/etc/acdbdata/" and "/system/etc/acdbdata/" (each ends
     *        in "/"), or "" when none exists.
     *
     * Cost: up to four directory lookups.
     */
    std::string GetRootPath();
    /**
     * @brief The text after the last "/", else after the last backslash,
     *        else the whole name. Reads nothing.
     */
    std::string FormatFileName(const std::string &fileName);
    /**
     * @brief root + "/" + base name, with two slashes after the root, which
     *        already ends in one; the name unchanged when there is no root.
     *
     * Cost: GetRootPath().
     */
    std::string GetXmlFullPath(const std::string &fileName);
    /**
     * @brief root + subdirectory + "/" + base name: no "/" is added after the
     *        root, which already ends in one; root + subdirectory + "/" for an
     *        empty name; the name unchanged when there is no root.
     *
     * Cost: GetRootPath() and GetParamExtraPath().
     */
    std::string GetParamFullPath(const std::string &fileName);
    /**
     * @brief The parameter subdirectory: the region table's extra path, "ce",
     *        the vendor country's set, or "normal".
     *
     * Never fails: an unreadable source falls back to "normal". Cost: in
     * region-table mode GetExtraPath(); otherwise GetCeParamFlag() (stored in
     * useCeParam) and, unless CE applies, one read of the OEM vendor-country
     * item.
     */
    std::string GetParamExtraPath();

    /**
     * @brief The CE parameter set applies: "ro.config.ce_authenticate" is "1",
     *        or the locale's country is in the country XML's CE list.
     *
     * False when the list or the country cannot be read. Cost: one or two
     * property reads and one opening of the country XML.
     */
    bool GetCeParamFlag();
    /**
     * @brief Appends the ID of every NV entry of the country XML's
     *        PROJECT_GROUP to @p countries.
     *
     * 0 on success; -1 when the XML or its PROJECT_GROUP cannot be read, or an
     * entry lacks its ID (the entries appended before it stay). Cost: one
     * opening of the country XML.
     */
    int ParseCeCountrys(std::vector<std::string> &countries);

    /**
     * @brief Appends the board identifier, the low byte of each of the four
     *        cells of the last existing board-identifier node in decimal, to
     *        @p boardId ("8563").
     *
     * 0 on success; -1 with @p boardId unchanged when no node exists or the
     * node holds fewer than 16 bytes. Cost: three existence tests and one
     * read of the device tree.
     */
    int GetBoardId(std::string &boardId);
    /**
     * @brief Replaces @p vendorCountry by the vendor country of the OEM
     *        information (item 18), with a leading "demo/" read as "qz/".
     *
     * 0 on success; -1 with @p vendorCountry unchanged when the item cannot
     * be read. Cost: one OEM read.
     */
    int GetVendorCountry(std::string &vendorCountry);
    /**
     * @brief Replaces @p countryId by the country of "persist.sys.locale":
     *        the text after its last "-" ("en-GB" gives "GB"), else the whole value.
     *
     * 0 on success; -1 with @p countryId unchanged when the property is unset
     * or empty. Cost: one property read.
     */
    int GetCurCountryId(std::string &countryId);

    /**
     * @brief The product name of "/proc/device-tree/audio_hw_config/product_name",
     *        or "" when it cannot be read. Cost: one device-tree read.
     */
    std::string GetProductIdentifier();
    /**
     * @brief "/chip_prod/etc/audio/audio_cust_config_<product>.xml" when that
     *        is a readable file, else "/chip_prod/etc/audio/audio_cust_config.xml"
     *        (not tested). Cost: GetProductIdentifier() and one file test.
     */
    std::string GetAudioCustXmlPath();
    /**
     * @brief Appends the rows of the country XML's region table (PATH_GROUP)
     *        to @p infos, in document order.
     *
     * 0 on success (an empty table included); -1 when the XML or its
     * PATH_GROUP cannot be read, or a row lacks one of its four attributes
     * (the rows appended before it stay). Cost: one opening of the country XML.
     */
    int ParseParamRegion(std::vector<ParamRegionInfo> &infos);
    /**
     * @brief Whether @p info applies to a device with these facts: each of
     *        its first three fields is "all" or equals the fact exactly.
     *        Reads nothing.
     */
    bool MatchExtraPath(const ParamRegionInfo &info, const std::string &boardId,
                        const std::string &vendorCountry, const std::string &countryId);
    /**
     * @brief The extra path of the first region-table row that matches the
     *        device, or "normal" when none does or the table or the vendor
     *        country cannot be read.
     *
     * Cost: one opening of the country XML, one property read, one OEM read
     * and the board-identifier node.
     */
    std::string GetExtraPath();
    /**
     * @brief Re-evaluates the customization and, when it changed, requests an
     *        audio-server restart by setting "vendor.hifi.watchdog.come" to "true".
     *
     * In region-table mode it compares GetExtraPath() with the published
     * "vendor.audio.cust_extra_path" (nothing when that is unset); otherwise
     * GetCeParamFlag() with useCeParam, which it updates. It never publishes
     * a new extra path. Failures of the property writes are ignored.
     */
    void RefCountry();

    /**
     * @brief The parameter version: the text of "audio_para_version" in the
     *        parameter root, else of the device-tree node
     *        "/proc/device-tree/korvel_audio_info/aud_param_ver", else "default".
     *
     * Cost: GetRootPath() and up to two reads.
     */
    std::string GetParamVersion();
    /**
     * @brief "/chip_prod/etc/audio/<subDir>/<fileName>", or with a non-empty
     *        @p prefix ".../<subDir>/<prefix>_<fileName>", when that is a
     *        readable regular file; "" otherwise. Cost: one file test.
     */
    std::string GetSmartpaRelatedPath(const std::string &subDir, const std::string &fileName,
                                      const std::string &prefix);

    /// The country customization XML: "/chip_prod/etc/audio/ce_country/ce_country.xml".
    std::string ceCountryXmlPath;
    /// Board-identifier node "/proc/device-tree/rootparam/qcom,boardid".
    std::string qcomBoardIdPath;
    /// Board-identifier node "/proc/device-tree/rootparam/mtk,boardid".
    std::string mtkBoardIdPath;
    /// Board-identifier node "/proc/device-tree/vorn,boardid".
    std::string vornBoardIdPath;
    /// Init() has run for this object.
    std::atomic<bool> isInited;
    /// The most recent CE decision. Atomic: every parameter-path call
    /// outside region-table mode stores it afresh, from whatever thread it runs on.
    std::atomic<bool> useCeParam;
    /// Region-table mode: the country XML holds a region table. Set once by Init().
    bool useExtraPath;
};

/**
 * @ingroup cxx_interface
 * @brief Publishes the region-specific extra path in "vendor.audio.cust_extra_path".
 *
 * The library also runs it while it loads, in every process. In region-table
 * mode it writes GetExtraPath() to the property (a failed write is ignored);
 * otherwise it leaves the property alone. errno may change and carries no
 * result. Safe from several threads. Cost: Instance() and, in region-table
 * mode, GetExtraPath() and one property write.
 */
QUORVANTIS_API void SetAudioExtraPathProp();

#endif
