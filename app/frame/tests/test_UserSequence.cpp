// A user's random walk through the assembled program: switching companies by symbol, watch list and
// search, price displays, studies, chart types, zoom, grids and legend, period, interval and
// adjustment, window sizes and docks, the axes' pop-up menus, a drawing, templates, watch lists, an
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
#include "UserWalkListSteps.h"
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

class UserSequenceTest : public UserWalkListSteps {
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
            checkChart(done.back());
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
            {"period", 2, &UserSequenceTest::choosePeriod},
            {"interval", 2, &UserSequenceTest::chooseInterval},
            {"adjust", 2, &UserSequenceTest::toggleAdjustment},
            {"resize", 2, &UserSequenceTest::resizeFrame},
            {"dock", 2, &UserSequenceTest::toggleDock},
            {"axis-menu", 2, &UserSequenceTest::rightClickAxis},
            {"drawing", 1, &UserSequenceTest::addOrRemoveDrawing},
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

    std::string toggleGridOrLegend(Rng& rng) {
        static const LONG kCommands[] = {korvel::kCommandVerticalGrid, korvel::kCommandHorizontalGrid,
                                         korvel::kCommandLegendBox};
        const LONG id = kCommands[pick(rng, 3)];
        chartAction(id)->trigger();
        return std::to_string(id);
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

    // The mouse on the canvas, with no button or with the left one.
    void moveTo(QPoint at) { sendMouse(widget().canvas(), QEvent::MouseMove, at, Qt::NoButton); }
    void drag(QPoint from, QPoint to) {
        QWidget* canvas = widget().canvas();
        moveTo(from);
        sendMouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton);
        sendMouse(canvas, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        sendMouse(canvas, QEvent::MouseMove, to, Qt::LeftButton);
        sendMouse(canvas, QEvent::MouseButtonRelease, to, Qt::LeftButton);
        processEvents();
    }
    void press(Qt::Key key) {
        QWidget* canvas = widget().canvas();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(canvas, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(canvas, &up);
        processEvents();
    }
    QPoint pixel(double position, double price) {
        LONG x = 0, y = 0;
        EXPECT_EQ(chart().ValueToPixel(position, price, &x, &y, 0), com::S_OK);
        return {static_cast<int>(x), static_cast<int>(y)};
    }
    // The point (0-based) whose position a pixel's column rounds to.
    LONG pointAt(QPoint at) {
        double position = 0, value = 0;
        EXPECT_EQ(chart().PixelToValue(at.x(), at.y(), &position, &value, 0), com::S_OK);
        return static_cast<LONG>(std::lround(position)) - 1;
    }
    // The chart position (1-based) of the point dated `date`; 0 when no point is.
    double positionOf(double date) {
        for (LONG point = 0; point < chartObject().model().pointCount(); ++point) {
            double x = 0;
            if (chartObject().model().xValue(point, &x) == com::S_OK && x == date)
                return point + 1.0;
        }
        return 0;
    }
    double anchor(dravik::IDrawFeature& line, bool start) {
        com::Bstr text;
        EXPECT_EQ(start ? line.get_From(&text) : line.get_To(&text), com::S_OK);
        const loc::LocaleInfo locale =
            loc::LocaleRegistry::find(frame::chart::DrawingDateLocale(extension()));
        return frame::chart::ReadAnchorDate(text.toUtf8(), locale, chart()).value_or(-1);
    }
    // A stored price is written as the price axis shows it: with the locale's group separators.
    double price(dravik::IDrawFeature& line, bool start) {
        com::Bstr text;
        EXPECT_EQ(start ? line.get_FromPrice(&text) : line.get_ToPrice(&text), com::S_OK);
        const loc::LocaleInfo locale =
            loc::LocaleRegistry::find(frame::chart::DrawingDateLocale(extension()));
        QString plain = QString::fromStdString(text.toUtf8());
        if (!locale.thousandSeparator.empty())
            plain.remove(QString::fromStdString(locale.thousandSeparator));
        plain.replace(QString::fromStdString(locale.decimalSeparator), QStringLiteral("."));
        bool ok = false;
        const double value = plain.trimmed().toDouble(&ok);
        EXPECT_TRUE(ok) << "the stored price \"" << text.toUtf8() << "\" is no number";
        return value;
    }
    // A place on the line from `start` to `end` (chart positions and prices) where no other drawing's
    // line passes within 8 pixels, off the legend box: there only this line lies under the mouse.
    std::vector<std::pair<QPoint, QPoint>> drawnLines() override { return drawnLinesBut(-1, -1); }
    std::vector<std::pair<QPoint, QPoint>> drawnLinesBut(LONG kind, com::SHORT index) {
        std::vector<std::pair<QPoint, QPoint>> lines;
        for (LONG k = 0; k <= 9; ++k)
            for (com::SHORT i = 0; i < frame::chart::DrawingCount(extension(), k); ++i)
                if (k != kind || i != index) {
                    const auto other = frame::chart::DrawingAt(extension(), k, i);
                    lines.emplace_back(pixel(positionOf(anchor(*other, true)), price(*other, true)),
                                       pixel(positionOf(anchor(*other, false)), price(*other, false)));
                }
        return lines;
    }
    std::optional<QPoint> placeOfItsOwn(QPointF start, QPointF end, LONG kind, com::SHORT index) {
        const std::vector<std::pair<QPoint, QPoint>> others = drawnLinesBut(kind, index);
        constexpr int kApart = 8;
        const auto clear = [&](QPoint at) {
            for (const auto& [a, b] : others) {
                const QRect box = QRect(a, b).normalized().adjusted(-kApart, -kApart, kApart, kApart);
                const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
                const double away = length == 0 ? std::hypot(at.x() - a.x(), at.y() - a.y())
                                                : std::fabs(double(b.x() - a.x()) * (at.y() - a.y()) -
                                                            double(b.y() - a.y()) * (at.x() - a.x())) /
                                                      length;
                if (box.contains(at) && away <= kApart)
                    return false;
            }
            return !underLegend(at.x(), at.y() - 3, at.y() + 3);
        };
        for (const double t : {0.5, 0.4, 0.6, 0.3, 0.7, 0.2, 0.8})
            if (const QPointF on = start + (end - start) * t; clear(pixel(on.x(), on.y())))
                return pixel(on.x(), on.y());
        return std::nullopt;
    }
    // A 7 x 7 selection handle, a black frame round a white inside, centred within a pixel of `at`.
    static bool handleAt(const QImage& image, QPoint at) {
        for (int cy = at.y() - 1; cy <= at.y() + 1; ++cy)
            for (int cx = at.x() - 1; cx <= at.x() + 1; ++cx) {
                bool all = cx >= 3 && cy >= 3 && cx + 3 < image.width() && cy + 3 < image.height();
                for (int dy = -3; all && dy <= 3; ++dy)
                    for (int dx = -3; all && dx <= 3; ++dx)
                        all = image.pixel(cx + dx, cy + dy) ==
                              (std::abs(dx) == 3 || std::abs(dy) == 3 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
                if (all)
                    return true;
            }
        return false;
    }

    // A trend line placed with the mouse and its dialog confirmed, then hovered, selected, dragged five
    // points on and deleted (or kept, half the time); or all of them removed from the drawing menu.
    std::string addOrRemoveDrawing(Rng& rng) {
        constexpr LONG kTrendKind = 9;
        if (pick(rng, 3) == 0)
            return triggerFinancial(dravik::ID_DELETEALL_TREND_LINE) ? "remove all"
                                                                     : "remove all (not offered)";
        LONG type = -1;
        chart().get_ChartType(&type);
        const Prices p = prices();
        const std::vector<LONG> points = visiblePoints({p.high});
        if (type != kAnalyticalType || points.size() < 30)
            return "add (not an analytical chart of 30 points)";
        const com::SHORT before = frame::chart::DrawingCount(extension(), kTrendKind);
        if (!triggerFinancial(dravik::ID_NEW_TREND_LINE))
            return "add (not offered)";
        processEvents();
        const auto [low, high] = chartObject().model().visibleRange(0);
        const LONG from = points[points.size() / 5 + pick(rng, points.size() / 5)];
        const LONG to = points[points.size() * 3 / 5 + pick(rng, points.size() / 5)];
        const QPoint start = pixel(from + 1.0, low + (high - low) * 0.3);
        const QPoint end = pixel(to + 1.0, low + (high - low) * 0.6);
        int confirmed = 0;
        {
            const ModalAnswerer confirm([&] { return confirmDialog() && ++confirmed > 0; });
            drag(start, end);
        }
        count("drawing");
        EXPECT_EQ(confirmed, 1) << "the add dialog did not show";
        EXPECT_EQ(frame::chart::DrawingCount(extension(), kTrendKind), before + 1) << "no line placed";
        if (HasFailure())
            return "add";
        const auto line = frame::chart::DrawingAt(extension(), kTrendKind, before);
        // The points of the pixels pressed on and let go on.
        EXPECT_EQ(positionOf(anchor(*line, true)), pointAt(start) + 1.0)
            << "the stored start is not the point pressed on";
        EXPECT_EQ(positionOf(anchor(*line, false)), pointAt(end) + 1.0)
            << "the stored end is not the point let go on";
        // Where the stored text puts the line, the screen shows it: highlighted under the mouse, its
        // handles at its ends once clicked.
        const double startPosition = positionOf(anchor(*line, true)),
                     endPosition = positionOf(anchor(*line, false));
        const QPoint shownStart = pixel(startPosition, price(*line, true));
        const QPoint shownEnd = pixel(endPosition, price(*line, false));
        // Where other drawings pass under the mouse too, the earlier one may be the one highlighted.
        const std::optional<QPoint> alone = placeOfItsOwn(
            {startPosition, price(*line, true)}, {endPosition, price(*line, false)}, kTrendKind, before);
        if (!alone)
            return "add " + std::to_string(from) + "-" + std::to_string(to) + ", kept (crowded)";
        const QPoint mid = *alone;
        // The mouse rests near the line, then comes onto it.
        moveTo(mid + QPoint(0, 30));
        if (auto* rest = widget().canvas()->findChild<QTimer*>())
            QMetaObject::invokeMethod(rest, "timeout");
        processEvents();
        moveTo(mid);
        processEvents();
        const QImage hovered = onScreen();
        bool highlight = false;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                highlight = highlight || hovered.pixel(mid + QPoint(dx, dy)) == qRgb(0, 120, 215);
        EXPECT_TRUE(highlight) << "the line is not highlighted under the mouse; stored prices "
                               << price(*line, true) << " to " << price(*line, false) << ", placed at "
                               << low + (high - low) * 0.3 << " to " << low + (high - low) * 0.6
                               << ", closes " << value(prices().close, from).value_or(-1) << " to "
                               << value(prices().close, to).value_or(-1);
        drag(mid, mid);
        const QImage selected = onScreen();
        EXPECT_TRUE(handleAt(selected, shownStart)) << "no handle at the line's stored start";
        EXPECT_TRUE(handleAt(selected, shownEnd)) << "no handle at the line's stored end";
        // Dragged five points on, the same rows; on a chart of more points than pixel columns, as many
        // points as 20 columns hold.
        double left = 0, right = 0, unused = 0;
        chart().PixelToValue(shownStart.x(), shownStart.y(), &left, &unused, 0);
        chart().PixelToValue(shownStart.x() + 100, shownStart.y(), &right, &unused, 0);
        const double perColumn = (right - left) / 100;
        const double moved = std::max(5.0, std::ceil(20 * perColumn));
        const QPoint shift(pixel(startPosition + moved, price(*line, true)).x() - shownStart.x(), 0);
        drag(mid, mid + shift);
        // That far on, give or take the points of the pixel columns the ends round to.
        const double slack = std::max(1.0, 0.5 + 1.5 * perColumn);
        EXPECT_NEAR(positionOf(anchor(*line, true)), startPosition + moved, slack)
            << "the line did not follow the mouse";
        EXPECT_NEAR(positionOf(anchor(*line, false)), endPosition + moved, slack)
            << "the line did not follow the mouse";
        if (pick(rng, 2) == 0)
            return "add " + std::to_string(from) + "-" + std::to_string(to) + ", kept";
        press(Qt::Key_Delete);
        EXPECT_EQ(frame::chart::DrawingCount(extension(), kTrendKind), before)
            << "Delete left the selected line";
        return "add " + std::to_string(from) + "-" + std::to_string(to) + ", deleted";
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

    // What a restart must bring back: the company, the chart settings and the trend lines.
    std::string chartState() {
        const auto& choices = chartWindow().chartChoices();
        return "company " + std::to_string(chartedCompany()) + ", period " + std::to_string(choices.period) +
               ", interval " + std::to_string(choices.interval) + ", adjusted " +
               std::to_string(choices.adjusted) + ", trend lines " +
               std::to_string(frame::chart::DrawingCount(extension(), 9));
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
            if (studies.get16(study, frame::chart::kStudyVisible, 0) != 0)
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
        const std::optional<std::string> looked = lookAfterRestart();
        const QSize size = frameWindow().size();
        restartProgram();
        frameWindow().resize(size);
        processEvents();
        count("restart");
        EXPECT_EQ(chartState(), before) << "what the restart brought back";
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
        // The prices as the database stored them from the row's text.
        if (const std::optional<DayPrices> stored = storedDay(company, iso))
            expectDayShown("update", iso, *stored);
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
