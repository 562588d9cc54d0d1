// The user walk's drawings: the mouse and keys on the chart's canvas, a trend line placed, hovered,
// selected, dragged and deleted, and the drawings each company keeps from step to step.
#pragma once

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "UserWalkListSteps.h"
#include "dravik/Commands.h"
#include "frame/chart/DrawingDates.h"
#include "frame/chart/DrawingKinds.h"
#include "locale/LocaleRegistry.h"
#include "ui/Dialog.h"

namespace userwalk {

// The date edits of a drawing's Add dialog.
constexpr int kAddDialogFrom = 553, kAddDialogTo = 554;

class UserWalkDrawingSteps : public UserWalkListSteps {
protected:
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
                    lines.emplace_back(pixel(positionHolding(anchor(*other, true)), price(*other, true)),
                                       pixel(positionHolding(anchor(*other, false)), price(*other, false)));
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
            return inPlot(at) && !underLegend(at.x(), at.y() - 3, at.y() + 3);
        };
        for (const double t : {0.5, 0.4, 0.6, 0.3, 0.7, 0.2, 0.8})
            if (const QPointF on = start + (end - start) * t; clear(pixel(on.x(), on.y())))
                return pixel(on.x(), on.y());
        return std::nullopt;
    }
    // Whether a pixel lies inside the plot with room for a handle round it.
    bool inPlot(QPoint at) {
        const korvel::KvlRect plot = chartObject().model().plotRect();
        return at.x() > plot.left + 3 && at.x() < plot.right - 4 && at.y() > plot.top + 3 &&
               at.y() < plot.bottom - 4;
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
        expectNoHighlightPastTheEnd(shownStart, shownEnd, kTrendKind, before);
        moveTo(mid);
        processEvents();
        drag(mid, mid);
        const QImage selected = onScreen();
        // An end outside the plot (the axis need not hold a close the line was drawn on) has its handle
        // clipped away with it.
        if (inPlot(shownStart)) {
            EXPECT_TRUE(handleAt(selected, shownStart)) << "no handle at the line's stored start";
        }
        if (inPlot(shownEnd)) {
            EXPECT_TRUE(handleAt(selected, shownEnd)) << "no handle at the line's stored end";
        }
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
        const std::string endDrag = dragEndAfterLeaving(*line, kTrendKind, before, rng);
        if (pick(rng, 2) == 0)
            return "add " + std::to_string(from) + "-" + std::to_string(to) + endDrag + ", kept";
        press(Qt::Key_Delete);
        EXPECT_EQ(frame::chart::DrawingCount(extension(), kTrendKind), before)
            << "Delete left the selected line";
        return "add " + std::to_string(from) + "-" + std::to_string(to) + ", deleted";
    }

    // The share of places along the line from a to b (its ends left out) with the highlight within a
    // pixel: nearly all while the line is highlighted, a few where another drawing's highlight crosses.
    static double highlightedShare(const QImage& image, QPoint a, QPoint b) {
        constexpr int kPlaces = 50;
        int lit = 0;
        for (int i = 1; i < kPlaces; ++i) {
            const QPoint on = a + (b - a) * i / kPlaces;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = image.rect().contains(on + QPoint(dx, dy)) &&
                            image.pixel(on + QPoint(dx, dy)) == qRgb(0, 120, 215);
            lit += found ? 1 : 0;
        }
        return static_cast<double>(lit) / (kPlaces - 1);
    }
    // The mouse 16 pixels past the line's end, within 3 pixels of the line's extension, away from every
    // other drawing's ends: the line lies beyond the mouse's reach and is not highlighted.
    void expectNoHighlightPastTheEnd(QPoint start, QPoint end, LONG kind, com::SHORT index) {
        const double length = std::hypot(end.x() - start.x(), end.y() - start.y());
        if (length < 20)
            return;
        const QPointF along = QPointF(end - start) / length;
        const QPoint past = end + (along * 16 + QPointF(-along.y(), along.x()) * 3).toPoint();
        double position = 0, level = 0;
        chart().PixelToValue(past.x(), past.y(), &position, &level, 0);
        if (!inPlot(past) || !placeOfItsOwn({position, level}, {position, level}, kind, index))
            return;
        moveTo(past);
        processEvents();
        count("hover-past-end");
        EXPECT_LT(highlightedShare(onScreen(), start, end), 0.5)
            << "the mouse at " << past.x() << "," << past.y() << ", past the end of the line from "
            << start.x() << "," << start.y() << " to " << end.x() << "," << end.y() << ", highlights it";
    }
    // The selected line is left (the mouse away from it, which takes the selection's highlight off),
    // then its end is grabbed where its handle shows and dragged ten columns and twenty rows on: the end
    // moves, the start stays.
    std::string dragEndAfterLeaving(dravik::IDrawFeature& line, LONG kind, com::SHORT index, Rng& rng) {
        const double startPosition = positionOf(anchor(line, true)), startPrice = price(line, true);
        const double endPosition = positionOf(anchor(line, false));
        const QPoint end = pixel(endPosition, price(line, false));
        const QPoint to = end + QPoint(pick(rng, 2) == 0 ? -10 : 10, pick(rng, 2) == 0 ? -20 : 20);
        double position = 0, level = 0;
        chart().PixelToValue(to.x(), to.y(), &position, &level, 0);
        if (startPosition == 0 || endPosition == 0 || !inPlot(end) || !inPlot(to) ||
            !placeOfItsOwn({endPosition, price(line, false)}, {endPosition, price(line, false)}, kind,
                           index) ||
            pointAt(to) + 1.0 == startPosition)
            return "";
        moveTo(end + QPoint(0, 60));
        processEvents();
        moveTo(end);
        processEvents();
        const LONG aimed = pointAt(to);
        drag(end, to);
        count("end-drag");
        EXPECT_EQ(positionOf(anchor(line, true)), startPosition) << "dragging the end moved the start";
        EXPECT_NEAR(price(line, true), startPrice, 0.006 + 1e-4 * std::abs(startPrice))
            << "dragging the end moved the start";
        EXPECT_EQ(positionOf(anchor(line, false)), aimed + 1.0) << "the end is not where it was let go";
        return ", end dragged";
    }

    // The point (1-based position) of the period that holds `date`: the day's point by day, its week's
    // or month's point by week or by month. 0 when the chart has none.
    double positionHolding(double date) {
        return positionOf(oleDateOf(periodDate(isoDate(date), chartWindow().chartChoices().interval)));
    }
    // A day of the period of the point dated `iso` as a user types it: by day the day, at a time of day
    // now and then; by week any day of its Sunday to Saturday, a Friday or a Saturday half the time; by
    // month any day of it, its last half the time.
    std::string dayOfPeriod(const std::string& iso, Rng& rng) {
        const int interval = chartWindow().chartChoices().interval;
        if (interval == 0)
            return pick(rng, 3) == 0 ? iso + " 14:30:00" : iso;
        if (interval == 1)  // dated on the Thursday
            return isoDate(oleDateOf(iso) - 4 +
                           static_cast<double>(pick(rng, 2) == 0 ? 5 + pick(rng, 2) : pick(rng, 5)));
        using namespace std::chrono;
        const year_month_day first{year{std::stoi(iso.substr(0, 4))},
                                   month{unsigned(std::stoi(iso.substr(5, 2)))}, day{1}};
        const unsigned last =
            static_cast<unsigned>(year_month_day_last(first.year(), month_day_last(first.month())).day());
        const unsigned chosen = pick(rng, 2) == 0 ? 16 + static_cast<unsigned>(pick(rng, last - 15))
                                                  : 1 + static_cast<unsigned>(pick(rng, 15));
        return isoDate(oleDateOf(iso.substr(0, 8) + "01") + chosen - 1);
    }

    // A drawing of one of the ten kinds placed with the mouse from the chart's first point with prices,
    // or to its last one, as far as the chart shows them; half the time the Add dialog's From or To is
    // typed anew, a day of another period. Each end lies on the point whose period holds the day it was
    // placed on or typed. A kind that holds its six drawings already has them all removed instead.
    std::string drawAtAnEdge(Rng& rng) {
        LONG type = -1;
        chart().get_ChartType(&type);
        const Prices p = prices();
        const std::vector<LONG> points = visiblePoints({p.close});
        if (type != kAnalyticalType || points.size() < 8)
            return "(not an analytical chart of 8 points)";
        const LONG kind = static_cast<LONG>(pick(rng, frame::chart::kDrawingKindCount));
        const std::string named = "kind " + std::to_string(kind);
        const bool fromFirst = pick(rng, 2) == 0;
        const std::size_t half = points.size() / 2;
        const LONG from = fromFirst ? points.front() : points[pick(rng, half)];
        const LONG to = fromFirst ? points[half + pick(rng, points.size() - half)] : points.back();
        // Levels between the lowest low and the highest high shown: inside the price pane.
        double low = 1e300, high = -1e300;
        for (const LONG point : points) {
            low = std::min(low, value(p.low, point).value_or(low));
            high = std::max(high, value(p.high, point).value_or(high));
        }
        const double level = 0.1 + 0.1 * static_cast<double>(pick(rng, 3));
        const QPoint start = pixel(from + 1.0, low + (high - low) * level);
        const QPoint end = pixel(to + 1.0, low + (high - low) * (level + 0.5));
        // The first and last points may lie a pixel from the plot's edge, or outside it when zoomed.
        const korvel::KvlRect plot = chartObject().model().plotRect();
        const auto room = [&](QPoint at) {
            return at.x() > plot.left && at.x() < plot.right - 1 && at.y() > plot.top + 3 &&
                   at.y() < plot.bottom - 4 && !underLegend(at.x(), at.y() - 3, at.y() + 3);
        };
        if (!room(start) || !room(end))
            return named + " (no room for it)";
        const com::SHORT before = frame::chart::DrawingCount(extension(), kind);
        if (!triggerFinancial(dravik::NewDrawingCommand(kind)))
            return named + (triggerFinancial(dravik::DeleteAllDrawingsCommand(kind)) ? ": all removed"
                                                                                     : " (not offered)");
        processEvents();
        // The day typed over one end: of a period before the other end's, or after it.
        const std::vector<Period> periods = chartedPeriods();
        std::optional<std::string> typed;
        std::string typedPeriod;
        const bool typeFrom = pick(rng, 2) == 0;
        if (pick(rng, 2) == 0) {
            std::vector<std::size_t> choices;
            for (std::size_t i = 0; i < periods.size(); ++i) {
                const double at = positionOf(oleDateOf(periods[i].iso));
                if (at > 0 && (typeFrom ? at < pointAt(end) + 1.0 : at > pointAt(start) + 1.0))
                    choices.push_back(i);
            }
            if (!choices.empty()) {
                // The chart's first or last period half the time.
                const std::size_t chosen = pick(rng, 2) == 0 ? (typeFrom ? choices.front() : choices.back())
                                                             : choices[pick(rng, choices.size())];
                typedPeriod = periods[chosen].iso;
                typed = dayOfPeriod(typedPeriod, rng);
            }
        }
        int confirmed = 0;
        {
            const ModalAnswerer confirm([&] {
                auto* dialog = qobject_cast<ui::Dialog*>(QApplication::activeModalWidget());
                if (dialog == nullptr)
                    return false;
                if (typed)
                    dialog->setItemText(typeFrom ? kAddDialogFrom : kAddDialogTo,
                                        QString::fromStdString(*typed));
                return confirmDialog() && ++confirmed > 0;
            });
            drag(start, end);
        }
        count("edge-drawing");
        const std::string detail = named + " " + std::to_string(pointAt(start)) + "-" +
                                   std::to_string(pointAt(end)) +
                                   (typed ? std::string(typeFrom ? ", From " : ", To ") + *typed : "");
        EXPECT_EQ(confirmed, 1) << "the add dialog did not show";
        EXPECT_EQ(frame::chart::DrawingCount(extension(), kind), before + 1) << "no drawing placed";
        if (HasFailure())
            return detail;
        const auto placed = frame::chart::DrawingAt(extension(), kind, before);
        const double fromAt = positionHolding(anchor(*placed, true)),
                     toAt = positionHolding(anchor(*placed, false));
        const double typedAt = typed ? positionOf(oleDateOf(typedPeriod)) : 0;
        if (typed)
            count("typed-date");
        EXPECT_EQ(fromAt, typed && typeFrom ? typedAt : pointAt(start) + 1.0)
            << "the start, stored as " << isoDate(anchor(*placed, true)) << ", is not on the point of "
            << (typed && typeFrom ? "the period typed" : "the point pressed on");
        EXPECT_EQ(toAt, typed && !typeFrom ? typedAt : pointAt(end) + 1.0)
            << "the end, stored as " << isoDate(anchor(*placed, false)) << ", is not on the point of "
            << (typed && !typeFrom ? "the period typed" : "the point let go on");
        if (!typed ||
            (typed->substr(0, 10) >= chartedDays().first && typed->substr(0, 10) <= chartedDays().second))
            m_placedNow = kind;
        // Half the time the company is charted again at once from the symbol box (no import waits to
        // show): its drawings are stored and laid anew, each end on the point it was on.
        if (pick(rng, 2) != 0 || m_chartedUpTo != "9999-12-31")
            return detail;
        const std::vector<Drawn> laid = drawings();
        db::RowSet ticker =
            database().query(R"(SELECT "TICKER" FROM "Company" WHERE "ID" = ?)", {chartedCompany()});
        settingsControl<QLineEdit>("txtSymbol")->setText(QString::fromStdString(ticker.textOrEmpty(0)));
        settingsControl<QAbstractButton>("cmdRefresh")->click();
        processEvents();
        count("drawings-recharted");
        EXPECT_TRUE(sameDrawings(drawings(), laid))
            << "charted again, the drawings:" << described(drawings()) << "; before:" << described(laid);
        return detail + ", charted again";
    }
    // The first and last days of the charted company's rows in the chart's period.
    std::pair<std::string, std::string> chartedDays() {
        db::RowSet rows = database().query(
            R"(SELECT MIN(substr("DATE", 1, 10)), MAX(substr("DATE", 1, 10)) FROM )" +
                dailyTable(chartedCompany()) +
                R"( WHERE "COMPANYID" = ? AND "isDELETED" = 0 AND substr("DATE", 1, 10) BETWEEN ? AND ?)",
            {chartedCompany(), periodStart(), m_chartedUpTo});
        return {rows.textOrEmpty(0), rows.textOrEmpty(1)};
    }

    std::set<gdi::COLORREF> drawingColours() override {
        std::set<gdi::COLORREF> colours;
        for (LONG kind = 0; kind < frame::chart::kDrawingKindCount; ++kind)
            for (com::SHORT i = 0; i < frame::chart::DrawingCount(extension(), kind); ++i)
                if (LONG c = 0; frame::chart::DrawingAt(extension(), kind, i)->get_Color(&c) == com::S_OK)
                    colours.insert(static_cast<gdi::COLORREF>(c) & 0xFFFFFF);
        return colours;
    }

    // A drawing as the chart holds it: its kind and its stored ends, dates and prices.
    struct Drawn {
        LONG kind = 0;
        std::string from, to;
        double fromPrice = 0, toPrice = 0;
        bool free = true;  // drawn on the prices chosen, not on a series (whose prices it then follows)
    };
    std::vector<Drawn> drawings() {
        std::vector<Drawn> all;
        for (LONG kind = 0; kind <= 9; ++kind)
            for (com::SHORT i = 0; i < frame::chart::DrawingCount(extension(), kind); ++i) {
                const auto line = frame::chart::DrawingAt(extension(), kind, i);
                com::VARIANT_BOOL free = com::VARIANT_TRUE;
                line->get_FreeDraw(&free);
                all.push_back({kind, isoDate(anchor(*line, true)), isoDate(anchor(*line, false)),
                               price(*line, true), price(*line, false), free != com::VARIANT_FALSE});
            }
        return all;
    }
    // Of `drawn` (read on the chart's interval), those whose ends lie on the periods from the chart's
    // first point to its last: a newer day that moved the period's window on leaves the others outside
    // the chart.
    std::vector<Drawn> withinChartedPeriods(std::vector<Drawn> drawn) {
        double first = 0, last = 0;
        const LONG points = chartObject().model().pointCount();
        if (points == 0 || chartObject().model().xValue(0, &first) != com::S_OK ||
            chartObject().model().xValue(points - 1, &last) != com::S_OK)
            return {};
        const int interval = chartWindow().chartChoices().interval;
        std::erase_if(drawn, [&](const Drawn& d) {
            return periodDate(std::min(d.from, d.to), interval) < isoDate(first) ||
                   periodDate(std::max(d.from, d.to), interval) > isoDate(last);
        });
        return drawn;
    }
    static std::string described(const std::vector<Drawn>& drawn) {
        std::string text;
        for (const Drawn& d : drawn) {
            char ends[160];
            std::snprintf(ends, sizeof ends, "; kind %d from %s at %g to %s at %g%s",
                          static_cast<int>(d.kind), d.from.c_str(), d.fromPrice, d.to.c_str(), d.toPrice,
                          d.free ? "" : " on a series");
            text += ends;
        }
        return text;
    }
    // The same drawings with the same ends; a stored price is written with the price axis's decimals of
    // the moment it is stored, so it may be rounded anew.
    // The drawings of a kind may come back in another order.
    static bool sameDrawings(std::vector<Drawn> a, std::vector<Drawn> b) {
        const auto near = [](double x, double y) { return std::abs(x - y) <= 0.006 + 1e-4 * std::abs(y); };
        const auto order = [](const Drawn& x, const Drawn& y) {
            return std::tie(x.kind, x.from, x.to, x.fromPrice) < std::tie(y.kind, y.from, y.to, y.fromPrice);
        };
        std::sort(a.begin(), a.end(), order);
        std::sort(b.begin(), b.end(), order);
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](const Drawn& x, const Drawn& y) {
            return x.kind == y.kind && x.from == y.from && x.to == y.to && x.free == y.free &&
                   (!x.free || (near(x.fromPrice, y.fromPrice) && near(x.toPrice, y.toPrice)));
        });
    }
    // A company's drawings stay as the user left them, whatever is charted in between: over the same
    // period, ending on the same newest day of the market, on the same interval and adjustment with the
    // same ends (adjusted, a price moves with the split); on a longer interval at least as many as on a
    // shorter one, and those the walk placed on the chart's own days on every interval. Only the drawing
    // steps and the keys change them; a newer day moves the period's window, which may leave a drawing's
    // start behind.
    void checkDrawingsKept(bool changedByStep) {
        const std::optional<LONG> placed = std::exchange(m_placedNow, std::nullopt);
        LONG type = -1;
        chart().get_ChartType(&type);
        if (type != kAnalyticalType || chartObject().model().pointCount() == 0)
            return;
        const std::int32_t company = chartedCompany();
        const auto& choices = chartWindow().chartChoices();
        db::RowSet newest = database().query(R"(SELECT MAX(substr("DATE", 1, 10)) FROM )" +
                                                 dailyTable(company) + R"( WHERE substr("DATE", 1, 10) <= ?)",
                                             {m_chartedUpTo});
        const std::string shown =
            std::to_string(company) + "/" + std::to_string(choices.period) + "/" + newest.textOrEmpty(0);
        const std::string key =
            shown + "/" + std::to_string(choices.interval) + "/" + std::to_string(choices.adjusted);
        const std::vector<Drawn> now = drawings();
        if (!changedByStep) {
            if (const auto kept = m_drawingsOf.find(key); kept != m_drawingsOf.end()) {
                this->count("drawings-kept");
                EXPECT_TRUE(sameDrawings(now, kept->second))
                    << "the drawings of company " << company << " were changed:" << described(now)
                    << "; they were" << described(kept->second);
            } else {
                // A drawing whose day lies before the chart's first day or after its last (placed on a
                // longer period, or typed there) shows only where its period is the first or last one:
                // a longer interval shows all a shorter one shows.
                for (const auto& [interval, many] : m_shownCounts[shown]) {
                    this->count("drawings-kept");
                    const bool fewer = now.size() <= many, more = now.size() >= many;
                    EXPECT_TRUE(interval > choices.interval   ? fewer
                                : interval < choices.interval ? more
                                                              : fewer && more)
                        << now.size() << " drawings of company " << company << " on interval "
                        << choices.interval << "," << described(now) << "; " << many << " on interval "
                        << interval;
                }
            }
            // What was placed on the chart's own days shows on every interval.
            for (const auto& [kind, many] : m_placedKinds[shown]) {
                this->count("drawings-kept");
                EXPECT_GE(
                    std::count_if(now.begin(), now.end(), [&](const Drawn& d) { return d.kind == kind; }),
                    many)
                    << "a drawing of kind " << kind << " placed on the chart's days is missing on interval "
                    << choices.interval << ":" << described(now);
            }
        }
        if (changedByStep) {
            const auto ofCompany = [&](const auto& entry) {
                return entry.first.starts_with(std::to_string(company) + "/");
            };
            std::erase_if(m_drawingsOf, ofCompany);
            std::erase_if(m_shownCounts, ofCompany);
            if (placed)
                ++m_placedKinds[shown][*placed];
            else
                std::erase_if(m_placedKinds, ofCompany);
        }
        m_drawingsOf[key] = now;
        m_shownCounts[shown][choices.interval] = now.size();
    }

    std::map<std::string, std::vector<Drawn>> m_drawingsOf;  // by company, period, interval and adjustment
    // By company, period and newest day: the drawings shown on each interval, and the drawings of each kind
    // that the walk placed on the chart's own days.
    std::map<std::string, std::map<int, std::size_t>> m_shownCounts;
    std::map<std::string, std::map<LONG, long>> m_placedKinds;
    std::optional<LONG> m_placedNow;  // the kind the step placed on the chart's own days
};

}  // namespace userwalk
