// The fuzzer's bytes are a mutation program for the sample data file (MOCHENG_FUZZ_DATA,
// default the build's bin/kelu.dll). With MOCHENG_FUZZ_SAVE=<prefix> each input's damaged
// image and query picks are also written to <prefix>.dll and <prefix>.picks, which is how
// a crash becomes a fixture of tests/robustness.

#include "targets/targets.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string cleanImage;

void save(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* path = std::getenv("MOCHENG_FUZZ_DATA");
    std::ifstream in(path ? path : MOCHENG_SAMPLE_DATA, std::ios::binary);
    cleanImage.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (cleanImage.empty()) {
        std::fprintf(stderr, "no sample data file at %s\n", path ? path : MOCHENG_SAMPLE_DATA);
        std::exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view program(reinterpret_cast<const char*>(data), size);
    if (const char* prefix = std::getenv("MOCHENG_FUZZ_SAVE")) {
        const mocheng::fuzz::DamagedFile damaged = mocheng::fuzz::damageImage(cleanImage, program);
        save(std::string(prefix) + ".dll", damaged.image);
        save(std::string(prefix) + ".picks", mocheng::fuzz::picksText(damaged.picks));
    }
    mocheng::fuzz::damagedFileTarget(cleanImage, program);
    return 0;
}
