// The pay run of a company made by the take-on run, on what marks the run of the period: a separate
// allowance run taxes its allowance as the company's separate-bonus switch says, a run switch that
// was never set is an ordinary run, the payment analysis of the pay points counts each net (local
// and US$) once, and the pay update after an allowance run posts its rounding once into the year.
#include "periods/payupdate.h"
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <vector>

using namespace qv;

namespace {

const QString kEmployee = QStringLiteral("00001");

class PayRunSeparate : public qvtest::PayRunCompany<> {
protected:
    void makeCompany(const QString& mode)
    {
        takeOnCompany();
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvparam set p7flag122 = ? where p7comp = 'ABC'"), {mode});
        employee(QStringLiteral("00001"), 30000, 0);
        earn(QStringLiteral("00001"), 1, 4, 10000);
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    void employee(const QString& number, double zwg, double usd)
    {
        createEmployee(number, ppt);
        setSalary(number, zwg, usd, QStringLiteral("m1pmethod = 'C'"));
    }
    void earn(const QString& number, int seq, int code, double amt, const QString& curr = QStringLiteral("N"))
    {
        addEarning(number, seq, code, amt, 0, curr);
    }
    PayGenOutcome run()
    {
        const PayGenOutcome out = startRun();
        dm().ibquorin.commit();
        return out;
    }
    // The rows the run writes for the company, each as text, sorted.
    static QStringList snapshot()
    {
        QStringList out;
        for (const auto& t : {std::pair{"QVPAYE", "P2"}, {"QVMTD", "M3"}, {"QVMONEY", "M2"}, {"QVPMASTER", "P5"}, {"QVCONTROL", "C6"},
                              {"QVCOTOTS", "C7"}}) {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from %1 where %2comp = 'ABC'").arg(QLatin1String(t.first), QLatin1String(t.second)));
            while (q.next()) {
                QStringList cols;
                for (int i = 0; i < q.record().count(); ++i) {
                    const QString name = q.record().fieldName(i);
                    if (name == QLatin1String("C7STARTTIME") || name == QLatin1String("C7ENDTIME"))
                        continue;
                    cols << name + QLatin1Char('=') + q.value(i).toString();
                }
                out << QString::fromLatin1(t.first) + QLatin1Char(' ') + cols.join(QLatin1Char('|'));
            }
        }
        out.sort();
        return out;
    }
};

// A separate allowance run (C2F6 "1": allowance code 71 alone) of a local-currency company, period
// 1 of 2025, 12 pays left; the employee's salary is 30,000.00 and the run pays him an award of
// 22,500.00 under code 71, which the run treats as the period's bonus with its tax-free part.
// By hand:
//   the 2025 tax-free bonus limit is the tax table's US$ 700.00 at the period's rate of 25,
//   17,500.00: tax-free 17,500.00, taxable 5,000.00
//   a separate run takes no NSSA or pension, so the year's income it forecasts is the salary,
//   12 x 30,000.00 = 360,000.00, plus the taxable bonus: taxable income 365,000.00
//   band tax (2025 ZWG bands made annual: 0 % to 33,600; 20 % to 100,800; 25 % to 336,000; 30 % to
//   672,000) = 67,200 x 20 % + 235,200 x 25 % + 29,000 x 30 % = 13,440 + 58,800 + 8,700 = 80,940.00
// The company's separate-bonus switch says whether the run taxes the award: "N" leaves it untaxed
// here (the next ordinary run's forecast of the year takes it up); "Y", "X" or no choice at all tax
// its taxable part in the run as irregular income, with 3 % AIDS levy on that tax:
//   the taxable income less the taxable 5,000.00: 360,000.00, band tax
//   67,200 x 20 % + 235,200 x 25 % + 24,000 x 30 % = 13,440 + 58,800 + 7,200 = 79,440.00
//   irregular PAYE 80,940.00 - 79,440.00 = 1,500.00; levy 45.00; PAYE of the run 1,545.00
// The run deducts that tax alone, all of it local: the local PAYE and levy are the run's, the US$
// ones 0, and the PAYE over both currencies in US$ is 1,545.00 / 25 = 61.80. Nothing of the
// regular PAYE of the period (6,947.35 with its levy 202.35) is left in the records.
TEST_F(PayRunSeparate, TheAllowanceOfASeparateRunIsTaxedAsIrregularIncomeAsTheCompanySwitchSays)
{
    struct Case {
        QVariant sepbonus;
        bool taxed;
    };
    const Case cases[] = {{QStringLiteral("Y"), true}, {QVariant(), true}, {QStringLiteral("X"), true}, {QStringLiteral("N"), false}};
    makeCompany(QStringLiteral("N"));
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1reg, a1clear, a1rate) "
                        "values ('ABC', 71, 'Performance Award', 'Award', 'T', 'N', 'Y', 0)"));
    exec(QStringLiteral("delete from qvearn where e2comp = 'ABC'"));
    earn(kEmployee, 1, 71, 22500);
    dm().ibquorin.commit();
    for (const Case& k : cases) {
        SCOPED_TRACE("c2sepbonus " + k.sepbonus.toString().toStdString());
        exec(QStringLiteral("update qvcompany set c2f6 = '1', c2sepbonus = ? where c2comp = 'ABC'"), {k.sepbonus});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(ctx().c2f6value, 71);
        ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        expectMoney(kEmployee, {
            {"QVPAYE", "P2", "P2BONUS", 22500.00}, {"QVPAYE", "P2", "P2CTAXFREEB", 17500.00}, {"QVPAYE", "P2", "P2CTBONUS", 5000.00},
            {"QVPAYE", "P2", "P2TAXABLEBONUS", 5000.00}, {"QVPAYE", "P2", "P2EXPGROSS", 365000.00},
            {"QVPAYE", "P2", "P2TAXABLE", 365000.00}, {"QVPAYE", "P2", "P2PAYEBEFORE", 80940.00},
            {"QVPAYE", "P2", "P2GROSS", 22500.00}, {"QVMTD", "M3", "M3GROSS", 22500.00}, {"QVPMASTER", "P5", "P5GROSS", 22500.00},
        });
        const double irregular = k.taxed ? 1500.00 : 0, levy = k.taxed ? 45.00 : 0, paye = irregular + levy;
        const double allcurrencies = k.taxed ? 61.80 : 0;
        // His PAYE is the run's only deduction: no salary, no NSSA.
        expectMoney(kEmployee, {
            {"QVPAYE", "P2", "P2IREGPAYE", irregular}, {"QVPAYE", "P2", "P2AIDS", levy}, {"QVPAYE", "P2", "P2PAYE", paye},
            {"QVMTD", "M3", "M3PAYE", paye}, {"QVMTD", "M3", "M3RTGSPAYE", paye}, {"QVMTD", "M3", "M3NSTPAYE", 0},
            {"QVMTD", "M3", "M3AIDS", levy}, {"QVMTD", "M3", "M3RTAIDS", levy}, {"QVMTD", "M3", "M3NSTAIDS", 0},
            {"QVMTD", "M3", "M3NSTALLPAYE", allcurrencies}, {"QVMTD", "M3", "M3NSTPORTION", 0},
            {"QVMONEY", "M2", "M2RTPAYE", paye}, {"QVMONEY", "M2", "M2AIDS", levy},
            {"QVMONEY", "M2", "M2NSTALLPAYE", allcurrencies}, {"QVMONEY", "M2", "M2NSTPORTION", 0},
            {"QVMTD", "M3", "M3NET", 22500.00 - paye}, {"QVPAYE", "P2", "P2NET", 22500.00 - paye},
            {"QVPMASTER", "P5", "P5PAYE", paye}, {"QVPMASTER", "P5", "P5NET", 22500.00 - paye},
            {"QVMTD", "M3", "M3SALARY", 0}, {"QVMTD", "M3", "M3NSSAE", 0},
        });
        EXPECT_EQ(text("QVPMASTER", "P5", kEmployee, "P5SEPBONUS"), QStringLiteral("Y"));
        // The run leaves the switch as it read it (no choice reads "Y").
        EXPECT_EQ(scalar(QStringLiteral("select c2sepbonus from qvcompany where c2comp = 'ABC'")).toString().trimmed(),
                  k.sepbonus.isNull() ? QStringLiteral("Y") : k.sepbonus.toString());
    }
}

// The same run in a company paying wholly in US$ (mode "A"): the employee's salary is US$ 500.00
// and the run pays him an award of US$ 500.00. The run's tax sits wholly on the US$ side.
// By hand (2025 US$ bands made annual: 0 % to 1,200; 20 % to 3,600; 25 % to 12,000; 30 % to 24,000):
//   the year's income the run forecasts is 12 x 500.00 = 6,000.00 (band tax 480.00 + 600.00 =
//   1,080.00), in the 25 % band, as is that income less the award (5,500.00): irregular PAYE
//   500.00 x 25 % = 125.00, levy 3.75, PAYE 128.75
//   US$ PAYE, the US$ portion and the PAYE over both currencies 128.75, its levy 3.75; the local
//   PAYE and levy 0; the company-currency PAYE of mode "A" is the US$ PAYE.
TEST_F(PayRunSeparate, TheTaxOfASeparateRunOfAUsdCompanyIsAllUsd)
{
    makeCompany(QStringLiteral("A"));
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1reg, a1clear, a1rate) "
                        "values ('ABC', 71, 'Performance Award', 'Award', 'T', 'N', 'Y', 0)"));
    exec(QStringLiteral("delete from qvearn where e2comp = 'ABC'"));
    exec(QStringLiteral("update qvmaster set m1salary = 500, m1rate = 22.7273, m1lrate = 22.7273 where m1comp = 'ABC'"));
    earn(kEmployee, 1, 71, 500);
    exec(QStringLiteral("update qvcompany set c2f6 = '1', c2sepbonus = 'Y' where c2comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    expectMoney(kEmployee, {
        {"QVPAYE", "P2", "P2TAXABLE", 6000.00}, {"QVPAYE", "P2", "P2PAYEBEFORE", 1080.00},
        {"QVPAYE", "P2", "P2IREGPAYE", 125.00}, {"QVPAYE", "P2", "P2AIDS", 3.75}, {"QVPAYE", "P2", "P2PAYE", 128.75},
        {"QVMTD", "M3", "M3PAYE", 128.75}, {"QVMTD", "M3", "M3NSTPAYE", 128.75}, {"QVMTD", "M3", "M3RTGSPAYE", 0},
        {"QVMTD", "M3", "M3AIDS", 3.75}, {"QVMTD", "M3", "M3NSTAIDS", 3.75}, {"QVMTD", "M3", "M3RTAIDS", 0},
        {"QVMTD", "M3", "M3NSTALLPAYE", 128.75}, {"QVMTD", "M3", "M3NSTPORTION", 128.75},
        {"QVMONEY", "M2", "M2RTPAYE", 0}, {"QVMONEY", "M2", "M2AIDS", 3.75},
        {"QVMONEY", "M2", "M2NSTALLPAYE", 128.75}, {"QVMONEY", "M2", "M2NSTPORTION", 128.75},
        {"QVPMASTER", "P5", "P5PAYE", 128.75},
    });
}

// An empty run switch is an ordinary run: the company whose C2F6 was never set pays salaries with
// NSSA and PAYE exactly as one whose switch is "N", and leaves the switch "N".
//   salary 30,000.00, NSSA 4.5 % of the ceiling 17,500.00 = 787.50
//   taxable (30,000.00 - 787.50) x 12 = 350,550.00; band tax 76,605.00 + AIDS 2,298.15 = 78,903.15
//   PAYE 78,903.15 / 12 = 6,575.26
TEST_F(PayRunSeparate, AnEmptyRunSwitchRunsAnOrdinaryRun)
{
    makeCompany(QStringLiteral("N"));
    exec(QStringLiteral("delete from qvearn where e2comp = 'ABC'"));
    dm().ibquorin.commit();
    const auto runWith = [&](const QVariant& f6) {
        exec(QStringLiteral("update qvcompany set c2f6 = ? where c2comp = 'ABC'"), {f6});
        dm().ibquorin.commit();
        EXPECT_TRUE(a003startup());
        EXPECT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        return snapshot();
    };
    const QStringList ordinary = runWith(QStringLiteral("N"));
    for (const QVariant& f6 : {QVariant(), QVariant(QString()), QVariant(QStringLiteral(" "))}) {
        SCOPED_TRACE("c2f6 \"" + f6.toString().toStdString() + "\"");
        const QStringList empty = runWith(f6);
        ASSERT_EQ(empty.size(), ordinary.size());
        for (int i = 0; i < empty.size(); ++i)
            EXPECT_EQ(empty[i].toStdString(), ordinary[i].toStdString());
        expectMoney(kEmployee, {
            {"QVMTD", "M3", "M3SALARY", 30000.00}, {"QVMTD", "M3", "M3NSSAE", 787.50},
            {"QVPAYE", "P2", "P2TAXABLE", 350550.00}, {"QVPAYE", "P2", "P2PAYE", 6575.26},
        });
        EXPECT_EQ(scalar(QStringLiteral("select c2f6 from qvcompany where c2comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"));
    }
}

// A local employee of a two-currency company (mode "E") paid in cash, with a US$ allowance beside
// his local salary and the US$ coinage switch on (q1flag37 "Y"): the pay point's payment analysis
// holds his local net on the local side and his US$ net on the US$ side, each once.
TEST_F(PayRunSeparate, TheLocalAndUsdPaymentTotalsAreTheEmployeesNetsEachOnce)
{
    makeCompany(QStringLiteral("E"));
    exec(QStringLiteral("delete from qvearn where e2comp = 'ABC'"));
    exec(QStringLiteral("update qvmaster set m1salary = 10000, m1nstsal = 300, m1pmethod = 'C', m1nstpmethod = 'C' where m1comp = 'ABC'"));
    exec(QStringLiteral("update qvquest set q1flag25 = 'Y', q1flag37 = 'Y'"));
    exec(QStringLiteral("update qvparam set p7flag68 = 'B' where p7comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    const double net = money("QVMTD", "M3", kEmployee, "M3NET"), usdnet = money("QVMTD", "M3", kEmployee, "M3NSTNET");
    ASSERT_GT(net, 0);
    ASSERT_GT(usdnet, 0);
    const QVariantList key{ppt, ctx().c2taxyear, ctx().c2period};
    const auto cotots = [&](const char* fields) {
        return scalar(QStringLiteral("select %1 from qvcotots where c7comp = 'ABC' and c7ppt = ? and c7taxyear = ? and c7period = ?")
                          .arg(QLatin1String(fields)),
                      key)
            .toDouble();
    };
    const double local = cotots("c7cashamt + c7chqamt + c7bankamt + c7ecoamt + c7textaamt + c7otfrsamt + c7ntframt");
    // The US$ cash figure holds the cheques as well, so the cheque figure is not added again.
    const double usd = cotots("c7nstcashamt + c7nstbankamt + c7nstecoamt + c7nsttextaamt + c7nstotfrsamt");
    EXPECT_EQ(cents(local), cents(net)) << "local payment totals";
    EXPECT_EQ(cents(usd), cents(usdnet)) << "US$ payment totals";
    EXPECT_EQ(cents(cotots("c7nstcashamt")), cents(usdnet)) << "paid in US$ cash";
}

// The pay update after a separate allowance run (C2F6 "1": allowance code 71) of a local company
// whose parameter "Use Rounding for Sep Allowance" (P7FLAG125) is on. Two employees are paid an
// award: 10,000.00 each, left untaxed by the company's separate-bonus switch. Each employee's
// rounding of the period is then put on his month-to-date record as the update is to take it:
// -3.00 for 00001 (rounded down, code 101) and +3.00 for 00002 (rounded up, code 99). The update posts each rounding once: as a line of the
// period (QVYTDALLOW) and once into the year's total of its code (QVYTDEARN), beside the award.
TEST_F(PayRunSeparate, ThePayUpdatePostsTheRoundingOfAnAllowanceRunOnceIntoTheYear)
{
    makeCompany(QStringLiteral("N"));
    const QString kB = QStringLiteral("00002");
    employee(kB, 20000, 0);
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1reg, a1clear, a1rate) "
                        "values ('ABC', 71, 'Performance Award', 'Award', 'T', 'N', 'Y', 0)"));
    exec(QStringLiteral("delete from qvearn where e2comp = 'ABC'"));
    earn(kEmployee, 1, 71, 10000);
    earn(kB, 1, 71, 10000);
    exec(QStringLiteral("update qvcompany set c2f6 = '1', c2sepbonus = 'N' where c2comp = 'ABC'"));
    exec(QStringLiteral("update qvparam set p7flag125 = 'Y' where p7comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    const struct {
        QString number;
        double rounding;
        int code;
    } cases[] = {{kEmployee, -3.00, 101}, {kB, 3.00, 99}};
    for (const auto& k : cases) {
        ASSERT_EQ(text("QVPMASTER", "P5", k.number, "P5SEPBONUS"), QStringLiteral("Y"));
        exec(QStringLiteral("update qvmtd set m3roundall = ?, m3net = m3net + ? where m3comp = 'ABC' and m3number = ?"),
             {k.rounding, k.rounding, k.number});
    }
    dm().ibquorin.commit();
    const int year = ctx().c2taxyear, period = ctx().c2period;

    qv::update::resetPayUpdate();
    dialogs->clear();
    ASSERT_EQ(qv::update::startPayUpdate(), qv::update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.number.toStdString());
        const auto line = [&](int code) {
            return cents(num(QStringLiteral("select coalesce(sum(y1amt), 0) from qvytdallow where y1comp = 'ABC' and y1number = ? "
                                            "and y1year = ? and y1period = ? and y1allow = ?"),
                             {k.number, year, period, code}));
        };
        const auto yearTotal = [&](int code) {
            return cents(num(QStringLiteral("select coalesce(sum(y7amt), 0) from qvytdearn where y7comp = 'ABC' and y7number = ? "
                                            "and y7year = ? and y7allow = ?"),
                             {k.number, year, code}));
        };
        EXPECT_EQ(line(71), cents(10000.00));
        EXPECT_EQ(yearTotal(71), cents(10000.00));
        EXPECT_EQ(line(k.code), cents(k.rounding));
        EXPECT_EQ(yearTotal(k.code), cents(k.rounding)) << "the rounding reaches the year's total of code " << k.code << " once";
    }
}

// The net rounding of the run, local company, one cash-paid employee, rounding amount 5.00. A
// separate allowance run (C2F6 "1": code 71) pays him an award the separate-bonus switch leaves
// untaxed, so his net before rounding is the award itself. The run rounds that net when the
// company rounds the separate allowance (P7FLAG125 "Y"), to the nearest multiple (P7FLAG19 "Y")
// or up; the rounding, up or down, is part of his gross and net and is kept on his month-to-date
// record and his payslip, so that gross less deductions is the net:
//   10,002.40 to the nearest 5.00: 10,000.00, rounding -2.40
//   10,001.20 up to 5.00: 10,005.00, rounding +3.80
//   without P7FLAG125 the award is paid as it is
TEST_F(PayRunSeparate, TheNetOfAnAllowanceRunIsRoundedWhenTheCompanyRoundsItUpOrDown)
{
    struct Case {
        const char* roundsep;
        const char* nearest;
        double award, rounding;
    };
    const Case cases[] = {{"Y", "Y", 10002.40, -2.40}, {"Y", "N", 10001.20, 3.80}, {"N", "Y", 10002.40, 0}};
    makeCompany(QStringLiteral("N"));
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1reg, a1clear, a1rate) "
                        "values ('ABC', 71, 'Performance Award', 'Award', 'T', 'N', 'Y', 0)"));
    exec(QStringLiteral("update qvcompany set c2f6 = '1', c2sepbonus = 'N' where c2comp = 'ABC'"));
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string("p7flag125 ") + k.roundsep + ", p7flag19 " + k.nearest);
        exec(QStringLiteral("delete from qvearn where e2comp = 'ABC'"));
        earn(kEmployee, 1, 71, k.award);
        exec(QStringLiteral("update qvparam set p7roundamt = 5, p7flag19 = ?, p7flag125 = ? where p7comp = 'ABC'"),
             {QString::fromLatin1(k.nearest), QString::fromLatin1(k.roundsep)});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        const double net = k.award + k.rounding;
        expectMoney(kEmployee, {
            {"QVMTD", "M3", "M3ROUNDALL", k.rounding}, {"QVMTD", "M3", "M3NET", net}, {"QVMTD", "M3", "M3GROSS", net},
            {"QVMTD", "M3", "M3TOTDEDNS", 0}, {"QVPMASTER", "P5", "P5NET", net}, {"QVPMASTER", "P5", "P5GROSS", net},
        });
        // The payslip's earnings lines and its rounding line (M3ROUNDALL) add up to the gross it pays.
        double lines = money("QVMTD", "M3", kEmployee, "M3ROUNDALL");
        for (int n = 1; n <= 10; ++n)
            lines += money("QVPAYALLOW", "P3", kEmployee, QStringLiteral("P3AMT%1").arg(n).toLatin1().constData());
        EXPECT_EQ(cents(lines), cents(net)) << "payslip earnings and rounding lines";
    }
}

// An ordinary run rounding to the nearest multiple keeps a rounding down on the month-to-date
// record as it keeps one up: the net of the employee worked without rounding (N) is rounded with
// the rounding amount N - 1.00, which takes 1.00 off it.
TEST_F(PayRunSeparate, ARoundingDownOfAnOrdinaryRunIsKeptOnTheMonthToDateRecord)
{
    makeCompany(QStringLiteral("N"));
    exec(QStringLiteral("update qvparam set p7roundamt = 0, p7flag19 = 'Y' where p7comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    const double unrounded = money("QVMTD", "M3", kEmployee, "M3NET"), gross = money("QVMTD", "M3", kEmployee, "M3GROSS");
    ASSERT_GT(unrounded, 100);
    exec(QStringLiteral("update qvparam set p7roundamt = ? where p7comp = 'ABC'"), {unrounded - 1.00});
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    expectMoney(kEmployee, {{"QVMTD", "M3", "M3ROUNDALL", -1.00}, {"QVMTD", "M3", "M3NET", unrounded - 1.00},
                     {"QVMTD", "M3", "M3GROSS", gross - 1.00}});
    const double m3gross = money("QVMTD", "M3", kEmployee, "M3GROSS"), m3tot = money("QVMTD", "M3", kEmployee, "M3TOTDEDNS");
    EXPECT_EQ(cents(m3gross - m3tot), cents(money("QVMTD", "M3", kEmployee, "M3NET")));
}

// The payslip type "Dot Matrix" ("D"), which the pay generation screen offers, has no layout of its
// own: the Payslips screen prints it bordered, so the pay run prepares bordered payslip records for
// it, the same records as for "Bordered" (the full payslip lines, not the mini layout's).
TEST_F(PayRunSeparate, APayslipTypeWithoutALayoutOfItsOwnGetsTheBorderedRecords)
{
    makeCompany(QStringLiteral("N"));
    const auto runWith = [&](const QString& name) {
        // As the pay generation screen starts the run with the type chosen in its list.
        installPaySteps();
        resetPayGen();
        paygen().payslipname = name;
        dialogs->clear();
        EXPECT_EQ(startPayGeneration(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        QStringList rows = snapshot();
        for (const auto& t : {std::pair{"QVPAYALLOW", "P3"}, {"QVPAYDEDN", "P4"}, {"QVPAYLINE", "P7"}}) {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from %1 where %2comp = 'ABC'").arg(QLatin1String(t.first), QLatin1String(t.second)));
            while (q.next()) {
                QStringList cols;
                for (int i = 0; i < q.record().count(); ++i)
                    cols << q.record().fieldName(i) + QLatin1Char('=') + q.value(i).toString();
                rows << QString::fromLatin1(t.first) + QLatin1Char(' ') + cols.join(QLatin1Char('|'));
            }
        }
        rows.sort();
        return rows;
    };
    const QStringList bordered = runWith(QStringLiteral("Bordered"));
    const QStringList dotMatrix = runWith(QStringLiteral("Dot Matrix"));
    EXPECT_EQ(dotMatrix.join('\n').toStdString(), bordered.join('\n').toStdString());
}

} // namespace
