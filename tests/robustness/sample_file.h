#pragma once
// The sample data file the build compiles from samples/network (bin/kelu.dll).

#include "data/record_layout.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace mocheng::robustness {

// The sample without its seal, as a file of another builder: damage to it is what the
// readers and the check meet. Empty when the build made none (the data tools left out).
const std::string& sampleImage();

// The sample as built, sealed.
const std::string& sealedSampleImage();

// Byte offset of a record in an image whose header lengths are whole records.
std::size_t recordOffset(std::string_view image, data::Table table, int index);

// Overwrites a field of a record with `value` (of the field's width or shorter).
void patchField(std::string& image, data::Table table, int index, data::Field field, std::string_view value);

// The header's length of a table.
void setTableLength(std::string& image, data::Table table, int length);

} // namespace mocheng::robustness
