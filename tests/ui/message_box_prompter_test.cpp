// The searches' messages on screen: captioned "提示", OK for a message, Yes and No for a
// question, the GB2312 text shown as it is.

#include "page_fixture.h"

#include "ui/message_box_prompter.h"

#include <QMessageBox>
#include <QPushButton>

namespace mocheng::ui::testing {
namespace {

struct Shown {
    QString title, text;
    QStringList buttons;
};

TEST(MessageBoxPrompter, InformsCaptionedWithOk)
{
    // Shared with the callback, whose timer belongs to the application and can outlast the test if
    // no box opens.
    auto shown = std::make_shared<Shown>();
    // Must be set up before inform, which returns only when the box is closed. The callback runs
    // inside the box's own event loop.
    whenModalShows([shown](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        shown->title = box->windowTitle();
        shown->text = box->text();
        for (QAbstractButton* b : box->buttons()) shown->buttons << b->text();
        // Clicked last, because it closes the box that the lines above read from.
        box->button(QMessageBox::Ok)->click();
    });
    MessageBoxPrompter prompter;
    prompter.inform(text::gb("无此发站！"));
    EXPECT_EQ(shown->title, QStringLiteral("提示"));
    EXPECT_EQ(shown->text, QStringLiteral("无此发站！"));
    EXPECT_EQ(shown->buttons, QStringList{QStringLiteral("确定")});
}

TEST(MessageBoxPrompter, AsksYesOrNo)
{
    MessageBoxPrompter prompter;
    // Each button gets a box of its own, and its click decides the value that askYesNo returns.
    for (const auto& [button, expected] : {std::pair{QMessageBox::Yes, true}, std::pair{QMessageBox::No, false}}) {
        auto title = std::make_shared<QString>();
        whenModalShows([title, button](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            ASSERT_NE(box, nullptr);
            *title = box->windowTitle();
            box->button(button)->click();
        });
        EXPECT_EQ(prompter.askYesNo(text::gb("网络不畅，无法更新，点击“是”去网站下载最新!")), expected);
        EXPECT_EQ(*title, QStringLiteral("提示"));
    }
}

} // namespace
} // namespace mocheng::ui::testing
