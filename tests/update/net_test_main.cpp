// Network tests need a Qt application object; they talk only to servers they start on
// 127.0.0.1, so no proxy from the environment may come between.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
