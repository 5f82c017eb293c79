/*
 * Builds the program's small fixed dialogs (the first-start language chooser, the read summary and
 * the about box) and a helper that pulls a window back inside its screen's usable area. Each
 * dialog lays out its widgets in its constructor and reads the current language only then, so its
 * text stays as built if the language changes while it is open. The language chooser passes the
 * chosen index to its callback before accepting, and checks its position each time it is shown.
 */
#include "Dialogs.h"

#include "Icons.h"
#include "app/Titles.h"
#include "device/ReadSummary.h"
#include "text/Messages.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace vardo::gui {

namespace {
// Converts by explicit length, so the view need not end in a zero byte.
QString u(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}
} // namespace

// Clamps edge by edge, right before left and bottom before top, so a window larger than the usable
// area keeps its left and top edges visible. Example: usable x 0..1919, frame x 1800..2099 (width
// 300); moveRight(1919) gives 1620..1919. The window moves only when its top-left actually
// changed.
void keepOnScreen(QWidget* window) {
    const QScreen* screen = window->screen();
    // A window that has no screen yet is left where it is.
    if (!screen) return;
    const QRect avail = screen->availableGeometry();
    QRect r = window->frameGeometry();
    if (r.right() > avail.right()) r.moveRight(avail.right());
    if (r.left() < avail.left()) r.moveLeft(avail.left());
    if (r.bottom() > avail.bottom()) r.moveBottom(avail.bottom());
    if (r.top() < avail.top()) r.moveTop(avail.top());
    if (r.topLeft() != window->frameGeometry().topLeft()) window->move(r.topLeft());
}

LanguageDialog::LanguageDialog(QWidget* parent, const std::function<void(int)>& choose) : QDialog(parent) {
    setWindowTitle("Язык (Language)");
    // The hints ask for a title bar only, with no close, minimize or maximize buttons, so the
    // normal way out is to choose a language.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* group = new QGroupBox(this);
    auto* russian = new QRadioButton("Русский", group);
    auto* english = new QRadioButton("English", group);
    russian->setIcon(icon(6));
    english->setIcon(icon(5));
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(russian);
    inner->addWidget(english);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    // The callback runs before accept(), so the language is applied before exec() returns. Russian
    // passes 0, English passes 1.
    connect(russian, &QRadioButton::clicked, this, [this, choose] {
        choose(0);
        accept();
    });
    connect(english, &QRadioButton::clicked, this, [this, choose] {
        choose(1);
        accept();
    });
    // At least 240×120, and fixed at that size.
    setFixedSize(sizeHint().expandedTo(QSize(240, 120)));
}

// Runs on every show, after the base class has placed the dialog, so a dialog centred on a window
// near a screen edge still ends up fully on screen.
void LanguageDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    keepOnScreen(this);
}

InfoDialog::InfoDialog(QWidget* parent, const ReadCounters& c, bool incomplete) : QDialog(parent) {
    setWindowTitle("Инфо");
    const Language lang = currentLanguage();
    auto* layout = new QVBoxLayout(this);
    // The object name lets the warning label be found by name.
    if (incomplete) {
        auto* warning =
            new QLabel(lang == Language::Russian
                           ? "<b>Считывание не завершено</b>: показано то, что пришло до сбоя."
                           : "<b>The read did not complete</b>: this is what came before the failure.");
        warning->setObjectName("incomplete");
        warning->setWordWrap(true);
        layout->addWidget(warning);
    }
    auto* grid = new QGridLayout;
    // Header cells take summary texts 0–2 into columns 1–3, and the row labels below take texts
    // 3–5, so the summary text table must hold at least six entries in that order.
    for (int k = 0; k < 3; ++k)
        grid->addWidget(
            new QLabel("<b>" + u(kReadSummaryTexts.get(static_cast<std::size_t>(k), lang)) + "</b>"), 0,
            k + 1, Qt::AlignRight);
    // Each row holds the read, added and matched count of one kind, in the column order of the
    // headers.
    const std::uint32_t rows[3][3] = {{c.ReadH, c.AddedH, c.MatchedH},
                                      {c.ReadD, c.AddedD, c.MatchedD},
                                      {c.ScanRunsRead, c.AddedScanRuns, c.MatchedScanRuns}};
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(new QLabel(u(kReadSummaryTexts.get(static_cast<std::size_t>(3 + r), lang))), r + 1,
                        0);
        for (int k = 0; k < 3; ++k) {
            auto* number = new QLabel(QString::number(rows[r][k]));
            // Cells are named by row and column, e.g. "count12" is row 1 (the D counts), column 2
            // (MatchedD).
            number->setObjectName(QString("count%1%2").arg(r).arg(k));
            grid->addWidget(number, r + 1, k + 1, Qt::AlignRight);
        }
    }
    grid->setHorizontalSpacing(24);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addLayout(grid);
    layout->addWidget(ok);
    // Fixed at its natural size.
    setFixedSize(sizeHint());
}

AboutBox::AboutBox(QWidget* parent, const QString& version, const QString& buildDate) : QDialog(parent) {
    const Language lang = currentLanguage();
    const bool ru = lang == Language::Russian;
    const QString name = u(messageText(msg::AppTitle));
    setWindowTitle((ru ? "О программе \"" : "About \"") + name + "\"");
    auto* logo = new QLabel;
    logo->setPixmap(iconPixmap(3, 96));
    auto* product = new QLabel("<h2>" + name + "</h2>");
    auto* versionLine =
        new QLabel((ru ? "Версия " : "Version ") + version + u(aboutDateText(buildDate.toStdString(), lang)));
    versionLine->setObjectName("versionLabel");
    auto* notice = new QLabel(ru ? "Программа связи с измерителем защитного слоя бетона ВАРДО для Linux."
                                 : "Companion program of the VARDO concrete-cover meter, for Linux.");
    notice->setWordWrap(true);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* text = new QVBoxLayout;
    text->addWidget(product);
    text->addWidget(versionLine);
    text->addWidget(notice);
    auto* top = new QHBoxLayout;
    top->addWidget(logo);
    top->addLayout(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ok);
    // Only the width has a floor; the height follows the contents.
    setMinimumWidth(420);
}

} // namespace vardo::gui
