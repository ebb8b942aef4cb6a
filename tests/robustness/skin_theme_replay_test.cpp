// The theme files that once broke the skin theme reader, read again beside our bitmaps.

#include "crash_fixtures.h"
#include "targets/targets.h"

#include <gtest/gtest.h>

namespace mocheng::robustness {
namespace {

class SkinThemeReplay : public ::testing::TestWithParam<std::filesystem::path> {
protected:
    void SetUp() override { failTestOnCheck(); }
};

TEST_P(SkinThemeReplay, ReadsCleanly) { fuzz::skinThemeTarget(readBytes(GetParam()), MOCHENG_THEME_DIR); }

INSTANTIATE_TEST_SUITE_P(Fixtures, SkinThemeReplay, ::testing::ValuesIn(crashFixtures("skin_theme")),
                         [](const auto& info) { return fixtureTestName(info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SkinThemeReplay);

} // namespace
} // namespace mocheng::robustness
