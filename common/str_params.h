#ifndef QUORVANTIS_COMMON_STR_PARAMS_H
#define QUORVANTIS_COMMON_STR_PARAMS_H

#include <string>

#include "api.h"

// The platform's key-value parameter set (libosalbase.z.so), opaque here.
struct StrParms;

// Owns one parameter set, or none. A wrapper without a set answers Has with
// false, Add and Get with -1, ToStr with "", and ignores Del. Other results
// are the platform's, passed through unchanged.
class QUORVANTIS_API StrParams {
public:
    StrParams();
    // Parses text; when the platform refuses it, the wrapper holds no set.
    explicit StrParams(const std::string &text);
    // Adopts set (which may be null) and destroys it in the end.
    explicit StrParams(StrParms *set);
    virtual ~StrParams();
    StrParams(const StrParams &) = delete;
    StrParams &operator=(const StrParams &) = delete;

    // Hands the set over: the caller destroys it, the wrapper holds none.
    StrParms *ToCptr();
    // The set, still owned by the wrapper.
    StrParms *GetCptr() const;

    void Del(const std::string &key);
    bool Has(const std::string &key) const;
    int Add(const std::string &key, const std::string &value);
    int Add(const std::string &key, int value);
    // At most 255 bytes of the value; value is untouched on a negative result.
    int Get(const std::string &key, std::string &value) const;
    int Get(const std::string &key, int &value) const;
    // value becomes true exactly for the text "true".
    int Get(const std::string &key, bool &value) const;
    // The set as text, or "" without one.
    std::string ToStr() const;
    // Logs the tag and dumps the set while debugging is on.
    void Print(const std::string &tag) const;

private:
    StrParms *parms;
};

#endif
