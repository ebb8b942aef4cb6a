/*
 * Hands out a table of four forwarding functions, so callers can hold a usable table whether or
 * not the network module is loaded. Each forwarder asks networkServices() for the module's real
 * table, which loads the module on the first request and afterwards returns the stored pointer.
 * The directory has to be set before that: programNetworkServices() fills it in while building its
 * table, and since the forwarders can only be reached through that table, no request comes
 * earlier.
 */
#include "ui/program_modules.h"

#include "paths/module_loader.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <mutex>

namespace mocheng::ui {

std::filesystem::path programModuleDir()
{
    return paths::moduleDirFor(std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String()));
}

namespace {

struct NetworkModule {
    std::filesystem::path dir; // set on the main thread, before any request
    std::once_flag loaded;
    const update::NetworkServices* services = nullptr;
};

NetworkModule& networkModule()
{
    static NetworkModule module;
    return module;
}

// The connectivity check's worker may be the first to ask.
const update::NetworkServices* networkServices()
{
    NetworkModule& module = networkModule();
    // Concurrent first callers wait here until the one load is over. A failed load also counts as
    // done, so it is not retried and the null pointer stands for the rest of the run.
    std::call_once(module.loaded, [&module] {
        const paths::ModuleEntry entry =
            paths::loadModuleEntry(module.dir, update::kNetworkModuleFile, update::kNetworkModuleEntry);
        if (entry.function)
            module.services = reinterpret_cast<update::NetworkModuleEntry>(entry.function)(update::kNetworkServicesAbi);
        if (!module.services)
            qWarning("mocheng: no network: %s",
                     entry.function ? "the network module is of another build" : entry.error.c_str());
    });
    return module.services;
}

bool probe(const QUrl& url, std::chrono::milliseconds timeout, const update::FetchCancel* cancel)
{
    const update::NetworkServices* services = networkServices();
    return services && services->probe(url, timeout, cancel);
}

int download(const QUrl& url, const QString& localPath, const update::DownloadOptions& options)
{
    const update::NetworkServices* services = networkServices();
    return services ? services->download(url, localPath, options) : update::kDownloadFailed;
}

bool verifySignature(const std::filesystem::path& file, const std::filesystem::path& signatureFile,
                     std::span<const std::byte> publicKey)
{
    const update::NetworkServices* services = networkServices();
    return services && services->verifySignature(file, signatureFile, publicKey);
}

QObject* fetchPage(const QUrl& url, const update::PageFetchOptions& options, QObject* parent, update::PageDone done)
{
    const update::NetworkServices* services = networkServices();
    // Without the module `done` is not called; the null result is the caller's only sign of
    // failure.
    return services ? services->fetchPage(url, options, parent, std::move(done)) : nullptr;
}

} // namespace

const update::NetworkServices& programNetworkServices()
{
    static const update::NetworkServices services = [] {
        networkModule().dir = programModuleDir();
        return update::NetworkServices{update::kNetworkServicesAbi, &probe, &download, &verifySignature, &fetchPage};
    }();
    return services;
}

} // namespace mocheng::ui
