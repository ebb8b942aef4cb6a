#pragma once
// The core's GB2312 texts as the widgets show them, and typed text back to GB2312.

#include "text/gb2312.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace mocheng::ui {

inline QString fromGb(std::string_view gb) { return QString::fromStdString(text::toUtf8(gb)); }

// nullopt when a character has no GB2312/GBK form.
inline std::optional<std::string> toGb(const QString& text) { return text::fromUtf8(text.toStdString()); }

} // namespace mocheng::ui
