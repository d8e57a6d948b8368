#pragma once
// The small pieces every payslip layout is built from: labels, fields and amounts of 7-point
// text, print tests, frames and lines, and the reading of the per-employee rows. Shared by the
// layouts of payslipforms.cpp, paysliplayouts.cpp and excelpayslip.cpp only.
#include "common/text.h"
#include "reports/engine/reportlayout.h"

#include <cmath>

namespace qv::slip {

using rep::Band;
using rep::Element;
using rep::RowSource;

// Amounts print blank when 0.
inline const QString kAmt = QStringLiteral("#,###,###,##0.00;-#,###,###,##0.00; ");
inline const QString kQty = QStringLiteral("#,##0.00;-#,##0.00; ");
inline const QString kCode = QStringLiteral("0;-0; ");
inline const QString kCount = QStringLiteral("0;-0;0");
inline const QString kEndOfReport = QStringLiteral(
    "************************************************************* End of Report "
    "**************************************************************");

// The period's medical aid of the company totals in each currency. The stored company row holds
// the local and the US$ contributions in one figure (and counts an employee once for each currency
// he contributes in); the US$ part is the period's US$ contributions of the employees on the
// payslip master, the local part what remains of the stored figure.
struct MedicalAidByCurrency {
    double zwg = 0, usd = 0;
    int zwgStaff = 0, usdStaff = 0;
};
MedicalAidByCurrency medicalAidByCurrency(const QString& company, const QVariant& storedAmount, const QVariant& storedStaff);

inline bool is(const QString& v, const char* letter) { return v == QLatin1String(letter); }

inline double num(const RowSource& r, const QString& f) { return r.value(f).toDouble(); }
inline double num(const RowSource& r, const char* f) { return r.value(QString::fromLatin1(f)).toDouble(); }
inline QString str(const RowSource& r, const char* f) { return r.value(QString::fromLatin1(f)).toString().trimmed(); }
inline QString n(int i) { return QString::number(i); }

inline Element& lab(Band& b, const QString& name, double x, double y, const QString& caption, double w = 80)
{
    return b.add(Element::label(name, x, y, caption, w)).size(7);
}

inline Element& fld(Band& b, const QString& name, double x, double y, const QString& field, double w = 80)
{
    return b.add(Element::text(name, x, y, field, w)).size(7);
}

inline Element& amt(Band& b, const QString& name, double x, double y, const QString& field, double w = 60)
{
    return b.add(Element::number(name, x, y, field, kAmt, w)).right().size(7);
}

inline Element& calcAmt(Band& b, const QString& name, double x, double y, rep::RowValue v, double w = 60)
{
    Element e = Element::number(name, x, y, QString(), kAmt, w);
    e.calc = std::move(v);
    return b.add(e).right().size(7);
}

inline Element& calcText(Band& b, const QString& name, double x, double y, rep::RowValue v, double w = 80)
{
    Element e = Element::text(name, x, y, QString(), w);
    e.calc = std::move(v);
    return b.add(e).size(7);
}

inline rep::RowTest nonZero(const QString& field)
{
    return [field](const RowSource& r) { return std::fabs(r.value(field).toDouble()) >= 0.005; };
}

inline rep::RowValue field(const char* f)
{
    return [f](const RowSource& r) { return QVariant(num(r, f)); };
}

inline rep::RowValue sum2(const char* a, const char* b)
{
    return [a, b](const RowSource& r) { return QVariant(num(r, a) + num(r, b)); };
}

inline void frame(Band& b, const QString& name, double x, double y, double w, double h)
{
    Element e;
    e.name = name;
    e.kind = rep::ElementKind::Rect;
    e.left = x;
    e.top = y;
    e.width = w;
    e.height = h;
    b.add(e);
}

// A deduction line of the standard kind (PAYE, NSSA, pension, NEC, medical aid, union, funeral,
// negative pay brought forward). The run puts these on the payslip lines too when it itemises both
// currencies, for the layouts that print the lines alone; a layout with its own standard column
// prints them there and leaves such a line out of its sundry lines, so none is printed twice.
inline bool standardDeduction(int code)
{
    switch (code) {
    case 86: case 88: case 89: case 90: case 91: case 92: case 93: case 94: case 100: case 125:
        return true;
    default:
        return false;
    }
}

inline void hline(Band& b, const QString& name, double x, double y, double w) { b.add(Element::line(name, x, y, w)); }

} // namespace qv::slip
