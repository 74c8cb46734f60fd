#pragma once
// The JSON files under a data folder, listed without ever throwing: a link that loops,
// a link to nothing or a folder that cannot be read is an entry or an error, not an abort.

#include <string>
#include <vector>

namespace brakmoor {

struct DataFileEntry {
    enum class Kind { Regular, Directory, LinkToNothing, LinkLoop, Special };
    std::string file;  // relative to the data folder, with '/'
    Kind kind = Kind::Regular;
};

// Every entry whose name ends in ".json", in the order found. False (and `error`) when the
// folder cannot be listed; what was found until then is kept.
bool ListDataFiles(const std::string& root, std::vector<DataFileEntry>& entries, std::string& error);
// Why an entry that is not a regular file cannot be read, for "file:0: ..." lines.
const char* DataFileKindReason(DataFileEntry::Kind kind);

}  // namespace brakmoor
