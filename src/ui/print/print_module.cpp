/*
 * Checks a request and passes it to the print action of its kind, returning 0 when carried out and
 * 1 when refused.
 */
#include "ui/print/print_module.h"

#include "ui/print/print_actions.h"

extern "C" __attribute__((visibility("default"))) int mocheng_print_list(mocheng::ui::PrintRequest* request)
{
    using namespace mocheng::ui;
    // The abi is compared before the table is read, because another build may place the later
    // fields differently.
    if (!request || request->abi != kPrintModuleAbi || !request->table) return 1;
    switch (request->kind) {
    case PrintKind::Dialog: request->pages = printWithDialog(*request->table, request->parent); return 0;
    // The preview reports no count, so pages keeps its value.
    case PrintKind::Preview: showPrintPreview(*request->table, request->parent); return 0;
    case PrintKind::Pdf:
        if (!request->pdfPath) return 1;
        request->pages = printToPdf(*request->table, *request->pdfPath);
        return 0;
    }
    return 1;
}

// The entry's type is the one the loader casts to.
static_assert(std::is_same_v<decltype(&mocheng_print_list), mocheng::ui::PrintEntry>);
