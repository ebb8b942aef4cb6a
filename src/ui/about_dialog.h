#pragma once
// The about dialog (dialog 100): the usage notes, the versions in its title and the ways
// to the home page, the forum and the sponsorship page. The only window drawn with the
// skin of "theme2.ini", taken from the theme directory it is given.

#include "ui/web_addresses.h"

#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;
class QPlainTextEdit;

namespace mocheng::ui {

class SkinFrame;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    // `themeDir` empty: no skin, the platform's frame.
    AboutDialog(const QString& programVersion, const QString& dataVersion, const WebAddresses& web,
                const QString& themeDir, QWidget* parent = nullptr);

    // The usage notes, lines joined by CR LF.
    static QString usageText();

    const SkinFrame& skin() const { return *skin_; }

    // Test seam: what opens a page (the system's web browser by default).
    void setLinkOpener(std::function<void(const QUrl&)> opener) { linkOpener_ = std::move(opener); }

    static constexpr int kUsageEdit = 1012;
    static constexpr int kCloseButton = 1;
    static constexpr int kHomeButton = 1008;
    static constexpr int kForumButton = 1018;
    static constexpr int kSponsorButton = 1009;
    static constexpr int kHomeAddress = 1024;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open(const QString& address);

    WebAddresses web_;
    SkinFrame* skin_;
    QPlainTextEdit* usage_;
    QLabel* homeAddress_;
    std::function<void(const QUrl&)> linkOpener_;
};

} // namespace mocheng::ui
