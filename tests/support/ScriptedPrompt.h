#pragma once

#include "app/Prompt.h"

#include <deque>
#include <string>
#include <vector>

namespace vardo::test {

// Answers message boxes from a script; any box the script did not expect fails the test.
class ScriptedPrompt : public Prompt {
public:
    // The next box must contain `fragment`; it is answered with `answer`.
    ScriptedPrompt& expect(std::string fragment, Answer answer = Answer::Ok);

    Answer ask(std::string_view text, Buttons buttons, Answer defaultButton, Icon icon) override;
    void inform(std::string_view text) override;

    const std::vector<std::string>& shown() const { return shown_; }
    bool done() const { return script_.empty(); }

private:
    Answer next(std::string_view text);

    std::deque<std::pair<std::string, Answer>> script_;
    std::vector<std::string> shown_;
};

} // namespace vardo::test
