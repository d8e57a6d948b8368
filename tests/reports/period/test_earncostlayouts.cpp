// Report 2 (the payroll by period) of a company that keeps no cents, over a hand-written history
// beside a second company whose employees have the same numbers and ten times the figures: every
// line the sums of the employee's history rows of the range in whole amounts, the company totals
// the sums of the lines. The same report over the runs' own history, which always keeps cents, is
// in tests/app/reports/test_payrunearncost.cpp; so are the other reports of the costs family. Here too: the
// layout and report object of each request, and the termination reasons as text.
#include "codes/councils.h"
#include "reports/common/commonrun.h"
#include "reports/period/earncostlayouts.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"

#include "common/companytest.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "support/fixtures.h"
#include "reports/amounttexts.h"

#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// 1234.5 -> "1,234.50".
using reporttest::money;
using reporttest::sheetMoney;

// One employee of the hand-written company: his pay point, names and figures (ABC's; XYZ's are ten
// times these).
struct Mtd {
    const char* number;
    const char* ppt;
    const char* first;
    const char* grade;
    double netsal, earnings, ben, paye, dedns, odedns, pensionc, medaidc, nssac, necc, pension2c, func, wcif, wcifamt, mandev,
        stds, lallow, otime;
    double gross() const { return netsal + earnings; }
    double net() const { return gross() - paye - dedns - odedns; }
    double cost() const
    {
        return netsal + earnings + ben + pensionc + medaidc + nssac + necc + pension2c + func + wcif + mandev + stds + lallow;
    }
};

const Mtd kStaff[] = {
    {"    1", "001", "Tendai", "A1", 1150.25, 300.5, 40, 80.1, 33.3, 12, 57.51, 20.05, 51.76, 11.5, 5.75, 3, 14.51, 1150.25, 14.94, 7.47, 10, 120.5},
    {"    2", "001", "Rudo", "B2", 600, 0, 0, 0, 18, 0, 30, 0, 27, 6, 0, 3, 7.5, 600, 6.36, 3.18, 0, 0},
    {"    3", "002", "Farai", "A1", 2300.4, 155.55, 75.25, 310.75, 60.1, 45.45, 115.02, 60, 103.52, 23, 11.5, 3, 29.51, 2300.4, 30.6, 15.3, 45.33, 55.55},
};

class EarnCostReports : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;
    QTemporaryDir out;

    void SetUp() override
    {
        CompanyTest::SetUp();
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")})
            addCompany(comp, comp == QLatin1String("ABC") ? 1 : 10);
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.c2name = QStringLiteral("Abc Farming");
        c.compheading = QStringLiteral("Abc Farming (Pvt) Ltd");
        c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2025;
        c.c2period = 3;
        c.c2paydate = QStringLiteral("25/03/2025");
        c.c2nec = QStringLiteral("Agr");
        c.yearupdates = 2;
        c.p7flag122 = QStringLiteral("N");
        c.periodmode = QStringLiteral("N");
        c.p7flag87 = QStringLiteral("Y");
        c.p7flag58 = QStringLiteral("N");
        c.c3finalfds = QStringLiteral("N");
        c.absentmode = QStringLiteral("N");
        c.fromppt = QStringLiteral("001");
        c.toppt = QStringLiteral("002");
        c.c3crossrate = 25;
        c.q1greyrate = 30;
        c.pdffolder = out.path();
        c.csvfolder = out.path();
        dm().ibquorin.commit();
    }

    void addCompany(const QString& comp, double k)
    {
        for (const QString& ppt : {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("999")})
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {comp, ppt, QStringLiteral("Point ") + ppt});
        exec(QStringLiteral("insert into qvnec (n2nec, n2wcif) values (?, ?)"), {comp == QLatin1String("ABC") ? QStringLiteral("Agr") : QStringLiteral("Min" ), 1.25});
        auto employee = [&](const QString& number, const QString& ppt, const QString& first, const QString& grade, double gross) {
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1grade, m1current, m1absent, m1endyr, "
                                "m1enddm) values (?, ?, ?, 'Moyo', ?, ?, 'Y', 'N', 0, 0)"),
                 {comp, number, ppt, first, grade});
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fullname, p5grade, p5current, "
                                "p5endyr, p5enddm, p5absent, p5gross, p5net, p5paye, p5dedns, p5ben, p5odedns, p5anynts) "
                                "values (?, ?, ?, 'Moyo', ?, ?, ?, 'Y', 0, 0, 'N', ?, ?, 0, 0, 0, 0, 'N')"),
                 {comp, ppt, number, first, first + QStringLiteral(" Moyo"), grade, gross, gross});
        };
        for (const Mtd& m : kStaff) {
            const QString number = QString::fromLatin1(m.number);
            employee(number, QString::fromLatin1(m.ppt), QString::fromLatin1(m.first), QString::fromLatin1(m.grade), m.gross() * k);
        }
        // An employee with no history: in no report.
        employee(QStringLiteral("    4"), QStringLiteral("002"), QStringLiteral("Chipo"), QStringLiteral("C3"), 0);
        for (int period = 1; period <= 3; ++period) {
            addPeriod(comp, 2025, period, QStringLiteral("%1/%2/2025").arg(20 + period).arg(period, 2, 10, QLatin1Char('0')), QString());
            // By hand, as all this file's history: a company that keeps no cents is one of a tax
            // year before 2009 (the company startup sets "Print Cents" for every later year), and
            // no run makes a history of such a year (Start of Pay starts no period of a tax year
            // three or more years before today's); two companies in one file, which no run makes
            // either (the take-on gives each company a file of its own). The rows carry the
            // fixture's year; the report reads the cents mark alone.
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values (?, '999', 2025, ?, 'N')"),
                 {comp, period});
        }
    }

    // Report `reportno` of the current period to `printmode`; the written file ("" when the run
    // did not go out).
    QString run(int reportno, const QString& printmode, const CommonRunBoxes& boxes = {}, const QString& scope = QStringLiteral("C"))
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = scope;
        c.printmode = printmode;
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("Earn");
        vars().outfilename = QStringLiteral("ABC Earn.csv");
        vars().outfilepath = out.filePath(QStringLiteral("ABC Earn.csv"));
        QFile::remove(vars().outfilepath);
        QFile::remove(out.filePath(QStringLiteral("ABC Earn.pdf")));
        if (!runCommonReport(boxes))
            return {};
        return printmode == QLatin1String("E") ? vars().outfilepath : repvars().pdffile;
    }

    static QStringList pdfLines(const QString& pdf)
    {
        QStringList lines;
        for (int p = 1; p <= qvtest::pdfPageCount(pdf); ++p) lines += qvtest::pdfPageLines(pdf, p);
        return lines;
    }

    static QString line(const QString& lead, const std::vector<double>& amounts)
    {
        QStringList parts{lead};
        for (double a : amounts) parts << money(a);
        return parts.join(QLatin1Char(' '));
    }

    // Sums of a column over the staff of a pay point ("" all).
    template <class F>
    static double total(const char* ppt, F f)
    {
        double s = 0;
        for (const Mtd& m : kStaff)
            if (!*ppt || QLatin1String(m.ppt) == QLatin1String(ppt)) s += f(m);
        return s;
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// The costs per employee over a range of periods: the sums of the employee's history rows.

namespace {

struct Tran {
    const char* number;
    int period;
    double netsal, allows, ben, pensionc, medaidc, nssac, necc, pension2c, func, wcif, gross;
    // The WCIF is the levy the company pays; the WCIF pay it is worked on is no cost of its own.
    double cost() const { return netsal + allows + ben + pensionc + medaidc + nssac + necc + pension2c + func + wcif; }
};

// Periods 1 and 2 are the range; period 3 and the other year are outside it. Employee 2's
// period-2 row has no pay (the run's history filter leaves it out); employee 4 has no row.
const Tran kHistory[] = {
    {"    1", 1, 1000.1, 200.2, 30, 50.05, 20, 45.5, 10, 5, 3, 12.25, 1200.3},
    {"    1", 2, 1000.1, 250.45, 30, 50.05, 20, 45.5, 10, 5, 3, 12.25, 1250.55},
    {"    1", 3, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999},
    {"    2", 1, 600, 0, 0, 30, 0, 27, 6, 0, 3, 7.5, 600},
    {"    2", 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"    3", 2, 2300.4, 155.55, 75.25, 115.02, 60, 103.52, 23, 11.5, 3, 29.51, 2455.95},
};

class RangeCostReports : public EarnCostReports {
protected:
    void SetUp() override
    {
        EarnCostReports::SetUp();
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
            const double k = comp == QLatin1String("ABC") ? 1 : 10;
            // By hand: the history of a company that keeps no cents (of a tax year before 2009,
            // whose history no run makes), and of a second company in the same file.
            for (const Tran& t : kHistory)
                for (int year : {2025, 2024})
                    exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1netsal, t1allows, t1ben, t1pensionc, "
                                        "t1medaidc, t1nssac, t1necc, t1pension2c, t1func, t1wcif, t1wcifamt, t1gross, t1net) "
                                        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {comp, QString::fromLatin1(t.number), year, t.period, t.netsal * k, t.allows * k, t.ben * k, t.pensionc * k,
                          t.medaidc * k, t.nssac * k, t.necc * k, t.pension2c * k, t.func * k, t.wcif * k, t.netsal * k, t.gross * k,
                          t.gross * k});
            // The pay points' own period totals, which mark them used in the year; by hand, as the
            // history above (a year no run pays, two companies in one file).
            for (const char* ppt : {"001", "002"})
                for (int period = 1; period <= 3; ++period)
                    exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra, c7gross) "
                                        "values (?, ?, 2025, ?, 'N', 1000)"),
                         {comp, QString::fromLatin1(ppt), period});
        }
        Context& c = ctx();
        c.fromperiod = 1;
        c.toperiod = 2;
        c.yearupdates = 3;
        dm().ibquorin.commit();
    }

    QString runRange(int reportno, const QString& printmode, const CommonRunBoxes& boxes = {})
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = QStringLiteral("P");
        c.printmode = printmode;
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("Earn");
        vars().outfilename = QStringLiteral("ABC Earn.csv");
        vars().outfilepath = out.filePath(QStringLiteral("ABC Earn.csv"));
        QFile::remove(vars().outfilepath);
        QFile::remove(out.filePath(QStringLiteral("ABC Earn.pdf")));
        if (!runCommonReport(boxes))
            return {};
        return printmode == QLatin1String("E") ? vars().outfilepath : repvars().pdffile;
    }

    // The employee's sums over the range: the columns, then the total cost.
    static std::vector<double> sums(const char* number)
    {
        std::vector<double> s(11, 0.0);
        for (const Tran& t : kHistory) {
            if (QLatin1String(t.number) != QLatin1String(number) || t.period > 2) continue;
            const double v[] = {t.netsal, t.allows, t.ben, t.pensionc, t.medaidc, t.nssac, t.necc, t.pension2c, t.func, t.wcif, t.cost()};
            for (int k = 0; k < 11; ++k) s[size_t(k)] += v[k];
        }
        return s;
    }
};

} // namespace

// The layout and report object of each request, as one table.
TEST(EarnCostLayoutChoice, ByReportScopeModeAndBoxes)
{
    ScopedSession session;
    struct Case {
        int report;
        const char *scope, *mode, *ppttotals, *usd, *printmode, *layout, *object;
        bool built;
    };
    const Case cases[] = {
        {26, "C", "N", "N", "N", "F", "Tqvqbsumearn", "QuickRep1", true},
        {26, "C", "E", "Y", "N", "E", "Tqvqbsumearn", "QuickRep2", true},
        {26, "P", "N", "N", "N", "F", "Tqvqbtotalcost", "QuickRep1", true},
        {26, "P", "N", "N", "N", "E", "Tqvqbtotalcost", "QuickRep2", true},
        {26, "P", "N", "Y", "N", "F", "Tqvqdysumearn", "QuickRep3", true},
        {26, "P", "N", "Y", "N", "E", "Tqvqdysumearn", "QuickRep4", true},
        {28, "C", "N", "N", "N", "F", "", "", false},
        {28, "P", "N", "N", "N", "F", "Tqvqdysumbonus", "QuickRep1", true},
        {28, "P", "N", "N", "N", "E", "Tqvqdysumbonus", "QuickRep2", true},
        {29, "C", "N", "N", "N", "F", "Tqvqbytotalcost", "QuickRep1", true},
        {29, "C", "A", "N", "Y", "F", "Tqvqbytotalcost", "QuickRep1", true},
        {29, "C", "N", "N", "N", "E", "Tqvqbytotalcost", "QuickRep2", true},
        {29, "C", "E", "N", "N", "F", "Tqvqbtotalcost", "QuickRep3", true},
        {29, "C", "C", "N", "N", "E", "Tqvqbtotalcost", "QuickRep4", true},
        {29, "C", "E", "N", "Y", "F", "Tqvqbtotalcost", "QuickRep5", true},
        {29, "C", "E", "N", "Y", "E", "Tqvqbtotalcost", "QuickRep6", true},
        {29, "P", "N", "N", "N", "F", "Tqvqbtotalcost", "QuickRep1", true},
        {29, "P", "E", "N", "Y", "E", "Tqvqbtotalcost", "QuickRep2", true},
        {29, "Y", "N", "N", "N", "F", "Tqvqbytotalcost", "QuickRep4", true},
        {29, "Y", "E", "N", "Y", "F", "Tqvqbytotalcost", "QuickRep4", true},
        {29, "", "C", "N", "N", "F", "Tqvqbytotalcost", "QuickRep4", true},
    };
    for (const Case& k : cases) {
        const EarnCostChoice got = earnCostLayout(k.report, QLatin1String(k.scope), QLatin1String(k.mode), QLatin1String(k.ppttotals),
                                                  QLatin1String(k.usd), QLatin1String(k.printmode));
        EXPECT_EQ(got.layout, QLatin1String(k.layout)) << k.report << k.scope << k.mode << k.ppttotals << k.usd << k.printmode;
        EXPECT_EQ(got.object, QLatin1String(k.object)) << k.report << k.scope << k.mode << k.ppttotals << k.usd << k.printmode;
        EXPECT_EQ(got.built, k.built) << k.report << k.scope << k.mode << k.ppttotals << k.usd << k.printmode;
        // What is not built is said before the run; what is built runs (the US$ conversion picks
        // only between layouts to come).
        ctx().p7flag122 = QLatin1String(k.mode);
        if (k.report != 28 && (QLatin1String(k.usd) == QLatin1String("N") || !k.built)) {
            EXPECT_EQ(notInThisVersion(k.report, QLatin1String(k.scope), QLatin1String(k.printmode),
                                       QLatin1String(k.ppttotals) == QLatin1String("Y") ? QStringLiteral("Yes") : QStringLiteral("No"))
                          .isEmpty(),
                      k.built)
                << k.report << k.scope << k.mode << k.printmode;
        }
    }
}

// Report 2 over the range of a company that keeps no cents (a company of a tax year before 2009)
// and pays one currency: every line the sums of the employee's history rows of the range in
// whole amounts, the company totals the sums of the lines; the employee without history not
// listed. (The cents of every later year's company: PurEarnCost.PayrollByPeriodEveryLineIsTheSumOfItsHistory.)
TEST_F(RangeCostReports, PayrollByPeriodOfACompanyWithoutCentsPrintsWholeAmounts)
{
    exec(QStringLiteral("update qvtran set t1paye = 100.35, t1dedns = 12.5, t1odedns = 5.05, t1net = t1gross - 100.35 - 12.5 - 5.05 "
                        "where t1gross <> 0"));
    dm().ibquorin.commit();
    auto sums = [](const char* number) {
        // salary, allowances, gross, benefits, gross + ben, PAYE, std, sundry, net, net + ben
        std::vector<double> s(10, 0.0);
        for (const Tran& t : kHistory) {
            if (QLatin1String(t.number) != QLatin1String(number) || t.period > 2 || t.gross == 0) continue;
            const double paye = 100.35, std = 12.5, sundry = 5.05, net = t.gross - paye - std - sundry;
            const double v[] = {t.netsal, t.allows, t.gross, t.ben, t.gross + t.ben, paye, std, sundry, net, net + t.ben};
            for (int k = 0; k < 10; ++k) s[size_t(k)] += v[k];
        }
        return s;
    };
    ctx().p7flag15 = QStringLiteral("N");
    auto whole = [](double v) {
        QString m = money(std::round(v));
        return m.left(m.size() - 3);
    };
    auto lineOf = [&](const QString& lead, const std::vector<double>& a) {
        QStringList parts{lead};
        for (double v : a) parts << whole(v);
        return parts.join(QLatin1Char(' '));
    };
    const QString pdf = runRange(2, QStringLiteral("F"));
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    const QStringList lines = pdfLines(pdf);
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("ZWG Payroll by Period"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral(".35"))) << all.toStdString();
    std::vector<double> company(10, 0.0);
    for (const Mtd& m : kStaff) {
        const std::vector<double> s = sums(m.number);
        EXPECT_TRUE(lines.contains(lineOf(QString::fromLatin1(m.number).trimmed() + QLatin1Char(' ') + QLatin1String(m.first)
                                              + QStringLiteral(" Moyo"),
                                          s)))
            << m.number << " " << all.toStdString();
        for (size_t k = 0; k < s.size(); ++k) company[k] += s[k];
    }
    EXPECT_TRUE(lines.contains(lineOf(QStringLiteral("Company Totals"), company))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Chipo")));
}

TEST(TerminationReasons, CodesAndAnyOtherAsResignation)
{
    const std::pair<const char*, const char*> cases[] = {{"E", "Emigrating"}, {"T", "Transfer"},   {"M", "Retirement"},
                                                         {"D", "Death"},      {"F", "Fired"},      {"B", "Bad Health"},
                                                         {"S", "Suspension"}, {"", "Resignation"}, {"R", "Resignation"},
                                                         {"e", "Resignation"}};
    for (const auto& [code, text] : cases) EXPECT_EQ(terminationReasonText(QLatin1String(code)), QLatin1String(text)) << code;
}
