// The period listings of the Common Reports that need rows no run makes, run over a company beside
// a second company whose employees have the same numbers and ten times the figures: savings (18,
// with extra savings, code 26, which no take-on company has), the comparison of a history that disagrees
// with the year's rows (19), the leavers' payroll by period (45, leavers of earlier years) and
// the arrears of all staff (54, a leaver of an earlier year). Every printed line against the rows worked by hand, totals the sums of the
// lines, spreadsheets byte for byte. The listings the runs' own history makes are tested over it in
// app_payrunperiodlistings, and the arrears of the current staff in app_payrunarrears.
#include "reports/common/commonrun.h"
#include "reports/pdftext.h"
#include "reports/period/periodlistings.h"
#include "reports/period/controlsum.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "reports/twocompanyreport.h"

#include "common/sharedvars.h"
#include "support/fixtures.h"
#include "reports/amounttexts.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// 1234.5 -> "1,234.50".
using reporttest::money;

// One history row: netsal, allows, gross, ben, paye, nstpaye, dedns, odedns (net worked out).
struct ListingTran {
    const char* number;
    int period;
    double netsal, allows, gross, ben, paye, nstpaye, dedns, odedns;
    double net() const { return gross - paye - dedns - odedns; }
};
// Periods 1 and 2 are the range; period 3 lies outside it.
const ListingTran kListingHistory[] = {
    {"    1", 1, 1000, 200, 1200, 30, 100.5, 5, 20, 10},
    {"    1", 2, 1000, 250.25, 1250.25, 30, 110.25, 5, 20, 10},
    {"    2", 1, 600, 0, 600, 0, 0, 0, 0, 0},
    {"    2", 2, 0, 0, 0, 0, 0, 0, 0, 0},
    {"    3", 2, 2300.4, 155.55, 2455.95, 75.25, 310.75, 0, 60.1, 45.45},
    {"    1", 3, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999},
    {"    3", 3, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999},
};

// The year's allowance rows (period, code, amount) and deduction rows: code 0 the salary, 12
// housing, 7 a bonus (type "X"), 9 drawings; deductions 95 normal and 26 extra savings, 90 a
// pension, 50 a loan.
struct CodeRow {
    const char* number;
    int period, code;
    double amount;
};
const CodeRow kAllow[] = {{"    1", 1, 0, 1000},     {"    1", 1, 12, 200}, {"    1", 2, 0, 1000}, {"    1", 2, 12, 220.25},
                          {"    1", 2, 7, 30},       {"    1", 2, 9, 50},   {"    1", 3, 9, 999}, {"    2", 1, 0, 600},
                          {"    3", 2, 0, 2300.4},   {"    3", 2, 12, 155.55}, {"    3", 2, 7, 100}};
const CodeRow kDedn[] = {{"    1", 1, 95, 25}, {"    1", 1, 26, 10}, {"    1", 2, 95, 25}, {"    1", 1, 90, 20}, {"    1", 2, 90, 20},
                         {"    1", 1, 50, 10}, {"    1", 2, 50, 10}, {"    1", 3, 95, 999}, {"    3", 2, 90, 60.1}, {"    3", 2, 50, 45.45}};

struct ListingEmp {
    const char* number;
    const char* ppt;
    const char* first;
    const char* grade;
    double m1net;                           // the master's net, which the comparison reads per period
    double savings, mtdgross, mtdpaye;      // month-to-date
};
const ListingEmp kListingStaff[] = {{"    1", "001", "Tendai", "G4", 1069.5, 40, 1300, 120},
                      {"    2", "001", "Rudo", "B2", 600, 0, 650, 0},
                      {"    3", "002", "Farai", "A1", 2039.65, 15, 2500, 320},
                      {"    4", "002", "Chipo", "C3", 0, 0, 0, 0}};

class PeriodListings : public qvtest::TwoCompanyReportTest {
protected:
    void SetUp() override
    {
        setUpCompanies();
        Context& c = ctx();
        c.p7flag87 = QStringLiteral("Y");
        c.fromperiod = 1;
        c.toperiod = 2;
        c.yearupdates = 2;
        dm().ibquorin.commit();
    }

    void addCompany(const QString& comp, double k) override
    {
        for (const QString& ppt : {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("999")})
            // A second company in one file beside this one (the take-on gives each its own file): its pay points by hand.
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {comp, ppt, QStringLiteral("Point ") + ppt});
        for (const ListingEmp& e : kListingStaff) {
            const QString number = QString::fromLatin1(e.number), n = number.trimmed();
            // By hand: the comparison (19) needs a history that disagrees with its year's lines and the savings listing (18) extra savings
            // (code 26), which no run of a take-on company makes; the master row beside them.
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm, "
                                "m1grade, m1idno, m1job, m1net) values (?, ?, ?, 'Moyo', ?, 'Y', 'N', 0, 0, ?, ?, ?, ?)"),
                 {comp, number, QLatin1String(e.ppt), QLatin1String(e.first), QLatin1String(e.grade), QStringLiteral("ID") + n,
                  QStringLiteral("Job ") + n, e.m1net * k});
            // By hand with the master row: the work row of an employee no run has marked.
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fullname, p5grade, p5fmedaid, "
                                "p5current, p5endyr, p5enddm, p5absent) values (?, ?, ?, 'Moyo', ?, ?, ?, 'N', 'Y', 0, 0, 'N')"),
                 {comp, QLatin1String(e.ppt), number, QLatin1String(e.first), QLatin1String(e.first) + QStringLiteral(" Moyo"),
                  QLatin1String(e.grade)});
            // By hand: a month-to-date savings figure beside the history below, which no run writes so.
            exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3savings, m3gross, m3paye) values (?, ?, ?, ?, ?)"),
                 {comp, number, e.savings * k, e.mtdgross * k, e.mtdpaye * k});
            // By hand with the master row: his passport.
            exec(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6passport) values (?, ?, ?)"), {comp, number, QStringLiteral("P") + n});
            // By hand with the master row: his dates.
            exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3start, d3end) values (?, ?, ?, '')"),
                 {comp, number, QStringLiteral("0%1/02/2010").arg(n)});
        }
        for (const ListingTran& t : kListingHistory)
            // By hand: a history whose figures disagree with the year's lines below (report 19 marks them), two companies in one file; no
            // run stores a period that does not add up.
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1actyear, t1period, t1netsal, t1allows, t1gross, t1ben, "
                                "t1paye, t1nstpaye, t1dedns, t1odedns, t1net) values (?, ?, 2025, 2025, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {comp, QLatin1String(t.number), t.period, t.netsal * k, t.allows * k, t.gross * k, t.ben * k, t.paye * k,
                  t.nstpaye * k, t.dedns * k, t.odedns * k, t.net() * k});
        int seq = 0;
        for (const CodeRow& a : kAllow)
            // By hand: year's lines that disagree with the history above, with the drawings (9) and bonus (7 of type "X") codes of this
            // file; no run stores them so.
            exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt, y1qty) "
                                "values (?, ?, 2025, ?, ?, ?, ?, 0)"),
                 {comp, QLatin1String(a.number), a.period, ++seq, a.code, a.amount * k});
        for (const CodeRow& d : kDedn)
            // By hand: extra savings (code 26, no code of a take-on company) beside savings and lines that disagree with the history above.
            exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) "
                                "values (?, ?, 2025, ?, ?, ?, ?)"),
                 {comp, QLatin1String(d.number), d.period, ++seq, d.code, d.amount * k});
        for (const auto& [code, type] : {std::pair{7, "X"}, std::pair{9, "N"}, std::pair{12, "N"}})
            // By hand: the codes of the lines above (7 a bonus of type "X"), as this file's second company needs them too.
            exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type) values (?, ?, ?, ?)"),
                 {comp, code, QStringLiteral("Code %1").arg(code), QLatin1String(type)});
        for (int period = 1; period <= 3; ++period) {
            // By hand: the calendar of both companies of the file, beside the hand history above.
            addPeriod(comp, 2025, period, QStringLiteral("%1/%2/2025").arg(20 + period).arg(period, 2, 10, QLatin1Char('0')), QString());
            for (const char* ppt : {"001", "002", "999"})
                // By hand: the period totals of the hand history above.
                exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra, c7gross) "
                                    "values (?, ?, 2025, ?, 'N', 1000)"),
                     {comp, QLatin1String(ppt), period});
        }
    }

    // Report `reportno` over periods 1 and 2 (or the current period) to `printmode`: the file
    // written, "" when nothing went out.
    QString runReport(int reportno, const QString& scope, const QString& printmode, const CommonRunBoxes& boxes = {})
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = scope;
        c.printmode = printmode;
        c.fromperiod = 1;
        c.toperiod = 2;
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("List");
        vars().outfilename = QStringLiteral("ABC List.csv");
        vars().outfilepath = out.filePath(QStringLiteral("ABC List.csv"));
        QFile::remove(vars().outfilepath);
        QFile::remove(out.filePath(QStringLiteral("ABC List.pdf")));
        if (!runCommonReport(boxes))
            return {};
        return printmode == QLatin1String("E") ? vars().outfilepath : repvars().pdffile;
    }

    // The printed lines of a PDF, and the whole text for messages.
    static QStringList lines(const QString& pdf, QString& all)
    {
        const QStringList l = qvtest::pdfLines(pdf);
        all = l.join(QLatin1Char('\n'));
        return l;
    }

    static QString line(const QString& lead, const std::vector<double>& amounts)
    {
        QStringList parts;
        if (!lead.isEmpty())
            parts << lead;
        for (double a : amounts)
            parts << money(a);
        return parts.join(QLatin1Char(' '));
    }

    // The spreadsheet's lines after its title line.
    static QList<QByteArray> sheetRows(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> rows = f.readAll().split('\n');
        if (!rows.isEmpty())
            rows.removeFirst();
        return rows;
    }
    static QByteArray quoted(const QStringList& cells)
    {
        QStringList q;
        for (const QString& s : cells)
            q << QLatin1Char('"') + s + QLatin1Char('"');
        return (q.join(QLatin1Char(',')) + QStringLiteral("\r")).toLatin1();
    }

    static double sumHistory(const char* number, double ListingTran::*field)
    {
        double s = 0;
        for (const ListingTran& t : kListingHistory)
            if (QLatin1String(t.number) == QLatin1String(number) && t.period <= 2)
                s += t.*field;
        return s;
    }
    template <class Pred>
    static double sumCodes(const CodeRow* rows, size_t n, const char* number, Pred pred)
    {
        double s = 0;
        for (size_t i = 0; i < n; ++i)
            if (QLatin1String(rows[i].number) == QLatin1String(number) && rows[i].period <= 2 && pred(rows[i].code))
                s += rows[i].amount;
        return s;
    }
    static double allow(const char* number, std::function<bool(int)> pred) { return sumCodes(kAllow, std::size(kAllow), number, pred); }
    static double dedn(const char* number, std::function<bool(int)> pred) { return sumCodes(kDedn, std::size(kDedn), number, pred); }
};

std::function<bool(int)> code(int c)
{
    return [c](int x) { return x == c; };
}

} // namespace

// Report 18 over the range: normal and extra savings and drawings of the range, the current
// deduction; an employee with none of them is not listed.
TEST_F(PeriodListings, SavingsEveryLineFromTheYearsRows)
{
    const QString pdf = runReport(18, QStringLiteral("P"), QStringLiteral("F"));
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    QString all;
    const QStringList l = lines(pdf, all);
    EXPECT_TRUE(all.contains(kSavingsTitle)) << all.toStdString();
    std::vector<double> company(5, 0.0);
    int listedCount = 0;
    for (const ListingEmp& e : kListingStaff) {
        const double normal = dedn(e.number, code(95)), extra = dedn(e.number, code(26)), drawings = allow(e.number, code(9));
        const std::vector<double> v{normal + extra - drawings, e.savings, normal, extra, drawings};
        const QString lead = QString::fromLatin1(e.number).trimmed() + QStringLiteral(" Moyo ") + QLatin1String(e.first) + QLatin1Char(' ')
                             + QLatin1String(e.grade) + QStringLiteral(" ID") + QString::fromLatin1(e.number).trimmed();
        const bool listed = normal != 0 || extra != 0 || drawings != 0 || e.savings != 0;
        EXPECT_EQ(l.contains(line(lead, v)), listed) << e.number << " " << all.toStdString();
        listedCount += listed;
        if (listed)
            for (size_t k = 0; k < v.size(); ++k)
                company[k] += v[k];
    }
    EXPECT_TRUE(l.contains(line(QStringLiteral("Employees %1 Company Totals").arg(listedCount), company))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Rudo")));
    EXPECT_FALSE(all.contains(QStringLiteral("999")));
    // Printing only: the spreadsheet says it is not served.
    dialogs->clear();
    EXPECT_TRUE(runReport(18, QStringLiteral("P"), QStringLiteral("E")).isEmpty());
    EXPECT_EQ(dialogs->texts(), QStringList{notAvailableInExcelText(18)});
}

// Report 19: the history against the year's rows, "*" where they differ; an employee whose
// figures agree (within 1.00) is not listed.
TEST_F(PeriodListings, ComparisonMarksTheFiguresThatDiffer)
{
    const QString pdf = runReport(19, QStringLiteral("P"), QStringLiteral("F"));
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    QString all;
    const QStringList l = lines(pdf, all);
    for (const ListingEmp& e : {kListingStaff[0], kListingStaff[2]}) {
        const char* n = e.number;
        const double ben = sumHistory(n, &ListingTran::ben);
        int periods = 0;
        for (const ListingTran& t : kListingHistory)
            periods += QLatin1String(t.number) == QLatin1String(n) && t.period <= 2;
        const double allowances = allow(n, [](int c) { return c != 0; }), everyAllowance = allow(n, [](int) { return true; });
        const double pairs[6][2] = {
            {sumHistory(n, &ListingTran::netsal), allow(n, code(0))},
            {sumHistory(n, &ListingTran::allows) + ben, allowances},
            {sumHistory(n, &ListingTran::gross) + ben, everyAllowance},
            {e.m1net * periods + ben, everyAllowance - dedn(n, [](int c) { return c != 96; })},
            {sumHistory(n, &ListingTran::odedns), dedn(n, [](int c) { return c < 88 || c == 98 || c == 99; })},
            {sumHistory(n, &ListingTran::dedns), dedn(n, [](int c) { return c >= 88 && c < 100 && c != 96 && c != 98 && c != 99; })},
        };
        QStringList parts{QString::fromLatin1(n).trimmed(), QStringLiteral("Moyo"), QLatin1String(e.first), QStringLiteral("N")};
        for (const auto& p : pairs) {
            parts << money(p[0]) << money(p[1]);
            if (std::llround(p[0] * 100) != std::llround(p[1] * 100))
                parts << QStringLiteral("*");
        }
        EXPECT_TRUE(l.contains(parts.join(QLatin1Char(' ')))) << parts.join(QLatin1Char(' ')).toStdString() << "\n" << all.toStdString();
    }
    // Employee 2's figures agree: not listed.
    EXPECT_FALSE(all.contains(QStringLiteral("Rudo"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("9,999")));
    // The spreadsheet: each item's history, year's rows and mark.
    const QList<QByteArray> rows = sheetRows(runReport(19, QStringLiteral("P"), QStringLiteral("E")));
    ASSERT_GE(rows.size(), 4) << dialogs->texts().join('|').toStdString();
    QStringList head{QStringLiteral("Pay Point"), QStringLiteral("Desc"), QStringLiteral("Number"), QStringLiteral("Name"),
                     QStringLiteral("First Name"), QStringLiteral("Abs")};
    for (const char* item : {"Salary", "Allowances", "Gross", "Net", "Sundry", "Std Dedns"})
        head << QLatin1String(item) + QStringLiteral(" Trans") << QLatin1String(item) + QStringLiteral(" YTD") << QString();
    EXPECT_EQ(rows[0], quoted(head));
    // Employee 3: salary agrees, the allowances differ, the deductions agree.
    const QList<QByteArray> cells = rows[2].split(',');
    ASSERT_EQ(cells.size(), 24) << rows[2].toStdString();
    EXPECT_EQ(cells[2], QByteArray("\"3\""));
    EXPECT_EQ(cells[6] + cells[7] + cells[8], QByteArray("\"2300.40\"\"2300.40\"\"\""));
    EXPECT_EQ(cells[9] + cells[10] + cells[11], QByteArray("\"230.80\"\"255.55\"\"*\""));
    EXPECT_EQ(cells[21] + cells[22] + cells[23], QByteArray("\"60.10\"\"60.10\"\"\"\r"));
}

TEST(PeriodListingsMark, DifferAtCents)
{
    EXPECT_EQ(diffMark(100, 100.004), QString());
    EXPECT_EQ(diffMark(100, 100.01), QStringLiteral("*"));
    EXPECT_EQ(diffMark(0, -0.01), QStringLiteral("*"));
}

// Report 45: the payroll by period of the employees who left before the year, from their history
// rows paid in the year; nobody else.
TEST_F(PeriodListings, LeaversPayrollByPeriod)
{
    // Nobody left before the year: said, nothing written.
    EXPECT_TRUE(runReport(45, QStringLiteral("P"), QStringLiteral("F")).isEmpty());
    EXPECT_EQ(dialogs->texts(), QStringList{kNoInformationToPrint});
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("ABC List.pdf"))));
    dialogs->clear();
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
        const double k = comp == QLatin1String("ABC") ? 1 : 10;
        // By hand: a leaver of an earlier tax year (2024), whom a 2025 take-on company never had.
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm) "
                            "values (?, '    5', '002', 'Dube', 'Nyasha', 'N', 'N', 2024, 300)"),
             {comp});
        // By hand with the leaver's master row: his work row.
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fullname, p5fmedaid, p5current, p5endyr, "
                            "p5enddm, p5absent) values (?, '002', '    5', 'Dube', 'Nyasha', 'Nyasha Dube', 'N', 'N', 2024, 300, 'N')"),
             {comp});
        // Paid in 2025 for 2024's last period, and a row of 2024 itself.
        for (const auto& [period, actyear, gross] : {std::tuple{12, 2025, 500.0}, std::tuple{11, 2024, 7777.0}})
            // By hand: the leaver's history of the tax year before (paid in 2025 for 2024 and in 2024), which no run of a 2025 take-on
            // company stores.
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1actyear, t1period, t1netsal, t1allows, t1gross, t1ben, "
                                "t1paye, t1dedns, t1odedns, t1net) values (?, '    5', 2024, ?, ?, ?, 0, ?, 0, 50, 0, 0, ?)"),
                 {comp, actyear, period, gross * k, gross * k, (gross - 50) * k});
    }
    dm().ibquorin.commit();
    ctx().p7flag15 = QStringLiteral("Y");
    const QString pdf = runReport(45, QStringLiteral("P"), QStringLiteral("F"));
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    QString all;
    const QStringList l = lines(pdf, all);
    EXPECT_TRUE(all.contains(QStringLiteral("Payroll by Period"))) << all.toStdString();
    EXPECT_TRUE(l.contains(line(QStringLiteral("5 Nyasha Dube"), {500, 0, 500, 0, 500, 50, 0, 0, 450, 450}))) << all.toStdString();
    EXPECT_TRUE(l.contains(line(QStringLiteral("Company Totals"), {500, 0, 500, 0, 500, 50, 0, 0, 450, 450}))) << all.toStdString();
    for (const char* other : {"Tendai", "Rudo", "Farai", "7,777"})
        EXPECT_FALSE(all.contains(QLatin1String(other))) << other;
}

// Report 45 of the current period: the current payroll summary of the employees who left before
// the year, from their month-to-date records; nobody else, nothing of the other company; the
// pay-master list keeps its own filter afterwards.
TEST_F(PeriodListings, LeaversCurrentPayrollSummary)
{
    // Nobody left before the year: said, nothing written.
    EXPECT_TRUE(runReport(45, QStringLiteral("C"), QStringLiteral("F")).isEmpty());
    EXPECT_EQ(dialogs->texts(), QStringList{kNoInformationToPrint});
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("ABC List.pdf"))));
    dialogs->clear();
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
        const double k = comp == QLatin1String("ABC") ? 1 : 10;
        // By hand: a leaver of an earlier tax year (2024), whom a 2025 take-on company never had.
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm) "
                            "values (?, '    5', '002', 'Dube', 'Nyasha', 'N', 'N', 2024, 300)"),
             {comp});
        // By hand with the leaver's master row: his work row.
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fullname, p5fmedaid, p5current, p5endyr, "
                            "p5enddm, p5absent) values (?, '002', '    5', 'Dube', 'Nyasha', 'Nyasha Dube', 'N', 'N', 2024, 300, 'N')"),
             {comp});
        // By hand: a month-to-date record of an employee who left before the year; no run pays a leaver of an earlier year.
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3netsal, m3earnings, m3gross, m3ben, m3paye, m3dedns, m3odedns, m3net) "
                            "values (?, '    5', ?, ?, ?, 0, ?, 0, 0, ?)"),
             {comp, 400 * k, 123.45 * k, 523.45 * k, 52.35 * k, 471.1 * k});
    }
    dm().ibquorin.commit();
    Table& pm = dm().qvpmastertbl;
    pm.applyFilter(QStringLiteral("p5comp = 'ABC'"));
    const CommonRunBoxes boxes;
    const QString pdf = runReport(45, QStringLiteral("C"), QStringLiteral("F"), boxes);
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    QString all;
    const QStringList l = lines(pdf, all);
    EXPECT_TRUE(all.contains(QStringLiteral("Payroll Summary"))) << all.toStdString();
    // Whole amounts (salary, earnings, gross, benefits, deductions, PAYE, net), as the summary prints.
    EXPECT_TRUE(l.contains(QStringLiteral("5 Nyasha Dube 400 123 523 0 0 0 52 471"))) << all.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Company Totals 400 123 523 0 0 0 52 471 0 0"))) << all.toStdString();
    for (const char* other : {"Tendai", "Rudo", "Farai", "Chipo", "5,234"})
        EXPECT_FALSE(all.contains(QLatin1String(other))) << other << "\n" << all.toStdString();
    EXPECT_EQ(pm.filter(), QStringLiteral("p5comp = 'ABC'"));
    // Not served as a spreadsheet.
    dialogs->clear();
    EXPECT_TRUE(runReport(45, QStringLiteral("C"), QStringLiteral("E"), boxes).isEmpty());
    EXPECT_TRUE(dialogs->texts().join('|').contains(QLatin1String("option 45 is not available in Excel"))) << dialogs->texts().join('|').toStdString();
}

// Report 45 in the changeover year: the leavers' rows paid in 2024 restated as report 2's range
// is, a period marked for ZiG divided into ZWG; a row paid in another year is not printed.
TEST_F(PeriodListings, LeaversPayrollByPeriodOfTheChangeoverYear)
{
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
        const double k = comp == QLatin1String("ABC") ? 1 : 10;
        // By hand: a leaver of 2023, whom no take-on company of this program had.
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm) "
                            "values (?, '    5', '002', 'Dube', 'Nyasha', 'N', 'N', 2023, 300)"),
             {comp});
        // By hand with the leaver's master row: his work row.
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fullname, p5fmedaid, p5current, p5endyr, "
                            "p5enddm, p5absent) values (?, '002', '    5', 'Dube', 'Nyasha', 'Nyasha Dube', 'N', 'N', 2023, 300, 'N')"),
             {comp});
        // ZWL 24,987.24 gross, 2,498.72 PAYE in period 2 of 2024 (paid in ZWL): 10.00, 1.00 and 9.00
        // in ZWG; a row of 2023 paid in 2023.
        for (const auto& [year, actyear, gross, paye] : {std::tuple{2024, 2024, 24987.24, 2498.72}, std::tuple{2023, 2023, 7777.0, 77.0}})
            // By hand: rows of 2024 paid in ZWL and of 2023, another program's years.
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1actyear, t1period, t1netsal, t1allows, t1gross, t1ben, "
                                "t1paye, t1dedns, t1odedns, t1net) values (?, '    5', ?, ?, 2, ?, 0, ?, 0, ?, 0, 0, ?)"),
                 {comp, year, actyear, gross * k, gross * k, paye * k, (gross - paye) * k});
        for (int period = 1; period <= 3; ++period) {
            // By hand: the 2024 calendar of the ZWL rows above.
            addPeriod(comp, 2024, period, QStringLiteral("%1/%2/2024").arg(20 + period).arg(period, 2, 10, QLatin1Char('0')), QString());
            // By hand: the 2024 periods paid before ZiG came in (c7zigused "N"), which no run of this program marks.
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra, c7zigused, c7gross) "
                                "values (?, '999', 2024, ?, 'N', 'N', 1000)"),
                 {comp, period});
        }
    }
    dm().ibquorin.commit();
    Context& c = ctx();
    c.p7flag15 = QStringLiteral("Y");
    c.viewyear = 2024;
    const QString pdf = runReport(45, QStringLiteral("P"), QStringLiteral("F"));
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    QString all;
    const QStringList l = lines(pdf, all);
    // Salary, allowances, gross + benefits, PAYE, deductions, net.
    EXPECT_TRUE(l.contains(line(QStringLiteral("5 Nyasha Dube"), {10, 0, 10, 1, 0, 9}))) << all.toStdString();
    EXPECT_TRUE(l.contains(line(QStringLiteral("Company Totals"), {10, 0, 10, 1, 0, 9}))) << all.toStdString();
    for (const char* other : {"Tendai", "Rudo", "Farai", "7,777", "24,987"})
        EXPECT_FALSE(all.contains(QLatin1String(other))) << other << "\n" << all.toStdString();
    // The stored figures are as they were; only the work amounts carry the restatement.
    auto num = [](const char* sql) { return dm().ibquorin.scalar(QLatin1String(sql)).toDouble(); };
    EXPECT_EQ(num("select t1gross from qvtran where t1comp = 'ABC' and t1number = '    5' and t1year = 2024"), 24987.24);
    EXPECT_EQ(num("select t1amt3 from qvtran where t1comp = 'ABC' and t1number = '    5' and t1year = 2024"), 10);
    EXPECT_EQ(num("select coalesce(t1amt3, 0) from qvtran where t1comp = 'XYZ' and t1number = '    5' and t1year = 2024"), 0);
}

// Report 54 with "All Staff": a leaver's arrears too; without it only the current staff.
TEST_F(PeriodListings, ArrearsOfAllStaffTakeTheLeavers)
{
    for (const char* comp : {"ABC", "XYZ"}) {
        // By hand: a leaver of 2024 with arrears brought forward, whom a 2025 take-on company never had.
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm, m1arrears, "
                            "m1idno, m1grade) values (?, '    5', '002', 'Dube', 'Nyasha', 'N', 'N', 2024, 300, 50, 'ID5', 'D4')"),
             {QLatin1String(comp)});
        // By hand with the leaver's master row: his work row.
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5grade, p5fmedaid, p5current, p5endyr, "
                            "p5enddm, p5absent) values (?, '002', '    5', 'Dube', 'Nyasha', 'D4', 'N', 'N', 2024, 300, 'N')"),
             {QLatin1String(comp)});
    }
    dm().ibquorin.commit();
    ctx().p7startarr = 125;
    QString all;
    QString pdf = runReport(54, QStringLiteral("C"), QStringLiteral("F"));
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    lines(pdf, all);
    EXPECT_FALSE(all.contains(QStringLiteral("Nyasha"))) << all.toStdString();
    CommonRunBoxes b;
    b.boxes.cmballperiods = QStringLiteral("Yes");
    pdf = runReport(54, QStringLiteral("C"), QStringLiteral("F"), b);
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    const QStringList l = lines(pdf, all);
    EXPECT_TRUE(all.contains(QStringLiteral("All Staff"))) << all.toStdString();
    EXPECT_TRUE(l.contains(line(QStringLiteral("5 Dube Nyasha D4 ID5"), {50, 0, 0, 0, 0, 50}))) << all.toStdString();
}

