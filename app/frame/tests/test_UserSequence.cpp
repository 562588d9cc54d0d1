// A user's random walk through the assembled program: switching companies by symbol, watch list and
// search, price displays, studies, chart types, zoom, grids and legend, period, interval and
// adjustment, window sizes and docks, the axes' pop-up menus, drawings of every kind at the chart's edges
// and typed dates, keys faster than a fill, grids switched off and on, templates, watch lists, an
// update from a data server on the loopback interface and imports of data files. After every step the chart
// must still show what the user chose, and the values it shows must be the database's. The walk is seeded: a
// failing seed prints the steps that reproduce it. TARNWICK_USER_STEPS sets the length of a walk (longer runs
// under the sanitizers), TARNWICK_USER_SEED the seed of the first walk.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointF>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "AssembledProgramFixture.h"
#include "CommandActions.h"
#include "UserWalkDrawingSteps.h"
#include "UserWalkModals.h"
#include "appdata/MarketCollections.h"
#include "dravik/Commands.h"
#include "frame/chart/DrawingDates.h"
#include "frame/chart/DrawingKinds.h"
#include "frame/chart/ExtensionCalls.h"
#include "frame/frmChartSettings.h"
#include "frame/search/frmSearch.h"
#include "frame/update/frmDataUpdate.h"
#include "frame/watchlist/frmWatchList.h"
#include "locale/LocaleRegistry.h"
#include "ostbar/OstToolbarWidget.h"
#include "testsupport/LoopbackHttpServer.h"
#include "ui/ScriptedModalServices.h"

namespace {

using com::LONG;
using namespace userwalk;

constexpr int kDefaultSteps = 200;

// Every kind of check the walk counts, as the summary prints them; `make walk` fails a kind that
// compared nothing in any seed.
constexpr const char* kCheckKinds[] = {
    "price",
    "study",
    "figure",
    "empty",
    "date-axis",
    "window",
    "values",
    "tip",
    "axis-menu",
    "axis-grid",
    "series-menu",
    "series-properties",
    "drawing",
    "update",
    "restart",
    "restart-look",
    "drawings-kept",
    "edge-drawing",
    "drawings-recharted",
    "typed-date",
    "hover-past-end",
    "end-drag",
    "keys-during-fill",
    "grid-dotted",
    "element-values",
    "periods",
    "sar",
    "rsi",
    "overlay",
    "properties",
    "study-periods",
    "special-page",
    "save-image",
    "template-edit",
    "watch-list-edit",
    "watch-list-click",
    "import",
    "import-shown",
    "copy",
    "data-editor",
    "data-editor-rows",
};

class UserSequenceTest : public UserWalkDrawingSteps {
protected:
    struct Command {
        const char* name;
        int weight;
        std::string (UserSequenceTest::*run)(Rng&);
    };

    void SetUp() override {
        AssembledProgramTest::SetUp();
        // The data server as a user's settings name it, both of them on the loopback interface.
        saveSetting("DataServer", m_server.hostAndPort().toStdString());
        saveSetting("BackupDataServer", m_server.hostAndPort().toStdString());
        saveSetting("DeleteFile", "True");
    }

    static int steps() {
        const char* text = std::getenv("TARNWICK_USER_STEPS");
        return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : kDefaultSteps;
    }
    // TARNWICK_USER_SEED walks another seed in place of the first test's.
    static unsigned seedOr(unsigned fixed) {
        const char* text = std::getenv("TARNWICK_USER_SEED");
        return text != nullptr && *text != '\0' ? static_cast<unsigned>(std::strtoul(text, nullptr, 10))
                                                : fixed;
    }
    // Every twentieth seed walks in Arabic.
    static bool arabicSeed(unsigned seed) { return seed % 20 == 0; }

    // Runs a walk of `count` steps; stops at the first step after which a check failed. Prints the
    // steps run and the number of each kind of check made.
    void walk(unsigned seed, int count) {
        if (arabicSeed(seed))
            saveSetting("Language", "True");
        startProgram();
        ASSERT_EQ(gArabic, arabicSeed(seed));
        frameWindow().resize(1280, 900);
        processEvents();
        readCompanies();
        Rng rng(seed);
        int total = 0;
        for (const Command& command : commands())
            total += command.weight;
        std::vector<std::string> done;
        checkChart("start");
        std::string loggedBefore = errorLog();
        noteTemplateLook();
        for (int step = 0; step < count && !HasFailure(); ++step) {
            int draw = static_cast<int>(pick(rng, static_cast<std::size_t>(total)));
            const Command* command = &commands().front();
            for (const Command& c : commands()) {
                command = &c;
                if ((draw -= c.weight) < 0)
                    break;
            }
            const std::string detail = (this->*command->run)(rng);
            if (command->run == &UserSequenceTest::saveOrLoadTemplate)
                noteTemplateLook(detail == "save");
            done.push_back(std::string(command->name) + (detail.empty() ? "" : " " + detail));
            processEvents();
            chartedAnew(rereads(command->run));
            checkChart(done.back());
            checkDrawingsKept(command->run == &UserSequenceTest::addOrRemoveDrawing ||
                              command->run == &UserSequenceTest::drawAtAnEdge ||
                              command->run == &UserSequenceTest::pressKey);
            // Whatever the program traps it writes to its error log, where the user never looks.
            const std::string logged = errorLog();
            EXPECT_EQ(unexpectedErrors(logged.substr(std::min(logged.size(), loggedBefore.size())),
                                       command->run == &UserSequenceTest::importFile),
                      "")
                << "the step wrote to the program's error log";
            loggedBefore = logged;
        }
        std::string summary;
        for (const char* check : kCheckKinds)
            summary += std::string(" ") + check + " " + std::to_string(m_counts[check]);
        for (const auto& [check, made] : m_counts)
            EXPECT_NE(std::find(std::begin(kCheckKinds), std::end(kCheckKinds), check), std::end(kCheckKinds))
                << "the check kind " << check << " is missing from the list the summary prints";
        std::printf("walk seed %u%s: %zu of %d steps;%s\n", seed, arabicSeed(seed) ? " (Arabic)" : "",
                    done.size(), count, summary.c_str());
        std::fflush(stdout);
        // The checks that run after every step must have compared something.
        for (const char* check : {"price", "date-axis", "values", "tip"})
            EXPECT_GT(m_counts[check], 0) << "no " << check << " check made";
        if (HasFailure()) {
            std::ostringstream steps;
            for (std::size_t i = 0; i < done.size(); ++i)
                steps << "  " << i + 1 << ". " << done[i] << "\n";
            const std::string picture = ::testing::TempDir() + "user-walk-" + std::to_string(seed) + ".png";
            m_lastPicture.save(QString::fromStdString(picture));
            ADD_FAILURE() << "seed " << seed << " failed after these steps:\n"
                          << steps.str() << "the chart after the last step: " << picture;
        }
    }

    // The error log's records but, after an import, those of the bad rows the walk's files carry on
    // purpose.
    static std::string unexpectedErrors(const std::string& records, bool imported) {
        std::string left;
        for (std::size_t at = 0; at < records.size();) {
            const std::size_t end = std::min(records.find("\r\n\r\n", at), records.size());
            const std::string record = records.substr(at, end - at);
            const bool badRow =
                imported && (record.find("Function:GetDataFromFile") != std::string::npos ||
                             record.find("Function:clsDailyData_InsertDB") != std::string::npos);
            if (!badRow)
                left += record + "\n";
            at = end + 4;
        }
        return left;
    }

    // The steps that chart the company anew from the database's rows (an interval or a template only
    // groups again the rows last read).
    static bool rereads(std::string (UserSequenceTest::*run)(Rng&)) {
        static constexpr std::string (UserSequenceTest::*kRereading[])(Rng&) = {
            &UserSequenceTest::chartBySymbol,        &UserSequenceTest::chartFromWatchList,
            &UserSequenceTest::chartFromSearch,      &UserSequenceTest::choosePeriod,
            &UserSequenceTest::toggleAdjustment,     &UserSequenceTest::restart,
            &UserSequenceTest::updateFromServer,     &UserSequenceTest::editWatchList,
            &UserSequenceTest::pressKeysDuringAFill,
        };
        return std::find(std::begin(kRereading), std::end(kRereading), run) != std::end(kRereading);
    }

    static const std::vector<Command>& commands() {
        static const std::vector<Command> table = {
            {"symbol", 4, &UserSequenceTest::chartBySymbol},
            {"watch-list", 3, &UserSequenceTest::chartFromWatchList},
            {"search", 1, &UserSequenceTest::chartFromSearch},
            {"price-display", 4, &UserSequenceTest::choosePriceDisplay},
            {"study", 6, &UserSequenceTest::toggleStudy},
            {"chart-type", 3, &UserSequenceTest::chooseChartType},
            {"zoom", 2, &UserSequenceTest::zoomIn},
            {"zoom-out", 2, &UserSequenceTest::zoomOut},
            {"grid-legend", 2, &UserSequenceTest::toggleGridOrLegend},
            {"overlay", 2, &UserSequenceTest::toggleOverlay},
            {"period", 2, &UserSequenceTest::choosePeriod},
            {"interval", 2, &UserSequenceTest::chooseInterval},
            {"adjust", 2, &UserSequenceTest::toggleAdjustment},
            {"resize", 2, &UserSequenceTest::resizeFrame},
            {"dock", 2, &UserSequenceTest::toggleDock},
            {"axis-menu", 2, &UserSequenceTest::rightClickAxis},
            {"drawing", 1, &UserSequenceTest::addOrRemoveDrawing},
            {"edge-drawing", 2, &UserSequenceTest::drawAtAnEdge},
            {"keys-during-fill", 2, &UserSequenceTest::pressKeysDuringAFill},
            {"key", 2, &UserSequenceTest::pressKey},
            {"series-click", 2, &UserSequenceTest::clickSeries},
            {"restart", 1, &UserSequenceTest::restart},
            {"template", 1, &UserSequenceTest::saveOrLoadTemplate},
            {"properties", 2, &UserSequenceTest::editChartProperties},
            {"update", 1, &UserSequenceTest::updateFromServer},
            {"save-image", 1, &UserSequenceTest::saveImage},
            {"copy", 1, &UserSequenceTest::copyChart},
            {"data-editor", 2, &UserSequenceTest::showDataEditor},
            {"template-edit", 1, &UserSequenceTest::editTemplate},
            {"watch-list-edit", 2, &UserSequenceTest::editWatchList},
            {"import", 1, &UserSequenceTest::importFile},
        };
        return table;
    }

    // --- What the user does -------------------------------------------------------------------

    std::string chartBySymbol(Rng& rng) {
        const auto& [id, ticker] = m_companies[pick(rng, m_companies.size())];
        settingsControl<QLineEdit>("txtSymbol")->setText(QString::fromStdString(ticker));
        settingsControl<QAbstractButton>("cmdRefresh")->click();
        return ticker;
    }

    std::string chartFromWatchList(Rng& rng) {
        auto* list =
            static_cast<frame::frmWatchList*>(frameWindow().toolWindow(QStringLiteral("frmWatchList")));
        QTreeWidget& tree = list->lsvWL().widget();
        if (tree.topLevelItemCount() == 0)
            return "(empty)";
        QTreeWidgetItem* item = tree.topLevelItem(static_cast<int>(pick(rng, tree.topLevelItemCount())));
        tree.scrollToItem(item);
        const QPoint at = tree.visualItemRect(item).center();
        sendMouse(tree.viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton);
        sendMouse(tree.viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton);
        return item->text(0).toStdString();
    }

    // The search window is modal: the user's choice is made while it shows.
    std::string chartFromSearch(Rng& rng) {
        const auto& [id, ticker] = m_companies[pick(rng, m_companies.size())];
        std::string outcome = ticker + " (the search window did not show)";
        const ModalAnswerer choose([&, id = id, ticker = ticker] {
            auto* search = static_cast<frame::frmSearch*>(frame::Form::findOpen(QStringLiteral("frmSearch")));
            if (search == nullptr || !search->isVisible())
                return false;
            search->cmdSearch_Click();
            if (search->search().lsvCompanies().select("ID_" + std::to_string(id))) {
                outcome = ticker;
                search->cmdOK_Click();
            } else {
                outcome = ticker + " (not listed)";
                search->cmdCancel_Click();
            }
            return true;
        });
        settings().lblSearch_Click();
        return outcome;
    }

    std::string choosePriceDisplay(Rng& rng) {
        const com::SHORT id = static_cast<com::SHORT>(dravik::ID_CLOSEPRICE + pick(rng, 5));
        return std::to_string(id) + (triggerFinancial(id) ? "" : " (not offered)");
    }

    std::string toggleStudy(Rng& rng) {
        const com::SHORT id = static_cast<com::SHORT>(
            dravik::ID_SIMPLEAVG_10DAYS +
            pick(rng, dravik::ID_VOLATILITY_CHAIKINS - dravik::ID_SIMPLEAVG_10DAYS + 1));
        return std::to_string(id) + (triggerFinancial(id) ? "" : " (not offered)");
    }

    // Mostly back to the analytical chart, where the studies are.
    std::string chooseChartType(Rng& rng) {
        const LONG index = pick(rng, 3) == 0 ? 4 : static_cast<LONG>(pick(rng, 5));
        QAction* command = chartAction(korvel::kFirstExtensionCommandId + index);
        if (command == nullptr) {
            ADD_FAILURE() << "no chart type command " << index;
            return "";
        }
        command->trigger();
        return std::to_string(index);
    }

    std::string zoomIn(Rng& rng) {
        const LONG points = chartObject().model().pointCount();
        if (points < 10)
            return "(too few points)";
        chartAction(korvel::kCommandZoom)->trigger();
        processEvents();
        const double from = 1.0 + static_cast<double>(pick(rng, static_cast<std::size_t>(points / 2)));
        const double to = from + 5.0 + static_cast<double>(pick(rng, static_cast<std::size_t>(points / 2)));
        const auto values = chartObject().model().visibleRange(0);
        const double level = (values.first + values.second) / 2;
        LONG x0 = 0, x1 = 0, y = 0;
        if (chart().ValueToPixel(from, level, &x0, &y, 0) != com::S_OK ||
            chart().ValueToPixel(to, level, &x1, &y, 0) != com::S_OK)
            return "(outside)";
        QWidget* canvas = widget().canvas();
        sendMouse(canvas, QEvent::MouseButtonPress, {static_cast<int>(x0), static_cast<int>(y)},
                  Qt::LeftButton);
        sendMouse(canvas, QEvent::MouseMove, {static_cast<int>(x1), static_cast<int>(y)}, Qt::LeftButton);
        sendMouse(canvas, QEvent::MouseButtonRelease, {static_cast<int>(x1), static_cast<int>(y)},
                  Qt::LeftButton);
        return std::to_string(static_cast<int>(from)) + "-" + std::to_string(static_cast<int>(to));
    }

    std::string zoomOut(Rng&) {
        QAction* command = chartAction(korvel::kCommandZoomOut);
        if (command == nullptr || !command->isEnabled())
            return "(not zoomed)";
        command->trigger();
        return "";
    }

    // One of the grid buttons or the legend's; or, half the time, both grid buttons switched off and on
    // again (pressed on first where off), after which every grid line of every pane is dotted.
    std::string toggleGridOrLegend(Rng& rng) {
        static const LONG kCommands[] = {korvel::kCommandVerticalGrid, korvel::kCommandHorizontalGrid,
                                         korvel::kCommandLegendBox};
        if (pick(rng, 2) == 0) {
            const LONG id = kCommands[pick(rng, 3)];
            chartAction(id)->trigger();
            return std::to_string(id);
        }
        for (const LONG id : {korvel::kCommandVerticalGrid, korvel::kCommandHorizontalGrid}) {
            if (!chartAction(id)->isChecked())
                chartAction(id)->trigger();
            for (int press = 0; press < 2; ++press) {
                chartAction(id)->trigger();
                processEvents();
            }
        }
        LONG type = -1;
        chart().get_ChartType(&type);
        if (type == kAnalyticalType && chartObject().model().pointCount() > 0)
            checkGridDotted(onScreen());
        return "both grids off and on";
    }

    // The chart settings' boxes of the sector and the general index, shown beside the prices.
    std::string toggleOverlay(Rng& rng) {
        const char* box = pick(rng, 2) == 0 ? "chkCatIndex" : "chkGeneralIndex";
        settingsControl<QAbstractButton>(box)->click();
        return box;
    }

    std::string chooseFrom(const char* list, Rng& rng) {
        auto* combo = settingsControl<QComboBox>(list);
        const int index = static_cast<int>(pick(rng, static_cast<std::size_t>(combo->count())));
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        return std::to_string(index);
    }
    std::string choosePeriod(Rng& rng) { return chooseFrom("cmbPeriod", rng); }
    std::string chooseInterval(Rng& rng) { return chooseFrom("cmbInterval", rng); }
    std::string toggleAdjustment(Rng&) {
        settingsControl<QAbstractButton>("chkAdjusted")->click();
        return "";
    }

    std::string resizeFrame(Rng& rng) {
        const int width = 800 + static_cast<int>(pick(rng, 9)) * 100;
        const int height = 600 + static_cast<int>(pick(rng, 5)) * 100;
        frameWindow().resize(width, height);
        processEvents();
        const QSize canvas = widget().canvas()->size();
        return std::to_string(width) + "x" + std::to_string(height) + " (chart " +
               std::to_string(canvas.width()) + "x" + std::to_string(canvas.height()) + ")";
    }

    std::string toggleDock(Rng& rng) {
        const int index = static_cast<int>(pick(rng, frame::frmMain::kViewForms.size()));
        chartWindow().mnuViewForm_Click(index);
        return std::to_string(index);
    }

    // The pixels of the plot that differ between two pictures of the chart.
    static int changedPixels(const QImage& before, const QImage& after, const korvel::KvlRect& plot) {
        if (before.size() != after.size())
            return std::numeric_limits<int>::max();
        int changed = 0;
        for (int y = static_cast<int>(plot.top); y < plot.bottom; ++y)
            for (int x = static_cast<int>(plot.left); x < plot.right; ++x)
                changed += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
        return changed;
    }

    // A right click on the labels of the price axis or of the date axis: the real pop-up shows; half
    // the time the user chooses its Grid, which shows or hides that axis's grid lines.
    std::string rightClickAxis(Rng& rng) {
        const korvel::KvlRect plot = chartObject().model().plotRect();
        if (chartObject().model().pointCount() == 0)
            return "(empty chart)";
        const bool dateAxis = pick(rng, 2) == 0;
        const bool grid = pick(rng, 2) == 0;
        const QPoint at = dateAxis ? QPoint((plot.left + plot.right) / 2, plot.bottom + 8)
                                   : QPoint(plot.left - 12, (plot.top + plot.bottom) / 2);
        const QImage before = onScreen();
        const int shown = m_menus.menusShown();
        if (grid)
            m_menus.chooseNext(dravik::ID_AXISGRID);
        QWidget* canvas = widget().canvas();
        sendMouse(canvas, QEvent::MouseButtonPress, at, Qt::RightButton);
        sendMouse(canvas, QEvent::MouseButtonRelease, at, Qt::RightButton);
        processEvents();
        m_menus.chooseNext(0);
        count("axis-menu");
        EXPECT_EQ(m_menus.menusShown(), shown + 1)
            << "no pop-up menu on the " << (dateAxis ? "date" : "price") << " axis";
        if (grid) {
            count("axis-grid");
            EXPECT_TRUE(m_menus.chosen()) << "the axis menu has no Grid";
            // At least one grid line across the plot comes or goes; a dotted one inks about half its pixels.
            EXPECT_GT(changedPixels(before, onScreen(), plot), std::min(plot.width(), plot.height()) / 4)
                << "Grid from the axis menu changed nothing on screen";
        }
        return std::string(dateAxis ? "date" : "price") + (grid ? " grid" : "");
    }

    // Keys on the chart: Delete, Escape and the arrows.
    std::string pressKey(Rng& rng) {
        static const Qt::Key kKeys[] = {Qt::Key_Delete, Qt::Key_Escape, Qt::Key_Left,
                                        Qt::Key_Right,  Qt::Key_Up,     Qt::Key_Down};
        const Qt::Key key = kKeys[pick(rng, std::size(kKeys))];
        widget().canvas()->setFocus();
        press(key);
        return QKeySequence(key).toString().toStdString();
    }

    // A right click on the close series shows the series' pop-up; a double click opens its
    // properties, which the user cancels.
    std::string clickSeries(Rng& rng) {
        LONG type = -1;
        chart().get_ChartType(&type);
        com::SHORT display = -1;
        extension().get_PriceDisplay(&display);
        const Prices p = prices();
        const std::vector<LONG> points = visiblePoints({p.close});
        if (type != kAnalyticalType || display != kCloseLineDisplay || points.size() < 3)
            return "(no close line)";
        const std::size_t aimed = pick(rng, points.size());
        // A point off the legend box, whose column is its own, where no other line passes within the
        // reach of a click.
        const auto alone = [&](LONG at) {
            LONG series = 0;
            chart().get_SeriesCount(&series);
            const QPoint on = pixel(at + 1.0, *value(p.close, at));
            const int row = on.y();
            // On a dense chart a column holds several points: the click hits the one it rounds to.
            if (underLegend(on.x(), row - 6, row + 6) || pointAt(on) != at)
                return false;
            for (LONG s = 0; s < series; ++s)
                if (LONG x = 0, y = 0;
                    s != p.close && visible(s) && axisOf(s) >= 0 && axisOf(s) < 4 && value(s, at) &&
                    chart().ValueToPixel(at + 1.0, *value(s, at), &x, &y,
                                         static_cast<com::SHORT>(axisOf(s))) == com::S_OK &&
                    std::abs(y - row) <= 6)
                    return false;
            return true;
        };
        const auto found =
            std::find_if(points.begin() + static_cast<std::ptrdiff_t>(aimed), points.end(), alone);
        if (found == points.end())
            return "(no close point apart from other lines)";
        const LONG point = *found;
        const QPoint on = pixel(point + 1.0, *value(p.close, point));
        QWidget* canvas = widget().canvas();
        if (pick(rng, 2) == 0) {
            const int shown = m_menus.menusShown();
            sendMouse(canvas, QEvent::MouseButtonPress, on, Qt::RightButton);
            sendMouse(canvas, QEvent::MouseButtonRelease, on, Qt::RightButton);
            processEvents();
            count("series-menu");
            EXPECT_EQ(m_menus.menusShown(), shown + 1) << "no pop-up on the close line at point " << point;
            return "right " + std::to_string(point);
        }
        int cancelled = 0;
        {
            const ModalAnswerer cancel([&] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (dialog == nullptr)
                    return false;
                dialog->reject();
                ++cancelled;
                return true;
            });
            sendMouse(canvas, QEvent::MouseButtonPress, on, Qt::LeftButton);
            sendMouse(canvas, QEvent::MouseButtonRelease, on, Qt::LeftButton);
            sendMouse(canvas, QEvent::MouseButtonDblClick, on, Qt::LeftButton);
            sendMouse(canvas, QEvent::MouseButtonRelease, on, Qt::LeftButton);
            processEvents();
        }
        count("series-properties");
        EXPECT_EQ(cancelled, 1) << "a double click on the close line at point " << point
                                << " opened no properties";
        return "double " + std::to_string(point);
    }

    // What a restart must bring back beside the drawings: the company and the chart settings.
    std::string chartState() {
        const auto& choices = chartWindow().chartChoices();
        return "company " + std::to_string(chartedCompany()) + ", period " + std::to_string(choices.period) +
               ", interval " + std::to_string(choices.interval) + ", adjusted " +
               std::to_string(choices.adjusted);
    }
    // The price display chosen (an index shows its close line whatever was chosen; a template saves the
    // display shown) and the studies shown with their period counts: what a template holds.
    std::string look(bool shownDisplay = false) {
        com::SHORT display = static_cast<com::SHORT>(chartWindow().chartFill()->PriceDisplay);
        if (shownDisplay)
            extension().get_PriceDisplay(&display);
        std::string look = "display " + std::to_string(display) + ", studies";
        frame::chart::ExtensionStudySlots studies(&extension());
        for (com::DISPID member = dravik::DISPID_FirstStudy; member <= dravik::DISPID_LastStudy; ++member) {
            const auto study = static_cast<frame::chart::Study>(member);
            // The index overlays follow the chart settings' boxes, not the template.
            const bool overlay = study == frame::chart::Study::USER1 || study == frame::chart::Study::USER2;
            if (!overlay && studies.get16(study, frame::chart::kStudyVisible, 0) != 0)
                look += " " + std::to_string(member) + "/" +
                        std::to_string(studies.get16(study, frame::chart::kStudyPeriods, -1));
        }
        return look;
    }
    // The template the chart settings window marks; the program keeps the first when none is marked.
    std::string markedTemplate() { return settings().templates().selectedKey().value_or("ID_1"); }
    // The look of a template as it was last saved or loaded, for the restart that loads it again; without
    // that template the restart lays out the default chart, as the first start did.
    void noteTemplateLook(bool saved = false) {
        if (tarnwick::gTemplates.exists(markedTemplate()))
            m_templateLooks[markedTemplate()] = look(saved);
        else if (m_defaultLook.empty())
            m_defaultLook = look();
    }
    std::optional<std::string> lookAfterRestart() {
        const std::string marked = markedTemplate();
        if (!tarnwick::gTemplates.exists(marked))
            return m_defaultLook.empty() ? std::nullopt : std::optional(m_defaultLook);
        const auto known = m_templateLooks.find(marked);
        return known != m_templateLooks.end() ? std::optional(known->second) : std::nullopt;
    }

    // The user closes the program and starts it again on the same data folder: the chart as it was
    // left, with the price display and studies of the template marked when the program closed.
    std::string restart(Rng&) {
        const std::string before = chartState();
        const std::vector<Drawn> drawn = drawings();
        LONG type = -1;
        chart().get_ChartType(&type);
        // The days imported since the company was last charted show after the restart, and may move the
        // period's window on; a special chart's drawings are read on its elements' dates.
        const bool newDays = m_chartedUpTo != "9999-12-31";
        const std::optional<std::string> looked = lookAfterRestart();
        const QSize size = frameWindow().size();
        restartProgram();
        m_chartedUpTo = "9999-12-31";
        frameWindow().resize(size);
        processEvents();
        count("restart");
        EXPECT_EQ(chartState(), before) << "what the restart brought back";
        if (type == kAnalyticalType || !newDays) {
            const std::vector<Drawn> kept = type == kAnalyticalType ? withinChartedPeriods(drawn) : drawn;
            EXPECT_TRUE(sameDrawings(drawings(), kept))
                << "the drawings after the restart:" << described(drawings())
                << "; before it, those inside the chart:" << described(kept);
        }
        if (looked) {
            count("restart-look");
            EXPECT_EQ(look(), *looked) << "the marked template's look after the restart";
        }
        noteTemplateLook();
        return "";
    }

    // The data server sends one more day for the charted company.
    std::string updateFromServer(Rng&) {
        const std::int32_t company = chartedCompany();
        const std::string iso = nextNewDay();
        // The stream writes a date without leading zeros.
        const std::string day = iso.substr(0, 4) + "-" + std::to_string(std::stoi(iso.substr(5, 2))) + "-" +
                                std::to_string(std::stoi(iso.substr(8, 2)));
        const DayPrices last = lastDay(company);
        const auto [shares, amount] = usualVolume(company, iso);
        char row[200];
        std::snprintf(row, sizeof row, "%s|%d|%.0f|%.0f|%.2f|%.2f|%.2f|%.2f|NO|%d", day.c_str(), company,
                      shares, amount, last.close, last.close * 1.02, last.close * 0.98, last.close * 1.01,
                      marketOf(company));
        m_server.answerWith(testsupport::answer(
            testsupport::crlfLines({"DAILY",
                                    "DATE|COMPANYID|TOTALSHARES|TOTALAMOUNT|OPENINGPRICE|MAXPRICE|MINPRICE|"
                                    "CLOSINGPRICE|ISDELETED|MARKETID",
                                    row, "UPDATE", "END", "EXIT"})));
        m_watchdog.allow(
            [](QWidget* window) { return dynamic_cast<frame::frmDataUpdate*>(window) != nullptr; });
        chartWindow().mnuDatabankUpdate_Click();
        const bool finished = testsupport::waitUntil([] {
            frame::frmDataUpdate* window = updateWindow();
            return window != nullptr &&
                   (window->model().display().okVisible || window->model().display().errorVisible);
        });
        EXPECT_TRUE(finished) << "the update did not finish";
        if (frame::frmDataUpdate* window = updateWindow()) {
            EXPECT_TRUE(window->model().display().okVisible)
                << window->model().display().status.toStdString();
            window->close();
        }
        m_watchdog.allow({});
        processEvents();
        // The chart shows the days an import brought before this one too; the newest is this one.
        m_pendingImport.day.clear();
        chartedAnew(true);
        // The prices as the database stored them from the row's text.
        if (storedDay(company, iso))
            expectDayShown("update", iso);
        else
            ADD_FAILURE() << "the update did not store " << iso;
        return day;
    }
    static frame::frmDataUpdate* updateWindow() {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* window = dynamic_cast<frame::frmDataUpdate*>(widget); window && window->isVisible())
                return window;
        return nullptr;
    }

    testsupport::LoopbackHttpServer m_server;
    std::map<std::string, std::string> m_templateLooks;
    std::string m_defaultLook;
};

TEST_F(UserSequenceTest, ARandomWalkOfUserCommandsKeepsTheChartDrawnAndItsValuesTheDatabases_Seed1) {
    walk(seedOr(1), steps());
}

TEST_F(UserSequenceTest, ARandomWalkOfUserCommandsKeepsTheChartDrawnAndItsValuesTheDatabases_Seed2) {
    walk(20261209, steps());
}

}  // namespace
