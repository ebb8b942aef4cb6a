#pragma once
// Bitmaps of the program, found by their resource numbers
// (":/images/bmp204.png" is bitmap 204). All are drawn by this project.

#include <QIcon>
#include <QPixmap>

namespace mocheng::ui {

// The bitmap with this number; a null pixmap when there is none.
QPixmap loadBitmap(int number);

// Whether the bitmap with this number is there and readable, from its header alone.
bool bitmapReadable(int number);

// Icon 128, the program's window icon.
QIcon programIcon();

} // namespace mocheng::ui
