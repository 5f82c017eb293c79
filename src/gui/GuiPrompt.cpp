/*
 * Shows prompts as modal QMessageBox dialogs parented to the stored widget and captioned with the
 * application title, translating between the program's Answer, Buttons and Icon values and Qt's
 * standard buttons. When an answerer is set, ask hands the question to it and no box is shown.
 * Because inform goes through ask, notices are scripted the same way.
 */
#include "GuiPrompt.h"

#include "text/Messages.h"

#include <QMessageBox>
#include <QPushButton>

namespace vardo::gui {

namespace {

// The return after the switch covers a value outside the listed enumerators.
QMessageBox::StandardButton toStandard(Answer a) {
    switch (a) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Retry:
        return QMessageBox::Retry;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// Any result not listed, including Ok itself, maps to Ok.
Answer fromStandard(int b) {
    switch (b) {
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Ok;
    }
}

} // namespace

Answer GuiPrompt::ask(std::string_view text, Buttons buttons, Answer defaultButton, Icon icon) {
    // The answerer gets no icon, only text, buttons and default.
    if (answerer_) return answerer_(text, buttons, defaultButton);
    QMessageBox box(parent_);
    // The title is read up to its terminating zero, while the message text below is read by its
    // length.
    box.setWindowTitle(QString::fromUtf8(messageText(msg::AppTitle).data()));
    box.setText(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
    switch (icon) {
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::None:
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::RetryCancel:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    box.setDefaultButton(toStandard(defaultButton));
    // Escape or closing the box gives the most cautious choice of each set: Ok for a lone button,
    // No for yes/no, otherwise Cancel. So closing a YesNoCancel box cancels rather than answering
    // no.
    box.setEscapeButton(buttons == Buttons::Ok      ? QMessageBox::Ok
                        : buttons == Buttons::YesNo ? QMessageBox::No
                                                    : QMessageBox::Cancel);
    // exec() blocks in a local event loop until a button is chosen.
    return fromStandard(box.exec());
}

void GuiPrompt::inform(std::string_view text) {
    // A plain notice: one Ok button and no icon.
    ask(text, Buttons::Ok, Answer::Ok, Icon::None);
}

} // namespace vardo::gui
