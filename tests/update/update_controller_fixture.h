/*
 * Builds an UpdateController whose settings, directories, prompts and process starts are all in
 * the test's hands. A test publishes files on the servers, calls make() and usually goOnline(),
 * then drives the controller and reads back what happened. Prompts collect in prompter_ and
 * launches in starts_, both owned by the fixture, so they can still be read after a controller is
 * replaced. The signer's public key goes into the settings, and publishUpdater() signs with the
 * same key or spoils the signature in a chosen way.
 */
#pragma once
// A query page's update half against two local servers: the main web site and the
// secondary update server, both on 127.0.0.1, with a signing key made for the test.

#include "update/net/update_controller.h"

#include "update/net/http_fetch.h"

#include "local_http_server.h"
#include "test_signing.h"

#include "base/prompter.h"
#include "text/gb2312.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mocheng::update::test {

using namespace std::chrono_literals;

inline constexpr const char* kHead =
    "已有新版本,此数据版本自发布之日起执行，用户可即刻更新！数据版本只是一个标识，说明已经包含该日数据！\r\n\r\n";
inline constexpr const char* kAskOnline = ",是否现在升级！软件升级是通过下载一个rjxz.exe文件,运行该文件实现升级,"
                                          "有些杀毒软件会误认为是病毒,如果杀毒软件报警,请去网站下载!";
inline constexpr const char* kAskB = ",是否现在升级！因你使用的是“版本B”，是无法在线升级的，点击“是”去网站下载最新!";

// Records each start instead of starting anything.
class RecordingLauncher : public ProcessLauncher {
public:
    struct Call {
        QString program;
        QStringList arguments;
        // Sampled at the moment of the start, so it holds even if the file is removed or changed
        // afterwards.
        bool executable = false;
    };
    // Keeps a reference, so the vector must outlive the launcher; the controller owns the
    // launcher, the fixture the vector.
    explicit RecordingLauncher(std::vector<Call>& calls) : calls_(calls) {}
    // Reports success each time, so the controller goes on as after a real start.
    bool start(const QString& program, const QStringList& arguments, const QString&) override {
        calls_.push_back({program, arguments, QFileInfo(program).isExecutable()});
        return true;
    }

private:
    std::vector<Call>& calls_;
};

class UpdateControllerTest : public ::testing::Test {
protected:
    // How the .sig file beside a published updater relates to the updater's content and to the key
    // in settings().
    enum class Signature {
        Good,
        None,
        OtherKey,
        OtherContent,
        Padded
    };

    void SetUp() override {
        ASSERT_TRUE(work_.isValid() && cacheRoot_.isValid());
        site_.serve("/", "<html>site</html>");
        secondary_.serve("/down/version_a.exe", "probe");
    }

    UpdateSettings settings() const {
        UpdateSettings s;
        s.mainSite = originFromHost(site_.origin(), -1);
        s.updateServer = originFromHost(secondary_.origin(), -1);
        // publicKey() returns a temporary vector; QByteArray copies the 32 bytes of the Ed25519
        // key before it goes away.
        s.publicKey = QByteArray(reinterpret_cast<const char*>(signer_.publicKey().data()), 32);
        s.timeout = 2s; // stalled servers in these tests use shorter ones
        return s;
    }

    // A fresh controller (replacing any earlier one) with a recording launcher.
    UpdateController& make(UpdateSettings s, std::unique_ptr<ProcessLauncher> launcher = nullptr) {
        // The old controller goes first, so two never share the same directories and prompter.
        controller_.reset();
        UpdateEnvironment env;
        env.workingDir = work_.path();
        env.cacheDir = cacheDir();
        env.ownCommandLine = commandLine_;
        env.settingsFile = settingsFile_;
        env.programVersion = "331";
        env.dataVersion = "20261218";
        // A null launcher means recording into starts_; a test passes its own to see another
        // outcome of a start.
        if (!launcher) launcher = std::make_unique<RecordingLauncher>(starts_);
        controller_ = std::make_unique<UpdateController>(std::move(s), env, prompter_, linkedNetworkServices(),
                                                         std::move(launcher));
        return *controller_;
    }
    UpdateController& make() { return make(settings()); }

    // Runs the connectivity check to its end (bounded; the check has its own timeout).
    UpdateController& goOnline(UpdateController& c) {
        c.startConnectivityCheck();
        QDeadlineTimer deadline(20s);
        while (!c.checkFinished() && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        // EXPECT and not ASSERT, since googletest's ASSERT macros need a function returning void.
        EXPECT_TRUE(c.checkFinished());
        return c;
    }

    // Leaves an empty file of this name in the controller's working directory.
    void marker(const char* name) {
        QFile f(QDir(work_.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    static QByteArray announcement(int rjz, int sjz, const QUrl& url1 = {}, const QUrl& url2 = {}) {
        // Each number fills both of its keys: 332 and 20261219 give RJVersion and RJVersion_z 332,
        // SJVersion and SJVersion_z 20261219. Default URLs leave RJURL and RJURL2 present but
        // empty.
        return QString("[version]\r\nRJVersion=%1\r\nRJVersion_z=%1\r\n[Version]\r\nSJVersion=%2\r\nSJVersion_z=%2\r\n"
                       "[URL]\r\nRJURL=%3\r\nRJURL2=%4\r\n")
            .arg(rjz)
            .arg(sjz)
            .arg(url1.toString(), url2.toString())
            .toLatin1();
    }

    void publishUpdater(LocalHttpServer& server, const QString& path, const QByteArray& content,
                        Signature kind = Signature::Good) {
        server.serve(path, content);
        const auto sign = [](const TestSigner& s, const QByteArray& data) {
            const auto sig = s.sign(std::string_view(data.constData(), data.size()));
            return QByteArray(reinterpret_cast<const char*>(sig.data()), static_cast<qsizetype>(sig.size()));
        };
        switch (kind) {
        case Signature::Good: server.serve(path + ".sig", sign(signer_, content)); break;
        // Adds no .sig route, but one set earlier for the same path stays.
        case Signature::None: break;
        // A fresh key pair signs here, so the signature is well formed but does not match the
        // public key in settings().
        case Signature::OtherKey: server.serve(path + ".sig", sign(TestSigner(), content)); break;
        case Signature::OtherContent: server.serve(path + ".sig", sign(signer_, content + "!")); break;
        // An Ed25519 signature is 64 bytes; the newline makes this file 65.
        case Signature::Padded: server.serve(path + ".sig", sign(signer_, content) + "\n"); break;
        }
    }

    std::vector<std::string> messages() const { // "inform: ..." / "ask: ...", UTF-8
        std::vector<std::string> out;
        for (const auto& m : prompter_.messages)
            out.push_back((m.kind == base::RecordingPrompter::Message::Kind::Inform ? "inform: " : "ask: ") +
                          text::toUtf8(m.text));
        return out;
    }

    QString cacheDir() const { return QDir(cacheRoot_.path()).filePath("mocheng"); }
    bool announcementKept() const { return QFile::exists(controller_->announcementPath()); }
    // True if either file is left, so a false result shows that both are gone. Needs a controller
    // from make().
    bool updaterKept() const {
        return QFile::exists(controller_->updaterPath()) || QFile::exists(controller_->updaterPath() + ".sig");
    }

    LocalHttpServer site_;
    LocalHttpServer secondary_;
    QTemporaryDir work_;
    QTemporaryDir cacheRoot_;
    TestSigner signer_;
    base::RecordingPrompter prompter_;
    std::vector<RecordingLauncher::Call> starts_;
    // make() copies this and settingsFile_ into the environment, so a test that changes them must
    // do so before calling it.
    QString commandLine_ = "/opt/mocheng/mocheng";
    QString settingsFile_ = "/home/lin/.config/mocheng/mocheng.ini";
    // Declared last and so destroyed first, while the prompter, the launch records, the
    // directories and the servers it uses still exist.
    std::unique_ptr<UpdateController> controller_;
};

} // namespace mocheng::update::test
