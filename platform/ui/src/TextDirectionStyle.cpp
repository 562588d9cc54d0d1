/*
 * Draws controls through a base style while each painter lays text out in the style option's
 * direction, then puts the painter's own direction back when the call ends. A combo box's menu
 * entries whose option direction differs from the box's are redrawn from a copy of the option that
 * carries the box's direction; that copy then takes the usual path.
 */
#include "ui/TextDirectionStyle.h"

#include <QComboBox>
#include <QPainter>
#include <QStyleOption>

namespace ui {

namespace {

// Lays the painter's texts out in the option's direction while it lives, then gives the painter its own
// back.
class PainterDirection {
public:
    // With a null option painter_ stays null, so neither the constructor nor the destructor
    // touches the painter; previous_ is read before the direction is set.
    PainterDirection(QPainter* painter, const QStyleOption* option)
        : painter_(option ? painter : nullptr),
          previous_(painter_ ? painter_->layoutDirection() : Qt::LeftToRight) {
        if (painter_)
            painter_->setLayoutDirection(option->direction);
    }
    ~PainterDirection() {
        if (painter_)
            painter_->setLayoutDirection(previous_);
    }
    PainterDirection(const PainterDirection&) = delete;
    PainterDirection& operator=(const PainterDirection&) = delete;

private:
    QPainter* painter_;
    Qt::LayoutDirection previous_;
};

// A combo box's drop-down entries come as menu entries whose option carries the application's direction
// rather than the combo box's.
bool isDropDownEntryAgainstItsBox(QStyle::ControlElement element, const QStyleOption* option,
                                  const QWidget* widget) {
    return element == QStyle::CE_MenuItem && option && qobject_cast<const QComboBox*>(widget) != nullptr &&
           option->direction != widget->layoutDirection();
}

}  // namespace

TextDirectionStyle::TextDirectionStyle(const QString& baseStyle) : QProxyStyle(baseStyle) {}

void TextDirectionStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const {
    if (isDropDownEntryAgainstItsBox(element, option, widget)) {
        // An option that is not a menu item falls through and is drawn in its own direction.
        if (const auto* entry = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            QStyleOptionMenuItem inBoxDirection = *entry;
            inBoxDirection.direction = widget->layoutDirection();
            // The copy now matches the widget's direction, so this call fails the check and draws
            // through the usual path without recursing again.
            drawControl(element, &inBoxDirection, painter, widget);
            return;
        }
    }
    const PainterDirection direction(painter, option);
    QProxyStyle::drawControl(element, option, painter, widget);
}

void TextDirectionStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                            QPainter* painter, const QWidget* widget) const {
    const PainterDirection direction(painter, option);
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

}  // namespace ui
