#pragma once

#include <string>
#include <string_view>

namespace vardo {

enum class Buttons { Ok, RetryCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Retry, Cancel, Yes, No };
enum class Icon { None, Question, Warning, Error, Information };

// Message boxes, captioned with the application title by whoever shows them.
class Prompt {
public:
    virtual ~Prompt() = default;
    virtual Answer ask(std::string_view text, Buttons buttons, Answer defaultButton, Icon icon) = 0;
    // A plain message with an OK button (also the "exception in X()" boxes).
    virtual void inform(std::string_view text) = 0;
};

// Shows "exception in <name>()" for an exception caught at the edge of an operation.
inline void reportException(Prompt& prompt, std::string_view name) {
    prompt.inform(std::string("exception in ").append(name).append("()"));
}

// Runs body; an exception is shown as "exception in <name>()" and fallback is returned instead.
template <typename T, typename Body>
T guarded(Prompt& prompt, std::string_view name, T fallback, Body&& body) {
    try {
        return body();
    } catch (...) {
        reportException(prompt, name);
        return fallback;
    }
}

template <typename Body> void guarded(Prompt& prompt, std::string_view name, Body&& body) {
    try {
        body();
    } catch (...) {
        reportException(prompt, name);
    }
}

// "text" in double quotes, as file problems name their file.
inline std::string quoted(std::string_view text) {
    return std::string("\"").append(text).append("\"");
}

} // namespace vardo
