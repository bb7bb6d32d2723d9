#include "oem/oem_manager.h"

#include "common/init_order.h"
#include "oem/oem_adapter.h"
#include "oem/psz_calib.h"

// The custom items, in lookup order. Built at load right after the adapter's
// item table, destroyed at unload right before it.
static const std::vector<OemCustom> oemCustoms __attribute__((init_priority(QV_INIT_OEM_CUSTOMS))) = {
    {"psz_para", PszReadAllCalibPara, nullptr},
};

// The first row called name, or a row with neither handler.
static OemCustom FindCustom(const std::string &name)
{
    OemCustom custom;
    for (const OemCustom &row : oemCustoms) {
        if (row.name == name) {
            custom = row;
            break;
        }
    }
    return custom;
}

OemManager::OemManager() = default;

OemManager::~OemManager() = default;

int OemManager::Read(const std::string &name, std::vector<uint8_t> &data)
{
    const OemCustom custom = FindCustom(name);
    if (custom.readFunc) {
        return custom.readFunc(data);
    }
    OemAdapter adapter;
    return adapter.Read(name, data);
}

int OemManager::Write(const std::string &name, const std::vector<uint8_t> &data)
{
    const OemCustom custom = FindCustom(name);
    if (custom.writeFunc) {
        return custom.writeFunc(data);
    }
    OemAdapter adapter;
    return adapter.Write(name, data);
}
