#pragma once
// Where the update goes on the network, read from the user's settings file
// (~/.config/mocheng/mocheng.ini on Linux). Without a main web site the program is offline.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>

class QSettings;

namespace mocheng::update {

struct UpdateSettings {
    QUrl mainSite;                              // origin of the maker's web site; empty = offline
    QUrl updateServer;                          // origin of the secondary update server; empty = none
    QByteArray publicKey;                       // the maker's Ed25519 key, 32 raw bytes; empty refuses every updater
    std::chrono::milliseconds timeout{15000};   // per request: connecting, and between received bytes
    std::chrono::milliseconds deadline{300000}; // per request: the whole of it, start to end

    bool offline() const { return mainSite.isEmpty(); }

    QUrl siteRoot() const;                 // "/" on the main web site
    QUrl mainUpdateDirectory() const;      // "/down/" on the main web site
    QUrl secondaryUpdateDirectory() const; // "/down/" on the update server, empty when none
    QUrl secondaryProbe() const;           // "/down/version_a.exe" there, empty when none
    QUrl downloadPage() const;             // "/download_z.html" on the main web site
};

// Keys (see docs/update.md): Network/MainSite, Network/UpdateServer (port 8081 unless
// given), Network/TimeoutSeconds, Network/DeadlineSeconds, Update/PublicKey (base64 of
// the 32 key bytes).
UpdateSettings readUpdateSettings(const QSettings& settings);

// The settings file the user edits, and the settings read from it.
QString userSettingsPath();
UpdateSettings readUserUpdateSettings();

// The maker's public key built into the program, used when the settings name none.
QByteArray builtInPublicKey();

// A host address as the user writes it ("www.example.com", "example.com:8080",
// "https://example.com") -> the origin URL; empty when it is empty or not a usable
// http(s) address.
QUrl originFromHost(const QString& host, int defaultPort);

} // namespace mocheng::update
