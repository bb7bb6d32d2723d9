/**
 * @file str_params.h
 * @ingroup cxx_interface
 * @brief An owning wrapper of the platform's key-value parameter set.
 */
#ifndef QUORVANTIS_COMMON_STR_PARAMS_H
#define QUORVANTIS_COMMON_STR_PARAMS_H

#include <string>

#include "api.h"

/** @brief The platform's key-value parameter set (libosalbase.z.so), opaque here. */
struct StrParms;

/**
 * @ingroup cxx_interface
 * @brief Owns one parameter set of the platform, or none.
 *
 * A wrapper without a set answers Has with false, Add and Get with -1, ToStr
 * with "", and ignores Del. Other results are the platform's, passed through
 * unchanged; their meaning is the platform's. The set lives in memory: no
 * call reads a file or property. A wrapper is used from one thread at a
 * time; different wrappers may be used on different threads. errno may
 * change and carries no result.
 */
class QUORVANTIS_API StrParams {
public:
    /** @brief A wrapper with no set. */
    StrParams();
    /** @brief Parses @p text into a set; when the platform refuses it, the wrapper holds none (and logs it). */
    explicit StrParams(const std::string &text);
    /** @brief Adopts @p set (which may be null) and destroys it in the end. */
    explicit StrParams(StrParms *set);
    /** @brief Destroys the set, unless ToCptr handed it out. */
    virtual ~StrParams();
    StrParams(const StrParams &) = delete;
    StrParams &operator=(const StrParams &) = delete;

    /** @brief Hands the set over (null when there is none): the caller destroys it, the wrapper holds none. */
    StrParms *ToCptr();
    /** @brief The set (null when there is none), still owned by the wrapper. */
    StrParms *GetCptr() const;

    /** @brief Removes @p key from the set; nothing without a set. */
    void Del(const std::string &key);
    /** @brief Whether the set holds @p key; false without a set. */
    bool Has(const std::string &key) const;
    /** @brief Sets @p key to @p value: -1 without a set, otherwise the platform's result unchanged. */
    int Add(const std::string &key, const std::string &value);
    /** @brief Sets @p key to the decimal @p value: -1 without a set, otherwise the platform's result unchanged. */
    int Add(const std::string &key, int value);
    /**
     * @brief The value of @p key as text.
     *
     * -1 without a set; otherwise the platform's result unchanged, whose
     * meaning is the platform's (the host stand-in gives the value's length,
     * 1 for a one-character value). When that result is not negative, @p value
     * becomes the text, at most 255 bytes of it; otherwise @p value is untouched.
     */
    int Get(const std::string &key, std::string &value) const;
    /**
     * @brief The value of @p key as an int.
     *
     * -1 without a set; otherwise the platform's result unchanged, whose
     * meaning is the platform's (the host stand-in gives 0), with @p value as
     * the platform leaves it.
     */
    int Get(const std::string &key, int &value) const;
    /**
     * @brief The value of @p key as a bool: true exactly for the text "true".
     *
     * -1 without a set; otherwise the platform's result for the text,
     * unchanged, whose meaning is the platform's (the host stand-in gives 4
     * for "true"). When that result is not negative @p value is set;
     * otherwise it is untouched.
     */
    int Get(const std::string &key, bool &value) const;
    /** @brief The set as the platform renders it, or "" without one. */
    std::string ToStr() const;
    /** @brief Logs @p tag and dumps the set while debugging is on (CustLog); without a set it logs that. */
    void Print(const std::string &tag) const;

private:
    StrParms *parms;
};

#endif
