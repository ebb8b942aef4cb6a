#pragma once
// The committed inputs that once broke a fuzz target: tests/fixtures/crashes/<target>/.

#include <filesystem>
#include <string>
#include <vector>

namespace mocheng::robustness {

// The fixture files of one target, sorted by name; side files (".picks") left out.
std::vector<std::filesystem::path> crashFixtures(const std::string& target);
std::string readBytes(const std::filesystem::path& file);
// A gtest-safe name of a fixture file.
std::string fixtureTestName(const std::filesystem::path& file);

// Makes a broken promise of a target fail the running test instead of aborting.
void failTestOnCheck();

} // namespace mocheng::robustness
