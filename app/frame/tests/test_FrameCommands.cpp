// The frame's tool-bar dispatcher and the chart window's data, view and help commands.
#include <QAction>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

#include <filesystem>

#include "ProgramFixture.h"
#include "appdata/InternetSettings.h"
#include "frame/MDIForm1.h"
#include "frame/frmBulkData.h"
#include "frame/frmMain.h"

using frame::Form;
using frame::FrameHooks;
using frame::MDIForm1;

namespace {

// Folder of the sample data files, fixed when the tests are built; the import tests copy or open
// its sample-data.mqd.
const std::filesystem::path kSample = TARNWICK_SAMPLE_DIR;

// Every chart command a hook could provide, in the order of the tool-bar keys' table. Saving the
// chart as an image is the chart window's own command (its key: test_ChartImageOutput.cpp).
const QStringList kChartCommands = {
    QStringLiteral("mnuWLNew"),    QStringLiteral("mnuWLAdd"),    QStringLiteral("mnuWLRemove"),
    QStringLiteral("mnuWLDelete"), QStringLiteral("mnuWLEdit"),   QStringLiteral("mnuCTSave"),
    QStringLiteral("mnuCTChange"), QStringLiteral("mnuCTDelete"), QStringLiteral("mnuCTSaveAs")};

// Each test gets the home folder that ProgramTest provides in m_home, and its script of dialog
// answers in m_script; the frame is built only when a test calls loadFrame, so a test can save
// settings or set gArabic before the windows load.
class FrameCommandsTest : public ProgramTest {
protected:
    // The base set-up runs first, then tarnwick::gConnection is opened on the home's MQMKD.mqd;
    // the import and close tests later read that same connection to check what was stored.
    void SetUp() override {
        ProgramTest::SetUp();
        tarnwick::gConnection = db::Connection::openExisting(m_home / "MQMKD.mqd");
    }

    // A frame whose chart commands and missing windows record their calls.
    MDIForm1& loadFrame(bool withWindowHooks = true) {
        // Hooks stand in for every window and command the frame cannot open itself, so each test
        // sees the frame's choices as recorded names rather than real windows.
        FrameHooks hooks;
        for (const QString& name : kChartCommands)
            hooks.chartCommands.set(name, [this, name] { m_calls << name; });
        // loadFrame(false) leaves showDataUpdate and showProxySettings unset;
        // CommandsWithoutAWindowAreDisabled relies on this to check that the frame disables their
        // menu items and ignores their tool-bar keys.
        if (withWindowHooks) {
            hooks.showDataUpdate = [this] { m_calls << QStringLiteral("showDataUpdate"); };
            hooks.showProxySettings = [this] { m_calls << QStringLiteral("showProxySettings"); };
        }
        hooks.dataEditorHidden = [this] { m_calls << QStringLiteral("dataEditorHidden"); };
        // Every URL the frame asks to open is recorded in order; the returned m_browserStarts
        // decides whether the frame thinks a browser started, so a test sets it false to reach the
        // message it shows instead.
        hooks.openDocument = [this](const QUrl& target) {
            m_opened << target;
            return m_browserStarts;
        };
        m_frame = std::make_unique<MDIForm1>(std::move(hooks));
        // Loading and showing may already call hooks, so m_calls is cleared afterwards and each
        // test sees only the calls its own commands cause.
        m_frame->MDIForm_Load();
        m_frame->show();
        m_calls.clear();
        return *m_frame;
    }

    // The frame is destroyed before the base tear-down, and the server and proxy globals, which
    // the chart window's load and the tests change, go back to their defaults so no test's values
    // reach the next.
    void TearDown() override {
        m_frame.reset();
        tarnwick::gDataServers = {tarnwick::kDefaultDataServer, tarnwick::kDefaultBackupDataServer};
        tarnwick::gProxyUsed = false;
        tarnwick::gProxyServer.clear();
        tarnwick::gProxyPort = tarnwick::kDefaultProxyPort;
        tarnwick::gProxyUserName.clear();
        tarnwick::gProxyPassword.clear();
        ProgramTest::TearDown();
    }

    // Builds m_home/Documentation/<language>/<page>, the local file the help commands are expected
    // to open for that display language.
    QString documentation(const char* language, const char* page) const {
        return QString::fromStdString((m_home.path() / "Documentation" / language / page).string());
    }

    // Owned here so TearDown can destroy the frame while the fixture's home and connection still
    // exist.
    std::unique_ptr<MDIForm1> m_frame;
    // Names of the hooks called, in call order; tests compare the whole list, so an extra or
    // repeated call fails.
    QStringList m_calls;
    QList<QUrl> m_opened;
    // What openDocument answers; true until a test simulates a machine where no browser starts.
    bool m_browserStarts = true;
};

}  // namespace

// Each tool-bar key must run exactly one hook; m_calls is cleared per key, so a key that runs
// nothing, or runs a second command as well, fails with the key in the message.
TEST_F(FrameCommandsTest, ToolBarKeysRunTheirMenuCommands) {
    MDIForm1& frame = loadFrame();
    const std::pair<const char*, const char*> cases[] = {
        {"NewWL", "mnuWLNew"},
        {"AddSysmbol", "mnuWLAdd"},
        {"RemoveSymbol", "mnuWLRemove"},
        {"DeleteWL", "mnuWLDelete"},
        {"EditWLName", "mnuWLEdit"},
        {"SaveCurrentTemplate", "mnuCTSave"},
        {"EditTemplateName", "mnuCTChange"},
        {"DeleteTemplate", "mnuCTDelete"},
        {"SaveAsNewTemplate", "mnuCTSaveAs"},
        {"DataUpdate", "showDataUpdate"},
        {"InternetSetup", "showProxySettings"},
    };
    for (const auto& [key, call] : cases) {
        m_calls.clear();
        frame.Toolbar1_ButtonClick(QString::fromLatin1(key));
        EXPECT_EQ(m_calls, QStringList{QString::fromLatin1(call)}) << key;
    }
    // Keys are compared exactly, the button's own spelling included.
    m_calls.clear();
    // Near misses of real keys (corrected spelling, lower case, a trailing space), an empty key
    // and an unknown one must run no hook and show no dialog.
    for (const char* key : {"AddSymbol", "addsysmbol", "SaveAsImage ", "", "Print"})
        frame.Toolbar1_ButtonClick(QString::fromLatin1(key));
    EXPECT_TRUE(m_calls.isEmpty()) << m_calls.join(QLatin1Char(',')).toStdString();
    // m_script.questions() collects every dialog the program shows; empty means the unknown keys
    // did not even show an error box.
    EXPECT_TRUE(m_script.questions().empty());
}

TEST_F(FrameCommandsTest, CommandsWithoutAWindowAreDisabled) {
    // Loaded without the two window hooks, so the frame has no way to show the update or proxy
    // windows.
    MDIForm1& frame = loadFrame(false);
    frame::frmMain& chart = frame.chartWindow();
    // Only the items whose window hook is missing are disabled; import, about and the chart
    // commands stay enabled.
    EXPECT_FALSE(chart.menuAction(QStringLiteral("mnuDatabankUpdate"))->isEnabled());
    EXPECT_FALSE(chart.menuAction(QStringLiteral("mnuDatabankSettings"))->isEnabled());
    EXPECT_TRUE(chart.menuAction(QStringLiteral("mnuDatabankImportData"))->isEnabled());
    EXPECT_TRUE(chart.menuAction(QStringLiteral("mnuHelpAbout"))->isEnabled());
    EXPECT_TRUE(chart.menuAction(QStringLiteral("mnuWLNew"))->isEnabled());
    EXPECT_TRUE(chart.menuAction(QStringLiteral("mnuFileSplit"))->isSeparator());
    // The tool-bar key for a disabled command does nothing either, not even a failed hook call.
    frame.Toolbar1_ButtonClick(QStringLiteral("DataUpdate"));
    EXPECT_TRUE(m_calls.isEmpty());
}

// The first click has no update window to find and so calls the hook; the second must find the
// open one by its form name and show it.
TEST_F(FrameCommandsTest, UpdateBringsAnOpenUpdateWindowForwardInsteadOfStartingAnother) {
    MDIForm1& frame = loadFrame();
    frame.chartWindow().mnuDatabankUpdate_Click();
    EXPECT_EQ(m_calls, QStringList{QStringLiteral("showDataUpdate")});
    // A form built from a design named frmDataUpdate is enough for the frame to treat an update
    // window as open.
    frame::FormModel design;
    design.name = QStringLiteral("frmDataUpdate");
    design.width = 3000;
    design.height = 1500;
    auto* running = new Form(design, Form::Localization::AsDesigned);
    m_calls.clear();
    frame.chartWindow().mnuDatabankUpdate_Click();
    EXPECT_TRUE(m_calls.isEmpty());
    EXPECT_TRUE(running->isVisible());
}

// Each of the four view items starts with its dock shown; a click hides the dock and unchecks the
// item, both in the window's model and in its QAction, and a second click reverses both.
TEST_F(FrameCommandsTest, ViewItemsToggleTheirToolWindows) {
    MDIForm1& frame = loadFrame();
    frame::frmMain& chart = frame.chartWindow();
    for (int i = 0; i < 4; ++i) {
        // kViewForms maps the item index to the form key the tab dock uses, so index i and
        // mnuViewForm(i) name the same window.
        const QString key = QString::fromLatin1(frame::frmMain::kViewForms[static_cast<size_t>(i)]);
        const QString item = QStringLiteral("mnuViewForm(%1)").arg(i);
        ASSERT_TRUE(frame.TabDock().isShown(key)) << i;
        chart.mnuViewForm_Click(i);
        EXPECT_FALSE(frame.TabDock().isShown(key)) << i;
        EXPECT_FALSE(chart.model().control(item).checked) << i;
        EXPECT_FALSE(chart.menuAction(item)->isChecked()) << i;
        chart.mnuViewForm_Click(i);
        EXPECT_TRUE(frame.TabDock().isShown(key)) << i;
        EXPECT_TRUE(chart.menuAction(item)->isChecked()) << i;
    }
    EXPECT_TRUE(m_calls.isEmpty());
    // An index without a window is an error of the handler: logged, nothing changes.
    chart.mnuViewForm_Click(4);
    EXPECT_NE(errorLog().find("Function:mnuViewForm_Click"), std::string::npos);
}

// Closing the editor's dock only hides it: the hook fires once, on the close and not on the show,
// and the form stays loaded.
TEST_F(FrameCommandsTest, HidingTheDataEditorReleasesTheChartsDataEditorButton) {
    MDIForm1& frame = loadFrame();
    frame.TabDock().showForm(QStringLiteral("frmDataEditor"));
    EXPECT_TRUE(m_calls.isEmpty());
    frame.TabDock().dock(QStringLiteral("frmDataEditor"))->close();
    EXPECT_EQ(m_calls, QStringList{QStringLiteral("dataEditorHidden")});
    EXPECT_TRUE(frame.toolWindow(QStringLiteral("frmDataEditor"))->isLoaded());
}

// The command stores the opposite of gArabic, the language running now, not of the stored setting,
// so it cannot toggle back within one run.
TEST_F(FrameCommandsTest, LanguageCommandStoresTheOtherLanguageOfTheRunningProgram) {
    MDIForm1& frame = loadFrame();
    saveSetting("Language", "False");
    frame.chartWindow().mnuViewLanguage_Click();
    EXPECT_EQ(setting("Language"), QStringLiteral("True"));
    // Twice in an English run: still Arabic, as the running language decides.
    frame.chartWindow().mnuViewLanguage_Click();
    EXPECT_EQ(setting("Language"), QStringLiteral("True"));
    ASSERT_EQ(m_script.questions().size(), 2u);
    EXPECT_EQ(m_script.questions()[0].text,
              QStringLiteral("Language will be switched the next time you open Tarnwick."));
    EXPECT_EQ(m_script.questions()[0].style, 64);

    // In an Arabic run the stored value becomes False, and the notice is the language table's text
    // 188.
    gArabic = true;
    frame.chartWindow().mnuViewLanguage_Click();
    EXPECT_EQ(setting("Language"), QStringLiteral("False"));
    ASSERT_EQ(m_script.questions().size(), 3u);
    EXPECT_EQ(m_script.questions()[2].style, 1572928);
    EXPECT_EQ(m_script.questions()[2].text, GetLangString(188));
}

TEST_F(FrameCommandsTest, HelpOpensThePagesOfTheDisplayLanguageAndTheSupportPage) {
    saveSetting("DataServer", "prices.example.net");
    MDIForm1& frame = loadFrame();
    frame::frmMain& chart = frame.chartWindow();
    chart.mnuHelpDocumnetation_Click();
    chart.mnuHelpFAQ_Click();
    // Switching gArabic after load changes which documentation folder is opened, so the help
    // commands read the language on each click.
    gArabic = true;
    chart.mnuHelpDocumnetation_Click();
    chart.mnuHelpFAQ_Click();
    chart.mnuHelpWebsite_Click();
    const QList<QUrl> expected = {
        QUrl::fromLocalFile(documentation("English", "index.htm")),
        QUrl::fromLocalFile(documentation("English", "faq.htm")),
        QUrl::fromLocalFile(documentation("Arabic", "index.htm")),
        QUrl::fromLocalFile(documentation("Arabic", "faq.htm")),
        QUrl(QStringLiteral("http://prices.example.net/contact_us.php")),
    };
    EXPECT_EQ(m_opened, expected);
    EXPECT_TRUE(m_script.questions().empty());
    // Without a browser the user is told where the pages are, and the support page's address.
    m_browserStarts = false;
    chart.mnuHelpDocumnetation_Click();
    chart.mnuHelpWebsite_Click();
    gArabic = false;
    chart.mnuHelpWebsite_Click();
    ASSERT_EQ(m_script.questions().size(), 3u);
    // Arabic messages put the folder or address between the characters 0x2066 and 0x2069, so the
    // path keeps its left-to-right order inside right-to-left text.
    EXPECT_TRUE(m_script.questions()[0].text.contains(
        QChar(0x2066) + QString::fromStdString((m_home.path() / "Documentation" / "Arabic").string()) +
        QChar(0x2069)));
    EXPECT_TRUE(m_script.questions()[1].text.endsWith(
        QChar(0x2066) + QStringLiteral("http://prices.example.net/contact_us.php") + QChar(0x2069)));
    // The English message is checked word for word, with its button and icon flags.
    EXPECT_EQ(m_script.questions()[2].text,
              QStringLiteral("No web browser could be started to show the support page. Open this address "
                             "with a web browser:\nhttp://prices.example.net/contact_us.php"));
    EXPECT_EQ(m_script.questions()[2].style, ui::MB_OK | ui::MB_ICONEXCLAMATION);
    // The chart window's load made the program folder's own folders.
    for (const char* folder : {"Templates", "Notes", "Documentation"})
        EXPECT_TRUE(std::filesystem::is_directory(m_home / folder)) << folder;
}

// A second About click must reuse the open box; counting all open forms by name catches a second
// copy that findOpen alone would miss.
TEST_F(FrameCommandsTest, AboutShowsOneAboutBox) {
    MDIForm1& frame = loadFrame();
    frame.chartWindow().mnuHelpAbout_Click();
    frame.chartWindow().mnuHelpAbout_Click();
    int about = 0;
    for (const Form* form : Form::openForms())
        about += form->objectName() == QLatin1String("frmAbout") ? 1 : 0;
    EXPECT_EQ(about, 1);
    EXPECT_TRUE(Form::findOpen(QStringLiteral("frmAbout"))->isVisible());
}

// OK is the about box's default button: Enter closes the box, on the focused OK or on the window, and
// so does Escape.
TEST_F(FrameCommandsTest, EnterAndEscapeCloseTheAboutBox) {
    // Four rounds: Enter and Escape, each sent to the focused OK button and to the box itself;
    // every round must close the box.
    MDIForm1& frame = loadFrame();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape})
        for (const bool onButton : {true, false}) {
            SCOPED_TRACE(testing::Message() << key << (onButton ? " on OK" : " on the window"));
            frame.chartWindow().mnuHelpAbout_Click();
            Form* about = Form::findOpen(QStringLiteral("frmAbout"));
            ASSERT_NE(about, nullptr);
            QWidget* ok = about->controlWidget(QStringLiteral("cmdOK"));
            EXPECT_EQ(about->focusWidget(), ok);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(onButton ? ok : static_cast<QWidget*>(about), &press);
            EXPECT_EQ(Form::findOpen(QStringLiteral("frmAbout")), nullptr);
            // Runs the pending deferred deletions before the next round opens a new box, so no
            // closed box lingers among the open forms.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

// The import's file dialog comes first; a cancelled answer, first field false, must open no import
// window and ask nothing more.
TEST_F(FrameCommandsTest, ImportAsksForADataFileAndImportsIt) {
    MDIForm1& frame = loadFrame();
    // The empty database had no company to chart at the load; only the import's errors count here.
    std::filesystem::remove(m_home / "Tarnwick.log");
    m_script.answerFile({false, QString(), 1});
    frame.Toolbar1_ButtonClick(QStringLiteral("ImportFromFile"));
    ASSERT_EQ(m_script.questions().size(), 1u);
    EXPECT_EQ(m_script.questions()[0].kind, ui::ScriptedModalServices::Kind::OpenFile);
    EXPECT_EQ(Form::findOpen(QStringLiteral("frmBulkData")), nullptr);

    // The same command from the chart's menu, now with the sample file: the import finishes before
    // the click returns, so the window already shows success.
    const QString file = QString::fromStdString((kSample / "sample-data.mqd").string());
    m_script.answerFile({true, file, 1});
    frame.chartWindow().mnuDatabankImportData_Click();
    auto* bulk = static_cast<frame::frmBulkData*>(Form::findOpen(QStringLiteral("frmBulkData")));
    ASSERT_NE(bulk, nullptr);
    EXPECT_TRUE(bulk->isVisible());
    EXPECT_FALSE(bulk->isImporting());
    EXPECT_EQ(static_cast<QLabel*>(bulk->controlWidget(QStringLiteral("lblLog")))->text(),
              QStringLiteral("Data is successfuly updated."));
    EXPECT_TRUE(bulk->controlWidget(QStringLiteral("cmdOK"))->isEnabled());
    // The sample file holds two markets, read back through the program's own connection.
    EXPECT_EQ(tarnwick::gConnection.query("SELECT COUNT(*) FROM Markets").int64(0), 2);
    EXPECT_EQ(errorLog(), "");
    // OK has the focus and is the default: Enter closes the window.
    EXPECT_EQ(bulk->focusWidget(), bulk->controlWidget(QStringLiteral("cmdOK")));
    // The key goes to the window, not to the button; the default OK button still takes it.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(bulk, &enter);
    EXPECT_EQ(Form::findOpen(QStringLiteral("frmBulkData")), nullptr);
}

// In Arabic the import's message about rows it could not store is the language table's, with the
// count in its place; the window's status says "Invalid Data" in Arabic.
TEST_F(FrameCommandsTest, AnImportWithARowThatCannotBeStoredTellsTheUserInArabic) {
    // Set before the frame loads, so the windows and messages are in Arabic from the start.
    gArabic = true;
    MDIForm1& frame = loadFrame();
    // The sample is copied so the test's extra row never touches the shared sample file.
    const std::filesystem::path file = m_home / "bad-row.mqd";
    std::filesystem::copy_file(kSample / "sample-data.mqd", file);
    {
        // Market 9 has no daily table: the row is refused and the others are stored.
        db::Connection data = db::Connection::openExisting(file);
        data.execute("INSERT INTO MarketDaily VALUES ('2025-03-03', 101, 1, 2, 0.5, 1.5, 100, 150, 9, 0)");
    }
    m_script.answerFile({true, QString::fromStdString(file.string()), 1});
    frame.chartWindow().mnuDatabankImportData_Click();
    auto* bulk = static_cast<frame::frmBulkData*>(Form::findOpen(QStringLiteral("frmBulkData")));
    ASSERT_NE(bulk, nullptr);
    EXPECT_EQ(static_cast<QLabel*>(bulk->controlWidget(QStringLiteral("lblLog")))->text(),
              QStringLiteral("بيانات غير صالحة"));
    ASSERT_EQ(m_script.questions().size(), 2u);  // the file, then the message
    EXPECT_EQ(m_script.questions()[1].kind, ui::ScriptedModalServices::Kind::MessageBox);
    EXPECT_EQ(m_script.questions()[1].text,
              QStringLiteral("تعذّر تخزين 1 من صفوف الملف (راجع سجل الأخطاء). لم تتغير علامات التحديث "
                             "للأسواق المعنية، ولذلك ستُطلب بياناتها مرة أخرى."));
    // The file's other days of market 1 are stored: 565 rows, one of them an update with no day to
    // replace.
    EXPECT_EQ(tarnwick::gConnection.query("SELECT COUNT(*) FROM MARKETDAILY1").int64(0), 564);
}

// A file that is not a database fails the import, but OK stays enabled and clicking it closes the
// window, so the user is never stuck with it.
TEST_F(FrameCommandsTest, AFailedImportCanBeClosed) {
    MDIForm1& frame = loadFrame();
    const std::filesystem::path notData = m_home / "notes.mqd";
    std::ofstream(notData) << "not a database";
    m_script.answerFile({true, QString::fromStdString(notData.string()), 1});
    frame.chartWindow().mnuDatabankImportData_Click();
    auto* bulk = static_cast<frame::frmBulkData*>(Form::findOpen(QStringLiteral("frmBulkData")));
    ASSERT_NE(bulk, nullptr);
    EXPECT_EQ(static_cast<QLabel*>(bulk->controlWidget(QStringLiteral("lblLog")))->text(),
              QStringLiteral("Invalid Data"));
    EXPECT_TRUE(bulk->controlWidget(QStringLiteral("cmdOK"))->isEnabled());
    bulk->cmdOK_Click();
    EXPECT_EQ(Form::findOpen(QStringLiteral("frmBulkData")), nullptr);
}

namespace {

// The rows of the tables an import writes, one text.
std::string importedTables() {
    std::string rows;
    for (const char* sql :
         {"SELECT group_concat(ID || '|' || NAME || '|' || isDELETED || '|' || UpdateDataTag || '|' || "
          "UpdateNotesTag, ';') FROM Markets",
          "SELECT group_concat(ID || '|' || NAME || '|' || isDELETED, ';') FROM Category",
          "SELECT group_concat(ID || '|' || TICKER || '|' || NAME || '|' || IsDELETED, ';') FROM Company",
          "SELECT group_concat(COMPANYID || '|' || SPLITDATE || '|' || Ratio, ';') FROM Split",
          "SELECT COUNT(*) || '|' || total(ClosingPrice) FROM MARKETDAILY1",
          "SELECT COUNT(*) || '|' || total(ClosingPrice) FROM MARKETDAILY2"}) {
        // group_concat gives NULL for a table with no rows; textOrEmpty turns that into an empty
        // line so the snapshot still has six lines.
        rows += tarnwick::gConnection.query(sql).textOrEmpty(0) + "\n";
    }
    return rows;
}

}  // namespace

// After the sample's data file went in, an update deleted companies 101 and 102 and renamed 103. A
// data file whose daily table lacks its columns is refused whole: nothing of it is stored, so the
// companies stay as the update left them, and the market's tags stay the update's.
TEST_F(FrameCommandsTest, ARefusedDataFileLeavesTheCompaniesAsTheLastUpdateLeftThem) {
    // The first import must succeed, or the snapshot below would describe an empty database.
    MDIForm1& frame = loadFrame();
    m_script.answerFile({true, QString::fromStdString((kSample / "sample-data.mqd").string()), 1});
    frame.chartWindow().mnuDatabankImportData_Click();
    auto* bulk = static_cast<frame::frmBulkData*>(Form::findOpen(QStringLiteral("frmBulkData")));
    ASSERT_NE(bulk, nullptr);
    ASSERT_EQ(static_cast<QLabel*>(bulk->controlWidget(QStringLiteral("lblLog")))->text(),
              QStringLiteral("Data is successfuly updated."));
    bulk->cmdOK_Click();
    // Stands for an update that came after the import: two companies deleted, one renamed, new
    // market tags.
    tarnwick::gConnection.executeScript(
        "UPDATE Company SET IsDELETED = 1 WHERE ID IN (101, 102);"
        "UPDATE Company SET NAME = 'Al Fajr Holding' WHERE ID = 103;"
        "UPDATE Markets SET UpdateDataTag = '20250207', UpdateNotesTag = '9'");
    // Snapshot of every table an import writes, compared after the refused file.
    const std::string before = importedTables();
    std::filesystem::remove(m_home / "Tarnwick.log");

    const std::filesystem::path file = m_home / "no-daily-columns.mqd";
    std::filesystem::copy_file(kSample / "sample-data.mqd", file);
    // The rebuilt MarketDaily keeps only Date and COMPANYID, plus one row, so the file is refused
    // for its columns and not for being empty.
    db::Connection::openExisting(file).executeScript(
        "DROP TABLE MarketDaily; CREATE TABLE MarketDaily (Date TEXT, COMPANYID INTEGER);"
        "INSERT INTO MarketDaily VALUES ('2025-02-03', 101)");
    m_script.answerFile({true, QString::fromStdString(file.string()), 1});
    frame.chartWindow().mnuDatabankImportData_Click();
    bulk = static_cast<frame::frmBulkData*>(Form::findOpen(QStringLiteral("frmBulkData")));
    ASSERT_NE(bulk, nullptr);
    EXPECT_EQ(static_cast<QLabel*>(bulk->controlWidget(QStringLiteral("lblLog")))->text(),
              QStringLiteral("Invalid Data"));
    EXPECT_TRUE(bulk->controlWidget(QStringLiteral("cmdOK"))->isEnabled());
    // Nothing of the refused file reached any table, the market tags included.
    EXPECT_EQ(importedTables(), before);
    EXPECT_EQ(tarnwick::gConnection
                  .query("SELECT group_concat(ID || ':' || IsDELETED || ':' || NAME) FROM Company "
                         "WHERE ID IN (101, 102, 103)")
                  .textOrEmpty(0),
              "101:1:Al Noor Bank,102:1:Al Amal Bank,103:0:Al Fajr Holding");
    // The error log names the first missing column, OpeningPrice.
    EXPECT_NE(errorLog().find("The data file's table \"MarketDaily\" has no column \"OpeningPrice\"."),
              std::string::npos)
        << errorLog();
}

// An about box and an import window for a missing file are opened first, so the close has extra
// windows to unload.
TEST_F(FrameCommandsTest, ClosingTheFrameUnloadsEveryWindowButTheFourDockedOnes) {
    MDIForm1& frame = loadFrame();
    frame.chartWindow().mnuHelpAbout_Click();
    m_script.answerFile({true, QString::fromStdString((m_home / "missing.mqd").string()), 1});
    frame.chartWindow().mnuDatabankImportData_Click();
    ASSERT_NE(Form::findOpen(QStringLiteral("frmBulkData")), nullptr);
    // close returns true, the frame's close went through; the market list in tarnwick::gMarkets is
    // emptied as well.
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(Form::findOpen(QStringLiteral("frmAbout")), nullptr);
    EXPECT_EQ(Form::findOpen(QStringLiteral("frmBulkData")), nullptr);
    EXPECT_EQ(Form::findOpen(QStringLiteral("frmMain")), nullptr);
    EXPECT_EQ(Form::findOpen(QStringLiteral("frmDataEditor")), nullptr);
    EXPECT_NE(Form::findOpen(QStringLiteral("frmWatchList")), nullptr);
    EXPECT_EQ(tarnwick::gMarkets.count(), 0u);
}

// The dock's title follows later changes to its window's title, not just the title at load.
TEST_F(FrameCommandsTest, DocksCarryTheCaptionsOfTheirWindows) {
    MDIForm1& frame = loadFrame();
    QDockWidget* notes = frame.TabDock().dock(QStringLiteral("frmNoteList"));
    EXPECT_EQ(notes->windowTitle(), QStringLiteral("Market Commentary - All Notes"));
    frame.toolWindow(QStringLiteral("frmNoteList"))
        ->setWindowTitle(QStringLiteral("Market Commentary - Alder"));
    EXPECT_EQ(notes->windowTitle(), QStringLiteral("Market Commentary - Alder"));
    EXPECT_EQ(frame.TabDock().dock(QStringLiteral("frmDataEditor"))->windowTitle(),
              QStringLiteral("Data Editor"));
}

// Settings saved before the load are read into the globals; DataServer is not saved, so
// gDataServers[0] keeps the default.
TEST_F(FrameCommandsTest, TheChartWindowLoadsTheConnectionSettingsAndKeepsThemAtTheEnd) {
    saveSetting("BackupDataServer", "second.example.net");
    saveSetting("ProxyUsed", "True");
    saveSetting("ProxyServer", "proxy.example.net");
    saveSetting("ProxyPort", "3128");
    MDIForm1& frame = loadFrame();
    EXPECT_EQ(tarnwick::gDataServers[0], tarnwick::kDefaultDataServer);
    EXPECT_EQ(tarnwick::gDataServers[1], "second.example.net");
    EXPECT_TRUE(tarnwick::gProxyUsed);
    EXPECT_EQ(tarnwick::gProxyServer, "proxy.example.net");
    EXPECT_EQ(tarnwick::gProxyPort, 3128);
    EXPECT_EQ(tarnwick::gProxyUserName, "");
    // The connection settings window changes the globals; closing keeps them.
    tarnwick::gProxyUsed = false;
    tarnwick::gProxyUserName = "ana";
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(setting("ProxyUsed"), QStringLiteral("False"));
    EXPECT_EQ(setting("ProxyServer"), QStringLiteral("proxy.example.net"));
    EXPECT_EQ(setting("ProxyPort"), QStringLiteral("3128"));
    EXPECT_EQ(setting("ProxyUserName"), QStringLiteral("ana"));
    // No password was saved or set, so an empty value is written back.
    EXPECT_EQ(setting("ProxyPassword"), QStringLiteral(""));
}
