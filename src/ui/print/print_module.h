#pragma once
// Printing as a module of its own (mocheng_print.so), so that the desktop program loads Qt
// Print Support only when the list is first printed. One C entry point; the request is
// made by the same build.

#include "query/result_table.h"

#include <QString>

#include <string_view>

class QWidget;

namespace mocheng::ui {

// Raised whenever PrintRequest changes, so a module of another build is refused.
inline constexpr int kPrintModuleAbi = 1;
inline constexpr std::string_view kPrintModuleFile = "mocheng_print.so";
inline constexpr const char* kPrintModuleEntry = "mocheng_print_list";

enum class PrintKind {
    Dialog,
    Preview,
    Pdf
};

struct PrintRequest {
    int abi = kPrintModuleAbi;
    PrintKind kind = PrintKind::Dialog;
    const query::ResultTable* table = nullptr;
    QWidget* parent = nullptr;        // of the dialogs
    const QString* pdfPath = nullptr; // PrintKind::Pdf
    int pages = 0;                    // out: the pages printed
};

// 0 when the request was carried out (a cancelled dialog included).
using PrintEntry = int (*)(PrintRequest*);

} // namespace mocheng::ui
