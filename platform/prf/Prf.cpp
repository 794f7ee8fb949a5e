// The profile functions: handles, the user profile's sources and PM's rules
// for sizes, lists, texts and integers over the profile databases.
#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/prf/ProfileStore.h"
#include "platform/prf/pmshl.h"

namespace {

using prf::OpenMode;
using prf::ProfileSource;
using prf::ProfileStore;

// Profile handles are 32-bit values: the slot number plus one in the low word
// and a generation in the high word, so a closed handle stays invalid after
// its slot is reused. Generations stay below 0x8000, which keeps every handle
// clear of HINI_USERPROFILE and HINI_SYSTEMPROFILE.
class HandleTable {
public:
    HINI Add(std::unique_ptr<ProfileStore> store)
    {
        auto free = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.store; });
        if (free == slots_.end()) {
            if (slots_.size() >= kMaxSlots) return NULLHANDLE;
            free = slots_.insert(slots_.end(), Slot{});
        }
        free->generation = free->generation % kMaxGeneration + 1;  // 1 … kMaxGeneration
        free->store = std::move(store);
        return (HINI(free->generation) << 16) | HINI(free - slots_.begin() + 1);
    }

    ProfileStore* Find(HINI hini)
    {
        Slot* slot = SlotOf(hini);
        return slot ? slot->store.get() : nullptr;
    }

    std::unique_ptr<ProfileStore> Remove(HINI hini)
    {
        Slot* slot = SlotOf(hini);
        return slot ? std::move(slot->store) : nullptr;
    }

private:
    static constexpr size_t kMaxSlots = 1024;
    static constexpr ULONG kMaxGeneration = 0x7FFF;

    struct Slot {
        std::unique_ptr<ProfileStore> store;
        ULONG generation = 0;
    };

    Slot* SlotOf(HINI hini)
    {
        ULONG index = LOUSHORT(hini);
        if (index == 0 || index > slots_.size()) return nullptr;
        Slot& slot = slots_[index - 1];
        return slot.store && slot.generation == HIUSHORT(hini) ? &slot : nullptr;
    }

    std::vector<Slot> slots_;
};

// The user profile's values from the provider; it has no lists.
class ProviderSource final : public ProfileSource {
public:
    explicit ProviderSource(const PrfUserValueProvider& provider) : provider_(provider) {}
    std::optional<std::string> Query(const char* app, const char* key) override
    {
        if (!app || !key || !provider_) return std::nullopt;
        return provider_(app, key);
    }

private:
    const PrfUserValueProvider& provider_;
};

struct ProfileState {
    // Recursive: a provider may itself read profiles.
    std::recursive_mutex mutex;
    HandleTable handles;
    std::unique_ptr<ProfileStore> userFile;
    PrfUserValueProvider userProvider = PrfNationalSettingsProvider("");  // the user's locale until set
    ProviderSource providerSource{userProvider};
};

ProfileState& State()
{
    static ProfileState state;
    return state;
}

bool IsUserProfile(HINI hini)
{
    return hini == HINI_USERPROFILE || hini == HINI_PROFILE;
}

enum class Found { BadHandle, Missing, Present };

struct Item {
    Found found = Found::BadHandle;
    std::string bytes;
};

// Finds the value or list that (app, key) names in the profile of hini.
Item QueryItem(HINI hini, PCSZ app, PCSZ key)
{
    ProfileState& state = State();
    ProfileSource* source = nullptr;
    if (IsUserProfile(hini))
        source = state.userFile ? static_cast<ProfileSource*>(state.userFile.get()) : &state.providerSource;
    else if (hini == HINI_SYSTEMPROFILE)
        return {Found::Missing, {}};
    else if (!(source = state.handles.Find(hini)))
        return {Found::BadHandle, {}};

    std::optional<std::string> bytes = source->Query(app, key);
    if (!bytes) return {Found::Missing, {}};
    return {Found::Present, std::move(*bytes)};
}

ProfileStore* WritableProfile(HINI hini)
{
    if (IsUserProfile(hini) || hini == HINI_SYSTEMPROFILE) return nullptr;
    ProfileStore* store = State().handles.Find(hini);
    return store && !store->IsReadOnly() ? store : nullptr;
}

// The text of a stored value: its bytes up to the first NUL.
std::string_view TextOf(const std::string& bytes)
{
    return std::string_view(bytes).substr(0, bytes.find('\0'));
}

// Copies text into a buffer of cch bytes, cut to fit its NUL; returns the bytes
// written including the NUL (0 for a buffer of no bytes).
ULONG CopyText(std::string_view text, char* buffer, ULONG cch)
{
    if (cch == 0) return 0;
    size_t n = std::min<size_t>(text.size(), cch - 1);
    if (n > 0) std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return ULONG(n + 1);
}

// Copies a name list into a buffer of cch bytes; a cut list still ends in a NUL.
ULONG CopyList(const std::string& list, char* buffer, ULONG cch)
{
    if (cch == 0) return 0;
    size_t n = std::min<size_t>(list.size(), cch);
    std::memcpy(buffer, list.data(), n);
    buffer[n - 1] = '\0';
    return ULONG(n);
}

// Reads a decimal integer (blanks, an optional sign, digits) from the start of
// a text; no digits give 0 and a value beyond LONG's range saturates.
LONG ParseProfileInt(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr int64_t kMax = std::numeric_limits<LONG>::max();
    int64_t magnitude = 0;  // 0 … kMax + 1, enough for the most negative LONG
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        magnitude = std::min<int64_t>(magnitude * 10 + (text[i] - '0'), kMax + 1);
    return LONG(negative ? -magnitude : std::min(magnitude, kMax));
}

bool IsName(PCSZ name)
{
    return name && *name;
}

// Runs a profile operation under the lock; no exception leaves the interface.
template <typename Result, typename Operation>
Result Guarded(Result failure, Operation operation)
{
    try {
        std::lock_guard<std::recursive_mutex> lock(State().mutex);
        return operation();
    } catch (...) {
        return failure;
    }
}

thread_local ULONG ulLastOpenError = PRFERR_NONE;
PFNPRFREADHOOK pfnReadHook = nullptr;

ULONG ErrorOf(prf::OpenFailure failure)
{
    switch (failure) {
    case prf::OpenFailure::None: return PRFERR_NONE;
    case prf::OpenFailure::Missing: return PRFERR_FILE_MISSING;
    case prf::OpenFailure::NotProfile: return PRFERR_NOT_PROFILE;
    case prf::OpenFailure::NoFolder: return PRFERR_NO_FOLDER;
    case prf::OpenFailure::CannotWrite: return PRFERR_CANNOT_WRITE;
    case prf::OpenFailure::CannotRecover: return PRFERR_CANNOT_RECOVER;
    case prf::OpenFailure::Busy: return PRFERR_BUSY;
    }
    return PRFERR_NOT_PROFILE;
}

HINI OpenProfile(PCSZ pszFileName, OpenMode mode)
{
    ulLastOpenError = PRFERR_FILE_MISSING;
    if (!IsName(pszFileName)) return NULLHANDLE;
    ulLastOpenError = PRFERR_NOT_PROFILE;
    return Guarded<HINI>(NULLHANDLE, [&] {
        prf::OpenFailure failure = prf::OpenFailure::None;
        std::unique_ptr<ProfileStore> store = ProfileStore::Open(pszFileName, mode, &failure);
        ulLastOpenError = ErrorOf(failure);
        return store ? State().handles.Add(std::move(store)) : NULLHANDLE;
    });
}

}  // namespace

HINI PrfOpenProfile(HAB, PCSZ pszFileName)
{
    return OpenProfile(pszFileName, OpenMode::ReadWrite);
}

HINI PrfOpenProfileReadOnly(HAB, PCSZ pszFileName)
{
    return OpenProfile(pszFileName, OpenMode::ReadOnly);
}

ULONG PrfQueryOpenError(void)
{
    return ulLastOpenError;
}

BOOL PrfCloseProfile(HINI hini)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        std::unique_ptr<ProfileStore> store = State().handles.Remove(hini);
        return store && store->Commit();
    });
}

BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen)
{
    if (!pulReqLen) return FALSE;
    *pulReqLen = 0;
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        Item item = QueryItem(hini, pszApp, pszKey);
        if (item.found != Found::Present) return FALSE;
        *pulReqLen = ULONG(item.bytes.size());
        return TRUE;
    });
}

BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBuffLen)
{
    if (!pBuffer || !pulBuffLen) return FALSE;
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (pfnReadHook && !pfnReadHook(hini, pszApp, pszKey)) return FALSE;
        Item item = QueryItem(hini, pszApp, pszKey);
        if (item.found != Found::Present) return FALSE;
        ULONG n = ULONG(std::min<size_t>(item.bytes.size(), *pulBuffLen));
        std::memcpy(pBuffer, item.bytes.data(), n);
        *pulBuffLen = n;
        return TRUE;
    });
}

PFNPRFREADHOOK PrfSetReadHook(PFNPRFREADHOOK pfn)
{
    return Guarded<PFNPRFREADHOOK>(nullptr, [&] { return std::exchange(pfnReadHook, pfn); });
}

ULONG PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault, PVOID pBuffer,
                            ULONG cchBufferMax)
{
    if (!pBuffer) return 0;
    char* buffer = static_cast<char*>(pBuffer);
    return Guarded<ULONG>(0, [&]() -> ULONG {
        Item item = QueryItem(hini, pszApp, pszKey);
        switch (item.found) {
        case Found::Present:
            if (!pszApp || !pszKey) return CopyList(item.bytes, buffer, cchBufferMax);
            return CopyText(TextOf(item.bytes), buffer, cchBufferMax);
        case Found::Missing:
            if (pszDefault) return CopyText(pszDefault, buffer, cchBufferMax);
            [[fallthrough]];
        case Found::BadHandle:
            break;
        }
        CopyText({}, buffer, cchBufferMax);  // never leave the caller's buffer undefined
        return 0;
    });
}

LONG PrfQueryProfileInt(HINI hini, PCSZ pszApp, PCSZ pszKey, LONG sDefault)
{
    if (!pszApp || !pszKey) return sDefault;
    return Guarded<LONG>(sDefault, [&]() -> LONG {
        Item item = QueryItem(hini, pszApp, pszKey);
        return item.found == Found::Present ? ParseProfileInt(TextOf(item.bytes)) : sDefault;
    });
}

BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pData, ULONG cchDataLen)
{
    if (!IsName(pszApp) || (pszKey && !*pszKey)) return FALSE;
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        ProfileStore* store = WritableProfile(hini);
        if (!store) return FALSE;
        if (!pszKey) return store->DeleteApp(pszApp);
        if (!pData) return store->DeleteKey(pszApp, pszKey);
        return store->Put(pszApp, pszKey, std::string_view(static_cast<const char*>(pData), cchDataLen));
    });
}

BOOL PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData)
{
    return PrfWriteProfileData(hini, pszApp, pszKey, pszData, pszData ? ULONG(std::strlen(pszData) + 1) : 0);
}

BOOL PrfSetUserProfileFile(PCSZ pszFileName)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        ProfileState& state = State();
        state.userFile.reset();
        if (!pszFileName) return TRUE;
        state.userFile = ProfileStore::Open(pszFileName, OpenMode::ReadOnly);
        return state.userFile != nullptr;
    });
}

void PrfSetUserProfileProvider(PrfUserValueProvider provider)
{
    Guarded<int>(0, [&] {
        State().userProvider = std::move(provider);
        return 0;
    });
}
