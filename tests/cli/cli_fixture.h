#pragma once
// What the mocheng-cli tests share: a directory of their own for each test, a network built
// into it from CSV sources (as kelu.dll, where mocheng-cli looks beside its program), and
// mocheng-cli run in process against it with a fixed "today".
#include "cli/cli_app.h"
#include "tools/data_tool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace mocheng::cli::testing {

// A CSV source file of the data tool: its name and its whole text.
using SourceFile = std::pair<const char*, const char*>;

// A directory under the temporary folder named after the running test (and this process),
// so that tests running in parallel never share one.
inline std::filesystem::path testDirectory() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        std::string("mocheng-cli-") + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return std::filesystem::temp_directory_path() / name;
}

// Writes `sources` under `dir`/sources and builds them into `file`; the builder's messages go
// to `err`. The builder's exit status.
inline int buildNetwork(const std::filesystem::path& dir, std::span<const SourceFile> sources,
                        const std::filesystem::path& file, std::ostream& err) {
    const std::filesystem::path folder = dir / "sources";
    std::filesystem::create_directories(folder);
    for (const auto& [name, text] : sources) std::ofstream(folder / name, std::ios::binary) << text;
    std::ostringstream out;
    return mocheng::tools::runDataTool({"build", folder.string(), file.string()}, out, err);
}

template <class Base = ::testing::Test>
class CliFixture : public Base {
protected:
    std::filesystem::path dir = testDirectory();
    std::chrono::year_month_day today = std::chrono::year{2026} / 6 / 15;
    std::ostringstream out, err;

    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Builds `sources` into dir/kelu.dll, the file mocheng-cli finds beside its program.
    void buildNetwork(std::span<const SourceFile> sources) {
        err.str({});
        ASSERT_EQ(testing::buildNetwork(dir, sources, dir / "kelu.dll", err), 0) << err.str();
    }

    virtual CliEnvironment environment() const {
        CliEnvironment env;
        env.programDir = dir;
        env.today = today;
        return env;
    }

    // mocheng-cli with `words`; its output in `out` and `err`.
    int run(const std::vector<std::string>& words) {
        out.str({});
        err.str({});
        return runCli(words, out, err, environment());
    }
};

} // namespace mocheng::cli::testing
