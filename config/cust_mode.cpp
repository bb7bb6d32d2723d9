#include "config/cust_config.h"

// The mode decision reads the country customization XML; until it is in
// place, Init only records that it ran.
void CustConfig::Init()
{
    isInited = true;
}
