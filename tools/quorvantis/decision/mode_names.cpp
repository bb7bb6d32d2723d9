#include "tools/quorvantis/decision/mode_names.h"

namespace qvtool {

std::string ModeKey(quorvantis::ParamMode mode)
{
    switch (mode) {
    case quorvantis::ParamMode::REGION_TABLE:
        return "region-table";
    case quorvantis::ParamMode::CE:
        return "ce";
    case quorvantis::ParamMode::VENDOR_COUNTRY:
        return "vendor-country";
    case quorvantis::ParamMode::DEFAULT:
        break;
    }
    return "default";
}

std::string ModeLabel(quorvantis::ParamMode mode)
{
    switch (mode) {
    case quorvantis::ParamMode::REGION_TABLE:
        return "region table";
    case quorvantis::ParamMode::CE:
        return "CE";
    case quorvantis::ParamMode::VENDOR_COUNTRY:
        return "vendor country";
    case quorvantis::ParamMode::DEFAULT:
        break;
    }
    return "default";
}

std::string ModeLabelOfKey(const std::string &key)
{
    for (quorvantis::ParamMode mode : {quorvantis::ParamMode::REGION_TABLE, quorvantis::ParamMode::CE,
                                       quorvantis::ParamMode::VENDOR_COUNTRY, quorvantis::ParamMode::DEFAULT}) {
        if (ModeKey(mode) == key) {
            return ModeLabel(mode);
        }
    }
    return key;
}

} // namespace qvtool
