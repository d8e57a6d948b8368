// Report 23, the NSSA remittance advice, record by record over the history the pay run stored: a
// company made by the take-on run, employees through their own routine, period 1 paid in the local
// currency only, period 2 in US$ only with a leave pay and a back pay, period 3 in both currencies
// with a US$ leave pay (each mode saved through Currency Flags before the period was paid), each
// paid by pay generation and closed by the pay update, period 4 generated. The WCIF amounts and
// levies follow the currency choice and the period's mode, the NSSA insurable earnings and
// contributions the currency box and the pay frequency, each figure the rule over the stored
// history; the 2025 leave-pay rule; a consultant adds nothing; earnings of nothing in either
// currency and a period without a cross rate are guarded; a 2024 period paid in ZWL is restated
// in ZWG.
#include "reports/common/commonrun.h"
#include "reports/statutory/nssarecord.h"
#include "reports/engine/reportrequest.h"
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace qv;

namespace {

const QString kPclNssaOne = QStringLiteral("    1");
const QString kPclNssaAllowanceOnly = QStringLiteral("    3");

// The report's record of one employee over periods `from` to `to` of `year`, with the currency
// box and currency choice given.
void pclNssaRecord(int year, const QString& number, int from, int to, const char* box, const char* choice = "N")
{
    Context& c = ctx();
    c.reportno = 23;
    c.callmode = QStringLiteral("P");
    c.viewyear = year;
    c.m1number = number;
    // The walk reads each employee's master record before his check: what the history does not
    // keep (his salary) comes from it.
    c.m1salary = dm().ibquorin.scalar(QStringLiteral("select m1salary from qvmaster where m1comp = 'ABC' and m1number = ?"), {number}).toDouble();
    c.fromperiod = from;
    c.toperiod = to;
    CommonRun& run = commonrun();
    run = CommonRun{};
    run.boxes.boxes.cmbnostra = QLatin1String(box);
    request().currencychoice = QLatin1String(choice);
    clearaccumulators();
    c.willprint = QStringLiteral("R");
    b16checkrec();
}
long long pclNssaAt(int k) { return std::llround(double(commonrun().rowamt[size_t(k)]) * 100); }
long long pclCents(double v) { return std::llround(v * 100); }
bool pclNssaSelected() { return ctx().willprint == QLatin1String("Y"); }

class PclNssaRecord : public qvtest::PayRunCompany<> {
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
        createEmployee(kPclNssaOne, ppt, QStringLiteral("Tendai"));
        setSalary(kPclNssaOne, 20000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        // Farai, paid no salary in either currency, only his housing allowance (14) each period.
        createEmployee(kPclNssaAllowanceOnly, ppt, QStringLiteral("Farai"));
        setSalary(kPclNssaAllowanceOnly, 0, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        addEarning(kPclNssaAllowanceOnly, 1, 14, 1000, 0, QStringLiteral("Y"));
        payHistory(3, {}, [this](int closed) {
            // The clerk's changes of the month: US$ only for period 2, both currencies for period 3,
            // the salaries as the employee screen saves them.
            if (closed == 1) {
                setCurrencyMode(QStringLiteral("A"));
                setSalary(kPclNssaOne, 800, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
                // His leave pay (7) and back pay (12) of the period, as the earnings screen keeps them.
                addEarning(kPclNssaOne, 2, 7, 10, 0, QStringLiteral("N"));
                addEarning(kPclNssaOne, 3, 12, 20, 0, QStringLiteral("N"));
            } else if (closed == 2) {
                setCurrencyMode(QStringLiteral("E"));
                setSalary(kPclNssaOne, 20000, 300, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
                // Leave pay kept in US$, as the Allowance Codes screen saves the code, and his
                // US$ leave pay of the period as the earnings screen keeps a line of a US$ code:
                // the amount, and beside it the same as its local and its US$ amount.
                exec(QStringLiteral("update qvallow set a1nstflag = 'Y' where a1comp = 'ABC' and a1allow = 7"));
                addEarning(kPclNssaOne, 4, 7, 50, 0, QStringLiteral("Y"));
                exec(QStringLiteral("update qvearn set e2rtgsamt = 50, e2ntsamt = 50 where e2comp = 'ABC' and e2number = ? and e2seq = 4"), {kPclNssaOne});
            }
            dm().ibquorin.commit();
        });
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3}));
    }

    double pclTran(int period, const char* column) const
    {
        return num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?").arg(QLatin1String(column)),
                   {kPclNssaOne, historyYear, period});
    }
    // The WCIF rate of his council, as the council codes keep it.
    double pclWcifRate() const
    {
        return num(QStringLiteral("select n2wcif from qvnec where n2nec = (select m1nec from qvmaster where m1comp = 'ABC' and m1number = ?)"), {kPclNssaOne});
    }
    double pclNssaRate() const
    {
        return num(QStringLiteral("select c2nssae + c2nssac from qvcompany where c2comp = 'ABC'"));
    }
    // The US$ share of the period's NSSA earnings: of the local salary (his master record's),
    // back pay and leave pay at the period's rate and the US$ salary, short time, leave pay and
    // back pay; the leave pay of both currencies left out when `leavePay` is false (2025 before
    // period 11).
    double pclUsdShare(int period, bool leavePay) const
    {
        const double usd = pclTran(period, "t1nstsalary") + pclTran(period, "t1nststamt") + pclTran(period, "t1usbackpay") +
                           (leavePay ? pclTran(period, "t1usdlvepay") : 0);
        const double local = money("qvmaster", "m1", kPclNssaOne, "m1salary") + pclTran(period, "t1backpaysal") +
                             (leavePay ? pclTran(period, "t1zwllvepay") : 0);
        const double rate = double(ctx().periodrate[size_t(period)]);
        return usd / (usd + local / rate);
    }
    // The period's WCIF amounts: the local one the net salary with the back pay and the local
    // leave pay; the US$ one, in a US$-only period the back pay and the local leave pay, in a
    // two-currency period the US$ salary, leave pay and back pay.
    double pclLocalWcif(int period) const
    {
        return pclTran(period, "t1netsal") + pclTran(period, "t1backpaysal") + pclTran(period, "t1zwllvepay");
    }
    double pclUsdWcif(int period) const
    {
        const QString mode = ctx().periodcurrency[size_t(period)];
        if (mode == QLatin1String("A"))
            return pclTran(period, "t1backpaysal") + pclTran(period, "t1zwllvepay");
        if (mode == QLatin1String("N"))
            return 0;
        return pclTran(period, "t1nstsalary") + pclTran(period, "t1usdlvepay") + pclTran(period, "t1usbackpay");
    }
};

// The modes the runs stored for the three periods.
TEST_F(PclNssaRecord, ThePeriodsWereStoredInTheirModes)
{
    ASSERT_FALSE(HasFatalFailure());
    const Context& c = ctx();
    EXPECT_EQ(c.periodcurrency[1], QStringLiteral("N"));
    EXPECT_EQ(c.periodcurrency[2], QStringLiteral("A"));
    EXPECT_EQ(c.periodcurrency[3], QStringLiteral("E"));
    EXPECT_GT(pclCents(pclTran(3, "t1nstsalary")), 0);
    EXPECT_GT(pclCents(pclTran(3, "t1usdnssae")), 0);
    EXPECT_GT(pclWcifRate(), 0);
}

// WCIF by the currency choice and the period's mode: the local WCIF amount is the stored net
// salary with the back pay and local leave pay; the US$ one of a US$-only period its back pay and
// local leave pay, of a two-currency period the stored US$ salary; a US$ report takes the US$
// amount alone; each levy the amount at his council's WCIF rate.
TEST_F(PclNssaRecord, WcifByCurrencyChoiceAndPeriodMode)
{
    ASSERT_FALSE(HasFatalFailure());
    const double rate = pclWcifRate();
    ASSERT_GT(pclCents(pclTran(2, "t1backpaysal")), 0) << "the back pay of the US$-only period";
    ASSERT_GT(pclCents(pclTran(2, "t1zwllvepay")), 0) << "the leave pay of the US$-only period";
    struct Case {
        const char* what;
        int period;
        const char* choice;
        double row1, row6;
    };
    const Case cases[] = {
        {"local", 1, "N", pclLocalWcif(1), 0},
        {"local, US$ report", 1, "Y", 0, 0},
        {"US$ only", 2, "N", pclLocalWcif(2), pclUsdWcif(2)},
        {"US$ only, US$ report", 2, "Y", pclUsdWcif(2), 0},
        {"both", 3, "N", pclLocalWcif(3), pclUsdWcif(3)},
        {"both, US$ report", 3, "Y", pclUsdWcif(3), 0},
    };
    // The stored figures the rule reads: a US$ amount in each period but the local one.
    ASSERT_GT(pclCents(pclUsdWcif(2)), 0);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        pclNssaRecord(historyYear, kPclNssaOne, k.period, k.period, "Both", k.choice);
        EXPECT_TRUE(pclNssaSelected());
        EXPECT_EQ(pclNssaAt(1), pclCents(k.row1));
        EXPECT_EQ(pclNssaAt(2), pclCents(std::round(k.row1 * rate) / 100));
        EXPECT_EQ(pclNssaAt(6), pclCents(k.row6));
        EXPECT_EQ(pclNssaAt(7), pclCents(std::round(k.row6 * rate) / 100));
        EXPECT_EQ(std::llround(double(commonrun().wcifrun21) * 100), pclNssaAt(2));
    }
}

// NSSA by the currency box, the period's mode and the pay frequency: the stored insurable
// earnings (a two-currency period's split by the US$ share of its salaries at the period's rate
// under "ZWG" or "US$"), the stored contributions of the box's currency, and, paid monthly under
// "ZWG" or "US$", the contribution worked out at the company's rates on top.
TEST_F(PclNssaRecord, NssaByBoxModeAndFrequency)
{
    ASSERT_FALSE(HasFatalFailure());
    const double nssa = pclNssaRate();
    auto both = [&](int p) { return pclTran(p, "t1nssae") + pclTran(p, "t1nssac"); };
    auto usd = [&](int p) { return pclTran(p, "t1usdnssae") + pclTran(p, "t1usdnssac"); };
    // The current period is 4 of 2025: the split leaves the leave pay out.
    ASSERT_LT(ctx().c2period, 11);
    const double share = pclUsdShare(3, false), rate3 = double(ctx().periodrate[3]);
    const double zwgPart = std::round((1 - share) * pclTran(3, "t1nssai") * 100) / 100;
    const double usdPart = std::round(pclTran(3, "t1nssai") * share / rate3 * 100) / 100;
    ASSERT_GT(share, 0);
    ASSERT_LT(share, 1);
    struct Case {
        const char* what;
        int from, to;
        const char* box;
        const char* paid;
        double row3, row4, row5;
    };
    const Case cases[] = {
        // "ZWG" over a US$-only period: no contributions in the row, but he is printed.
        {"ZWG, US$ only, weekly", 2, 2, "ZWG", "W", pclTran(2, "t1nssai"), 0, 0},
        {"ZWG, US$ only, monthly", 2, 2, "ZWG", "M", pclTran(2, "t1nssai"), 0, std::round(pclTran(2, "t1nssai") * nssa) / 100},
        {"Both, local", 1, 1, "Both", "W", pclTran(1, "t1nssai"), both(1), 0},
        {"Both, US$ only", 2, 2, "Both", "W", pclTran(2, "t1nssai"), 0, both(2)},
        {"Both, both currencies", 3, 3, "Both", "W", pclTran(3, "t1nssai"), both(3), usd(3)},
        {"ZWG, both currencies", 3, 3, "ZWG", "W", zwgPart, both(3), 0},
        {"ZWG, both currencies, monthly", 3, 3, "ZWG", "M", zwgPart, both(3), std::round(zwgPart * nssa) / 100},
        {"US$, both currencies", 3, 3, "US$", "W", usdPart, usd(3), 0},
        {"US$, US$ only", 2, 2, "US$", "W", pclTran(2, "t1nssai"), both(2), 0},
        // Over the range the insurable earnings are those of the last period, not a sum.
        {"Both, range", 1, 3, "Both", "W", pclTran(3, "t1nssai"), both(1) + both(3), both(2) + usd(3)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ctx().c2paid = QLatin1String(k.paid);
        pclNssaRecord(historyYear, kPclNssaOne, k.from, k.to, k.box);
        EXPECT_TRUE(pclNssaSelected());
        EXPECT_EQ(pclNssaAt(3), pclCents(k.row3));
        EXPECT_EQ(pclNssaAt(4), pclCents(k.row4));
        EXPECT_EQ(pclNssaAt(5), pclCents(k.row5));
    }
}

// The US$ leave pay of a two-currency period of 2025 counts in the NSSA split from period 11 on:
// before it the split leaves the leave pay out of both currencies' earnings.
TEST_F(PclNssaRecord, LeavePayLeftOutIn2025BeforePeriodEleven)
{
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(historyYear, 2025);
    ASSERT_GT(pclCents(pclTran(3, "t1usdlvepay")), 0) << "the US$ leave pay of the two-currency period";
    const double rate = double(ctx().periodrate[3]), nssai = pclTran(3, "t1nssai");
    auto usdPart = [&](bool leavePay) { return pclCents(std::round(nssai * pclUsdShare(3, leavePay) / rate * 100) / 100); };
    ASSERT_NE(usdPart(true), usdPart(false));
    ctx().c2paid = QStringLiteral("W");
    for (const int current : {11, 10}) {
        SCOPED_TRACE(current);
        ctx().c2period = current;
        pclNssaRecord(historyYear, kPclNssaOne, 3, 3, "US$");
        EXPECT_EQ(pclNssaAt(3), usdPart(current >= 11));
    }
}

// Only a personal record of type "N" (as Personal Details saves it) makes him a consultant, who
// adds nothing to any row and is not selected: not a lower-case "n", another type, an empty type
// or no personal record at all, nor another employee's "N".
TEST_F(PclNssaRecord, ConsultantByTheEmployeesOwnTypeAddsNothing)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString other = QStringLiteral("    2");
    createEmployee(other, ppt, QStringLiteral("Rudo"));
    exec(QStringLiteral("delete from qvpersonal where p6comp = 'ABC' and p6number = ?"), {other});
    exec(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6etype) values ('ABC', ?, 'N')"), {other});
    struct Case {
        const char* what;
        QVariant type;   // invalid: no personal record
        bool consultant;
    } cases[] = {
        {"N", QStringLiteral("N"), true},          {"n", QStringLiteral("n"), false},
        {"P", QStringLiteral("P"), false},         {"F", QStringLiteral("F"), false},
        {"null", QVariant(QMetaType(QMetaType::QString)), false}, {"no record", QVariant(), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        exec(QStringLiteral("delete from qvpersonal where p6comp = 'ABC' and p6number = ?"), {kPclNssaOne});
        if (k.type.isValid())
            exec(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6etype) values ('ABC', ?, ?)"), {kPclNssaOne, k.type});
        dm().ibquorin.commit();
        pclNssaRecord(historyYear, kPclNssaOne, 1, 3, "Both");
        EXPECT_EQ(pclNssaSelected(), !k.consultant);
        // The WCIF amounts of the range add up, period by period.
        EXPECT_EQ(pclNssaAt(1), k.consultant ? 0 : pclCents(pclLocalWcif(1) + pclLocalWcif(2) + pclLocalWcif(3)));
        if (k.consultant) {
            for (int r = 1; r <= 20; ++r)
                EXPECT_EQ(pclNssaAt(r), 0) << r;
            EXPECT_EQ(std::llround(double(commonrun().wcifrun21) * 100), 0);
        }
    }
}

// The split by currency: no NSSA earnings in either currency give a US$ share of 0, not 0 / 0; a
// period without a cross rate cannot be split and the run stops naming it.
TEST_F(PclNssaRecord, SplitGuards)
{
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(double(nssaUsdShare(0, 0, 25)), 0);
    ctx().c2paid = QStringLiteral("W");
    // Farai's two-currency period: no salary, leave pay or back pay in either currency.
    const double none = num(QStringLiteral("select t1salary + t1nstsalary + t1backpaysal + t1usbackpay + t1usdlvepay + t1zwllvepay + t1nststamt "
                                           "from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = 3"),
                            {kPclNssaAllowanceOnly, historyYear});
    ASSERT_EQ(pclCents(none), 0);
    ASSERT_GT(num(QStringLiteral("select t1nssae from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = 3"),
                  {kPclNssaAllowanceOnly, historyYear}),
              0)
        << "NSSA of his allowance";
    pclNssaRecord(historyYear, kPclNssaAllowanceOnly, 3, 3, "US$");
    EXPECT_FALSE(std::isnan(double(commonrun().rowamt[3])));
    EXPECT_EQ(pclNssaAt(3), 0);
    ctx().periodrate[3] = 0;
    try {
        pclNssaRecord(historyYear, kPclNssaOne, 3, 3, "ZWG");
        ADD_FAILURE() << "not refused";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("period 3 of %1").arg(historyYear))) << e.what();
    }
}

// Tax year 2024, its first period paid in ZWL: the period's local WCIF amount and contributions
// restated in ZWG at the fixed rate of the changeover when the period keeps no rate of its own,
// at its own rate when it does.
class PclNssaZwl : public qvtest::PayRunCompany<> {};

TEST_F(PclNssaZwl, ZigPeriodsOf2024RescaledAtTheFixedRateWithoutOne)
{
    zwlCompany2024([&] { createEmployee(kPclNssaOne, ppt, QStringLiteral("Tendai")); },
                   [&](double factor) { setSalary(kPclNssaOne, 1000 * factor, 0, QStringLiteral("m1pmethod = 'C'")); });
    if (HasFatalFailure())
        return;
    ASSERT_EQ(zwlClosed.size(), 1u);
    const int zwl = zwlClosed.front();
    auto tran = [&](const char* column) {
        return num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2024 and t1period = ?").arg(QLatin1String(column)),
                   {kPclNssaOne, zwl});
    };
    ASSERT_GT(tran("t1netsal"), 1000000) << "paid in ZWL";
    ASSERT_GT(tran("t1nssae"), 0);
    auto restated = [](double v, double rate) { return pclCents(std::round(v / rate * 100) / 100); };
    for (const double own : {0.0, kZwlPerZwg / 2}) {
        SCOPED_TRACE(own);
        ctx().periodconvrate[size_t(zwl)] = own;
        const double rate = own > 0 ? own : kZwlPerZwg;
        pclNssaRecord(2024, kPclNssaOne, zwl, zwl, "Both");
        EXPECT_TRUE(pclNssaSelected());
        EXPECT_EQ(pclNssaAt(1), restated(tran("t1netsal"), rate));
        EXPECT_EQ(pclNssaAt(4), restated(tran("t1nssae"), rate) + restated(tran("t1nssac"), rate));
    }
}

} // namespace
