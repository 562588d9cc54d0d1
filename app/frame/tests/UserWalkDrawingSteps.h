// The user walk's drawings: the mouse and keys on the chart's canvas, a trend line placed, hovered,
// selected, dragged and deleted, and the drawings each company keeps from step to step.
#pragma once

#include <QKeyEvent>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QTimer>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "UserWalkListSteps.h"
#include "dravik/Commands.h"
#include "frame/chart/DrawingDates.h"
#include "frame/chart/DrawingKinds.h"
#include "locale/LocaleRegistry.h"

namespace userwalk {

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
        if (pick(rng, 2) == 0)
            return "add " + std::to_string(from) + "-" + std::to_string(to) + ", kept";
        press(Qt::Key_Delete);
        EXPECT_EQ(frame::chart::DrawingCount(extension(), kTrendKind), before)
            << "Delete left the selected line";
        return "add " + std::to_string(from) + "-" + std::to_string(to) + ", deleted";
    }

    // A drawing as the chart holds it: its kind and its stored ends, dates and prices.
    struct Drawn {
        LONG kind = 0;
        std::string from, to;
        double fromPrice = 0, toPrice = 0;
    };
    std::vector<Drawn> drawings() {
        std::vector<Drawn> all;
        for (LONG kind = 0; kind <= 9; ++kind)
            for (com::SHORT i = 0; i < frame::chart::DrawingCount(extension(), kind); ++i) {
                const auto line = frame::chart::DrawingAt(extension(), kind, i);
                all.push_back({kind, isoDate(anchor(*line, true)), isoDate(anchor(*line, false)),
                               price(*line, true), price(*line, false)});
            }
        return all;
    }
    static std::string described(const std::vector<Drawn>& drawn) {
        std::string text;
        for (const Drawn& d : drawn) {
            char ends[160];
            std::snprintf(ends, sizeof ends, "; kind %d from %s at %g to %s at %g", static_cast<int>(d.kind),
                          d.from.c_str(), d.fromPrice, d.to.c_str(), d.toPrice);
            text += ends;
        }
        return text;
    }
    // The same drawings with the same ends; a stored price is written with the price axis's decimals of
    // the moment it is stored, so it may be rounded anew.
    static bool sameDrawings(const std::vector<Drawn>& a, const std::vector<Drawn>& b) {
        const auto near = [](double x, double y) { return std::abs(x - y) <= 0.006 + 1e-4 * std::abs(y); };
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](const Drawn& x, const Drawn& y) {
            return x.kind == y.kind && x.from == y.from && x.to == y.to && near(x.fromPrice, y.fromPrice) &&
                   near(x.toPrice, y.toPrice);
        });
    }
    // A company's drawings stay as the user left them, whatever is charted in between: over the same
    // period on the same interval and adjustment with the same ends (adjusted, a price moves with the
    // split), on another as many. Only the drawing steps and the keys change them.
    void checkDrawingsKept(bool changedByStep) {
        LONG type = -1;
        chart().get_ChartType(&type);
        if (type != kAnalyticalType || chartObject().model().pointCount() == 0)
            return;
        const std::int32_t company = chartedCompany();
        const auto& choices = chartWindow().chartChoices();
        const std::string shown = std::to_string(company) + "/" + std::to_string(choices.period);
        const std::string key =
            shown + "/" + std::to_string(choices.interval) + "/" + std::to_string(choices.adjusted);
        const std::vector<Drawn> now = drawings();
        if (!changedByStep) {
            if (const auto kept = m_drawingsOf.find(key); kept != m_drawingsOf.end()) {
                this->count("drawings-kept");
                EXPECT_TRUE(sameDrawings(now, kept->second))
                    << "the drawings of company " << company << " were changed:" << described(now)
                    << "; they were" << described(kept->second);
            } else if (const auto many = m_drawingCounts.find(shown); many != m_drawingCounts.end()) {
                this->count("drawings-kept");
                EXPECT_EQ(now.size(), many->second)
                    << "drawings of company " << company << " on interval " << choices.interval;
            }
        }
        if (changedByStep) {
            const auto ofCompany = [&](const auto& entry) {
                return entry.first.starts_with(std::to_string(company) + "/");
            };
            std::erase_if(m_drawingsOf, ofCompany);
            std::erase_if(m_drawingCounts, ofCompany);
        }
        m_drawingsOf[key] = now;
        m_drawingCounts[shown] = now.size();
    }

    std::map<std::string, std::vector<Drawn>> m_drawingsOf;  // by company, period, interval and adjustment
    std::map<std::string, std::size_t> m_drawingCounts;      // by company and period
};

}  // namespace userwalk
