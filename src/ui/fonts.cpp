/*
 * Builds fonts from ordered family lists, in which Qt tries earlier names first. Both functions
 * share one Chinese fallback list.
 */
#include "ui/fonts.h"

#include <QStringList>

namespace mocheng::ui {

namespace {

const QStringList& cjkFamilies()
{
    static const QStringList families = {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                                         QStringLiteral("宋体"), QStringLiteral("SimSun")};
    return families;
}

} // namespace

QFont songtiFont(int pointSize, bool bold)
{
    QFont font;
    font.setFamilies(cjkFamilies());
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

QFont arialFont(int pixelHeight)
{
    QFont font;
    QStringList families = {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
    // The Chinese families follow the Latin ones so that letters and digits keep the Arial shapes.
    families += cjkFamilies();
    font.setFamilies(families);
    font.setPixelSize(pixelHeight);
    return font;
}

} // namespace mocheng::ui
