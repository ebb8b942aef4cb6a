/*
 * Passes each fuzzer input, as text, to the command-line target with the sample data file.
 */
#include "targets/targets.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mocheng::fuzz::cliTarget({reinterpret_cast<const char*>(data), size}, MOCHENG_SAMPLE_DATA);
    return 0;
}
