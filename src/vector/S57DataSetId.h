#pragma once
// The edition and update number of an ENC file, read from the data set
// identification (DSID) of its first record without reading the rest: enough
// to tell whether update files follow their base cell before the S-57 reader
// is asked to apply them.
#include <cstddef>
#include <cstdint>
#include <string>

struct S57DataSetId {
    std::string Edition; // EDTN
    std::string Update;  // UPDN
};

// False when the bytes do not begin with an ISO 8211 file whose descriptive
// record describes a DSID field and whose first data record carries it.
bool ReadS57DataSetId(const std::uint8_t* data, std::size_t size, S57DataSetId& id);
// The same from the beginning of a file; false when it cannot be read.
bool ReadS57DataSetId(const std::string& path, S57DataSetId& id);

// Why the update files 1..count beside the base cell at basePath would not
// apply to it (another edition, a number out of sequence, no readable
// identification), or empty when they follow it one by one.
std::string S57UpdatesUnfit(const std::string& basePath, int count);
