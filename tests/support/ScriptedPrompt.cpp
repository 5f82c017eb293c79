/*
 * A Prompt that plays back a queue of expected boxes. ask and inform both go through next, which
 * records the text in shown_, takes the oldest script entry and checks that the box contains its
 * fragment. Entries are used in the order expect added them.
 */
#include "ScriptedPrompt.h"

#include <gtest/gtest.h>

namespace vardo::test {

ScriptedPrompt& ScriptedPrompt::expect(std::string fragment, Answer answer) {
    script_.emplace_back(std::move(fragment), answer);
    return *this;
}

Answer ScriptedPrompt::next(std::string_view text) {
    shown_.emplace_back(text);
    // A box with no script entry left fails the test and is answered with Cancel.
    if (script_.empty()) {
        ADD_FAILURE() << "unexpected message box: " << text;
        return Answer::Cancel;
    }
    // The entry is copied before it is popped, so the fragment stays valid for the check below.
    auto [fragment, answer] = script_.front();
    script_.pop_front();
    EXPECT_NE(std::string(text).find(fragment), std::string::npos)
        << "box \"" << text << "\" lacks \"" << fragment << "\"";
    return answer;
}

Answer ScriptedPrompt::ask(std::string_view text, Buttons, Answer, Icon) {
    return next(text);
}

void ScriptedPrompt::inform(std::string_view text) {
    next(text);
}

} // namespace vardo::test
