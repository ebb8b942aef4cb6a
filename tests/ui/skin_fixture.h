#pragma once
// A theme directory built in a test: pictures of known sizes and an INI text.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mocheng::ui::testing {

class ThemeDir {
public:
    ThemeDir() { EXPECT_TRUE(dir_.isValid()); }

    QString path() const { return dir_.path(); }

    void image(const char* name, QSize size, QColor colour = QColor(40, 90, 180)) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QDir(dir_.path()).filePath(QString::fromLatin1(name))));
    }

    void ini(const char* text, const char* name = "theme2.ini") const
    {
        QFile f(QDir(dir_.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // Frame pieces for a caption 30, left and right borders 6, bottom border 6 wide.
    void standardPieces() const
    {
        image("top.bmp", {120, 60});
        image("left.bmp", {12, 100});
        image("right.bmp", {12, 100});
        image("bottom.bmp", {60, 12});
    }

private:
    QTemporaryDir dir_;
};

inline const char* const kPieceKeys = "[Personality]\nTop=top.bmp\nLeft=left.bmp\nRight=right.bmp\nBottom=bottom.bmp\n";

} // namespace mocheng::ui::testing
