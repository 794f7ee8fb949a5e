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

}  // namespace prf
