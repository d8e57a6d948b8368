// Decision rules of the company totals (no database, no context).
#include "common/cototals.h"

namespace qv {

QString zigUsedOf(int taxYear, const QString& stored)
{
    if (taxYear > 2024)
        return QStringLiteral("Y");
    return stored.isEmpty() ? QStringLiteral("N") : stored;
}

QString localNameOf(int taxYear, const QString& zigused)
{
    return (zigused == QLatin1String("Y") || taxYear > 2024) ? QStringLiteral("ZWG") : QStringLiteral("ZWL");
}

DualPayslips dualPayslipsOf(const DualPayslipInput& in)
{
    DualPayslips d;
    const QString yes = QStringLiteral("Y");
    // "T" is decided by the two print counts alone: both must be above zero, and the early return
    // leaves rtgap and nstgap at "N" whatever the other counts hold.
    if (in.p7flag68 == QLatin1String("T")) {
        if (in.c7nprint > 0 && in.c7bprint > 0)
            d.dualpayslips = yes;
        return d;
    }
    if (in.rtnosalary > 0 || in.rtnogross > 0 || in.rtnopaye > 0 || in.rtnonet > 0)
        d.rtgap = yes;
    // These counts matter only while p7flag122 is "E"; under another letter nstgap stays "N", and
    // so does dualpayslips, which needs both gaps.
    if ((in.nstnoamt > 0 || in.nstnogross > 0 || in.nstnopaye > 0 || in.nstnonet > 0)
        && in.p7flag122 == QLatin1String("E"))
        d.nstgap = yes;
    if (d.rtgap == yes && d.nstgap == yes)
        d.dualpayslips = yes;
    return d;
}

void addToCarriedForward(CarriedForward& cf, const QString& letter, const PeriodFigures& f)
{
    if (letter == QLatin1String("A")) {
        cf.usdGross += f.gross;
        cf.usdNet += f.net;
    } else if (letter == QLatin1String("N")) {
        cf.localGross += f.gross;
        cf.localNet += f.net;
    } else {
        // With gross 100 split as rtgross 60 and nstgross 40, local grows by 60, US$ by 40 and the
        // total by the unsplit 100.
        cf.localGross += f.rtgross;
        cf.localNet += f.rtnet;
        cf.usdGross += f.nstgross;
        cf.usdNet += f.nstnet;
    }
    cf.totalGross += f.gross;
    cf.totalNet += f.net;
}

} // namespace qv
