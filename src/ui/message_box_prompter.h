#pragma once
// The searches' and the update's message boxes on screen: captioned "提示", an OK button
// for a message, Yes and No for a question. Texts come in GB2312.

#include "base/prompter.h"

#include <QPointer>
#include <QWidget>

namespace mocheng::ui {

class MessageBoxPrompter : public base::Prompter {
public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr) : parent_(parent) {}

    void inform(std::string_view text) override;
    bool askYesNo(std::string_view text) override;

    static QString caption();

private:
    QPointer<QWidget> parent_;
};

} // namespace mocheng::ui
