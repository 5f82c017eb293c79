#include "MainWindow.h"

#include "Appearance.h"
#include "Dialogs.h"
#include "Icons.h"

#include "app/SettingsKeys.h"
#include "app/StatusDocking.h"
#include "app/Titles.h"
#include "text/Messages.h"
#include "workspace/CellTexts.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

namespace vardo::gui {

namespace {

QString u(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}
QString m(int k) {
    return u(messageText(k));
}

QPixmap dot(const QColor& colour) {
    QPixmap pm(10, 10);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker(140));
    p.drawEllipse(QRectF(1, 1, 8, 8));
    return pm;
}

const char* kGridSuffix[] = {"H", "D", "Scan"};

} // namespace

MainWindow::MainWindow(MainWindowOptions options) : options_(std::move(options)), prompt_(this) {
    showModal = options_.showModal;
    if (options_.answerer) prompt_.setAnswerer(options_.answerer);
    setObjectName("TForm1");
    setMinimumSize(300, 200);
    setWindowIcon(icon(3));
    try {
        dataFolder_ = CheckAndCreateMyDoc(prompt_, options_.dataFolders, options_.oldSettingsFile);
        settings_ = std::make_unique<Profile>(dataFolder_ + kSettingsFileName);
        recent_ = std::make_unique<RecentProjects>(*settings_);
        store_ = std::make_unique<ProjectStore>(prompt_, static_cast<ProjectView&>(*this),
                                                static_cast<ViewState&>(*this), options_.storeConfig);
        commentTimer_.setSingleShot(true);
        commentTimer_.setInterval(5000);
        connect(&commentTimer_, &QTimer::timeout, this, [this] { TimerWriteCommentTimer(); });

        buildActions();
        buildMenus();
        buildToolBar();
        buildPages();
        buildStatusBar();
        LoadSettings();
        MenuFill();
        // Made after the main window, so start-up texts stay out of its history.
        status_ = new StatusWindow(this);
        const int screenHeight = screen() ? screen()->availableGeometry().height() : 1080;
        status_->resize(status_->width(),
                        std::min(settings_->readInt("frmStatus", "Height", 400), screenHeight));
        fillRecentMenu(recent_->FillLastOpened());

        if (options_.startDevice) {
            log_ = std::make_unique<UsbLog>(settings_.get(), dataFolder_ + kUsbLogFileName);
            log_->LogBegin();
            usb_ = std::make_unique<LibUsb>(options_.libusbPath, log_.get());
            handover_ = std::make_unique<PumpedHandover>([this] {
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (handover_) handover_->pumpFor(std::chrono::milliseconds(15));
                    },
                    Qt::QueuedConnection);
            });
            WorkerOptions worker;
            worker.startDelay = options_.workerStartDelay;
            worker.eepromPath = dataFolder_ + "EEPROM.bin";
            worker_ = std::make_unique<USBThread>(*usb_, events_, link_, *handover_,
                                                  static_cast<StatusSink&>(*this),
                                                  static_cast<DeviceClient&>(*this), worker);
            events_.set(DeviceEvent::CheckDeviceConnect);
            monitor_ =
                std::make_unique<DeviceMonitor>([this] { events_.set(DeviceEvent::CheckDeviceConnect); });
        }
    } catch (...) {
        reportException(prompt_, "FormCreate");
    }
}

MainWindow::~MainWindow() {
    stopDevice();
    if (store_) store_->RemoveTempDir();
}

void MainWindow::stopDevice() {
    monitor_.reset();
    if (worker_) worker_->stop(); // shuts the hand-overs down first, so a waiting worker is released
    worker_.reset();
    if (usb_) usb_->CloseLibrary();
}

// ---------------------------------------------------------------- construction

void MainWindow::buildActions() {
    struct Def {
        const char* name;
        int image;
        QKeySequence key;
        std::function<void()> run;
    };
    const Def defs[] = {
        {"ANewFile", 0, QKeySequence("Ctrl+N"), [this] { ANewFileExecute(); }},
        {"AOpen", 1, QKeySequence("Ctrl+O"), [this] { AOpenExecute(); }},
        {"ASave", 2, QKeySequence("Ctrl+S"), [this] { ASaveExecute(); }},
        {"ASaveAs", -1, {}, [this] { ASaveAsExecute(); }},
        {"AClose", 11, {}, [this] { ACloseExecute(); }},
        {"ADeleteProject", 9, {}, [this] { ADeleteProjectExecute(); }},
        {"AReport", 4, {}, [] {}},
        {"AExit", 10, {}, [this] { close(); }},
        {"AUndo", 20, {}, [this] { AUndoExecute(); }},
        {"ARedo", 21, {}, [this] { ARedoExecute(); }},
        {"AGaugeRead", 3, QKeySequence("Ctrl+R"), [this] { AGaugeReadExecute(); }},
        {"AScreenshot", 12, {}, [this] { AScreenshotExecute(); }},
        {"ASyncDateTime", 14, {}, [this] { ASyncDateTimeExecute(); }},
        {"AEEPROMRead", 17, {}, [this] { AEEPROMReadExecute(); }},
        {"ALangRus", 6, {}, [this] { ALangRusExecute(); }},
        {"ALangEng", 5, {}, [this] { ALangEngExecute(); }},
        {"AHistoryClear", 9, {}, [this] { AHistoryClearExecute(); }},
        {"AClockSynchroAuto",
         15,
         {},
         [this] {
             const bool on = !isToggleOn(action("AClockSynchroAuto"));
             setToggle(action("AClockSynchroAuto"), on);
             settings_->writeFlag("Config", "ClockSynchro", on);
         }},
        {"AHelpChm",
         8,
         {},
         [this] {
             const QString path = QString::fromStdString(options_.programFolder) + "help/vardo_" +
                                  (currentLanguage() == Language::Russian ? "ru" : "en") + ".html";
             if (!QFileInfo::exists(path) || !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
                 prompt_.inform((currentLanguage() == Language::Russian ? "Не удалось открыть справку: "
                                                                        : "Cannot open the help file: ") +
                                path.toStdString());
         }},
        {"AAbout",
         7,
         {},
         [this] {
             AboutBox box(this, VARDO_VERSION, __DATE__);
             runModal(box);
         }},
    };
    for (const auto& d : defs) {
        auto* a = new QAction(this);
        a->setObjectName(d.name);
        if (d.image >= 0) a->setIcon(icon(d.image));
        if (!d.key.isEmpty()) a->setShortcut(d.key);
        const auto run = d.run;
        connect(a, &QAction::triggered, this, [run] { run(); });
        actions_[d.name] = a;
    }
    action("AUndo")->setEnabled(false);
    action("ARedo")->setEnabled(false);
    // F1 in any window of the program opens the manual.
    action("AHelpChm")->setShortcut(QKeySequence::HelpContents);
    action("AHelpChm")->setShortcutContext(Qt::ApplicationShortcut);
    action("AReport")->setEnabled(false); // reports come with their own window
}

void MainWindow::buildMenus() {
    auto* file = menuBar()->addMenu(QString());
    menus_["itmFile"] = file;
    file->addAction(action("ANewFile"));
    file->addAction(action("AOpen"));
    recentMenu_ = file->addMenu(QString());
    for (int i = 0; i < 8; ++i) {
        auto* item = recentMenu_->addAction(QString());
        item->setObjectName(QString("itmProject%1").arg(i + 1));
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, item] { openRecent(item->data().toString()); });
        recentItems_ << item;
    }
    recentMenu_->addSeparator();
    recentMenu_->addAction(action("AHistoryClear"));
    file->addSeparator();
    file->addAction(action("ASave"));
    file->addAction(action("ASaveAs"));
    file->addAction(action("AClose"));
    file->addSeparator();
    file->addAction(action("ADeleteProject"));
    file->addSeparator();
    file->addAction(action("AReport"));
    file->addSeparator();
    file->addAction(action("AExit"));

    auto* device = menuBar()->addMenu(QString());
    menus_["itmDevice"] = device;
    device->addAction(action("AGaugeRead"));
    device->addAction(action("AScreenshot"));
    device->addAction(action("ASyncDateTime"));
    actions_["itmEEPROMRdSplash"] = device->addSeparator();
    device->addAction(action("AEEPROMRead"));

    auto* param = menuBar()->addMenu(QString());
    menus_["itmParam"] = param;
    languageMenu_ = param->addMenu(QString());
    languageMenu_->addAction(action("ALangRus"));
    languageMenu_->addAction(action("ALangEng"));
    auto* report = param->addMenu(QString());
    menus_["itmReportParam"] = report;
    for (const char* name :
         {"itmConfReportAddProjComment", "itmConfReportAddComments", "itmConfReportAutoWidth"}) {
        auto* a = report->addAction(QString());
        a->setObjectName(name);
        actions_[name] = a;
        static const QMap<QString, QString> keys = {{"itmConfReportAddProjComment", "ReportAddProjComment"},
                                                    {"itmConfReportAddComments", "ReportAddComments"},
                                                    {"itmConfReportAutoWidth", "ReportAutoWidth"}};
        const QString key = keys.value(name);
        connect(a, &QAction::triggered, this, [this, a, key] {
            setToggle(a, !isToggleOn(a));
            settings_->writeBool("Config", key.toStdString(), isToggleOn(a));
        });
    }
    auto* skins = param->addMenu(icon(22), QString());
    menus_["itmSkinSelect"] = skins;
    auto* group = new QActionGroup(this);
    QStringList names = appearanceNames();
    names << "Windows";
    for (const QString& name : names) {
        auto* a = skins->addAction(name);
        a->setCheckable(true);
        a->setObjectName(name == "Windows" ? "itmNoSkin" : "itmSkin" + QString(name).remove(' '));
        group->addAction(a);
        skinItems_ << a;
        connect(a, &QAction::triggered, this, [this, name] {
            skinName_ = name == "Windows" ? QString() : storedAppearanceName(name);
            applyAppearance(*qApp, skinName_);
            SetStatusBarGeneral(m(74) + name + "\"");
        });
    }
    skins->addSeparator();
    auto* border = skins->addAction(QString());
    border->setObjectName("itmExtraBorder");
    actions_["itmExtraBorder"] = border;
    connect(border, &QAction::triggered, this, [this, border] {
        setToggle(border, !isToggleOn(border));
        centralWidget()->setContentsMargins(isToggleOn(border) ? QMargins(3, 3, 3, 3) : QMargins());
    });
    param->addAction(action("AClockSynchroAuto"));

    auto* help = menuBar()->addMenu(QString());
    menus_["itmHelp"] = help;
    help->addAction(action("AHelpChm"));
    help->addSeparator();
    help->addAction(action("AAbout"));
}

void MainWindow::buildToolBar() {
    auto* bar = addToolBar("PanelButtonMenu");
    bar->setObjectName("PanelButtonMenu");
    bar->setMovable(false);
    bar->setIconSize(QSize(28, 28));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const char* layout[] = {"ANewFile", "AOpen",   "ASave",         "AClose",     nullptr,
                            "AUndo",    "ARedo",   nullptr,         "AGaugeRead", "AScreenshot",
                            nullptr,    "AReport", "ASyncDateTime", nullptr,      "AHelpChm"};
    for (const char* name : layout) {
        if (name)
            bar->addAction(action(name));
        else
            bar->addSeparator();
    }
}

void MainWindow::buildPages() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    pages_ = new QTabWidget(central);
    pages_->setObjectName("PageControl1");
    // A narrow window shortens the captions rather than hiding a page behind scroll arrows.
    pages_->setUsesScrollButtons(false);
    pages_->setElideMode(Qt::ElideRight);
    layout->addWidget(pages_);
    setCentralWidget(central);

    auto makeMemo = [this](const char* name) {
        auto* memo = new QPlainTextEdit(this);
        memo->setObjectName(name);
        memo->installEventFilter(this);
        return memo;
    };
    auto makeGrid = [this](const char* name, QAbstractItemModel* model) {
        auto* view = new QTableView(this);
        view->setObjectName(name);
        view->setModel(model);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::ContiguousSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->verticalHeader()->setVisible(false);
        view->verticalHeader()->setDefaultSectionSize(18);
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->horizontalHeader()->setDefaultSectionSize(50);
        view->horizontalHeader()->setHighlightSections(false);
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        view->horizontalHeader()->viewport()->installEventFilter(this);
        return view;
    };

    memos_[0] = makeMemo("MemoComment");
    pages_->addTab(memos_[0], QString());

    const char* gridNames[] = {"StringGridH", "StringGridD", "StringGridScan"};
    const char* memoNames[] = {"MemoCommentH", "MemoCommentD", "MemoCommentScan"};
    for (int k = 0; k < 3; ++k) {
        models_[k] = new ResultTableModel(*store_, static_cast<ResultKind>(k), this);
        grids_[k] = makeGrid(gridNames[k], models_[k]);
        memos_[k + 1] = makeMemo(memoNames[k]);
        connect(grids_[k]->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, k](const QModelIndex& current) {
                    showComment(static_cast<ResultKind>(k), current.row() + 1);
                });
    }
    detailModel_ = new ScanDetailModel(*store_, this);
    detail_ = makeGrid("StringGridScanDetail", detailModel_);
    connect(grids_[2]->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { StringGridScanClick(); });

    for (int k = 0; k < 2; ++k) {
        auto* split = new QSplitter(Qt::Vertical, this);
        split->setObjectName(k == 0 ? "SplitterH" : "SplitterD");
        split->setHandleWidth(8);
        split->addWidget(grids_[k]);
        split->addWidget(memos_[k + 1]);
        split->setStretchFactor(1, 1);
        splitters_[k] = split;
        pages_->addTab(split, QString());
    }
    auto* across = new QSplitter(Qt::Horizontal, this);
    across->setObjectName("SplitterScan");
    across->setHandleWidth(8);
    across->addWidget(grids_[2]);
    across->addWidget(detail_);
    across->setStretchFactor(1, 1);
    auto* down = new QSplitter(Qt::Vertical, this);
    down->setObjectName("Splitter1");
    down->setHandleWidth(8);
    down->addWidget(across);
    down->addWidget(memos_[3]);
    down->setStretchFactor(0, 1);
    splitters_[2] = down;
    splitters_[3] = across;
    pages_->addTab(down, QString());
    for (QSplitter* split : splitters_) {
        // The hint tells the share of the first pane, as a percentage.
        connect(split, &QSplitter::splitterMoved, this, [split] {
            const QList<int> sizes = split->sizes();
            const int total = sizes.value(0) + sizes.value(1);
            if (total > 0)
                split->handle(1)->setToolTip(
                    QString::fromStdString(oneDecimal(sizes.value(0) * 100.0 / total, decimalSeparator())) +
                    "%");
        });
    }
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        QWidget* focus[] = {memos_[0], grids_[0], grids_[1], grids_[2]};
        if (page >= 0 && page < 4) focus[page]->setFocus();
    });
    for (int i = 0; i < 4; ++i)
        connect(memos_[static_cast<std::size_t>(i)], &QPlainTextEdit::textChanged, this,
                [this, i] { commentEdited(i); });
    ClearAllTables();
}

void MainWindow::buildStatusBar() {
    auto* bar = statusBar();
    bar->setObjectName("StatusBar1");
    sbStatus_ = new QPushButton(this);
    sbStatus_->setObjectName("sbStatus");
    sbStatus_->setFlat(true);
    sbStatus_->setStyleSheet("text-align: left; padding: 0 4px;");
    connect(sbStatus_, &QPushButton::clicked, this, [this] {
        if (!status_) return;
        if (status_->isVisible()) {
            status_->hide();
            status_->dockState = 0;
            return;
        }
        const WinRect main{frameGeometry().x(), frameGeometry().y(), frameGeometry().width(),
                           frameGeometry().height()};
        WinRect s{status_->x(), status_->y(), status_->width(), status_->height()};
        const int screenHeight = screen() ? screen()->availableGeometry().height() : 1080;
        if (screenHeight - main.top - main.height > s.height)
            status_->dockState = 141;
        else if (main.top > s.height)
            status_->dockState = 140;
        else
            status_->dockState = 0;
        s = snapStatusWindow(status_->dockState, s, main);
        status_->setGeometry(s.left, s.top, s.width, s.height);
        status_->show();
    });
    linkText_ = new QLabel(this);
    linkText_->setMinimumWidth(140);
    progress_ = new QProgressBar(this);
    progress_->setObjectName("ProgressBar1");
    progress_->setMaximumWidth(118);
    progress_->setMaximumHeight(14);
    progress_->setRange(0, 100);
    progress_->hide();
    shapeLink_ = new QLabel(this);
    shapeLink_->setObjectName("ShapeLink");
    shapeLink_->setPixmap(dot(palette().color(QPalette::Mid)));
    panel2_ = new QLabel(this);
    bar->addWidget(sbStatus_, 1);
    bar->addPermanentWidget(linkText_);
    bar->addPermanentWidget(progress_);
    bar->addPermanentWidget(shapeLink_);
    bar->addPermanentWidget(panel2_);
}

// ---------------------------------------------------------------- settings

void MainWindow::LoadSettings() {
    guarded(prompt_, "LoadSettings", [&] {
        Profile& p = *settings_;
        const QRect avail = screen() ? screen()->availableGeometry() : QRect(0, 0, 1920, 1080);
        const ScreenSize sz{avail.width(), avail.height()};
        const MainWindowGeometry g = readMainWindowGeometry(p, sz);
        setGeometry(avail.x() + g.left, avail.y() + g.top, g.width, g.height);
        if (g.maximized) setWindowState(Qt::WindowMaximized);

        // A key that was never written gets a size that fits this platform's font (the stored
        // default of 50 pixels was made for an 8-point font and cuts dates off here).
        auto limited = [&](const std::string& key, int fitted) {
            const SettingKey& k = *findSetting("FormMain", key);
            if (p.readString("FormMain", key, "").empty())
                return limitSetting(k.limit, std::max(50, fitted), sz, g.width, g.height);
            return readLimitedInt(p, k, sz, g.width, g.height);
        };
        splitters_[0]->setSizes({limited("HeightStringGridH", g.height / 2), g.height});
        splitters_[1]->setSizes({limited("HeightStringGridD", g.height / 2), g.height});
        splitters_[2]->setSizes({g.height, limited("HeightMemoCommentScan", 50)});
        const QFontMetrics fm(font());
        const auto fit = [&](const char* sample) {
            return fm.horizontalAdvance(QString::fromUtf8(sample)) + 14;
        };
        const char* samples[3][6] = {{"00.00.00", "00:00:00", "000000", "D, mm", "000.0", "Проволока"},
                                     {"00.00.00", "00:00:00", "000000", "D, mm", "000.0", "Проволока"},
                                     {"00.00.00", "00:00:00", "000000", "D, mm", "Проволока", ""}};
        int scanWidth = 0;
        for (int c = 0; c < 5; ++c)
            scanWidth += fit(samples[2][c]);
        splitters_[3]->setSizes({limited("WidthStringGridScan", scanWidth + 20), g.width});
        for (int k = 0; k < 3; ++k)
            for (int c = 0; c < models_[k]->columnCount(); ++c)
                grids_[k]->setColumnWidth(
                    c, limited("WidthStringGrid" + std::string(kGridSuffix[k]) + "_" + std::to_string(c),
                               fit(samples[k][c])));
        for (int c = 0; c < 2; ++c)
            detail_->setColumnWidth(
                c, limited("WidthStringGridScanDetail_" + std::to_string(c), fit("000.0 mm")));

        pages_->setCurrentIndex(
            static_cast<int>(startPageFromText(p.readString("FormMain", "OpenTab", "C"))));
        setToggle(action("itmConfReportAddProjComment"), p.readBool("Config", "ReportAddProjComment", true));
        setToggle(action("itmConfReportAddComments"), p.readBool("Config", "ReportAddComments", false));
        setToggle(action("itmConfReportAutoWidth"), p.readBool("Config", "ReportAutoWidth", true));
        const bool eeprom = p.readFlag("Debug", "EEPROM", false);
        action("AEEPROMRead")->setVisible(eeprom);
        action("itmEEPROMRdSplash")->setVisible(eeprom);

        if (!options_.oldDataFolder.empty())
            CheckOldProjDir(p, prompt_, options_.oldDataFolder, dataFolder_ + "Projects/");
        lastProjectDir_ = p.readString("Projects", "LastProjectDir", "");
        if (lastProjectDir_.empty() || !folderExists(lastProjectDir_)) {
            lastProjectDir_ = dataFolder_ + "Projects/";
            if (CheckAndCreateFolder(lastProjectDir_, prompt_))
                p.writeString("Projects", "LastProjectDir", lastProjectDir_);
        }
        setToggle(action("AClockSynchroAuto"), p.readFlag("Config", "ClockSynchro", true));

        const std::string lang = p.readString("Config", "LangId", "First");
        if (lang == "First") {
            LanguageDialog chooser(
                this, [this](int l) { applyLanguage(l == 0 ? Language::Russian : Language::English); });
            runModal(chooser);
            p.writeString("Config", "LangId", currentLanguage() == Language::Russian ? "Rus" : "Eng");
        } else {
            applyLanguage(lang == "Rus" ? Language::Russian : Language::English);
        }
        SetStatusBarGeneral(QString());

        const QString skin = QString::fromStdString(p.readString("FormMain", "Skin", "Acryl (internal)"));
        skinName_ = applyAppearance(*qApp, skin) ? skin : QString();
        for (QAction* a : skinItems_)
            a->setChecked(skinName_.isEmpty() ? a->objectName() == "itmNoSkin"
                                              : storedAppearanceName(a->text()) == skinName_);
        const bool border = p.readBool("FormMain", "Border", true);
        setToggle(action("itmExtraBorder"), border);
        centralWidget()->setContentsMargins(border ? QMargins(3, 3, 3, 3) : QMargins());
        p.writeInt("Config", "Uses", p.readInt("Config", "Uses", 0) + 1);
    });
}

void MainWindow::saveSettings() {
    Profile& p = *settings_;
    const bool maximized = isMaximized();
    p.writeString("FormMain", "Maximized", maximized ? "1" : "0");
    if (!maximized) {
        const QRect avail = screen() ? screen()->availableGeometry() : QRect();
        p.writeInt("FormMain", "Left", x() - avail.x());
        p.writeInt("FormMain", "Top", y() - avail.y());
        p.writeInt("FormMain", "Width", width());
        p.writeInt("FormMain", "Height", height());
    }
    p.writeString("FormMain", "Skin", skinName_.isEmpty() ? "Windows" : skinName_.toStdString());
    p.writeBool("FormMain", "Border", isToggleOn(action("itmExtraBorder")));
    p.writeInt("FormMain", "HeightStringGridH", grids_[0]->height());
    p.writeInt("FormMain", "HeightStringGridD", grids_[1]->height());
    p.writeInt("FormMain", "HeightMemoCommentScan", memos_[3]->height());
    p.writeInt("FormMain", "WidthStringGridScan", grids_[2]->width());
    p.writeString("FormMain", "OpenTab",
                  std::string(startPageText(static_cast<StartPage>(std::max(0, pages_->currentIndex())))));
    if (status_) {
        p.writeInt("frmStatus", "Width", status_->width());
        p.writeInt("frmStatus", "Height", status_->height());
    }
}

void MainWindow::setToggle(QAction* a, bool on) {
    a->setData(on);
    a->setIcon(icon(on ? 15 : 16));
}

// ---------------------------------------------------------------- language and title

void MainWindow::applyLanguage(Language lang) {
    setCurrentLanguage(lang);
    QApplication::removeTranslator(&qtTexts_);
    if (lang == Language::Russian &&
        qtTexts_.load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts_);
    languageMenu_->setIcon(icon(lang == Language::Russian ? 6 : 5));
    SetStatusBarGeneral(lang == Language::Russian ? "Выбран русский язык. Перезапустите программу"
                                                  : "English is selected. Restart the program");
    settings_->writeString("Config", "LangId", lang == Language::Russian ? "Rus" : "Eng");
    MenuFill();
}

void MainWindow::ALangRusExecute() {
    guarded(prompt_, "ALangRusExecute", [&] { applyLanguage(Language::Russian); });
}
void MainWindow::ALangEngExecute() {
    guarded(prompt_, "ALangEngExecute", [&] { applyLanguage(Language::English); });
}

void MainWindow::MenuFill() {
    guarded(prompt_, "MenuFill", [&] {
        NewApplicationTitle();
        menus_["itmFile"]->setTitle(m(1));
        const std::pair<const char*, int> captions[] = {{"ANewFile", 2},
                                                        {"AOpen", 3},
                                                        {"AHistoryClear", 5},
                                                        {"AClose", 8},
                                                        {"ADeleteProject", 9},
                                                        {"ASave", 6},
                                                        {"ASaveAs", 7},
                                                        {"AReport", 10},
                                                        {"AExit", 11},
                                                        {"AGaugeRead", 15},
                                                        {"AScreenshot", 16},
                                                        {"ASyncDateTime", 17},
                                                        {"AEEPROMRead", 18},
                                                        {"ALangRus", 21},
                                                        {"ALangEng", 22},
                                                        {"itmConfReportAddProjComment", 79},
                                                        {"itmConfReportAddComments", 80},
                                                        {"itmConfReportAutoWidth", 81},
                                                        {"AClockSynchroAuto", 23},
                                                        {"AHelpChm", 25},
                                                        {"AAbout", 26},
                                                        {"itmExtraBorder", 73}};
        for (const auto& [name, k] : captions) {
            action(name)->setText(m(k));
            action(name)->setToolTip(m(k));
        }
        action("AUndo")->setToolTip(u(store_->GetUndoHint()));
        action("ARedo")->setToolTip(u(store_->GetRedoHint()));
        recentMenu_->setTitle(m(4));
        menus_["itmDevice"]->setTitle(m(14));
        menus_["itmParam"]->setTitle(m(19));
        languageMenu_->setTitle(m(20));
        menus_["itmReportParam"]->setTitle(m(78));
        menus_["itmSkinSelect"]->setTitle(m(72));
        menus_["itmHelp"]->setTitle(m(24));
        for (int i = 0; i < 4; ++i) {
            pages_->setTabText(i, m(27 + i));
            pages_->setTabToolTip(i, m(27 + i));
        }
        for (auto* model : models_)
            model->languageChanged();
        detailModel_->languageChanged();
        if (status_) status_->retranslate();
    });
}

QString MainWindow::NewApplicationTitle() {
    return guarded(prompt_, "NewApplicationTitle", QString(), [&] {
        const std::string version = versionString(VARDO_VERSION, __DATE__, currentLanguage());
        const QString title =
            u(applicationTitle(store_->projectFile(), store_->isModified(), version, currentLanguage()));
        setWindowTitle(title);
        QApplication::setApplicationDisplayName(QString());
        return store_->isOpen() ? u(projectNameOf(store_->projectFile())) : QString();
    });
}

void MainWindow::titleChanged() {
    NewApplicationTitle();
}

// ---------------------------------------------------------------- status bar

QString MainWindow::generalStatus() const {
    return sbStatus_->text();
}

void MainWindow::SetStatusBarGeneral(const QString& text) {
    sbStatus_->setText(text);
    if (status_ && !text.isEmpty()) status_->addLine(text);
}

void MainWindow::general(std::string_view text) {
    SetStatusBarGeneral(u(text));
}
void MainWindow::link(std::string_view text) {
    linkText_->setText(u(text));
    if (status_ && !text.empty()) status_->addLine(u(text));
}
void MainWindow::history(std::string_view text) {
    if (status_) status_->addLine(u(text));
}
void MainWindow::panel0(std::string_view text) {
    sbStatus_->setText(u(text));
}
void MainWindow::panel2(std::string_view text) {
    panel2_->setText(u(text));
}
void MainWindow::error(std::string_view text) {
    sbStatus_->setText(u(text));
    progress_->hide();
}
void MainWindow::progressShow() {
    progress_->setValue(0);
    linkText_->hide();
    progress_->show();
}
void MainWindow::progressSet(int percent) {
    progress_->setValue(percent);
}
void MainWindow::progressHide() {
    progress_->hide();
    linkText_->show();
}
void MainWindow::linkColour(LinkColour colour) {
    static const QColor colours[] = {QColor(0xD0, 0x30, 0x30), QColor(0xE8, 0xC0, 0x20),
                                     QColor(0x30, 0xB0, 0x50), QColor(0x90, 0x98, 0xA0)};
    shapeLink_->setPixmap(dot(colours[static_cast<int>(colour)]));
}
void MainWindow::statusText(std::string_view text) {
    SetStatusBarGeneral(u(text));
}

void MainWindow::runModal(QDialog& dialog) {
    if (showModal)
        showModal(dialog);
    else
        dialog.exec();
}

// ---------------------------------------------------------------- window events

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closing_) return event->accept();
    // A read in progress may be left: the worker stops at its next transfer and what was merged stays.
    if (store_->CheckModifyProject() == Answer::Cancel) {
        event->ignore();
        return;
    }
    closing_ = true;
    guarded(prompt_, "FormClose", [&] {
        stopDevice();
        saveSettings();
        store_->RemoveTempDir();
        if (status_) {
            status_->dockState = 0;
            status_->hide();
        }
    });
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    snapStatus();
}

void MainWindow::snapStatus() {
    if (status_ && status_->dockState) {
        const WinRect main{frameGeometry().x(), frameGeometry().y(), frameGeometry().width(),
                           frameGeometry().height()};
        const WinRect s = snapStatusWindow(
            status_->dockState, {status_->x(), status_->y(), status_->width(), status_->height()}, main);
        status_->setGeometry(s.left, s.top, s.width, s.height);
    }
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    snapStatus();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_R && (key->modifiers() & Qt::AltModifier)) {
            AGaugeReadExecute();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int k = 0; k < 3; ++k) {
            if (watched == grids_[k]->viewport() || watched == grids_[k]->horizontalHeader()->viewport()) {
                for (int c = 0; c < models_[k]->columnCount(); ++c)
                    settings_->writeInt(
                        "FormMain", "WidthStringGrid" + std::string(kGridSuffix[k]) + "_" + std::to_string(c),
                        grids_[k]->columnWidth(c));
            }
        }
        if (watched == detail_->viewport() || watched == detail_->horizontalHeader()->viewport())
            for (int c = 0; c < 2; ++c)
                settings_->writeInt("FormMain", "WidthStringGridScanDetail_" + std::to_string(c),
                                    detail_->columnWidth(c));
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace vardo::gui
