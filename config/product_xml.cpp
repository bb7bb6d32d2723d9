/*
 * Picks the audio customization XML by the product name in the device tree, falling back to a
 * generic file.
 */
#include "common/cust_log_macros.h"
#include "common/misc_helps.h"
#include "config/cust_config.h"
#include "knode/knode.h"

std::string CustConfig::GetProductIdentifier()
{
    KnodeReader productName("/proc/device-tree/audio_hw_config/product_name");
    std::string name;
    if (productName.ReadRawStr(name) != 0) {
        return {};
    }
    return name;
}

// The generic file is the fallback whether or not it exists; callers test it.
std::string CustConfig::GetAudioCustXmlPath()
{
    // A product name "x1" gives "audio_cust_config_x1.xml"; an unreadable name is empty, so
    // "audio_cust_config_.xml" is tested before the fallback.
    const std::string productXml = "/chip_prod/etc/audio/audio_cust_config_" + GetProductIdentifier() + ".xml";
    if (MiscHelps::IsFileExist(productXml, false)) {
        CUST_LOG_INFO("audio cust config file is %{public}s\n", productXml.c_str());
        return productXml;
    }
    return "/chip_prod/etc/audio/audio_cust_config.xml";
}
