#pragma once

#include "app/Prompt.h"

#include <QWidget>
#include <functional>

namespace vardo::gui {

// Message boxes captioned with the application title. Tests replace `answerer` to script the answers.
class GuiPrompt : public Prompt {
public:
    using Answerer = std::function<Answer(std::string_view text, Buttons buttons, Answer defaultButton)>;

    explicit GuiPrompt(QWidget* parent) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    void setAnswerer(Answerer answerer) { answerer_ = std::move(answerer); }

    Answer ask(std::string_view text, Buttons buttons, Answer defaultButton, Icon icon) override;
    void inform(std::string_view text) override;

private:
    QWidget* parent_;
    Answerer answerer_;
};

} // namespace vardo::gui
