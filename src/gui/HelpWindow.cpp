/*
 * Finds the manual's HTML file for a language and shows it in a window with a contents list, back
 * and forward history, and text search. The constructor loads the file into a QTextBrowser by URL
 * and also reads its raw text. From that text it builds the contents from h2 headings that carry
 * an id, and it takes the window title. Choosing a contents entry calls showSection, which points
 * the browser at the page URL with that id as fragment and highlights the entry. findText searches
 * from the cursor and wraps once.
 */
#include "HelpWindow.h"

#include "Icons.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace vardo::gui {

namespace {
// Chooses the text by the language at the moment of the call.
QString pick(const char* russian, const char* english) {
    return QString::fromUtf8(currentLanguage() == Language::Russian ? russian : english);
}
} // namespace

// programFolder must end in a separator, since names are appended directly. Example: Russian and
// "/opt/v/bin/" tries "/opt/v/bin/help/vardo_ru.html", then
// "/opt/v/bin/../share/vardo/help/vardo_ru.html", and returns the absolute form of the first that
// exists.
QString helpFile(const QString& programFolder, Language lang) {
    const QString name = QString("vardo_") + (lang == Language::Russian ? "ru" : "en") + ".html";
    for (const QString& folder : {programFolder + "help/", programFolder + "../share/vardo/help/"})
        if (QFileInfo::exists(folder + name)) return QFileInfo(folder + name).absoluteFilePath();
    return {};
}

HelpWindow::HelpWindow(QWidget* parent, const QString& file) : QWidget(parent, Qt::Window) {
    setObjectName("HelpWindow");
    // Closing the window deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("HelpText");
    // Links to outside pages are handed to the system's handler instead of loading inside the
    // browser.
    browser_->setOpenExternalLinks(true);
    contents_ = new QListWidget(this);
    contents_->setObjectName("HelpContents");
    search_ = new QLineEdit(this);
    search_->setObjectName("HelpSearch");
    search_->setClearButtonEnabled(true);

    auto* bar = new QToolBar(this);
    QAction* back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QString(), browser_,
                                   &QTextBrowser::backward);
    QAction* forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QString(), browser_,
                                      &QTextBrowser::forward);
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    // Both start disabled, then follow the browser's history signals.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    bar->addSeparator();
    bar->addWidget(search_);
    QAction* next =
        bar->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QString(), this, [this] { findText(); });
    QAction* previous = bar->addAction(style()->standardIcon(QStyle::SP_ArrowUp), QString(), this,
                                       [this] { findText(true); });
    next->setShortcut(QKeySequence::FindNext);
    previous->setShortcut(QKeySequence::FindPrevious);
    connect(search_, &QLineEdit::returnPressed, this, [this] { findText(); });
    // Escape closes and the Find key focuses the search field. Both actions are added to the
    // window so their shortcuts work wherever the focus is inside it.
    auto* close = new QAction(this);
    close->setShortcut(QKeySequence::Cancel);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
    auto* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, search_, [this] { search_->setFocus(); });
    addAction(find);
    back->setToolTip(pick("Назад", "Back"));
    forward->setToolTip(pick("Вперёд", "Forward"));
    next->setToolTip(pick("Найти далее", "Find next"));
    previous->setToolTip(pick("Найти ранее", "Find previous"));

    auto* split = new QSplitter(this);
    split->addWidget(contents_);
    split->addWidget(browser_);
    split->setStretchFactor(1, 1);
    // Starts with 180 px of contents and 600 px of text, and only the text side grows.
    split->setSizes({180, 600});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(bar);
    layout->addWidget(split);

    QFile f(file);
    QString html;
    // An unreadable file leaves html empty, which gives no contents entries and the fallback
    // title.
    if (f.open(QIODevice::ReadOnly)) html = QString::fromUtf8(f.readAll());
    // Opened as a source, so moving between sections is history that Back and Forward follow.
    page_ = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    browser_->setSource(page_);
    // Only headings written exactly as <h2 id="…">text</h2>, with no markup inside, become
    // entries. The id goes into the item's data and the text becomes its label.
    static const QRegularExpression heading("<h2 id=\"([^\"]+)\">([^<]+)</h2>");
    for (auto it = heading.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        auto* item = new QListWidgetItem(match.captured(2), contents_);
        item->setData(Qt::UserRole, match.captured(1));
    }
    connect(contents_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showSection(item->data(Qt::UserRole).toString()); });
    // Both activation and a single click open the section.
    connect(contents_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showSection(item->data(Qt::UserRole).toString()); });
    static const QRegularExpression title("<title>([^<]*)</title>");
    const auto t = title.match(html);
    setWindowTitle(t.hasMatch() ? t.captured(1) : pick("Помощь", "Help"));
    search_->setPlaceholderText(pick("Поиск", "Search"));
    setWindowIcon(icon(8));
    resize(820, 600);
}

void HelpWindow::showSection(const QString& section) {
    // Remembers the requested section, even one with no matching entry.
    section_ = section;
    QUrl target = page_;
    if (!section.isEmpty()) target.setFragment(section);
    // setSource is called only when the target differs, so asking again for the current section
    // adds no history entry.
    if (browser_->source() != target) browser_->setSource(target);
    // An empty section has no fragment to scroll to, so the view is put back at the top by hand.
    if (section.isEmpty()) browser_->verticalScrollBar()->setValue(0);
    // Selects the matching row; when no row matches, the selection stays as it was.
    for (int i = 0; i < contents_->count(); ++i)
        if (contents_->item(i)->data(Qt::UserRole).toString() == section) contents_->setCurrentRow(i);
}

bool HelpWindow::findText(bool backward) {
    const QString text = search_->text();
    // Empty search text finds nothing and leaves the cursor where it is.
    if (text.isEmpty()) return false;
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // Searches from the current cursor. On failure the cursor jumps to the start (or to the end
    // when searching backward) and one more search runs, so a match anywhere in the page is found.
    if (browser_->find(text, flags)) return true;
    // From the other end again.
    QTextCursor cursor = browser_->textCursor();
    cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    browser_->setTextCursor(cursor);
    return browser_->find(text, flags);
}

} // namespace vardo::gui
