#include "update/net/update_controller.h"

#include "update/ini_file.h"
#include "update/update_texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <filesystem>
#include <span>

namespace mocheng::update {
namespace {

constexpr auto kAnnouncementFile = "version.ini";
// Bounds the download and also the read in loadAnnouncement, so a file that was accepted is read
// whole.
constexpr qint64 kMaxAnnouncementBytes = 64 * 1024;
constexpr qint64 kMaxSignatureBytes = 1024;

QString qs(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

std::filesystem::path fsPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// URL resolution replaces what follows the last slash: against "/upd/" the name "version.ini"
// gives "/upd/version.ini", against "/upd" just "/version.ini". A directory address therefore has
// to end in a slash.
QUrl inDirectory(const QUrl& directory, std::string_view fileName) { return directory.resolved(QUrl(qs(fileName))); }

} // namespace

// Refuses a second check or download while one runs: the window stays live during
// downloads, so a button or the timer can come back in.
class UpdateController::BusyScope {
public:
    // entered_ takes the old value of busy_ before the body sets it. A nested scope finds it true,
    // reports entered() false and does not clear the flag on leaving, so the outer scope stays
    // busy until its own end.
    explicit BusyScope(bool& busy) : busy_(busy), entered_(!busy) { busy_ = true; }
    ~BusyScope() {
        if (entered_) busy_ = false;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    bool entered() const { return entered_; }

private:
    bool& busy_;
    bool entered_;
};

UpdateEnvironment UpdateEnvironment::forThisProcess(std::string programVersion, std::string dataVersion) {
    UpdateEnvironment env;
    env.workingDir = QDir::currentPath();
    env.cacheDir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Without an application name that is the shared cache root; keep to a folder of ours.
    if (env.cacheDir == QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        env.cacheDir = QDir(env.cacheDir).filePath("mocheng");
    env.ownCommandLine = QCoreApplication::arguments().join(QLatin1Char(' '));
    env.settingsFile = userSettingsPath();
    env.programVersion = std::move(programVersion);
    env.dataVersion = std::move(dataVersion);
    return env;
}

UpdateController::UpdateController(UpdateSettings settings, UpdateEnvironment environment, base::Prompter& prompter,
                                   const NetworkServices& network, std::unique_ptr<ProcessLauncher> launcher,
                                   QObject* parent)
    : QObject(parent), settings_(std::move(settings)), environment_(std::move(environment)), prompter_(prompter),
      network_(network), launcher_(launcher ? std::move(launcher) : std::make_unique<DetachedProcessLauncher>()),
      connectivity_(network) {}

UpdateController::~UpdateController() = default;

QString UpdateController::announcementPath() const { return QDir(environment_.cacheDir).filePath(kAnnouncementFile); }

QString UpdateController::updaterPath() const { return QDir(environment_.cacheDir).filePath(qs(kUpdaterFileName)); }

void UpdateController::removeLeftoverUpdater() { removeUpdaterFiles(); }

void UpdateController::startConnectivityCheck() { connectivity_.start(settings_.siteRoot(), settings_.timeout); }

UpdateController::TimerState UpdateController::onTimer() {
    // A silent check refused by busy_ leaves automaticCheckStarted_ false, so a later tick tries
    // again.
    if (online() && !automaticCheckStarted_) silentVersionCheck();
    return {online(), checkFinished()};
}

void UpdateController::silentVersionCheck() {
    BusyScope scope(busy_);
    if (!scope.entered() || shutDown_) return;
    // A cancel from an earlier download stays set and would make every fetch here fail at once.
    // The shutDown_ test has to come first, or this would undo a shutdown.
    cancel_.reset();
    automaticCheckStarted_ = false;
    upgradeEdition_ = 0;
    if (!online()) return;
    // Set before the fetch, whose event loop lets the page's timer tick again. It stays set on
    // failure, so the timer does not repeat a failed check.
    automaticCheckStarted_ = true;

    const Edition edition = findEdition(fsPath(environment_.workingDir));
    if (!fetchAnnouncement(settings_.mainUpdateDirectory(), edition)) {
        // downloadFile keeps an existing file when it fails, so an announcement from an earlier
        // check would remain without this.
        removeAnnouncement();
        return;
    }
    // The announcement stays: the user's own check downloads it again anyway.
    if (isNewer(ownVersions(), loadAnnouncement())) {
        // Stays true for the controller's life; a later check that finds nothing newer does not
        // clear it.
        newerReleaseFound_ = true;
        emit newerReleaseAvailable();
    }
}

void UpdateController::versionCheck() {
    BusyScope scope(busy_);
    if (!scope.entered() || shutDown_) return;
    cancel_.reset();
    upgradeEdition_ = 0;
    const Edition edition = findEdition(fsPath(environment_.workingDir));
    if (settings_.offline()) {
        // Not a network failure: there is nowhere to ask.
        prompter_.inform(texts::noUpdateAddress(environment_.settingsFile.toStdString()));
        return;
    }
    if (!online()) {
        prompter_.inform(texts::connectionFailed());
        return;
    }
    const QUrl probe = settings_.secondaryProbe();
    const QUrl directory = !probe.isEmpty() && network_.probe(probe, settings_.timeout, &cancel_)
                               ? settings_.secondaryUpdateDirectory()
                               : settings_.mainUpdateDirectory();
    if (stopped()) return;
    if (!fetchAnnouncement(directory, edition)) {
        removeAnnouncement();
        // Ended by the window closing: no message over a window that is going.
        if (!stopped()) prompter_.inform(texts::connectionFailed());
        return;
    }
    const Announcement announcement = loadAnnouncement();
    if (!isNewer(ownVersions(), announcement)) {
        removeAnnouncement();
        prompter_.inform(texts::alreadyNewest());
        return;
    }
    const std::string offer = offerText(ownVersions(), announcement, edition);
    if (edition == Edition::B) {
        if (prompter_.askYesNo(offer)) emit openUrlRequested(settings_.downloadPage());
        removeAnnouncement();
        return;
    }
    if (!prompter_.askYesNo(offer)) return;
    upgradeEdition_ = upgradeEditionCode(edition);
    runUpdater(edition);
    // Whether or not the updater could be started, the program ends here.
    emit programEndRequested();
}

void UpdateController::runUpdater(Edition edition) {
    const Announcement announcement = loadAnnouncement();
    const auto reachable = [this](const std::string& url) {
        return network_.probe(QUrl(QString::fromStdString(url)), settings_.timeout, &cancel_);
    };
    std::string chosen = announcement.updaterUrl;
    if (!reachable(chosen)) {
        chosen = announcement.updaterUrl2;
        if (!reachable(chosen)) {
            if (stopped()) return;
            if (prompter_.askYesNo(texts::updaterUnreachable())) emit openUrlRequested(settings_.downloadPage());
            removeAnnouncement();
            return;
        }
    }
    // A cancelled download was the user's choice (or the window closing): no message.
    if (!fetchCheckAndStart(QString::fromStdString(updaterAddress(chosen)), edition) && !stopped())
        prompter_.inform(texts::updaterFailed());
}

void UpdateController::shutDown() {
    // Unlike cancel_, this flag is never cleared, so a check called later returns at once instead
    // of resetting the cancel and fetching.
    shutDown_ = true;
    cancel_.cancel();
    connectivity_.cancel();
}

void UpdateController::cancelDownload() { cancel_.cancel(); }

bool UpdateController::fetchCheckAndStart(const QString& updaterUrl, Edition edition) {
    removeUpdaterFiles();
    if (!ensureCacheDir()) return false;
    const QString program = updaterPath();
    const QString signature = program + qs(kSignatureSuffix);

    DownloadOptions options = downloadOptions();
    options.progress = [this](qint64 received, qint64 total) {
        emit updaterDownloadProgress(received, total);
        return !stopped();
    };
    emit updaterDownloadStarted();
    bool ok = network_.download(QUrl(updaterUrl), program, options) == kDownloadOk;
    if (ok && !stopped()) {
        DownloadOptions small = downloadOptions();
        small.maxBytes = kMaxSignatureBytes;
        ok = network_.download(QUrl(updaterUrl + qs(kSignatureSuffix)), signature, small) == kDownloadOk;
    }
    emit updaterDownloadFinished();

    const auto key = std::as_bytes(std::span(settings_.publicKey.constData(), settings_.publicKey.size()));
    // Nothing downloaded is started unless the maker's signature over it holds.
    if (!ok || stopped() || !network_.verifySignature(fsPath(program), fsPath(signature), key)) {
        removeUpdaterFiles();
        return false;
    }
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString directory = QString::fromStdString(updaterDirectoryArgument(
        edition, environment_.workingDir.toStdString(), environment_.ownCommandLine.toStdString()));
    updaterStarted_ = launcher_->start(program, {directory}, environment_.workingDir);
    return updaterStarted_;
}

bool UpdateController::fetchAnnouncement(const QUrl& updateDirectory, Edition edition) {
    if (!ensureCacheDir()) return false;
    DownloadOptions options = downloadOptions();
    options.maxBytes = kMaxAnnouncementBytes;
    return network_.download(inDirectory(updateDirectory, announcementFileName(edition)), announcementPath(), options) ==
           kDownloadOk;
}

DownloadOptions UpdateController::downloadOptions() const {
    DownloadOptions options;
    options.timeout = settings_.timeout;
    options.deadline = settings_.deadline;
    options.cancel = &cancel_;
    return options;
}

Announcement UpdateController::loadAnnouncement() const {
    QFile file(announcementPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.read(kMaxAnnouncementBytes);
    return readAnnouncement(IniFile::parse(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))));
}

void UpdateController::removeAnnouncement() const { QFile::remove(announcementPath()); }

void UpdateController::removeUpdaterFiles() const {
    QFile::remove(updaterPath());
    QFile::remove(updaterPath() + qs(kSignatureSuffix));
}

// The cache directory holds what will be run: only this user may write there.
bool UpdateController::ensureCacheDir() const {
    if (environment_.cacheDir.isEmpty() || !QDir().mkpath(environment_.cacheDir)) return false;
    // The execute right on a directory is what allows entering it. If the rights cannot be set,
    // the callers download nothing.
    return QFile::setPermissions(environment_.cacheDir,
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

OwnVersions UpdateController::ownVersions() const {
    // The defaults "331" and "20070323" become the numbers 331 and 20070323, both within int; a
    // text without leading digits counts as 0.
    return {leadingNumber(environment_.programVersion), leadingNumber(environment_.dataVersion)};
}

} // namespace mocheng::update
