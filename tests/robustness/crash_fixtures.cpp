/*
 * Turns a target's stored inputs into test material: the listed paths supply both the bytes to
 * replay and the test names, while failed checks become gtest failures.
 */
#include "crash_fixtures.h"

#include "targets/targets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace mocheng::robustness {

std::vector<std::filesystem::path> crashFixtures(const std::string& target) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path dir = std::filesystem::path(MOCHENG_CRASH_FIXTURES) / target;
    // With the error code, a missing directory yields an empty list instead of an exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() != ".picks") files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the test order stable.
    std::sort(files.begin(), files.end());
    return files;
}

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string fixtureTestName(const std::filesystem::path& file) {
    std::string name = file.stem().string();
    // The cast matters because isalnum is undefined for negative char values.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

void failTestOnCheck() {
    // ADD_FAILURE is non-fatal, so the handler returns to the target.
    fuzz::setCheckHandler([](const char* what) { ADD_FAILURE() << what; });
}

} // namespace mocheng::robustness
