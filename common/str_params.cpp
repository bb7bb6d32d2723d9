/*
 * Wraps the platform's C parameter set in an object that owns it through a single pointer. The
 * pointer is set on construction and becomes null when ToCptr gives the set away, so each method
 * that uses the set tests it first. Strings cross the C interface as zero-terminated text, so a
 * key or value ends at its first zero byte.
 */
#include "common/str_params.h"

#include <cstdlib>
#include <cstring>

#include "common/cust_log_macros.h"
#include "str_parms.h"

namespace {
constexpr size_t VALUE_BUFFER_SIZE = 256;
} // namespace

StrParams::StrParams() : parms(nullptr) {}

StrParams::StrParams(const std::string &text) : parms(StrParmsCreateStr(text.c_str()))
{
    // Construction still succeeds; a caller can tell the failure by GetCptr() returning null.
    if (parms == nullptr) {
        CUST_LOG_ERROR("str_parms_create_str fail\n");
    }
}

StrParams::StrParams(StrParms *set) : parms(set) {}

StrParams::~StrParams()
{
    // After ToCptr the pointer is null, so a set handed over is not destroyed a second time.
    if (parms != nullptr) {
        StrParmsDestroy(parms);
        parms = nullptr;
    }
}

StrParms *StrParams::ToCptr()
{
    // Clearing the member is what transfers ownership; a second call returns null.
    StrParms *set = parms;
    parms = nullptr;
    return set;
}

StrParms *StrParams::GetCptr() const
{
    // The pointer must not be destroyed by the caller, and must not be used once this wrapper is
    // gone.
    return parms;
}

void StrParams::Del(const std::string &key)
{
    if (parms != nullptr) {
        StrParmsDel(parms, key.c_str());
    }
}

bool StrParams::Has(const std::string &key) const
{
    return parms != nullptr && StrParmsHasKey(parms, key.c_str()) != 0;
}

int StrParams::Add(const std::string &key, const std::string &value)
{
    return parms != nullptr ? StrParmsAddStr(parms, key.c_str(), value.c_str()) : -1;
}

int StrParams::Add(const std::string &key, int value)
{
    // A bool argument also lands here, by promotion to int.
    return parms != nullptr ? StrParmsAddInt(parms, key.c_str(), value) : -1;
}

int StrParams::Get(const std::string &key, std::string &value) const
{
    if (parms == nullptr) {
        return -1;
    }
    char buffer[VALUE_BUFFER_SIZE] = {};
    const int result = StrParmsGetStr(parms, key.c_str(), buffer, VALUE_BUFFER_SIZE);
    // Returning before the assignment keeps the caller's value, so a default set beforehand
    // survives.
    if (result < 0) {
        return result;
    }
    // Up to the first zero byte, and never past the last byte that can hold one.
    value.assign(buffer, strnlen(buffer, VALUE_BUFFER_SIZE - 1));
    return result;
}

int StrParams::Get(const std::string &key, int &value) const
{
    return parms != nullptr ? StrParmsGetInt(parms, key.c_str(), &value) : -1;
}

int StrParams::Get(const std::string &key, bool &value) const
{
    std::string text;
    // Reads through the string overload, so "TRUE" or "1" gives false with a successful result,
    // while a missing set leaves value as it was.
    const int result = Get(key, text);
    if (result >= 0) {
        value = text == "true";
    }
    return result;
}

std::string StrParams::ToStr() const
{
    if (parms == nullptr) {
        return {};
    }
    char *text = StrParmsToStr(parms);
    if (text == nullptr) {
        return {};
    }
    // The platform's text is a heap block this method must free, so it is copied first.
    std::string copy = text;
    free(text);
    return copy;
}

void StrParams::Print(const std::string &tag) const
{
    if (parms == nullptr) {
        CUST_LOG_ERROR("parms is nullptr\n");
        return;
    }
    CUST_LOG_DEBUG("%{public}s: StrParams", tag.c_str());
    // The dump is a direct platform call, not a log macro, so the debug switch is asked here.
    if (CustLog::GetDebug()) {
        StrParmsDump(parms);
    }
}
