// A look at a profile file's bytes before SQLite opens it, so that a file
// which is not a profile database is refused without being touched.
#pragma once

#include <string>

namespace prf {

enum class FileKind {
    Missing,     // no file: may be created
    Empty,       // a regular file of 0 bytes: may be initialised
    Database,    // a file that begins as an SQLite database does
    NotProfile,  // anything else: never opened, never written
};

FileKind InspectProfileFile(const std::string& path);

// Whether the folder that would hold the file exists.
bool FolderExists(const std::string& path);

// Whether this process may change the file where it lies: write it when it
// exists, and create files beside it, or beside the file a link leads to
// (SQLite keeps its journal there).
bool CanWriteAt(const std::string& path);

// An earlier writer stopped in the middle of a save: its journal is left
// beside the file (the one a link leads to).
bool HasInterruptedSave(const std::string& path);

// The database keeps its changes in a write-ahead log beside the file, as
// either of its header's format versions says.
bool UsesWriteAheadLog(const std::string& path);

}  // namespace prf
