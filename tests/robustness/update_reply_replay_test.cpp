// The update controller against HTTP replies from memory: the fuzzer's seed inputs (each
// reaching another end of a check) and every reply sequence that once broke it.

#include "crash_fixtures.h"
#include "targets/targets.h"
#include "targets/update_reply_target.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace mocheng::robustness {
namespace {

std::vector<std::filesystem::path> inputs() {
    std::vector<std::filesystem::path> all = crashFixtures("update_reply");
    std::error_code ec;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(MOCHENG_FUZZ_CORPUS) / "update_reply", ec))
        if (e.is_regular_file()) all.push_back(e.path());
    return all;
}

class UpdateReplyReplay : public ::testing::TestWithParam<std::filesystem::path> {
protected:
    void SetUp() override { failTestOnCheck(); }
};

TEST_P(UpdateReplyReplay, KeepsItsPromises) { fuzz::updateReplyTarget(readBytes(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Inputs, UpdateReplyReplay, ::testing::ValuesIn(inputs()),
                         [](const auto& info) { return fixtureTestName(info.param); });

} // namespace
} // namespace mocheng::robustness

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
