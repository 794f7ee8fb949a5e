// The Presentation Manager profile interface: applications holding keys,
// each key holding one value of binary data or text. A profile is an SQLite
// database file; the writes between open and close form one transaction.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os2def.h"

// The user's and the system's profiles are fixed handles. HINI_PROFILE, the
// null handle, reads both (here: the user profile, as the system profile is
// empty).
#define HINI_PROFILE ((HINI)NULLHANDLE)
#define HINI_USERPROFILE ((HINI)-1L)
#define HINI_SYSTEMPROFILE ((HINI)-2L)

// Opens a profile for reading and writing; a missing file is created and an
// empty (0-byte) file initialised. A file that is not a profile database, or
// that this process cannot write, is left untouched and gives NULLHANDLE.
HINI PrfOpenProfile(HAB hab, PCSZ pszFileName);

// Opens an existing profile for reading only; never creates a file. A save
// that was interrupted is undone first, which needs write access; a
// write-ahead log of the database is taken away again at the close.
HINI PrfOpenProfileReadOnly(HAB hab, PCSZ pszFileName);

// Why the last PrfOpenProfile or PrfOpenProfileReadOnly of this thread gave
// no handle; PRFERR_NONE after one that gave a handle.
#define PRFERR_NONE 0
#define PRFERR_FILE_MISSING 1    // reading only: no such file, so nothing is saved
#define PRFERR_NOT_PROFILE 2     // not a profile database, or a damaged one
#define PRFERR_NO_FOLDER 3       // the folder that would hold the file does not exist
#define PRFERR_CANNOT_WRITE 4    // the file or its folder does not let this process write
#define PRFERR_CANNOT_RECOVER 5  // reading only: an interrupted save is left and the file cannot be written to undo it
#define PRFERR_BUSY 6            // another program holds the file's lock, also after a few seconds' wait
ULONG PrfQueryOpenError(void);

// Commits the writes made since the open and releases the handle, which is
// released even when the commit fails (FALSE); the file then keeps its
// previous content.
BOOL PrfCloseProfile(HINI hini);

// With an application and a key: the size of the value. Without a key: the
// size of the application's key list; without an application: the size of the
// list of all applications. FALSE (and 0) when the item or list does not exist.
BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen);

// Copies the value or list (NUL-terminated names ended by an empty name) into
// the buffer, at most *pulBuffLen bytes, and sets *pulBuffLen to the bytes
// copied.
BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBuffLen);

// Copies the key's text, or the default when the key does not exist, cut to
// the buffer with a terminating NUL. Returns the length copied including the
// NUL; 0 when there is nothing to copy. Without a key (an application) the
// key list (application list) is copied instead, as by PrfQueryProfileData.
ULONG PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault, PVOID pBuffer,
                            ULONG cchBufferMax);

// The key's value read as a decimal integer, or the default when the key does
// not exist.
LONG PrfQueryProfileInt(HINI hini, PCSZ pszApp, PCSZ pszKey, LONG sDefault);

// Stores the data as the key's value, exactly cchDataLen bytes (0 is allowed),
// keeping the key's place among its application's keys. NULL data deletes the
// key; a NULL key deletes the whole application.
BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pData, ULONG cchDataLen);

// Stores the text with its terminating NUL; NULL text deletes the key, a NULL
// key the whole application.
BOOL PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData);

// Asked before each PrfQueryProfileData with its handle, application and key
// (either may be null, as given); FALSE makes that read fail as one of a
// damaged file would, so that tests can see what a failed read does. Returns
// the previous hook; nullptr reads everything.
typedef BOOL (*PFNPRFREADHOOK)(HINI hini, PCSZ pszApp, PCSZ pszKey);
PFNPRFREADHOOK PrfSetReadHook(PFNPRFREADHOOK pfn);

// ---------------------------------------------------------------------------
// Where HINI_USERPROFILE (and HINI_PROFILE) get their values. Reads go to the
// profile file when one is set, otherwise to the provider, otherwise find
// nothing. The user profile is read-only: writes to it fail.

// Answers the stored form of the value of (application, key), or nothing. A
// text value is stored with its terminating NUL, as PrfWriteProfileString
// stores it. Lists of applications and keys are not asked of a provider.
using PrfUserValueProvider =
    std::function<std::optional<std::string>(std::string_view app, std::string_view key)>;

// Points the user profile at a profile file, opened read-only; NULL goes back
// to the provider. FALSE when the file cannot be opened as a profile (the user
// profile then has no file).
BOOL PrfSetUserProfileFile(PCSZ pszFileName);

// Sets the provider of the user profile's values; an empty function removes it.
void PrfSetUserProfileProvider(PrfUserValueProvider provider);

// The provider that answers PM_Default_National ("iTime", "s1159", "s2359",
// "sTime", "iDate", "sDate") from the time conventions (LC_TIME) of a locale:
// "" is the user's, from LC_ALL, LC_TIME and LANG. Texts are in the display
// code page; a key the locale cannot tell is absent. The user profile takes
// this provider for "" by itself at its first read unless a provider was set.
PrfUserValueProvider PrfNationalSettingsProvider(PCSZ pszLocale);
