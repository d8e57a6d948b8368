// Range and current reports over a history the pay run made in each payment currency the company
// can choose (local only, US$ only, both): a company made by the take-on run, employees through
// their own routine (short time, a local medical aid, a US$ one, funeral insurance), two periods
// paid by pay generation and closed by the pay update and a third generated; each report's lines
// and totals against what the run stored for the same range and currency.
#include "common/sharedvars.h"
#include "reports/common/commonrun.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "support/payruncompany.h"

#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class ModeRangeReports : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    QString mode() const { return QString::fromLatin1(GetParam()); }

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode());
        if (HasFatalFailure())
            return;
        const bool both = mode() == QLatin1String("E");
        // Short time of two days and one day in the first period; the third employee none.
        staff(QStringLiteral("    1"), QStringLiteral("Rudo"), 22000, both ? 440 : 0, QStringLiteral("m1stime = 2"));
        staff(QStringLiteral("    2"), QStringLiteral("Farai"), 11000, both ? 220 : 0, QStringLiteral("m1stime = 1"));
        staff(QStringLiteral("    3"), QStringLiteral("Chipo"), 15000, 0, QStringLiteral("m1stime = 0"));
        exec(QStringLiteral("update qvmaster set m1paymedaid = 'A', m1medmember = 'Y', m1self = 'Y' where m1comp = 'ABC' and m1number = '    1'"));
        exec(QStringLiteral("update qvmoney set m2medaide = 20, m2medaiddep = 5, m2medaidc = 30 where m2comp = 'ABC' and m2number = '    1'"));
        setUsdMedicalAid(QStringLiteral("    2"), 7, 9);
        // Funeral insurance worked automatically as a share of the salary after short time (the
        // Company Parameters' percentages, 0.5 the employee's and 0.25 the company's), for the two
        // employees who take it.
        exec(QStringLiteral("update qvparam set p7autofun = 'Y', p7fune = 0.5, p7func = 0.25 where p7comp = 'ABC'"));
        exec(QStringLiteral("update qvmaster set m1deductfun = case when m1number = '    3' then 'N' else 'Y' end where m1comp = 'ABC'"));
        // The second period's short time, entered again as the pay update clears it at each close.
        payHistory(2, {}, [](int) {
            exec(QStringLiteral("update qvmaster set m1stime = 1 where m1comp = 'ABC' and m1number = '    1'"));
            exec(QStringLiteral("update qvmaster set m1stime = 3 where m1comp = 'ABC' and m1number = '    2'"));
        });
        if (HasFatalFailure())
            return;
        // A second company in the same file with the same number and a short time of 7,777: the
        // take-on gives each company a file of its own, so no run makes these rows.
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1ppt, m1current, m1absent, m1endyr, m1enddm) "
                            "values ('XYZ', '    1', 'Moyo', 'Other', ?, 'Y', 'N', 0, 0)"),
             {ppt});
        for (int p : closedPeriods)
            // The second company's row: no run writes a second company into this file.
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1stamt, t1nststamt) "
                                "values ('XYZ', '    1', ?, ?, ?, 7777, 7777)"),
                 {historyYear, p, historyYear});
        dm().ibquorin.commit();
    }

    void staff(const QString& number, const QString& first, double zwg, double usd, const QString& more)
    {
        createEmployee(number, ppt, first);
        setSalary(number, zwg, usd, QStringLiteral("m1pmethod = 'C', ") + more);
    }

    // The PDF lines of report `reportno` in scope `scope` ("P" the range, "C" the current period).
    QStringList report(int reportno, const QString& scope, QString* all, const CommonRunBoxes& boxes = {})
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = scope;
        c.printmode = QStringLiteral("F");
        vars().firstemp.clear();
        vars().lastemp.clear();
        vars().outfilename = QStringLiteral("ABC Range.csv");
        vars().outfilepath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC Range.csv"));
        dialogs->clear();
        if (!runCommonReport(boxes)) {
            *all = dialogs->texts().join(QLatin1Char('|'));
            return {};
        }
        const QStringList lines = qvtest::pdfLines(repvars().pdffile);
        *all = lines.join(QLatin1Char('\n'));
        return lines;
    }
    // Over the closed periods, or up to period `to`.
    QStringList rangeReport(int reportno, QString* all, int to = 0, const CommonRunBoxes& boxes = {})
    {
        Context& c = ctx();
        c.viewyear = historyYear;
        c.fromperiod = closedPeriods.front();
        c.toperiod = to ? to : closedPeriods.back();
        return report(reportno, QStringLiteral("P"), all, boxes);
    }
    double tranSum(const char* column, const QString& number)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period between ? and ?")
                       .arg(QLatin1String(column)),
                   {number, historyYear, closedPeriods.front(), closedPeriods.back()});
    }
    static QString amount(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }
    static QStringList body(const QStringList& lines)
    {
        QStringList out;
        for (const QString& l : lines)
            if (l.contains(QLatin1String("Moyo ")) || l.contains(QLatin1String("Totals")))
                out << l;
        return out;
    }
};

// Short time (96) over the two closed periods: a line for each employee with short time, his
// local and US$ short time as the pay update posted them, and the totals their sums; over a range
// paid in US$ only one column, the US$ one, which is where such a run posts it. The generated
// third period has no history yet: a range that takes it in prints the same. Run twice, the same.
TEST_P(ModeRangeReports, ShortTimePrintsWhatThePayUpdatePosted)
{
    const bool usdOnly = mode() == QLatin1String("A");
    const QString n1 = QStringLiteral("    1"), n2 = QStringLiteral("    2");
    // By hand: two days then one of 22 off 22,000 (and 440 US$), one day then three off 11,000
    // (and 220 US$).
    EXPECT_EQ(cents(tranSum("t1stamt", n1)), cents(2000 + 1000));
    EXPECT_EQ(cents(tranSum("t1stamt", n2)), cents(500 + 1500));
    if (mode() == QLatin1String("E")) {
        EXPECT_EQ(cents(tranSum("t1nststamt", n1)), cents(40 + 20));
        EXPECT_EQ(cents(tranSum("t1nststamt", n2)), cents(10 + 30));
    } else {
        EXPECT_EQ(cents(tranSum("t1nststamt", n1) + tranSum("t1nststamt", n2)), 0);
    }

    QStringList expected;
    double local = 0, usd = 0;
    for (const auto& [number, first] : {std::pair{n1, "Rudo"}, std::pair{n2, "Farai"}}) {
        const double l = tranSum("t1stamt", number), u = tranSum("t1nststamt", number);
        local += l;
        usd += u;
        const QString grade = text("qvmaster", "m1", number, "m1grade");
        const QString id = text("qvmaster", "m1", number, "m1idno").simplified();
        QString line = QStringLiteral("%1 Moyo %2 %3 %4 %5").arg(number.trimmed(), QLatin1String(first), grade, id, amount(l));
        if (!usdOnly)
            line += QLatin1Char(' ') + amount(u);
        expected << line;
    }
    const QString sums = usdOnly ? amount(local) : amount(local) + QLatin1Char(' ') + amount(usd);
    expected << QStringLiteral("Pay Point Totals ") + sums << QStringLiteral("Company Totals ") + sums;

    QString all;
    const QStringList got = body(rangeReport(96, &all));
    EXPECT_EQ(got, expected) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("YTD Short Time Report"))) << all.toStdString();
    EXPECT_EQ(all.contains(QLatin1String("ZWG Amount US$ Amount")), !usdOnly) << all.toStdString();
    EXPECT_EQ(all.contains(QLatin1String("ZWG Amount")), !usdOnly) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("Chipo"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("7,777")) || all.contains(QLatin1String("Other"))) << all.toStdString();
    QString again;
    EXPECT_EQ(body(rangeReport(96, &again)), got);
    QString withOpen;
    EXPECT_EQ(body(rangeReport(96, &withOpen, openPeriod)), got) << withOpen.toStdString();
}

// The medical aid (93) over the two closed periods: the member's employee, dependants' and
// company contributions the pay update posted, their total, the totals their sums; a member whose
// aid is in US$ only is not in this local list.
TEST_P(ModeRangeReports, MedicalAidPrintsWhatThePayUpdatePosted)
{
    const QString n1 = QStringLiteral("    1");
    const double e = tranSum("t1medaide", n1), d = tranSum("t1medaiddep", n1), co = tranSum("t1medaidc", n1);
    // By hand: 20, 5 and 30 a period.
    EXPECT_EQ(cents(e), cents(40));
    EXPECT_EQ(cents(d), cents(10));
    EXPECT_EQ(cents(co), cents(60));
    if (mode() == QLatin1String("E"))
        EXPECT_EQ(cents(tranSum("t1nstmedaide", QStringLiteral("    2"))), cents(14));
    const QString sums = QStringList{amount(e), amount(d), amount(co), amount(e + d + co)}.join(QLatin1Char(' '));
    QString all;
    const QStringList got = body(rangeReport(93, &all));
    EXPECT_EQ(got, (QStringList{QStringLiteral("1 Moyo Rudo CIM 01/06/1985 ") + sums, QStringLiteral("Pay Point Totals ") + sums,
                                QStringLiteral("Company Totals ") + sums}))
        << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("Farai"))) << all.toStdString();
}

// The payroll summary by period (2) over the two closed periods: each employee's salary after
// short time, allowances, gross, PAYE, deductions and net as the pay update posted them, in each
// currency the range paid; the pay point and company totals the sums of the lines.
TEST_P(ModeRangeReports, PayrollSummaryPrintsWhatThePayUpdatePosted)
{
    const bool both = mode() == QLatin1String("E");
    struct Who {
        QString number;
        const char* first;
    };
    const Who staff[] = {{QStringLiteral("    1"), "Rudo"}, {QStringLiteral("    2"), "Farai"}, {QStringLiteral("    3"), "Chipo"}};
    // The printed columns, each the sum of stored history columns.
    const std::vector<QStringList> columns =
        both ? std::vector<QStringList>{{QStringLiteral("t1nstsalary")}, {QStringLiteral("t1nstearn")}, {QStringLiteral("t1nstgross")},
                                        {QStringLiteral("t1nstpaye")},   {QStringLiteral("t1nstdedns"), QStringLiteral("t1nstodedns")},
                                        {QStringLiteral("t1nstnet")},    {QStringLiteral("t1netsal")},
                                        {QStringLiteral("t1allows")},    {QStringLiteral("t1gross")},
                                        {QStringLiteral("t1paye")},      {QStringLiteral("t1dedns"), QStringLiteral("t1odedns")},
                                        {QStringLiteral("t1net")}}
             : std::vector<QStringList>{{QStringLiteral("t1netsal")}, {QStringLiteral("t1allows")}, {QStringLiteral("t1gross")},
                                        {QStringLiteral("t1ben")},    {QStringLiteral("t1gross"), QStringLiteral("t1ben")},
                                        {QStringLiteral("t1paye")},   {QStringLiteral("t1dedns")},
                                        {QStringLiteral("t1odedns")}, {QStringLiteral("t1net")},
                                        {QStringLiteral("t1net"), QStringLiteral("t1ben")}};
    QStringList expected;
    std::vector<double> totals(columns.size(), 0);
    for (const Who& w : staff) {
        QStringList line{w.number.trimmed(), QLatin1String(w.first), QStringLiteral("Moyo")};
        for (size_t i = 0; i < columns.size(); ++i) {
            double v = 0;
            for (const QString& col : columns[i]) v += tranSum(col.toLatin1().constData(), w.number);
            totals[i] += v;
            line << amount(v);
        }
        expected << line.join(QLatin1Char(' '));
    }
    QStringList sums;
    for (double t : totals) sums << amount(t);
    expected << QStringLiteral("Pay Point Totals ") + sums.join(QLatin1Char(' ')) << QStringLiteral("Company Totals ") + sums.join(QLatin1Char(' '));
    QString all;
    QStringList got;
    for (const QString& l : rangeReport(2, &all))
        if (l.contains(QLatin1String(" Moyo ")) || l.contains(QLatin1String("Totals")))
            got << l;
    EXPECT_EQ(got, expected) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Employees in Company 3"))) << all.toStdString();
    EXPECT_TRUE(all.contains(mode() == QLatin1String("A")   ? QLatin1String("US$ Payroll by Period")
                             : mode() == QLatin1String("N") ? QLatin1String("ZWG Payroll by Period")
                                                            : QLatin1String("Paid in Both Currencies")))
        << all.toStdString();
}

// Funeral insurance (25): over the two closed periods each taker's employee and company shares
// the pay update posted (with his salary when asked for), and for the generated third period those
// of its month-to-date record with his policy number; the totals the sums of the lines; the
// employee who does not take it is not listed.
TEST_P(ModeRangeReports, FuneralPrintsWhatTheRunsStored)
{
    // The policy numbers as the Personal Details screen keeps them.
    exec(QStringLiteral("update qvpersonal set p6policy = 'POL' || trim(p6number) where p6comp = 'ABC'"));
    dm().ibquorin.commit();
    struct Who {
        QString number;
        const char* first;
        double netsal[3];   // the salary after short time of each period, by hand
    };
    const Who takers[] = {{QStringLiteral("    1"), "Rudo", {20000, 21000, 21000}}, {QStringLiteral("    2"), "Farai", {10500, 9500, 9500}}};
    for (bool salary : {false, true}) {
        QStringList expected;
        double tSal = 0, tE = 0, tC = 0;
        for (const Who& w : takers) {
            const double e = tranSum("t1fune", w.number), co = tranSum("t1func", w.number), sal = tranSum("t1salary", w.number);
            EXPECT_EQ(cents(e), cents((w.netsal[0] + w.netsal[1]) * 0.005)) << w.first;
            EXPECT_EQ(cents(co), cents((w.netsal[0] + w.netsal[1]) * 0.0025)) << w.first;
            tSal += sal;
            tE += e;
            tC += co;
            QStringList line{w.number.trimmed(), QStringLiteral("Moyo"), QLatin1String(w.first), text("qvmaster", "m1", w.number, "m1grade"),
                             text("qvmaster", "m1", w.number, "m1idno").simplified()};
            if (salary)
                line << amount(sal);
            line << amount(e) << amount(co) << amount(e + co);
            expected << line.join(QLatin1Char(' '));
        }
        const QString sums = (salary ? amount(tSal) + QLatin1Char(' ') : QString()) + amount(tE) + QLatin1Char(' ') + amount(tC) + QLatin1Char(' ') +
                             amount(tE + tC);
        expected << QStringLiteral("Pay Point Totals ") + sums << QStringLiteral("Company Totals ") + sums;
        CommonRunBoxes boxes;
        if (salary)
            boxes.boxes.cmbsalary = QStringLiteral("Yes");
        QString all;
        EXPECT_EQ(body(rangeReport(25, &all, 0, boxes)), expected) << salary << "\n" << all.toStdString();
        EXPECT_TRUE(all.contains(QLatin1String("YTD Funeral Insurance Report"))) << all.toStdString();
        EXPECT_FALSE(all.contains(QLatin1String("Chipo")) || all.contains(QLatin1String("Other"))) << all.toStdString();
    }

    // The generated period from its month-to-date records.
    QStringList expected;
    double tE = 0, tC = 0;
    for (const Who& w : takers) {
        const double e = num(QStringLiteral("select m3fune from qvmtd where m3comp = 'ABC' and m3number = ?"), {w.number});
        const double co = num(QStringLiteral("select m3func from qvmtd where m3comp = 'ABC' and m3number = ?"), {w.number});
        EXPECT_EQ(cents(e), cents(w.netsal[2] * 0.005)) << w.first;
        EXPECT_EQ(cents(co), cents(w.netsal[2] * 0.0025)) << w.first;
        tE += e;
        tC += co;
        expected << QStringList{w.number.trimmed(), QStringLiteral("Moyo"), QLatin1String(w.first), text("qvmaster", "m1", w.number, "m1grade"),
                                text("qvmaster", "m1", w.number, "m1idno").simplified(), QStringLiteral("POL") + w.number.trimmed(),
                                amount(e + co), amount(e), amount(co)}
                        .join(QLatin1Char(' '));
    }
    const QString sums = amount(tE + tC) + QLatin1Char(' ') + amount(tE) + QLatin1Char(' ') + amount(tC);
    expected << QStringLiteral("Employees 2 Pay Point Totals ") + sums << QStringLiteral("Employees 2 Company Totals ") + sums;
    QString all;
    EXPECT_EQ(body(report(25, QStringLiteral("C"), &all)), expected) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Current Funeral Insurance Report"))) << all.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeRangeReports, ::testing::Values("N", "A", "E"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             return QLatin1String(i.param) == QLatin1String("N")   ? std::string("LocalOnly")
                                    : QLatin1String(i.param) == QLatin1String("A") ? std::string("UsdOnly")
                                                                                   : std::string("Both");
                         });

} // namespace
