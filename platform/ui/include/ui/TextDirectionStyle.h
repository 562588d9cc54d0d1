// A style whose texts read in the direction of the control they are drawn for.
//
// Qt's styles lay a control's text out in its painter's direction, and a widget's painter starts out in
// the application's direction, not the widget's: in a program that reads right to left, the buttons,
// radio buttons, check boxes, combo boxes, group titles and tabs of a left-to-right dialog would read
// "(%) Rate Of Change" and "Draw :on". This style gives the painter the direction of each element it
// draws, as the element's style option carries it (the widget's own). A combo box's drop-down list is
// drawn as menu entries in the application's direction; it takes the combo box's.
#pragma once

#include <QProxyStyle>

namespace ui {

class TextDirectionStyle : public QProxyStyle {
public:
    // `baseStyle`: the name of the style drawn through, as QStyleFactory knows it.
    explicit TextDirectionStyle(const QString& baseStyle);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

}  // namespace ui
