#include "platform/uni/LocaleLoad.h"

#include <cstdlib>

namespace uni_detail {
namespace {

struct Category {
    int mask;
    const char* variable;
};

constexpr Category kCategories[] = {
    {LC_CTYPE_MASK, "LC_CTYPE"},
    {LC_NUMERIC_MASK, "LC_NUMERIC"},
    {LC_TIME_MASK, "LC_TIME"},
    {LC_COLLATE_MASK, "LC_COLLATE"},
    {LC_MONETARY_MASK, "LC_MONETARY"},
    {LC_MESSAGES_MASK, "LC_MESSAGES"},
    {LC_PAPER_MASK, "LC_PAPER"},
    {LC_NAME_MASK, "LC_NAME"},
    {LC_ADDRESS_MASK, "LC_ADDRESS"},
    {LC_TELEPHONE_MASK, "LC_TELEPHONE"},
    {LC_MEASUREMENT_MASK, "LC_MEASUREMENT"},
    {LC_IDENTIFICATION_MASK, "LC_IDENTIFICATION"},
};

// An empty variable counts as unset, as for setlocale.
const char* NonEmptyEnv(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value ? value : nullptr;
}

std::string EnvironmentName(const char* categoryVariable)
{
    for (const char* variable : {"LC_ALL", categoryVariable, "LANG"})
        if (const char* value = NonEmptyEnv(variable)) return value;
    return "C";
}

// newlocale with `base` that leaves `base` in place when it fails.
bool LoadCategoryInto(LocaleHandle& base, int mask, const std::string& name)
{
    if (!IsAcceptableLocaleName(name)) return false;
    for (const std::string& candidate : CandidateLocaleNames(name)) {
        locale_t next = newlocale(mask, candidate.c_str(), base.get());
        if (next) {
            // newlocale took `base` over: it returns it changed or frees it.
            base.release();
            base = LocaleHandle(next);
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> CandidateLocaleNames(const std::string& name)
{
    std::vector<std::string> names{name};
    const size_t at = name.find('@');
    const std::string language = name.substr(0, at);
    const std::string modifier = at == std::string::npos ? std::string() : name.substr(at);
    if (!language.empty() && language.find('.') == std::string::npos && language != "C" &&
        language != "POSIX") {
        names.push_back(language + ".UTF-8" + modifier);
        names.push_back(language + ".utf8" + modifier);
    }
    return names;
}

bool IsAcceptableLocaleName(const std::string& name)
{
    if (name.size() > 255) return false;
    for (unsigned char c : name)
        if (c < 0x21 || c > 0x7E || c == '/') return false;
    return true;
}

LocaleHandle LoadNamedLocale(const std::string& name)
{
    if (name.empty() || !IsAcceptableLocaleName(name)) return {};
    for (const std::string& candidate : CandidateLocaleNames(name))
        if (locale_t loc = newlocale(LC_ALL_MASK, candidate.c_str(), locale_t{})) return LocaleHandle(loc);
    return {};
}

LocaleHandle LoadEnvironmentLocale()
{
    if (locale_t loc = newlocale(LC_ALL_MASK, "", locale_t{})) return LocaleHandle(loc);
    LocaleHandle result(newlocale(LC_ALL_MASK, "C", locale_t{}));
    if (!result) return {};
    for (const Category& category : kCategories)
        LoadCategoryInto(result, category.mask, EnvironmentName(category.variable));
    return result;
}

bool LoadsAsWritten(const std::string& name)
{
    if (name.empty() || !IsAcceptableLocaleName(name)) return false;
    LocaleHandle loc(newlocale(LC_ALL_MASK, name.c_str(), locale_t{}));
    return static_cast<bool>(loc);
}

}  // namespace uni_detail
