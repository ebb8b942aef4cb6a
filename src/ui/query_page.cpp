#include "ui/query_page.h"

#include "ui/controls/bitmap_store.h"
#include "ui/dialog_units.h"
#include "ui/main_frame_ids.h"

#include <QPainter>

namespace mocheng::ui {

QueryPage::QueryPage(TimetableApp& app, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , background_(loadBitmap(bitmaps::kQueryPageBackground))
{
    setObjectName(QString::number(102));
    resize(sizeHint());

    // QUERY PAGE CONTROLS: created and laid out here (positions through dluRect).
}

QSize QueryPage::sizeHint() const
{
    return dluRect(0, 0, 664, 406).size();
}

void QueryPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (background_.isNull())
        painter.fillRect(rect(), palette().window());
    else
        painter.fillRect(rect(), QBrush(background_));
}

} // namespace mocheng::ui
