#pragma once
// The row height and the captions of the small-print (7 point) return layouts.
#include "reports/engine/reportlayout.h"

#include <QString>

namespace qv::returns {

// The height of one printed line.
inline constexpr double kRow = 11;

// A caption one line high, left-aligned (right-aligned with `right`).
inline rep::Element lbl(const QString& name, double left, double top, const QString& caption, double width = 60, bool right = false)
{
    rep::Element e = rep::Element::label(name, left, top, caption, width);
    e.height = kRow;
    e.font.pointSize = 7;
    e.alignment = right ? 1 : 0;
    return e;
}

} // namespace qv::returns
