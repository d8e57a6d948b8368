// The current-period listings of the Common Reports over what the pay run stored: the
// Net/NSSA/NEC summary (report 13's spreadsheet), the summarised payroll (56) and the summarised
// payroll by department (39). A company made by the take-on run, employees through their own
// routine on two pay points and two cost centres (overtime as the earnings screen keeps it), one
// on a third pay point outside the range, one paid nothing, two periods paid by pay generation
// and closed by the pay update and a third generated, beside a second company's employee with the
// same number (by hand: two companies in one file). Each line is the employee's month-to-date
// figures the run stored, the totals the sums of the lines; run twice, the same.
#include "common/sharedvars.h"
#include "reports/amounttexts.h"
#include "reports/common/commonrun.h"
#include "reports/period/currentlistings.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "support/payruncompany.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <tuple>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct PrlCurStaff {
    const char *number, *first;
    int point;           // 1 the take-on's pay point, 2 and 3 those the Pay Points screen adds
    const char* dept;    // "C2" the second cost centre; empty the take-on's
    double salary;
};
const PrlCurStaff kPrlCurStaff[] = {{"    1", "Tendai", 1, "C2", 20000}, {"    2", "Rudo", 1, "", 9000}, {"    3", "Farai", 2, "", 16000},
                                    {"    4", "Chipo", 2, "", 0},        {"    5", "Nyasha", 3, "", 14000}};

class PrlCurrent : public qvtest::PayRunCompany<> {
protected:
    QString point2 = QStringLiteral("  2"), point3 = QStringLiteral("  3");

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        // Two more pay points and a second cost centre, code table rows as their screens save them.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, 'Farm')"), {point2});
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, 'Mine')"), {point3});
        exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc) values ('ABC', 'C2', 'Office')"));
        for (const PrlCurStaff& s : kPrlCurStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, s.point == 1 ? ppt : s.point == 2 ? point2 : point3, QString::fromLatin1(s.first));
            setSalary(number, s.salary, 0,
                      QStringLiteral("m1pmethod = 'C'") + (*s.dept ? QStringLiteral(", m1cost = '%1'").arg(QLatin1String(s.dept)) : QString()));
        }
        payHistory(2, {}, [this](int closed) {
            // Tendai's overtime of the period now paid, 4 hours, as the earnings screen keeps it
            // under the company's code.
            if (closed == 2)
                addEarning(QStringLiteral("    1"), 1, ctx().q1otime1, 800, 4, QStringLiteral("Y"));
        });
        if (HasFatalFailure())
            return;
        // Two companies in one file (by hand): the other company's employee "    1" on the same
        // pay point, his pay-master row and month-to-date figures ten thousand times over.
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm, m1cost) "
                            "values ('XYZ', '    1', ?, 'Dube', 'Nyasha', 'Y', 'N', 0, 0, ?)"),
             {ppt, cost});
        // Two companies in one file (by hand): his pay-master row.
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fmedaid, p5current, p5endyr, p5enddm, p5absent, "
                            "p5gross, p5net) values ('XYZ', ?, '    1', 'Dube', 'Nyasha', 'N', 'Y', 0, 0, 'N', 99999, 99999)"),
             {ppt});
        // Two companies in one file (by hand): his month-to-date record.
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3netsal, m3gross, m3paye, m3net, m3totdedns) "
                            "values ('XYZ', '    1', 99999, 99999, 9999, 88888, 11111)"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // Report `report` of the current period over the pay points "  1" to "  2" to `printmode`: the
    // spreadsheet's lines without their CR or the PDF's lines; the whole text in `all`.
    QStringList prlRun(int report, const QString& printmode, QString* all, const CommonRunBoxes& boxes = {})
    {
        Context& c = ctx();
        c.reportno = report;
        c.callmode = QStringLiteral("C");
        c.printmode = printmode;
        // The range's keys as the report ranges hold them, the code's own three characters (the
        // take-on's key is read through min(), which pads it).
        QString from = ppt;
        while (from.endsWith(QLatin1Char(' ')))
            from.chop(1);
        c.fromppt = from;
        c.toppt = point2;
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("List");
        vars().outfilename = QStringLiteral("ABC List.csv");
        vars().outfilepath = QDir(qv::filesFolder()).filePath(vars().outfilename);
        QFile::remove(vars().outfilepath);
        dialogs->clear();
        if (!runCommonReport(boxes)) {
            *all = dialogs->texts().join(QLatin1Char('|'));
            return {};
        }
        if (printmode == QLatin1String("E")) {
            QFile f(vars().outfilepath);
            if (!f.open(QIODevice::ReadOnly))
                return {};
            *all = QString::fromLatin1(f.readAll());
            return all->split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        }
        const QStringList lines = qvtest::pdfLines(repvars().pdffile);
        *all = lines.join(QLatin1Char('\n'));
        return lines;
    }

    static double prlMtd(const QString& number, const char* name) { return money("qvmtd", "m3", number, name); }
    static QString prlQuoted(const QStringList& cells) { return QLatin1Char('"') + cells.join(QStringLiteral("\",\"")) + QLatin1Char('"'); }
    QString prlDesc(const QString& point) const
    {
        return scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {point}).toString().trimmed();
    }
    QString prlPoint(const PrlCurStaff& s) const { return s.point == 1 ? ppt : s.point == 2 ? point2 : point3; }
};

// Report 13's spreadsheet: the employees of the pay-point range paid this period (Chipo, paid
// nothing, and Nyasha, outside the range, are not), each row his stored salary, allowances,
// gross, PAYE, NSSA, council levy and net, the company totals their sums.
TEST_F(PrlCurrent, NetNssaNecSummaryIsTheStoredMonthToDate)
{
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(cents(prlMtd(QStringLiteral("    4"), "m3net")), 0);
    QString all;
    const QStringList lines = prlRun(13, QStringLiteral("E"), &all);
    ASSERT_GE(lines.size(), 3) << all.toStdString();
    EXPECT_TRUE(lines[0].contains(QLatin1String("\"Net/NSSA/NEC Summary\""))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Salary\",\"Allowances\",\"Gross\",\"PAYE\","))) << lines[1].toStdString();
    const char* fields[] = {"m3netsal", "m3earnings", "m3gross", "m3paye", "m3nssae", "m3nece", "m3net"};
    std::vector<double> sums(std::size(fields), 0.0);
    QStringList want;
    for (const PrlCurStaff& s : kPrlCurStaff) {
        const QString number = QString::fromLatin1(s.number);
        if (s.point == 3 || s.salary == 0)
            continue;
        QStringList cells{prlPoint(s).trimmed(), prlDesc(prlPoint(s)), number.trimmed(), QStringLiteral("Moyo"), QLatin1String(s.first)};
        for (size_t k = 0; k < std::size(fields); ++k) {
            cells << reporttest::sheetMoney(prlMtd(number, fields[k]));
            sums[k] += prlMtd(number, fields[k]);
        }
        want << prlQuoted(cells);
    }
    QStringList total{QStringLiteral("Company Totals"), QString::number(want.size()), QStringLiteral("Employees Printed"), QString(), QString()};
    for (double v : sums)
        total << reporttest::sheetMoney(v);
    want << prlQuoted(total);
    EXPECT_EQ(lines.mid(2), want) << all.toStdString();
    QString again;
    EXPECT_EQ(prlRun(13, QStringLiteral("E"), &again).mid(2), lines.mid(2));
}

// Report 56 printed and as a spreadsheet: rate, days, net salary less NSSA and the council levy,
// net salary, NSSA, levy, the other deductions (the total deductions less those two), overtime
// hours and amount and net pay, as the run stored them; the pay-point and company totals the sums.
TEST_F(PrlCurrent, SummarisedPayrollIsTheStoredMonthToDate)
{
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(cents(prlMtd(QStringLiteral("    1"), "m3otime")), 400);
    ASSERT_GT(prlMtd(QStringLiteral("    1"), "m3otimeamt"), 0);
    auto figures = [&](const QString& number) {
        const double netsal = prlMtd(number, "m3netsal"), nssa = prlMtd(number, "m3nssae"), nec = prlMtd(number, "m3nece");
        return std::vector<double>{money("qvmaster", "m1", number, "m1rate"),
                                   money("qvmaster", "m1", number, "m1days"),
                                   netsal - nssa - nec,
                                   netsal,
                                   nssa,
                                   nec,
                                   prlMtd(number, "m3totdedns") - nssa - nec,
                                   prlMtd(number, "m3otime"),
                                   prlMtd(number, "m3otimeamt"),
                                   prlMtd(number, "m3net")};
    };
    // The employees of the range paid this period, by pay point.
    std::vector<std::vector<const PrlCurStaff*>> points(2);
    for (const PrlCurStaff& s : kPrlCurStaff)
        if (s.point != 3 && s.salary != 0)
            points[size_t(s.point - 1)].push_back(&s);
    QString all;
    const QStringList printed = prlRun(56, QStringLiteral("F"), &all);
    ASSERT_FALSE(printed.isEmpty()) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Summarised Payrolll"))) << all.toStdString();
    QStringList want;
    std::vector<double> company(10, 0.0);
    int count = 0;
    for (const auto& staff : points) {
        std::vector<double> point(10, 0.0);
        for (const PrlCurStaff* s : staff) {
            const QString number = QString::fromLatin1(s->number);
            const std::vector<double> f = figures(number);
            QStringList words{number.trimmed(), QStringLiteral("Moyo"), QLatin1String(s->first)};
            for (size_t k = 0; k < f.size(); ++k) {
                words << reporttest::money(f[k]);
                point[k] += f[k];
                company[k] += f[k];
            }
            want << words.join(QLatin1Char(' '));
        }
        QStringList words{QStringLiteral("Employees Printed %1 Totals").arg(staff.size())};
        for (double v : point)
            words << reporttest::money(v);
        want << words.join(QLatin1Char(' '));
        count += int(staff.size());
    }
    QStringList words{QStringLiteral("Employees Printed %1 Company Totals").arg(count)};
    for (double v : company)
        words << reporttest::money(v);
    want << words.join(QLatin1Char(' '));
    QStringList listed;
    for (const QString& l : printed)
        if (l.contains(QLatin1String("Moyo")) || l.startsWith(QLatin1String("Employees Printed")))
            listed << l;
    EXPECT_EQ(listed, want) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("Nyasha"))) << all.toStdString();

    const QStringList sheet = prlRun(56, QStringLiteral("E"), &all);
    ASSERT_GE(sheet.size(), 3) << all.toStdString();
    QStringList rows;
    for (const auto& staff : points)
        for (const PrlCurStaff* s : staff) {
            const QString number = QString::fromLatin1(s->number);
            QStringList cells{prlPoint(*s).trimmed(), prlDesc(prlPoint(*s)), number.trimmed(), QStringLiteral("Moyo"), QLatin1String(s->first)};
            for (double v : figures(number))
                cells << reporttest::sheetMoney(v);
            rows << prlQuoted(cells);
        }
    QStringList total{QStringLiteral("Company Totals"), QString::number(count), QStringLiteral("Employees Printed"), QString(), QString()};
    for (double v : company)
        total << reporttest::sheetMoney(v);
    rows << prlQuoted(total);
    EXPECT_EQ(sheet.mid(2), rows) << all.toStdString();
    QString again;
    EXPECT_EQ(prlRun(56, QStringLiteral("E"), &again).mid(2), sheet.mid(2));
}

// Report 39: per pay point the departments in order (the take-on's cost centre before "C2"), each
// employee's stored salary, allowances, gross, benefits, deductions, other deductions, PAYE and
// net, the department, pay-point and company totals the sums of their lines.
TEST_F(PrlCurrent, SummarisedPayrollByDepartmentIsTheStoredMonthToDate)
{
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_LT(cost, QStringLiteral("C2"));
    const char* fields[] = {"m3netsal", "m3earnings", "m3gross", "m3ben", "m3dedns", "m3odedns", "m3paye", "m3net"};
    auto amounts = [&](const QStringList& numbers) {
        std::vector<double> v(std::size(fields), 0.0);
        for (const QString& n : numbers)
            for (size_t k = 0; k < v.size(); ++k)
                v[k] += prlMtd(n, fields[k]);
        return v;
    };
    auto line = [](const QString& lead, const std::vector<double>& v) {
        QStringList words{lead};
        for (double a : v)
            words << reporttest::money(a);
        return words.join(QLatin1Char(' '));
    };
    const QString firstDept = QStringLiteral("Dept %1 %2")
                                  .arg(cost.trimmed(), scalar(QStringLiteral("select c1desc from qvcost where c1comp = 'ABC' and c1cost = ?"), {cost})
                                                           .toString()
                                                           .trimmed())
                                  .simplified();
    const QStringList want{firstDept,
                           line(QStringLiteral("2 Moyo Rudo"), amounts({QStringLiteral("    2")})),
                           line(QStringLiteral("Employees Printed 1 Dept Totals"), amounts({QStringLiteral("    2")})),
                           QStringLiteral("Dept C2 Office"),
                           line(QStringLiteral("1 Moyo Tendai"), amounts({QStringLiteral("    1")})),
                           line(QStringLiteral("Employees Printed 1 Dept Totals"), amounts({QStringLiteral("    1")})),
                           line(QStringLiteral("Employees Printed 2 Pay Point Totals"), amounts({QStringLiteral("    1"), QStringLiteral("    2")})),
                           firstDept,
                           line(QStringLiteral("3 Moyo Farai"), amounts({QStringLiteral("    3")})),
                           line(QStringLiteral("Employees Printed 1 Dept Totals"), amounts({QStringLiteral("    3")})),
                           line(QStringLiteral("Employees Printed 1 Pay Point Totals"), amounts({QStringLiteral("    3")})),
                           line(QStringLiteral("Employees Printed 3 Company Totals"),
                                amounts({QStringLiteral("    1"), QStringLiteral("    2"), QStringLiteral("    3")}))};
    QString all;
    const QStringList printed = prlRun(39, QStringLiteral("F"), &all);
    ASSERT_FALSE(printed.isEmpty()) << all.toStdString();
    QStringList got;
    for (const QString& l : printed)
        if (l.contains(QLatin1String("Moyo")) || l.startsWith(QLatin1String("Employees Printed")) || l.startsWith(QLatin1String("Dept ")))
            got << l;
    EXPECT_EQ(got, want) << all.toStdString();
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("Summarised Payroll +by Dept")))) << all.toStdString();
    QString again;
    EXPECT_EQ(prlRun(39, QStringLiteral("F"), &again).filter(QStringLiteral("Moyo")), printed.filter(QStringLiteral("Moyo")));
}

// The spreadsheets of reports 13 and 56 byte for byte: a title line of the program, version,
// company heading, the period's pay date, the report's title and the run's date and time, padded
// with empty cells to the width of the widest line; the column heads; a line per employee of the
// range paid this period with his stored figures; the company totals; every line ended by CR LF.
TEST_F(PrlCurrent, SpreadsheetsByteForByte)
{
    ASSERT_FALSE(HasFatalFailure());
    auto summary = [](const QString& n) {
        std::vector<double> v;
        for (const char* f : {"m3netsal", "m3earnings", "m3gross", "m3paye", "m3nssae", "m3nece", "m3net"})
            v.push_back(prlMtd(n, f));
        return v;
    };
    auto summarised = [](const QString& n) {
        const double netsal = prlMtd(n, "m3netsal"), nssa = prlMtd(n, "m3nssae"), nec = prlMtd(n, "m3nece");
        return std::vector<double>{money("qvmaster", "m1", n, "m1rate"), money("qvmaster", "m1", n, "m1days"), netsal - nssa - nec, netsal, nssa,
                                   nec, prlMtd(n, "m3totdedns") - nssa - nec, prlMtd(n, "m3otime"), prlMtd(n, "m3otimeamt"), prlMtd(n, "m3net")};
    };
    struct Case {
        int report;
        const char* title;
        const char* heads;
        std::function<std::vector<double>(const QString&)> figures;
    };
    const Case cases[] = {
        {13, "Net/NSSA/NEC Summary",
         "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Salary\",\"Allowances\",\"Gross\",\"PAYE\",\"NSSA\",\"NEC Agric\",\"Net\"", summary},
        {56, "Summarised Payrolll",
         "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Rate\",\"Days\",\"Net less NSSA/NEC\",\"Net Salary\",\"NSSA\",\"NEC\","
         "\"Other Dedns\",\"Overtime Hours\",\"Overtime Amount\",\"Net Pay\"",
         summarised},
    };
    Context& c = ctx();
    c.nssacaption = QStringLiteral("NSSA");
    c.neccaption = QStringLiteral("NEC Agric");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.report);
        QStringList rows;
        std::vector<double> sums;
        int count = 0;
        for (const PrlCurStaff& s : kPrlCurStaff) {
            if (s.point == 3 || s.salary == 0)
                continue;
            const QString number = QString::fromLatin1(s.number);
            QStringList cells{prlPoint(s).trimmed(), prlDesc(prlPoint(s)), number.trimmed(), QStringLiteral("Moyo"), QLatin1String(s.first)};
            const std::vector<double> f = k.figures(number);
            sums.resize(f.size(), 0.0);
            for (size_t i = 0; i < f.size(); ++i) {
                cells << reporttest::sheetMoney(f[i]);
                sums[i] += f[i];
            }
            rows << prlQuoted(cells);
            ++count;
        }
        QStringList total{QStringLiteral("Company Totals"), QString::number(count), QStringLiteral("Employees Printed"), QString(), QString()};
        for (double v : sums)
            total << reporttest::sheetMoney(v);
        rows << prlQuoted(total);
        const int columns = int(5 + sums.size());
        const QString title = QStringLiteral("\"%1\",\"%2\",\"%3\",\"Pay Date %4\",\"%5\",\"Run on\",\"DATE\",\"TIME\"")
                                  .arg(repvars().progname, c.versioncaption, c.compheading, c.c2paydate.trimmed(), QLatin1String(k.title)) +
                              QStringLiteral(",\"\"").repeated(columns - 8);
        const QString want = QStringList{title, QLatin1String(k.heads)}.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") +
                             rows.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        for (int pass = 0; pass < 2; ++pass) {
            QString all;
            ASSERT_FALSE(prlRun(k.report, QStringLiteral("E"), &all).isEmpty()) << all.toStdString();
            const QString stamp = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
            const int at = int(all.indexOf(stamp));
            ASSERT_GE(at, 0) << all.toStdString();
            all.replace(at, stamp.size() + 8, QStringLiteral("DATE\",\"TIME"));
            EXPECT_EQ(all.toStdString(), want.toStdString()) << "pass " << pass;
        }
    }
}

// The summary's heading follows the country; asked for another report it writes nothing.
TEST_F(PrlCurrent, ExcelSummaryHeadingByCountryAndNothingForAnotherReport)
{
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(excelSummaryHeading(QStringLiteral("Zim")), QStringLiteral("Net/NSSA/NEC Summary"));
    EXPECT_EQ(excelSummaryHeading(QStringLiteral("Ken")), QStringLiteral("Net/NSSF/NHIF Summary"));
    ctx().reportno = 2;
    vars().outfilepath = QDir(qv::filesFolder()).filePath(QStringLiteral("none.csv"));
    EXPECT_FALSE(excelsummary());
    EXPECT_FALSE(QFile::exists(vars().outfilepath));
}

// Employees "    9" and "9", two employees whose numbers differ only by blanks, paid in cash
// with different salaries, one period generated.
class PrlBlankCurrent : public PrlCurrent {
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
        point2 = ppt;
        createEmployee(QStringLiteral("    9"), ppt, QStringLiteral("Rudo"));
        setSalary(QStringLiteral("    9"), 20000, 0, QStringLiteral("m1pmethod = 'C'"));
        createEmployee(QStringLiteral("9"), ppt, QStringLiteral("Farai"));
        setSalary(QStringLiteral("9"), 9000, 0, QStringLiteral("m1pmethod = 'C'"));
        generatePeriod();
    }
};

// Report 13's spreadsheet gives each of them his own stored figures, and the totals are their sums.
TEST_F(PrlBlankCurrent, EachNumberHasHisOwnFigures)
{
    ASSERT_FALSE(HasFatalFailure());
    const double justified = prlMtd(QStringLiteral("    9"), "m3net"), bare = prlMtd(QStringLiteral("9"), "m3net");
    ASSERT_GT(justified, bare);
    ASSERT_GT(bare, 0);
    QString all;
    const QStringList lines = prlRun(13, QStringLiteral("E"), &all);
    const QStringList rudo = lines.filter(QStringLiteral("\"Rudo\"")), farai = lines.filter(QStringLiteral("\"Farai\""));
    ASSERT_EQ(rudo.size(), 1) << all.toStdString();
    ASSERT_EQ(farai.size(), 1) << all.toStdString();
    EXPECT_TRUE(rudo[0].endsWith(QLatin1Char('"') + reporttest::sheetMoney(justified) + QLatin1Char('"'))) << rudo[0].toStdString();
    EXPECT_TRUE(farai[0].endsWith(QLatin1Char('"') + reporttest::sheetMoney(bare) + QLatin1Char('"'))) << farai[0].toStdString();
    EXPECT_TRUE(lines.last().endsWith(QLatin1Char('"') + reporttest::sheetMoney(justified + bare) + QLatin1Char('"'))) << all.toStdString();
}

// A company paying net pay to another employee (the company flag saved so), four employees through
// their routine: Tendai by transfer, Rudo in cash, Farai by transfer paid through Tendai, whom the
// employee screen links by his stored number "    1", and Chipo by transfer; one period generated.
class PrlReceiver : public PrlCurrent {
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
        exec(QStringLiteral("update qvparam set p7flag99 = 'Y' where p7comp = 'ABC'"));
        // The bank branch of the transfers, as the banks screen keeps it.
        exec(QStringLiteral("update or insert into qvbranch (b1comp, b1bank, b1branch, b1name, b1sortcode) values ('ABC', 7, 1, 'Main', '12345') "
                            "matching (b1comp, b1bank, b1branch)"));
        // The second pay point, a code table row as the Pay Points screen saves it.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, 'Farm')"), {point2});
        const std::tuple<const char*, const char*, bool, const char*, const char*, double> staff[] = {
            {"    1", "Tendai", false, "B", "1001", 20000}, {"    2", "Rudo", false, "C", "", 9000},
            {"    3", "Farai", true, "B", "3003", 16000},   {"    4", "Chipo", true, "B", "4004", 12000}};
        for (const auto& [number, first, second, method, acnt, salary] : staff) {
            createEmployee(QLatin1String(number), second ? point2 : ppt, QLatin1String(first));
            setSalary(QLatin1String(number), salary, 0,
                      QStringLiteral("m1pmethod = '%1', m1nstpmethod = 'C', m1acnt = '%2'").arg(QLatin1String(method), QLatin1String(acnt)) +
                          (QLatin1String(method) == QLatin1String("B") ? QStringLiteral(", m1bank = 7, m1branch = 1") : QString()));
        }
        // The cell numbers as the personal details screen keeps them; Farai's is no number a
        // message could reach.
        const std::pair<const char*, const char*> cells[] = {
            {"    1", "0771234567"}, {"    2", "0772222222"}, {"    3", "12345"}, {"    4", "0774444444"}};
        for (const auto& [number, cell] : cells) {
            exec(QStringLiteral("delete from qvpersonal where p6comp = 'ABC' and p6number = ?"), {QLatin1String(number)});
            exec(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6cell) values ('ABC', ?, ?)"), {QLatin1String(number), QLatin1String(cell)});
        }
        // Farai is paid through Tendai, as the employee screen links them (by Tendai's stored number).
        exec(QStringLiteral("update qvmaster set m1masterman = '    1' where m1comp = 'ABC' and m1number = '    3'"));
        generatePeriod();
    }
};

// Pay generation pays Farai's net into Tendai's account: the link to Tendai's stored number
// "    1" is kept and Tendai's bank amount is his own net and Farai's.
TEST_F(PrlReceiver, NetPayGoesIntoTheReceiverKnownByHisStoredNumber)
{
    ASSERT_FALSE(HasFatalFailure());
    QString link = field("qvmaster", "m1", QStringLiteral("    3"), "m1masterman").toString();
    while (link.endsWith(QLatin1Char(' ')))
        link.chop(1);
    EXPECT_EQ(link, QStringLiteral("    1"));
    const double own = money("qvmaster", "m1", QStringLiteral("    1"), "m1net"), farai = money("qvmaster", "m1", QStringLiteral("    3"), "m1net");
    ASSERT_GT(farai, 0);
    EXPECT_EQ(cents(money("qvmaster", "m1", QStringLiteral("    1"), "m1bankamt")), cents(own + farai));
}

// Report 60 printed: the employees paid this period by the chosen method ("All": every method but
// cash and cheque) whose message would reach a good cell number: Farai, whose own number is no
// good, is reached through Tendai, who receives his pay. Each line his stored identity number,
// account, method and net pay, the pay-point and company totals the sums of the lines; Chipo on
// the second pay point has her own totals.
TEST_F(PrlReceiver, SmsNetPayListsTheEmployeesAMessageWouldReach)
{
    ASSERT_FALSE(HasFatalFailure());
    auto line = [&](const char* number, const char* first) {
        const QString n = QLatin1String(number);
        return QStringList{n.trimmed(), QStringLiteral("Moyo"), QLatin1String(first), text("qvmaster", "m1", n, "m1idno"),
                           text("qvmaster", "m1", n, "m1acnt"), text("qvmaster", "m1", n, "m1pmethod"),
                           reporttest::money(money("qvmaster", "m1", n, "m1net"))}
            .join(QLatin1Char(' '))
            .simplified();
    };
    auto net = [&](const char* number) { return money("qvmaster", "m1", QLatin1String(number), "m1net"); };
    auto totals = [](const char* what, int count, double sum) {
        return QStringLiteral("Employees Printed %1 %2 Totals %3").arg(count).arg(QLatin1String(what), reporttest::money(sum));
    };
    for (const char* number : {"    1", "    2", "    3", "    4"})
        ASSERT_GT(net(number), 0) << number;
    struct Case {
        const char* method;
        const char* caption;
        QStringList lines;
    };
    const Case cases[] = {
        {"All", "All Transfers",
         {line("    1", "Tendai"), totals("Pay Point", 1, net("    1")), line("    3", "Farai"), line("    4", "Chipo"),
          totals("Pay Point", 2, net("    3") + net("    4")), totals("Company", 3, net("    1") + net("    3") + net("    4"))}},
        {"Cash", "Cash", {line("    2", "Rudo"), totals("Pay Point", 1, net("    2")), totals("Company", 1, net("    2"))}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.method);
        CommonRunBoxes b;
        b.cmbpmethod = QString::fromLatin1(k.method);
        QString all;
        const QStringList printed = prlRun(60, QStringLiteral("F"), &all, b);
        ASSERT_FALSE(printed.isEmpty()) << all.toStdString();
        QStringList listed;
        for (const QString& l : printed)
            if (l.contains(QLatin1String("Moyo")) || l.startsWith(QLatin1String("Employees Printed")))
                listed << l.simplified();
        EXPECT_EQ(listed, k.lines) << all.toStdString();
        EXPECT_TRUE(all.contains(QLatin1String(k.caption))) << all.toStdString();
        EXPECT_TRUE(all.contains(QLatin1String("SMS Net Pay"))) << all.toStdString();
        QString again;
        EXPECT_EQ(prlRun(60, QStringLiteral("F"), &again, b).filter(QStringLiteral("Moyo")), printed.filter(QStringLiteral("Moyo")));
    }
}

} // namespace
