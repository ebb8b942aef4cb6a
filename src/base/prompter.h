#pragma once
// Message boxes of the searches, captioned "提示". The GUI shows them; the CLI and the
// tests record them. Texts are GB2312.

#include <string>
#include <string_view>
#include <vector>

namespace mocheng::base {

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void inform(std::string_view text) = 0;
    virtual bool askYesNo(std::string_view text) = 0;
};

// Records every message; answers questions from a queue (default: No).
class RecordingPrompter : public Prompter {
public:
    struct Message {
        enum class Kind {
            Inform,
            Question
        } kind;
        std::string text;
    };

    void inform(std::string_view text) override { messages.push_back({Message::Kind::Inform, std::string(text)}); }
    bool askYesNo(std::string_view text) override {
        messages.push_back({Message::Kind::Question, std::string(text)});
        if (answers.empty()) return false;
        const bool a = answers.front();
        answers.erase(answers.begin());
        return a;
    }

    std::vector<Message> messages;
    std::vector<bool> answers; // next answers to questions, front first
};

} // namespace mocheng::base
