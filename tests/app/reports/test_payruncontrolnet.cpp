// The net pay of the control totals over what the pay run stored: a company made by the take-on
// run (local currency only, the net rounded to the take-on's rounding amount), three employees
// paid in cash through their own routine with salaries in cents, two periods paid by pay
// generation and closed by the pay update and a third generated. Each period's net rounded up
// comes back off the next one as the rounding deduction, and the control totals count it: their
// Net Pay is the gross less the deductions, and the nets the run stored.
#include "common/sharedvars.h"
#include "reports/common/commonrun.h"
#include "reports/period/controlsum.h"
#include "reports/engine/reportrequest.h"
#include "support/payruncompany.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct CtlStaff {
    const char* number;
    double salary;
};
const CtlStaff kCtlStaff[] = {{"    1", 20000.37}, {"    2", 9000.55}, {"    3", 16123.45}};

class CtlRoundingNet : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        for (const CtlStaff& s : kCtlStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, ppt);
            setSalary(number, s.salary, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        }
        payHistory(2);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // The company-total control row of `line` (a deduction code, or a total line) of `period`:
    // its deduction amount, or its allowance amount when `allowance`.
    double controlLine(int period, int line, bool allowance = false) const
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and c6taxyear = ? "
                                  "and c6period = ? and %2 = ?")
                       .arg(allowance ? QStringLiteral("c6aamt") : QStringLiteral("c6damt"),
                            allowance ? QStringLiteral("c6acode") : QStringLiteral("c6dcode")),
                   {historyYear, period, line});
    }
    // The nets and the carried rounding the run stored for `period`: the history's of a closed
    // period, the month-to-date records' of the open one.
    double storedNet(int period) const
    {
        if (period == openPeriod)
            return num(QStringLiteral("select coalesce(sum(m3net), 0) from qvmtd where m3comp = 'ABC'"));
        return num(QStringLiteral("select coalesce(sum(t1net), 0) from qvtran where t1comp = 'ABC' and t1year = ? and t1period = ?"),
                   {historyYear, period});
    }
    double carriedRounding(int period) const
    {
        if (period == openPeriod)
            return num(QStringLiteral("select coalesce(sum(m3roundbf), 0) from qvmtd where m3comp = 'ABC'"));
        return num(QStringLiteral("select coalesce(sum(t1roundbf), 0) from qvtran where t1comp = 'ABC' and t1year = ? and t1period = ?"),
                   {historyYear, period});
    }
    static QString ctlCell(double v) { return QString::number(v, 'f', 2); }
};

// Each period's stored control totals: the rounding carried in is the rounding deduction's line
// and part of the total deductions, and the Net Pay line is the gross less them, the stored nets.
TEST_F(CtlRoundingNet, EachPeriodsNetPayLineIsItsStoredNets)
{
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(ctx().p7roundamt, 0) << "the take-on rounds the net";
    std::vector<int> periods = closedPeriods;
    periods.push_back(openPeriod);
    double carriedIn = 0;
    for (int p : periods) {
        SCOPED_TRACE(p);
        const double carried = carriedRounding(p);
        carriedIn += carried;
        EXPECT_EQ(cents(controlLine(p, 99)), cents(carried));
        const double gross = controlLine(p, 410, true), deductions = controlLine(p, 409);
        EXPECT_EQ(cents(controlLine(p, 410)), cents(gross - deductions));
        EXPECT_EQ(cents(controlLine(p, 410)), cents(storedNet(p)));
        EXPECT_EQ(cents(controlLine(p, 411)), cents(storedNet(p)));
    }
    // The salaries in cents leave something to round each period, carried into the next.
    EXPECT_NE(cents(carriedIn), 0);
    EXPECT_EQ(cents(carriedRounding(closedPeriods.front())), 0) << "nothing is carried into the first period";
}

// Report 52 over the closed periods: the "Rounding Dedn" line the rounding carried in, and Net
// Pay the total gross less the total deductions, the nets of the history; run twice the same.
TEST_F(CtlRoundingNet, YtdControlTotalsNetPayIsTheHistorysNets)
{
    ASSERT_FALSE(HasFatalFailure());
    Context& c = ctx();
    request().menuoption = QStringLiteral("Y");
    auto runReport = [&](QString& all) {
        c.reportno = 52;
        c.callmode = QStringLiteral("P");
        c.printmode = QStringLiteral("E");
        c.viewyear = historyYear;
        c.fromperiod = closedPeriods.front();
        c.toperiod = closedPeriods.back();
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("List");
        vars().outfilename = QStringLiteral("ABC List.csv");
        vars().outfilepath = QDir(qv::filesFolder()).filePath(vars().outfilename);
        QFile::remove(vars().outfilepath);
        dialogs->clear();
        if (!runCommonReport({})) {
            all = dialogs->texts().join(QLatin1Char('|'));
            return QStringList{};
        }
        QFile f(vars().outfilepath);
        if (!f.open(QIODevice::ReadOnly))
            return QStringList{};
        all = QString::fromLatin1(f.readAll());
        QStringList lines = all.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    };
    QString all;
    const QStringList lines = runReport(all);
    ASSERT_GE(lines.size(), 4) << all.toStdString();
    double nets = 0, rounding = 0;
    for (int p : closedPeriods) {
        nets += storedNet(p);
        rounding += carriedRounding(p);
    }
    ASSERT_NE(cents(rounding), 0);
    QString net, gross, deductions, roundingLine;
    for (const QString& line : lines.mid(2)) {
        const QStringList cells = line.mid(1, line.size() - 2).split(QStringLiteral("\",\""));
        ASSERT_EQ(cells.size(), 13) << line.toStdString();
        if (cells[6] == QLatin1String("99"))
            roundingLine = cells[9];
        if (cells[6] == QLatin1String("409"))
            deductions = cells[9];
        if (cells[6] == QLatin1String("410"))
            net = cells[9];
        if (cells[0] == QLatin1String("410"))
            gross = cells[4];
    }
    EXPECT_EQ(roundingLine, ctlCell(rounding)) << all.toStdString();
    EXPECT_EQ(net, ctlCell(nets)) << all.toStdString();
    EXPECT_EQ(net, ctlCell(gross.toDouble() - deductions.toDouble())) << all.toStdString();
    QString again;
    EXPECT_EQ(runReport(again), lines);
}

} // namespace
