#pragma once
// Where the desktop program offers to save what leaves it (the 导出 files, PDF output):
// the folder used last time, kept in the program's settings (Export/LastDirectory), else
// the user's documents folder. The command-line program keeps writing into the working
// directory and never reads this.

#include <QString>

class QWidget;

namespace mocheng::ui {

class ExportLocation {
public:
    // `settingsFile` empty: the user's mocheng.ini; `documentsDir` empty: the user's
    // documents folder (the home folder when there is none).
    explicit ExportLocation(QString settingsFile = {}, QString documentsDir = {});

    // The folder to start in: the last one used while it still exists, else documents.
    QString startDirectory() const;
    QString proposedPath(const QString& fileName) const;
    // Remembers the folder of `savedFile` for next time.
    void remember(const QString& savedFile);

    // The user's documents folder, the home folder when there is none.
    static QString documentsFolder();

private:
    QString settingsFile_;
    QString documentsDir_;
};

// Qt's own save dialog (so its texts are Chinese like the rest): the chosen path, or empty
// when the user cancels.
QString askSavePath(QWidget* parent, const QString& title, const QString& proposedPath, const QString& filter,
                    QString* selectedFilter = nullptr);

// The save folder of the query page that `widget` belongs to (itself or through its parents),
// or null outside a page.
ExportLocation* exportLocationOf(const QWidget* widget);

// Where to offer `fileName`: in the page's folder when there is one, else in documents.
QString proposedSavePath(const QWidget* widget, const QString& fileName);

} // namespace mocheng::ui
