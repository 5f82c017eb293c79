#pragma once

#include "app/StatusSink.h"

#include <QObject>
#include <QString>

class QLabel;
class QMainWindow;
class QProgressBar;
class QPushButton;

namespace vardo {
class Profile;
class Prompt;
} // namespace vardo

namespace vardo::gui {

class StatusHistory;

// The main window's status bar and its history window: where every status text of the program goes.
class StatusBar : public QObject, public StatusSink {
public:
    StatusBar(QMainWindow& window, Prompt& prompt);

    // Made after the main window, so start-up texts stay out of the history.
    void createHistory(const Profile& settings);
    StatusHistory* history() const { return history_; }

    void setGeneral(const QString& text); // panel 0 and a history line
    QString generalText() const;
    QString linkText() const;
    bool progressVisible() const;
    LinkColour colour() const { return colour_; }
    void retranslate();

    void toggleHistory();
    void mainWindowMoved(QPoint delta);
    void mainWindowResized();
    void saveSettings(Profile& settings) const;
    void detachHistory();

    // StatusSink
    void general(std::string_view text) override;
    void link(std::string_view text) override;
    void history(std::string_view text) override;
    void panel0(std::string_view text) override;
    void panel2(std::string_view text) override;
    void error(std::string_view text) override;
    void progressShow() override;
    void progressSet(int percent) override;
    void progressHide() override;
    void linkColour(LinkColour colour) override;

private:
    void addHistory(const QString& text);

    QMainWindow& window_;
    Prompt& prompt_;
    QPushButton* sbStatus_;
    QLabel* linkText_;
    QProgressBar* progress_;
    QLabel* shapeLink_;
    QLabel* panel2_;
    StatusHistory* history_ = nullptr;
    LinkColour colour_ = LinkColour::Grey;
};

} // namespace vardo::gui
