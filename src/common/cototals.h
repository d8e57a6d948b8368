#pragma once
// Company totals (QVCOTOTS) and control totals (QVCONTROL) of the pay runs: reading a
// company-total row into the context, carrying gross and net forward per pay point, the
// control-total filters of the reports, the rebuild of missing company-total control rows, the
// per-code currency tables and the bonus test.
#include <QString>
#include <vector>

namespace qv {

// ---------------------------------------------------------------------------------------------
// Decision rules (no database, no context)
// ---------------------------------------------------------------------------------------------

// Whether ZiG was in use: always from 2025; otherwise the stored mark, empty read as "N".
QString zigUsedOf(int taxYear, const QString& stored);
// "ZWG" when ZiG was in use or the year is after 2024, else "ZWL".
QString localNameOf(int taxYear, const QString& zigused);

// Payslips in both currencies of a run.
struct DualPayslips {
    QString dualpayslips = QStringLiteral("N"), rtgap = QStringLiteral("N"), nstgap = QStringLiteral("N");
};
struct DualPayslipInput {
    QString p7flag68, p7flag122;
    int c7nprint = 0, c7bprint = 0;
    int rtnosalary = 0, rtnogross = 0, rtnopaye = 0, rtnonet = 0;
    int nstnoamt = 0, nstnogross = 0, nstnopaye = 0, nstnonet = 0;
};
DualPayslips dualPayslipsOf(const DualPayslipInput& in);

// Carried-forward gross and net of one pay point.
struct CarriedForward {
    double localGross = 0, localNet = 0, usdGross = 0, usdNet = 0, totalGross = 0, totalNet = 0;
};
// Adds one period's company-total figures by the period's usage letter: "A" adds gross and net to
// US$, "N" to the local currency, any other letter the split figures to each; the totals always
// grow by gross and net.
struct PeriodFigures {
    double gross = 0, net = 0, rtgross = 0, rtnet = 0, nstgross = 0, nstnet = 0;
};
void addToCarriedForward(CarriedForward& cf, const QString& usageLetter, const PeriodFigures& f);

// ---------------------------------------------------------------------------------------------
// Routines on the company context and the data module
// ---------------------------------------------------------------------------------------------

// The pay-point list the carried-forward totals are kept by: the pay points of the company other
// than "999" in key order (at most 100), then the company total "999".
std::vector<QString> payPointSlots();
// The accumulated totals of the last a319accumbfwds, one per slot of payPointSlots().
const std::vector<CarriedForward>& carriedForwardTotals();

void a315readcotots();
// The transfer counts of the current period (company record read first), company-total row.
void a310anytransfers();
void a319accumbfwds();
void a320writecotots(const QString& ppt, const CarriedForward& cf);
void a323currcontrol();
void a325rdcontrol();
void e105readcontrol();
void e112filter1control();
void e117filtercontroltotals();
void e120currcontrol();
void e118firstcallow();
void e119firstcdedn();
void e115checkcontrolppts();
void e106fixcontrol();
// Inserts a company-total control row ("999") of the viewed year with the sums of one code number.
void e109postcontrol(int period, int seq, double aamt, double aqty, double damt, double dqty, int anum, int dnum,
                     int acode, int dcode);
void e122controlrates();
void e110filtermtd();
void a327checkxmas();

} // namespace qv
