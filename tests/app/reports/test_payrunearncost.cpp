// Reports 26 (summarised earnings) and 29 (costs per employee) over what the pay run stored: a
// company made by the take-on run paying the local currency only, a second pay point as the Pay
// Points screen saves one, four employees made through their own routine (overtime, a housing
// allowance, a benefit, a local medical aid, funeral insurance; one with no pay at all), two
// periods paid by pay generation and closed by the pay update (an employee moved to the second pay
// point after the first) and a third generated. The current period's reports print each
// employee's month-to-date record the generation wrote, the range's the history the pay update
// posted: every line its stored figures, each total cost the sum of its columns, the pay-point
// and company totals the sums of the printed lines and the stored sums of the company, "Print
// Overtime" both ways, the spreadsheets cell by cell; a second company in the same file with the
// same numbers and ten times the figures never shows; run twice, the same text.
#include "codes/councils.h"
#include "common/sharedvars.h"
#include "employees/paymaster.h"
#include "reports/amounttexts.h"
#include "reports/common/commonrun.h"
#include "reports/engine/reportheads.h"
#include "reports/pdftext.h"
#include "screens/employees/qvpdatesscr.h"
#include "support/payruncompany.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QSqlQuery>
#include <algorithm>
#include <gtest/gtest.h>
#include "support/untimed.h"

using namespace qv;

namespace {

struct PurStaff {
    const char* number;
    const char* first;
    bool startsSecond;   // at the second pay point from the start
    double salary;
};
const PurStaff kPurStaff[] = {{"    1", "Tendai", false, 22000}, {"    2", "Rudo", false, 11000}, {"    3", "Farai", true, 15000}};
// The employee moved to the second pay point after the first period.
const QString kPurMoved = QStringLiteral("    2");
// An employee with no pay at all: in no report.
const QString kPurIdle = QStringLiteral("    4");
const QString kPurSecondPoint = QStringLiteral("  2");
constexpr int kPurOvertime = 1, kPurHousing = 14;

// 1234.5 -> "1,234.50"; in a spreadsheet cell "1234.50".
QString purMoney(double v) { return reporttest::money(v); }
QString purCell(double v) { return reporttest::sheetMoney(v); }

class PurEarnCost : public qvtest::PayRunCompany<> {
protected:
    int benefit = 0;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        benefit = scalar(QStringLiteral("select min(a1allow) from qvallow where a1comp = 'ABC' and a1type = 'B'")).toInt();
        ASSERT_GT(benefit, 0) << "the take-on makes no benefit code";
        // A second pay point, a code table row as the Pay Points screen saves it.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, 'Farm')"), {kPurSecondPoint});
        for (const PurStaff& s : kPurStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, s.startsSecond ? kPurSecondPoint : ppt, QString::fromLatin1(s.first));
            setSalary(number, s.salary, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        createEmployee(kPurIdle, kPurSecondPoint, QStringLiteral("Chipo"));
        setSalary(kPurIdle, 0, 0, QStringLiteral("m1pmethod = 'C'"));
        // Funeral insurance worked as a share of the salary (Company Parameters' percentages).
        exec(QStringLiteral("update qvparam set p7autofun = 'Y', p7fune = 0.5, p7func = 0.25 where p7comp = 'ABC'"));
        exec(QStringLiteral("update qvmaster set m1deductfun = case when m1number = '    2' then 'N' else 'Y' end where m1comp = 'ABC'"));
        // A local medical aid of the first employee, as Monetary Details keeps it.
        exec(QStringLiteral("update qvmaster set m1paymedaid = 'A', m1medmember = 'Y', m1self = 'Y' where m1comp = 'ABC' and m1number = '    1'"));
        exec(QStringLiteral("update qvmoney set m2medaide = 20, m2medaiddep = 5, m2medaidc = 30 where m2comp = 'ABC' and m2number = '    1'"));
        addEarning(QStringLiteral("    1"), 1, kPurHousing, 1500.55, 0, QStringLiteral("N"));
        addEarning(QStringLiteral("    1"), 2, benefit, 400.25, 0, QStringLiteral("N"));
        addEarning(QStringLiteral("    3"), 1, kPurHousing, 700, 0, QStringLiteral("N"));
        purOvertime(10);
        payHistory(2, {}, [this](int closed) {
            // The second employee moved to the second pay point through the pay-master routine
            // the employee screen calls.
            if (closed == 1) {
                Context& c = ctx();
                c.m1number = kPurMoved;
                c.m1name = QStringLiteral("Moyo");
                c.m1first = QStringLiteral("Rudo");
                c.m1cost = cost;
                c.oldppt = ppt;
                c.c7ppt = kPurSecondPoint;
                b80chgpmaster();
            }
            // The overtime of the month again: the pay update clears it at each close.
            purOvertime(10 + 2 * closed);
            dm().ibquorin.commit();
        });
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods.size(), 2u);
        // Two companies in one file: the take-on gives each company a database file of its own, so
        // a second company "XYZ" with this company's pay points, staff, month-to-date records and
        // history under the same numbers, each amount ten times this company's, is copied by hand.
        const struct {
            const char* table;
            QStringList tenfold;
        } copies[] = {{"QVPPT", {}},
                      {"QVMASTER", {}},
                      {"QVMTD", {QStringLiteral("M3NETSAL"), QStringLiteral("M3EARNINGS"), QStringLiteral("M3GROSS"), QStringLiteral("M3BEN"),
                                 QStringLiteral("M3PAYE"), QStringLiteral("M3NET"), QStringLiteral("M3NSSAC"), QStringLiteral("M3FUNC"),
                                 QStringLiteral("M3OTIMEAMT")}},
                      {"QVTRAN", {QStringLiteral("T1NETSAL"), QStringLiteral("T1ALLOWS"), QStringLiteral("T1GROSS"), QStringLiteral("T1BEN"),
                                  QStringLiteral("T1NSSAC"), QStringLiteral("T1FUNC"), QStringLiteral("T1CDEDNS")}}};
        // The second company's rows, by hand: two companies in one file.
        for (const auto& k : copies)
            copyToSecondCompany(k.table, k.tenfold, 10);
        ASSERT_FALSE(HasFatalFailure());
        // The second company's own names on its copied rows (two companies in one file).
        exec(QStringLiteral("update qvmaster set m1first = 'Zzyzx' where m1comp = 'XYZ'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        // The figures the reports are read against are there to be read.
        ASSERT_GT(purMtd("    1", "m3otimeamt"), 0);
        ASSERT_GT(purMtd("    1", "m3ben"), 0);
        ASSERT_GT(purMtd("    1", "m3medaidc"), 0);
        ASSERT_GT(purMtd("    3", "m3func"), 0);
        ASSERT_GT(purMtd("    3", "m3nssac"), 0);
    }

    void purOvertime(double hours)
    {
        exec(QStringLiteral("delete from qvearn where e2comp = 'ABC' and e2number = '    1' and e2seq = 3"));
        addEarning(QStringLiteral("    1"), 3, kPurOvertime, 0, hours, QStringLiteral("N"));
    }

    // A stored month-to-date figure of the employee.
    static double purMtd(const char* number, const QString& column)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvmtd where m3comp = 'ABC' and m3number = ?").arg(column),
                   {QString::fromLatin1(number)});
    }
    // A stored history figure of the employee over periods `from` to `to`, under pay point `point`
    // when one is given.
    double purTran(const char* number, const QString& column, int from, int to, const QString& point = QString()) const
    {
        QString sql = QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and "
                                     "t1period between ? and ?")
                          .arg(column);
        QVariantList binds{QString::fromLatin1(number), historyYear, from, to};
        if (!point.isEmpty()) {
            sql += QStringLiteral(" and t1ppt = ?");
            binds << point;
        }
        return num(sql, binds);
    }
    // The grade cell of the employee's work row under `point`, as the run stored it.
    static QString purGrade(const char* number, const QString& point)
    {
        return scalar(QStringLiteral("select p5grade from qvpmaster where p5comp = 'ABC' and p5number = ? and p5ppt = ?"),
                      {QString::fromLatin1(number), point})
            .toString()
            .trimmed();
    }
    // The pay point of the employee's work row in the current period.
    static QString purPoint(const char* number)
    {
        return scalar(QStringLiteral("select m1ppt from qvmaster where m1comp = 'ABC' and m1number = ?"), {QString::fromLatin1(number)}).toString().trimmed();
    }

    // Report `reportno` in scope `scope` ("C" the current period, "P" the range of `from` to `to`)
    // to `printmode` ("F" a PDF, "E" a spreadsheet): the written file, "" when the run failed.
    QString purRun(int reportno, const QString& scope, const QString& printmode, const CommonRunBoxes& boxes = {}, int from = 0, int to = 0)
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = scope;
        c.printmode = printmode;
        c.viewyear = historyYear;
        c.fromperiod = from ? from : closedPeriods.front();
        c.toperiod = to ? to : closedPeriods.back();
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("Earn");
        vars().firstemp.clear();
        vars().lastemp.clear();
        vars().outfilename = QStringLiteral("ABC Earn.csv");
        vars().outfilepath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC Earn.csv"));
        QFile::remove(vars().outfilepath);
        dialogs->clear();
        if (!runCommonReport(boxes))
            return {};
        return printmode == QLatin1String("E") ? vars().outfilepath : repvars().pdffile;
    }
    QStringList purPdf(int reportno, const QString& scope, QString* all, const CommonRunBoxes& boxes = {}, int from = 0, int to = 0)
    {
        const QString pdf = purRun(reportno, scope, QStringLiteral("F"), boxes, from, to);
        if (pdf.isEmpty()) {
            *all = QStringLiteral("<no report> ") + dialogs->texts().join(QLatin1Char('|'));
            return {};
        }
        const QStringList lines = qvtest::pdfLines(pdf);
        *all = lines.join(QLatin1Char('\n'));
        return lines;
    }
    QList<QByteArray> purSheet(int reportno, const QString& scope, const CommonRunBoxes& boxes = {})
    {
        QFile f(purRun(reportno, scope, QStringLiteral("E"), boxes));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll().split('\n');
    }

    static QString purLine(const QString& lead, const std::vector<long long>& cents)
    {
        QStringList parts{lead};
        for (long long c : cents)
            parts << purMoney(double(c) / 100);
        return parts.join(QLatin1Char(' '));
    }
    static QByteArray purQuoted(const QStringList& cells)
    {
        QStringList q;
        for (const QString& s : cells)
            q << QLatin1Char('"') + s + QLatin1Char('"');
        return (q.join(QLatin1Char(',')) + QStringLiteral("\r")).toLatin1();
    }
    static QString purLead(const PurStaff& s) { return QString::fromLatin1(s.number).trimmed() + QLatin1Char(' ') + QLatin1String(s.first) + QStringLiteral(" Moyo"); }

    // The printed amounts of a line of the current period, each from its stored fields (a "-" field
    // taken away), in cents.
    static std::vector<long long> purMtdLine(const char* number, const std::vector<QStringList>& columns)
    {
        std::vector<long long> out;
        for (const QStringList& col : columns) {
            double v = 0;
            for (const QString& f : col)
                v += f.startsWith(QLatin1Char('-')) ? -purMtd(number, f.mid(1)) : purMtd(number, f);
            out.push_back(cents(v));
        }
        return out;
    }
    // The same over the company's stored records, in cents.
    static std::vector<long long> purMtdCompany(const std::vector<QStringList>& columns)
    {
        std::vector<long long> out;
        for (const QStringList& col : columns) {
            double v = 0;
            for (const QString& f : col) {
                const double s = num(QStringLiteral("select coalesce(sum(%1), 0) from qvmtd where m3comp = 'ABC'").arg(f.startsWith(QLatin1Char('-')) ? f.mid(1) : f));
                v += f.startsWith(QLatin1Char('-')) ? -s : s;
            }
            out.push_back(cents(v));
        }
        return out;
    }
    static void purAdd(std::vector<long long>& to, const std::vector<long long>& v)
    {
        to.resize(v.size(), 0);
        for (size_t i = 0; i < v.size(); ++i)
            to[i] += v[i];
    }
};

// The cost columns of the current period: salary, the allowances (with "Print Overtime" the
// overtime and the allowances without it), benefits, the company's contributions, WCIF, Mandev,
// Stds, the leave allowance; the total cost last.
std::vector<QStringList> purCostColumns(bool overtime)
{
    std::vector<QStringList> c{{QStringLiteral("m3netsal")}};
    if (overtime) {
        c.push_back({QStringLiteral("m3otimeamt")});
        c.push_back({QStringLiteral("m3earnings"), QStringLiteral("-m3otimeamt")});
    } else {
        c.push_back({QStringLiteral("m3earnings")});
    }
    for (const char* f : {"m3ben", "m3pensionc", "m3medaidc", "m3nssac", "m3necc", "m3pension2c", "m3func", "m3wcif", "m3mandev", "m3stds",
                          "m3lallowval"})
        c.push_back({QString::fromLatin1(f)});
    return c;
}
const QStringList kPurCostTotal{QStringLiteral("m3netsal"),  QStringLiteral("m3earnings"), QStringLiteral("m3ben"),     QStringLiteral("m3pensionc"),
                                QStringLiteral("m3medaidc"), QStringLiteral("m3nssac"),    QStringLiteral("m3necc"),    QStringLiteral("m3pension2c"),
                                QStringLiteral("m3func"),    QStringLiteral("m3wcif"),     QStringLiteral("m3mandev"),  QStringLiteral("m3stds"),
                                QStringLiteral("m3lallowval")};

// Report 26 of the current period: under each pay point its employees' lines, each the stored
// salary, allowances, gross, gross with benefits, benefits, PAYE and net of his month-to-date
// record; the pay-point totals the sums of their lines and the company totals the sums of all,
// which are the company's stored sums; the employee with no pay and the other company's staff not
// listed; the one message names the file written; run twice, the same text.
TEST_F(PurEarnCost, SummarisedEarningsEveryLineIsItsStoredRecord)
{
    if (HasFatalFailure())
        return;
    const std::vector<QStringList> columns{{QStringLiteral("m3netsal")}, {QStringLiteral("m3earnings")}, {QStringLiteral("m3gross")},
                                           {QStringLiteral("m3gross"), QStringLiteral("m3ben")}, {QStringLiteral("m3ben")},
                                           {QStringLiteral("m3paye")}, {QStringLiteral("m3net")}};
    QStringList expected;
    std::vector<long long> company;
    for (const QString& point : {ppt, kPurSecondPoint}) {
        const QString desc = scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {point}).toString().trimmed();
        expected << QStringLiteral("Pay Point %1 %2").arg(point.trimmed(), desc);
        std::vector<long long> totals;
        int count = 0;
        for (const PurStaff& s : kPurStaff) {
            if (purPoint(s.number) != point.trimmed())
                continue;
            const std::vector<long long> v = purMtdLine(s.number, columns);
            expected << purLine(purLead(s), v);
            purAdd(totals, v);
            purAdd(company, v);
            ++count;
        }
        expected << purLine(QStringLiteral("Pay Point Totals"), totals) << QStringLiteral("Employees in Pay Point %1").arg(count);
    }
    EXPECT_EQ(company, purMtdCompany(columns)) << "the printed lines are not the company's stored records";
    expected << purLine(QStringLiteral("Company Totals"), company) << QStringLiteral("Employees in Company 3");
    QString all;
    const QStringList lines = purPdf(26, QStringLiteral("C"), &all);
    // The one message names the file written, and it is there.
    ASSERT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs->texts()[0].startsWith(QStringLiteral("PDF file written: "))) << dialogs->texts()[0].toStdString();
    const int first = lines.indexOf(expected.first());
    ASSERT_GE(first, 0) << all.toStdString();
    EXPECT_EQ(lines.mid(first, expected.size()).join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_TRUE(lines.contains(QStringLiteral("********** End of Report **********"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Chipo"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Zzyzx"))) << all.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Number Name Salary Allowances Gross Benefits Benefits PAYE Pay"))) << all.toStdString();
    QString again;
    const QStringList twice = purPdf(26, QStringLiteral("C"), &again);
    EXPECT_EQ(qvtest::untimed(twice.mid(first, expected.size())), qvtest::untimed(expected)) << again.toStdString();
}

// Report 26's spreadsheet of the current period: the captions, then each employee's row of his
// stored record (salary, allowances, gross, benefits, gross with benefits, PAYE, standard and
// sundry deductions, net) and the company row the sums of the rows.
TEST_F(PurEarnCost, SummarisedEarningsSpreadsheetCellByCell)
{
    if (HasFatalFailure())
        return;
    const QList<QByteArray> rows = purSheet(26, QStringLiteral("C"));
    ASSERT_GE(rows.size(), 6) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(rows[1].toStdString(), purQuoted({QStringLiteral("Pay Point"), QStringLiteral("Desc"), QStringLiteral("Number"), QStringLiteral("Name"),
                                  QStringLiteral("Grade"), QStringLiteral("Salary"), QStringLiteral("Allowances"), QStringLiteral("Gross"),
                                  QStringLiteral("Benefits"), QStringLiteral("Gross + Ben"), QStringLiteral("PAYE"), QStringLiteral("Std Dedns"),
                                  QStringLiteral("Sundry Dedns"), QStringLiteral("Net")}).toStdString());
    const std::vector<QStringList> columns{{QStringLiteral("m3netsal")}, {QStringLiteral("m3earnings")}, {QStringLiteral("m3gross")},
                                           {QStringLiteral("m3ben")}, {QStringLiteral("m3gross"), QStringLiteral("m3ben")},
                                           {QStringLiteral("m3paye")}, {QStringLiteral("m3dedns")}, {QStringLiteral("m3odedns")},
                                           {QStringLiteral("m3net")}};
    int i = 2;
    std::vector<long long> company;
    for (const QString& point : {ppt, kPurSecondPoint})
        for (const PurStaff& s : kPurStaff) {
            if (purPoint(s.number) != point.trimmed())
                continue;
            const std::vector<long long> v = purMtdLine(s.number, columns);
            QStringList cells{point.trimmed(), scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {point}).toString().trimmed(),
                              QString::fromLatin1(s.number).trimmed(), QStringLiteral("Moyo"), purGrade(s.number, point)};
            for (long long c : v)
                cells << purCell(double(c) / 100);
            purAdd(company, v);
            ASSERT_LT(i, rows.size());
            EXPECT_EQ(rows[i++].toStdString(), purQuoted(cells).toStdString()) << s.number;
        }
    EXPECT_EQ(company, purMtdCompany(columns));
    QStringList totals{QStringLiteral("Employees in Company"), QStringLiteral("3"), QString(), QString(), QString()};
    for (long long c : company)
        totals << purCell(double(c) / 100);
    ASSERT_LT(i, rows.size());
    EXPECT_EQ(rows[i].toStdString(), purQuoted(totals).toStdString());
    for (const QByteArray& r : rows)
        EXPECT_FALSE(r.contains("Chipo") || r.contains("Zzyzx")) << r.toStdString();
}

// Report 29 of the current period with "Print Overtime" No and Yes: the captions of each, every
// employee's line of his stored costs (the overtime and the allowances without it making the
// allowances), the total cost the sum of the line's own costs and the stored ones; the pay-point
// and company totals the sums of the lines, the company's the stored sums.
TEST_F(PurEarnCost, CostsPerEmployeeEveryLineWithAndWithoutOvertime)
{
    if (HasFatalFailure())
        return;
    for (const bool overtime : {false, true}) {
        SCOPED_TRACE(overtime ? "Print Overtime" : "no overtime column");
        CommonRunBoxes b;
        b.boxes.cmball = overtime ? QStringLiteral("Yes") : QStringLiteral("No");
        QString all;
        const QStringList lines = purPdf(29, QStringLiteral("C"), &all, b);
        ASSERT_FALSE(lines.isEmpty()) << all.toStdString();
        EXPECT_EQ(lines.contains(QStringLiteral("Number Name Salary Overtime -ances -efits Pension Aid NSSA NEC Pension -eral WCIF -dev Stds Allowance Cost")),
                  overtime)
            << all.toStdString();
        EXPECT_EQ(lines.contains(QStringLiteral("Number Name Salary -ances -efits Pension Aid NSSA NEC Pension -eral WCIF -dev Stds Allowance Cost")),
                  !overtime)
            << all.toStdString();
        const std::vector<QStringList> columns = purCostColumns(overtime);
        std::vector<long long> company;
        for (const QString& point : {ppt, kPurSecondPoint}) {
            std::vector<long long> totals;
            for (const PurStaff& s : kPurStaff) {
                if (purPoint(s.number) != point.trimmed())
                    continue;
                std::vector<long long> v = purMtdLine(s.number, columns);
                long long sum = 0;
                for (long long c : v)
                    sum += c;
                const long long stored = purMtdLine(s.number, {kPurCostTotal}).front();
                EXPECT_LE(std::llabs(sum - stored), 1) << s.number << ": the columns " << sum << ", the stored costs " << stored;
                v.push_back(stored);
                EXPECT_TRUE(lines.contains(purLine(purLead(s), v))) << s.number << " " << purLine(purLead(s), v).toStdString() << "\n" << all.toStdString();
                purAdd(totals, v);
                purAdd(company, v);
            }
            EXPECT_TRUE(lines.contains(purLine(QStringLiteral("Pay Point Totals"), totals))) << point.toStdString() << " " << all.toStdString();
        }
        std::vector<QStringList> withTotal = columns;
        withTotal.push_back(kPurCostTotal);
        EXPECT_EQ(company, purMtdCompany(withTotal));
        EXPECT_TRUE(lines.contains(purLine(QStringLiteral("Company Totals"), company))) << all.toStdString();
        EXPECT_FALSE(all.contains(QStringLiteral("Chipo")));
        EXPECT_FALSE(all.contains(QStringLiteral("Zzyzx")));
    }
}

// Report 29's spreadsheet of the current period: the captions, then each employee's row of his
// stored costs and the total cost (which counts the leave allowance the sheet does not show).
TEST_F(PurEarnCost, CostsPerEmployeeSpreadsheetCellByCell)
{
    if (HasFatalFailure())
        return;
    const QList<QByteArray> rows = purSheet(29, QStringLiteral("C"));
    ASSERT_GE(rows.size(), 6) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(rows[1].toStdString(), purQuoted({QStringLiteral("Pay Point"), QStringLiteral("Desc"), QStringLiteral("Number"), QStringLiteral("Name"),
                                  QStringLiteral("Grade"), QStringLiteral("Salary"), QStringLiteral("Allowances"), QStringLiteral("Benefits"),
                                  QStringLiteral("Pension"), QStringLiteral("Med Aid"), QStringLiteral("NSSA"), QStringLiteral("NEC"),
                                  QStringLiteral("2nd Pension"), QStringLiteral("Funeral"), QStringLiteral("WCIF"), QStringLiteral("Man"),
                                  QStringLiteral("Stds"), QStringLiteral("Total")}).toStdString());
    std::vector<QStringList> columns = purCostColumns(false);
    columns.pop_back();   // no leave allowance cell
    columns.push_back(kPurCostTotal);
    int i = 2;
    for (const QString& point : {ppt, kPurSecondPoint})
        for (const PurStaff& s : kPurStaff) {
            if (purPoint(s.number) != point.trimmed())
                continue;
            QStringList cells{point.trimmed(), scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {point}).toString().trimmed(),
                              QString::fromLatin1(s.number).trimmed(), QStringLiteral("Moyo"), purGrade(s.number, point)};
            for (long long c : purMtdLine(s.number, columns))
                cells << purCell(double(c) / 100);
            ASSERT_LT(i, rows.size());
            EXPECT_EQ(rows[i++].toStdString(), purQuoted(cells).toStdString()) << s.number;
        }
}

// The history columns of the range's costs, the total cost last.
const char* const kPurTranCosts[] = {"t1netsal", "t1allows", "t1ben", "t1pensionc", "t1medaidc", "t1nssac", "t1necc", "t1pension2c", "t1func", "t1wcif"};

// Reports 29 and 26 (without the pay-point totals) over a range: every employee's line the sums of
// his history of the range as the pay update posted it, under the pay point he is at now; the
// total cost the sum of its columns; the pay-point and company totals the sums of the lines, the
// company's the stored sums of its history; over both closed periods and over the second alone.
TEST_F(PurEarnCost, RangeCostsEveryLineIsTheSumOfTheStoredHistory)
{
    if (HasFatalFailure())
        return;
    struct Range {
        int from, to;
    };
    for (const Range& r : {Range{closedPeriods.front(), closedPeriods.back()}, Range{closedPeriods.back(), closedPeriods.back()}})
        for (const int report : {29, 26}) {
            SCOPED_TRACE(QStringLiteral("report %1, periods %2 to %3").arg(report).arg(r.from).arg(r.to).toStdString());
            QString all;
            const QStringList lines = purPdf(report, QStringLiteral("P"), &all, {}, r.from, r.to);
            ASSERT_FALSE(lines.isEmpty()) << all.toStdString();
            EXPECT_TRUE(all.contains(QStringLiteral("Costs per Employee"))) << all.toStdString();
            EXPECT_TRUE(lines.contains(QStringLiteral("Number Name Salary -ances -efits Pension Aid NSSA NEC Pension -eral WCIF Cost")))
                << all.toStdString();
            std::vector<long long> company;
            for (const QString& point : {ppt, kPurSecondPoint}) {
                std::vector<long long> totals;
                for (const PurStaff& s : kPurStaff) {
                    if (purPoint(s.number) != point.trimmed())
                        continue;
                    std::vector<long long> v;
                    long long cost = 0;
                    for (const char* col : kPurTranCosts) {
                        v.push_back(cents(purTran(s.number, QLatin1String(col), r.from, r.to)));
                        cost += v.back();
                    }
                    v.push_back(cost);
                    EXPECT_TRUE(lines.contains(purLine(purLead(s), v))) << s.number << " " << purLine(purLead(s), v).toStdString() << "\n"
                                                                        << all.toStdString();
                    purAdd(totals, v);
                    purAdd(company, v);
                }
                EXPECT_TRUE(lines.contains(purLine(QStringLiteral("Pay Point Totals"), totals))) << point.toStdString() << " " << all.toStdString();
            }
            long long stored = 0;
            for (const char* col : kPurTranCosts)
                stored += cents(num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1year = ? and t1period between ? and ?")
                                        .arg(QLatin1String(col)),
                                    {historyYear, r.from, r.to}));
            EXPECT_EQ(company.back(), stored) << "the printed lines are not the company's stored history";
            EXPECT_GT(stored, 0);
            EXPECT_TRUE(lines.contains(purLine(QStringLiteral("Company Totals"), company))) << all.toStdString();
            EXPECT_TRUE(lines.contains(QStringLiteral("Employees in Company 3"))) << all.toStdString();
            EXPECT_FALSE(all.contains(QStringLiteral("Chipo")));
            EXPECT_FALSE(all.contains(QStringLiteral("Zzyzx")));
        }
}

// Report 29's spreadsheet over the closed periods: the captions, each employee's row of the sums
// of his history, the company row the sums of the rows.
TEST_F(PurEarnCost, RangeCostsSpreadsheetCellByCell)
{
    if (HasFatalFailure())
        return;
    const QList<QByteArray> rows = purSheet(29, QStringLiteral("P"));
    ASSERT_GE(rows.size(), 6) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(rows[1].toStdString(), purQuoted({QStringLiteral("Pay Point"), QStringLiteral("Desc"), QStringLiteral("Number"), QStringLiteral("Name"),
                                  QStringLiteral("Grade"), QStringLiteral("Salary"), QStringLiteral("Allowances"), QStringLiteral("Benefits"),
                                  QStringLiteral("Pension"), QStringLiteral("Med Aid"), QStringLiteral("NSSA"), QStringLiteral("NEC"),
                                  QStringLiteral("2nd Pension"), QStringLiteral("Funeral"), QStringLiteral("WCIF"), QStringLiteral("Total")}).toStdString());
    int i = 2;
    std::vector<long long> company;
    for (const QString& point : {ppt, kPurSecondPoint})
        for (const PurStaff& s : kPurStaff) {
            if (purPoint(s.number) != point.trimmed())
                continue;
            QStringList cells{point.trimmed(), scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {point}).toString().trimmed(),
                              QString::fromLatin1(s.number).trimmed(), QStringLiteral("Moyo"), purGrade(s.number, point)};
            std::vector<long long> v;
            long long cost = 0;
            for (const char* col : kPurTranCosts) {
                v.push_back(cents(purTran(s.number, QLatin1String(col), closedPeriods.front(), closedPeriods.back())));
                cost += v.back();
            }
            v.push_back(cost);
            for (long long c : v)
                cells << purCell(double(c) / 100);
            purAdd(company, v);
            ASSERT_LT(i, rows.size());
            EXPECT_EQ(rows[i++].toStdString(), purQuoted(cells).toStdString()) << s.number;
        }
    QStringList totals{QStringLiteral("Employees in Company"), QStringLiteral("3"), QString(), QString(), QString()};
    for (long long c : company)
        totals << purCell(double(c) / 100);
    ASSERT_LT(i, rows.size());
    EXPECT_EQ(rows[i].toStdString(), purQuoted(totals).toStdString());
}

// Report 26 over the range with the pay-point totals: each employee's gross and "Company"
// figure of the range under each pay point his history rows were paid at (the employee moved after
// the first period counted under both), each the stored sums of those rows; the totals the sums of
// the lines; the spreadsheet "YTD Summarised Earnings" the same figures.
TEST_F(PurEarnCost, YtdSummarisedEarningsByActualPayPoint)
{
    if (HasFatalFailure())
        return;
    const int from = closedPeriods.front(), to = closedPeriods.back();
    // The move shows in the history: his first period at the first pay point, his second at the other.
    ASSERT_GT(purTran("    2", QStringLiteral("t1gross"), from, from, ppt), 0);
    ASSERT_GT(purTran("    2", QStringLiteral("t1gross"), to, to, kPurSecondPoint), 0);
    ASSERT_EQ(purTran("    2", QStringLiteral("t1gross"), to, to, ppt), 0);
    CommonRunBoxes b;
    b.cmbppt = QStringLiteral("Yes");
    QString all;
    const QStringList lines = purPdf(26, QStringLiteral("P"), &all, b);
    ASSERT_FALSE(lines.isEmpty()) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("YTD Gross by Actual Pay Point"))) << all.toStdString();
    QStringList expected;
    std::vector<long long> company;
    int printed = 0;
    for (const QString& point : {ppt, kPurSecondPoint}) {
        const QString desc = scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {point}).toString().trimmed();
        expected << QStringLiteral("Pay Point %1 %2").arg(point.trimmed(), desc);
        std::vector<long long> totals;
        int count = 0;
        for (const PurStaff& s : kPurStaff) {
            const std::vector<long long> v{cents(purTran(s.number, QStringLiteral("t1gross"), from, to, point)),
                                           cents(purTran(s.number, QStringLiteral("t1cdedns"), from, to, point))};
            if (v[0] == 0 && v[1] == 0)
                continue;
            expected << purLine(QString::fromLatin1(s.number).trimmed() + QStringLiteral(" Moyo ") + QLatin1String(s.first), v);
            purAdd(totals, v);
            purAdd(company, v);
            ++count;
        }
        printed += count;
        expected << purLine(QStringLiteral("Employees %1 Pay Point Totals").arg(count), totals);
    }
    EXPECT_EQ(printed, 4) << "the moved employee under each pay point";
    expected << purLine(QStringLiteral("Employees Printed %1 Company Totals").arg(printed), company);
    EXPECT_EQ(company[0], cents(num(QStringLiteral("select sum(t1gross) from qvtran where t1comp = 'ABC' and t1year = ? and t1period between ? and ?"),
                                    {historyYear, from, to})));
    // The company contribution is the company's own (pension, second pension, medical aid, NSSA,
    // NEC and funeral), row by row of the history, and not the employees' deductions.
    const QString contributions = QStringLiteral(
        "coalesce(t1pensionc, 0) + coalesce(t1pension2c, 0) + coalesce(t1medaidc, 0) + coalesce(t1nssac, 0) + coalesce(t1necc, 0) + coalesce(t1func, 0)");
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1year = ? and t1period between ? and ? "
                                 "and abs(coalesce(t1cdedns, 0) - (%1)) > 0.001").arg(contributions),
                  {historyYear, from, to}),
              0);
    EXPECT_EQ(company[1], cents(num(QStringLiteral("select sum(%1) from qvtran where t1comp = 'ABC' and t1year = ? and t1period between ? and ?").arg(contributions),
                                    {historyYear, from, to})));
    EXPECT_GT(company[1], 0);
    EXPECT_NE(company[1], cents(num(QStringLiteral("select sum(t1dedns) from qvtran where t1comp = 'ABC' and t1year = ? and t1period between ? and ?"),
                                    {historyYear, from, to})));
    // So is the current period's, in each employee's month-to-date record.
    for (const PurStaff& st : kPurStaff)
        EXPECT_EQ(cents(purMtd(st.number, "m3cdedns")), cents(purMtd(st.number, "m3pensionc") + purMtd(st.number, "m3pension2c") + purMtd(st.number, "m3medaidc")
                                                             + purMtd(st.number, "m3nssac") + purMtd(st.number, "m3necc") + purMtd(st.number, "m3func")))
            << st.number;
    const int first = lines.indexOf(expected.first());
    ASSERT_GE(first, 0) << all.toStdString();
    EXPECT_EQ(lines.mid(first, expected.size()), expected) << all.toStdString();
    // The spreadsheet: its title, the captions, the moved employee's row under each pay point and
    // the company row.
    const QList<QByteArray> rows = purSheet(26, QStringLiteral("P"), b);
    ASSERT_GE(rows.size(), 7) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(rows[0].contains("\"YTD Summarised Earnings\"")) << rows[0].toStdString();
    EXPECT_EQ(rows[1], QByteArray("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Grade\",\"ID No\",\"Gross\",\"Company\"\r"));
    QByteArrayList moved;
    for (const QString& point : {ppt, kPurSecondPoint}) {
        const QString desc = scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {point}).toString().trimmed();
        moved << purQuoted({point.trimmed(), desc, QStringLiteral("2"), QStringLiteral("Moyo"), QStringLiteral("Rudo"), purGrade("    2", kPurSecondPoint),
                            text("qvmaster", "m1", QStringLiteral("    2"), "m1idno"),
                            purCell(purTran("    2", QStringLiteral("t1gross"), from, to, point)),
                            purCell(purTran("    2", QStringLiteral("t1cdedns"), from, to, point))});
    }
    for (const QByteArray& row : moved)
        EXPECT_TRUE(rows.contains(row)) << row.toStdString() << "\n" << rows.join('\n').toStdString();
    QStringList totals{QStringLiteral("Company Totals"), QString::number(printed), QStringLiteral("Employees Printed"), QString(), QString(), QString(), QString()};
    for (long long c : company)
        totals << purCell(double(c) / 100);
    EXPECT_TRUE(rows.contains(purQuoted(totals))) << purQuoted(totals).toStdString();
}

// The history columns of report 2 (one currency): salary, allowances, gross, benefits, gross with
// benefits, PAYE, standard and sundry deductions, net, net with benefits.
const std::vector<QStringList> kPurPeriodColumns{{QStringLiteral("t1netsal")}, {QStringLiteral("t1allows")}, {QStringLiteral("t1gross")},
                                                 {QStringLiteral("t1ben")},    {QStringLiteral("t1gross"), QStringLiteral("t1ben")},
                                                 {QStringLiteral("t1paye")},   {QStringLiteral("t1dedns")},
                                                 {QStringLiteral("t1odedns")}, {QStringLiteral("t1net")},
                                                 {QStringLiteral("t1net"), QStringLiteral("t1ben")}};

// Report 2 over the closed periods of a company paying the local currency: every employee's line
// the sums of his history of the range (in cents: a company of this tax year keeps cents), the
// company totals the sums of the lines and of the company's stored history; the employee with no
// pay not listed; run twice, the same text.
TEST_F(PurEarnCost, PayrollByPeriodEveryLineIsTheSumOfItsHistory)
{
    if (HasFatalFailure())
        return;
    ASSERT_EQ(ctx().p7flag15, QStringLiteral("Y"));
    const int from = closedPeriods.front(), to = closedPeriods.back();
    QString all;
    const QStringList lines = purPdf(2, QStringLiteral("P"), &all);
    ASSERT_FALSE(lines.isEmpty()) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("ZWG Payroll by Period"))) << all.toStdString();
    std::vector<long long> company;
    for (const PurStaff& s : kPurStaff) {
        std::vector<long long> v;
        for (const QStringList& col : kPurPeriodColumns) {
            double sum = 0;
            for (const QString& f : col)
                sum += purTran(s.number, f, from, to);
            v.push_back(cents(sum));
        }
        EXPECT_TRUE(lines.contains(purLine(purLead(s), v))) << s.number << " " << purLine(purLead(s), v).toStdString() << "\n" << all.toStdString();
        purAdd(company, v);
    }
    std::vector<long long> stored;
    for (const QStringList& col : kPurPeriodColumns) {
        double sum = 0;
        for (const QString& f : col)
            sum += num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1year = ? and t1period between ? and ?").arg(f),
                       {historyYear, from, to});
        stored.push_back(cents(sum));
    }
    EXPECT_EQ(company, stored) << "the printed lines are not the company's stored history";
    EXPECT_GT(company[5], 0) << "no PAYE in the history";
    EXPECT_TRUE(lines.contains(purLine(QStringLiteral("Company Totals"), company))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Chipo")));
    EXPECT_FALSE(all.contains(QStringLiteral("Zzyzx")));
    QString again;
    EXPECT_EQ(purPdf(2, QStringLiteral("P"), &again).filter(QStringLiteral(" Moyo ")), lines.filter(QStringLiteral(" Moyo ")));
}

// Report 2's spreadsheet over the closed periods: the title names the currency, the captions, then
// each employee's row of his history sums with his ID number and the days he works, as stored.
TEST_F(PurEarnCost, PayrollByPeriodSpreadsheetCellByCell)
{
    if (HasFatalFailure())
        return;
    // The days each employee works, as the employee screen saves them.
    for (const PurStaff& s : kPurStaff)
        exec(QStringLiteral("update qvmaster set m1nettime = ? where m1comp = 'ABC' and m1number = ?"),
             {20 + QString::fromLatin1(s.number).trimmed().toInt(), QString::fromLatin1(s.number)});
    dm().ibquorin.commit();
    const int from = closedPeriods.front(), to = closedPeriods.back();
    const QList<QByteArray> rows = purSheet(2, QStringLiteral("P"));
    ASSERT_GE(rows.size(), 5) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(QString::fromLatin1(rows[0]).split(QStringLiteral("\",\"")).value(5), QStringLiteral("ZWG")) << rows[0].toStdString();
    EXPECT_EQ(rows[1].toStdString(), purQuoted({QStringLiteral("Pay Point"), QStringLiteral("Desc"), QStringLiteral("Number"), QStringLiteral("Name"),
                                                QStringLiteral("Grade"), QStringLiteral("ID No"), QStringLiteral("Salary"), QStringLiteral("Allowances"),
                                                QStringLiteral("Gross"), QStringLiteral("Benefits"), QStringLiteral("Gr + Ben"), QStringLiteral("PAYE"),
                                                QStringLiteral("Std Dedns"), QStringLiteral("Sundry Dedns"), QStringLiteral("Net"), QStringLiteral("Net + Ben"),
                                                QStringLiteral("Net Time")})
                                         .toStdString());
    int i = 2;
    for (const QString& point : {ppt, kPurSecondPoint})
        for (const PurStaff& s : kPurStaff) {
            if (purPoint(s.number) != point.trimmed())
                continue;
            const QString number = QString::fromLatin1(s.number);
            QStringList cells{point.trimmed(), scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {point}).toString().trimmed(),
                              number.trimmed(), QStringLiteral("Moyo"), purGrade(s.number, point), text("qvmaster", "m1", number, "m1idno")};
            for (const QStringList& col : kPurPeriodColumns) {
                double sum = 0;
                for (const QString& f : col)
                    sum += purTran(s.number, f, from, to);
                cells << purCell(double(cents(sum)) / 100);
            }
            cells << purCell(money("qvmaster", "m1", number, "m1nettime"));
            ASSERT_LT(i, rows.size());
            EXPECT_EQ(rows[i++].toStdString(), purQuoted(cells).toStdString()) << s.number;
        }
}

// A company paying both currencies: the first period paid in both, the second in US$ only after
// the Currency Flags save, the third generated in both again; each employee with a local and a US$
// salary, the first a US$ medical aid; the market rate 30 as the Company Parameters screen saves
// it.
class PurEarnCostBoth : public PurEarnCost {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvquest set q1greyrate = 30 where q1comp = 'ABC'"));
        // A second pay point, a code table row as the Pay Points screen saves it.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, 'Farm')"), {kPurSecondPoint});
        for (const PurStaff& s : kPurStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, s.startsSecond ? kPurSecondPoint : ppt, QString::fromLatin1(s.first));
            setSalary(number, s.salary, 100 + s.salary / 1000, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        }
        addEarning(QStringLiteral("    1"), 1, kPurHousing, 1500.55, 0, QStringLiteral("N"));
        setUsdMedicalAid(QStringLiteral("    1"), 7, 9.5);
        payHistory(2, {}, [this](int closed) {
            setCurrencyMode(closed == 1 ? QStringLiteral("A") : QStringLiteral("E"));
        });
        if (HasFatalFailure())
            return;
        // Two companies in one file: the take-on gives each company a database file of its own, so
        // a second company "XYZ" with this company's staff, month-to-date records and history under
        // the same numbers, each amount ten times this company's, is copied by hand.
        const struct {
            const char* table;
            QStringList tenfold;
        } copies[] = {{"QVPPT", {}},
                      {"QVMASTER", {}},
                      {"QVMTD", {QStringLiteral("M3GROSS"), QStringLiteral("M3NSTGR"), QStringLiteral("M3NSSAC"), QStringLiteral("M3USDNSSAC")}},
                      {"QVTRAN", {QStringLiteral("T1NETSAL"), QStringLiteral("T1GROSS"), QStringLiteral("T1NSTSALARY"), QStringLiteral("T1NSTGROSS")}}};
        // The second company's rows, by hand: two companies in one file.
        for (const auto& k : copies)
            copyToSecondCompany(k.table, k.tenfold, 10);
        ASSERT_FALSE(HasFatalFailure());
        // The second company's own names on its copied rows (two companies in one file).
        exec(QStringLiteral("update qvmaster set m1first = 'Zzyzx' where m1comp = 'XYZ'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(ctx().p7flag122, QStringLiteral("E"));
        ASSERT_GT(purMtd("    1", "m3nstgr"), 0);
        ASSERT_GT(purMtd("    1", "m3nstmedaidc"), 0);
        ASSERT_GT(purMtd("    3", "m3gross"), 0);
    }
};

// The two-currency cost columns of the current period: local gross, benefits, the company's
// portion, leave allowance, Mandev, Stds, WCIF and their total; then the same in US$.
const std::vector<QStringList> kPurBothCosts{
    {QStringLiteral("m3gross")},
    {QStringLiteral("m3ben")},
    {QStringLiteral("m3pensionc"), QStringLiteral("m3nssac"), QStringLiteral("m3medaidc"), QStringLiteral("m3necc"), QStringLiteral("m3pension2c"),
     QStringLiteral("m3func")},
    {QStringLiteral("m3lallowval")},
    {QStringLiteral("m3mandev")},
    {QStringLiteral("m3stds")},
    {QStringLiteral("m3wcif")},
    {QStringLiteral("m3gross"), QStringLiteral("m3ben"), QStringLiteral("m3pensionc"), QStringLiteral("m3nssac"), QStringLiteral("m3medaidc"),
     QStringLiteral("m3necc"), QStringLiteral("m3pension2c"), QStringLiteral("m3func"), QStringLiteral("m3lallowval"), QStringLiteral("m3mandev"),
     QStringLiteral("m3stds"), QStringLiteral("m3wcif")},
    {QStringLiteral("m3nstgr")},
    {QStringLiteral("m3nstben")},
    {QStringLiteral("m3usdnssac"), QStringLiteral("m3usdnecc"), QStringLiteral("m3nstmedaidc"), QStringLiteral("m3penuc")},
    {QStringLiteral("m3lallowusdval")},
    {QStringLiteral("m3usdmandev")},
    {QStringLiteral("m3usdstds")},
    {QStringLiteral("m3usdwcif")},
    {QStringLiteral("m3nstgr"), QStringLiteral("m3nstben"), QStringLiteral("m3usdnssac"), QStringLiteral("m3usdnecc"), QStringLiteral("m3nstmedaidc"),
     QStringLiteral("m3penuc"), QStringLiteral("m3lallowusdval"), QStringLiteral("m3usdmandev"), QStringLiteral("m3usdstds"), QStringLiteral("m3usdwcif")}};

// Report 29 of the current period in a company paying both currencies: the local and US$ costs
// side by side, every line from the employee's stored record, each currency's total the sum of its
// columns, the company totals the sums of the lines and of the stored records; under the market
// rate. Its spreadsheet: local then US$, the cost centre and the council last.
TEST_F(PurEarnCostBoth, CostsOfATwoCurrencyCompanySideBySide)
{
    if (HasFatalFailure())
        return;
    QString all;
    const QStringList lines = purPdf(29, QStringLiteral("C"), &all);
    ASSERT_FALSE(lines.isEmpty()) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Current Costs per Employee"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("US$ Rate 30"))) << all.toStdString();
    std::vector<long long> company;
    for (const PurStaff& s : kPurStaff) {
        const std::vector<long long> v = purMtdLine(s.number, kPurBothCosts);
        long long local = 0, usd = 0;
        for (size_t k = 0; k < 7; ++k) {
            local += v[k];
            usd += k < 7 ? v[8 + k] : 0;
        }
        EXPECT_LE(std::llabs(local - v[7]), 1) << s.number;
        EXPECT_LE(std::llabs(usd - v[15]), 1) << s.number;
        EXPECT_TRUE(lines.contains(purLine(purLead(s), v))) << s.number << " " << purLine(purLead(s), v).toStdString() << "\n" << all.toStdString();
        purAdd(company, v);
    }
    EXPECT_EQ(company, purMtdCompany(kPurBothCosts));
    EXPECT_TRUE(lines.contains(purLine(QStringLiteral("Company Totals"), company))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Zzyzx")));
    const QList<QByteArray> rows = purSheet(29, QStringLiteral("C"));
    ASSERT_GE(rows.size(), 5) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(rows[1], QByteArray("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"Grade\",\"ZWG Gross\",\"Benefits\",\"Comp Portion\",\"Leave Allow\","
                                  "\"ZWG Mandev\",\"ZWG Stds\",\"ZWG WCIF\",\"Total ZWG\",\"US$ Gross\",\"Benefits\",\"Comp Portion\",\"Leave Allow\","
                                  "\"US$ Mandev\",\"US$ Stds\",\"US$ WCIF\",\"Total US$\",\"Cost\",\"NEC\"\r"));
    QStringList cells{ppt.trimmed(), scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}).toString().trimmed(),
                      QStringLiteral("1"), QStringLiteral("Moyo"), purGrade("    1", ppt)};
    for (long long c : purMtdLine("    1", kPurBothCosts))
        cells << purCell(double(c) / 100);
    cells << text("qvmaster", "m1", QStringLiteral("    1"), "m1cost") << text("qvmaster", "m1", QStringLiteral("    1"), "m1nec");
    EXPECT_EQ(rows[2].toStdString(), purQuoted(cells).toStdString());
}

// Report 2 over a range paid in both currencies and then in US$ only: each period's figures by its
// own mode, the US$ sums and the local sums side by side (the first period's US$ side its stored
// US$ figures and its local side the local ones, the second period's amounts all US$), every line
// from the employee's stored history, the company totals the sums of the lines.
TEST_F(PurEarnCostBoth, PayrollByPeriodInBothCurrencies)
{
    if (HasFatalFailure())
        return;
    const int both = closedPeriods.front(), usdOnly = closedPeriods.back();
    ASSERT_EQ(scalar(QStringLiteral("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                     {historyYear, usdOnly})
                  .toString()
                  .trimmed(),
              QStringLiteral("A"));
    QString all;
    const QStringList lines = purPdf(2, QStringLiteral("P"), &all);
    ASSERT_FALSE(lines.isEmpty()) << all.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Number Name Salary Allowances Gross PAYE Dedns Net Salary Allowances Gross PAYE Dedns Net")))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Paid in Both Currencies"))) << all.toStdString();
    const auto sum = [this](const char* number, std::initializer_list<const char*> cols, int period) {
        double v = 0;
        for (const char* c : cols)
            v += purTran(number, QLatin1String(c), period, period);
        return cents(v);
    };
    std::vector<long long> company;
    for (const PurStaff& s : kPurStaff) {
        const char* n = s.number;
        std::vector<long long> v{
            // US$: the first period's US$ side and the second period's amounts.
            sum(n, {"t1nstsalary"}, both) + sum(n, {"t1netsal"}, usdOnly),
            sum(n, {"t1nstearn"}, both) + sum(n, {"t1allows"}, usdOnly),
            sum(n, {"t1nstgross"}, both) + sum(n, {"t1gross"}, usdOnly),
            sum(n, {"t1nstpaye"}, both) + sum(n, {"t1paye"}, usdOnly),
            sum(n, {"t1nstdedns", "t1nstodedns"}, both) + sum(n, {"t1dedns", "t1odedns"}, usdOnly),
            sum(n, {"t1nstnet"}, both) + sum(n, {"t1net"}, usdOnly),
            // Local: the first period's alone.
            sum(n, {"t1netsal"}, both), sum(n, {"t1allows"}, both), sum(n, {"t1gross"}, both), sum(n, {"t1rtpaye"}, both),
            sum(n, {"t1rtdedns", "t1rtodedns"}, both), sum(n, {"t1net"}, both)};
        EXPECT_GT(v[2], 0) << n;
        EXPECT_GT(v[8], 0) << n;
        EXPECT_TRUE(lines.contains(purLine(purLead(s), v))) << n << " " << purLine(purLead(s), v).toStdString() << "\n" << all.toStdString();
        purAdd(company, v);
    }
    EXPECT_TRUE(lines.contains(purLine(QStringLiteral("Company Totals"), company))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Zzyzx")));
    // The spreadsheet: local first, then US$.
    const QList<QByteArray> rows = purSheet(2, QStringLiteral("P"));
    ASSERT_GE(rows.size(), 3) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(rows[1], QByteArray("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"Grade\",\"ID No\",\"ZWG Salary\",\"Allowances\",\"Gross\",\"PAYE\","
                                  "\"Std Dedns\",\"Sundry Dedns\",\"Net\",\"Net Time\",\"US$ Salary\",\"Allowances\",\"Gross\",\"PAYE\",\"Std Dedns\","
                                  "\"Sundry Dedns\",\"Net\"\r"));
}


// Cents as the costs report takes them: an exact half cent goes down.
long long pusCents(double v) { return std::llround(std::rint(v * 100 - 0.01)); }

// Report 29 of the current period with "Convert Amts to US$" in a company paying both currencies:
// each employee's line his stored US$ parts with his stored local parts over the market rate 30
// (the leave allowance over the period's cross rate 25), Mandev and Stds worked on the converted
// figures, WCIF at the company council's rate on the converted salaries, the total cost the sum of
// its columns; the company totals the sums of the printed lines; the other company never shown;
// run twice, the same text.
TEST_F(PurEarnCostBoth, CostsInUsdFromTheRun)
{
    if (HasFatalFailure())
        return;
    const double grey = 30, cross = num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                                        {historyYear, openPeriod});
    ASSERT_GT(cross, 0);
    ASSERT_EQ(cents(ctx().c3crossrate), cents(cross));
    const double wcifRate = num(QStringLiteral("select n2wcif from qvnec where n2nec = ?"), {ctx().c2nec});
    CommonRunBoxes b;
    b.boxes.cmbusd = QStringLiteral("Yes");
    QString all, again;
    const QStringList lines = purPdf(29, QStringLiteral("C"), &all, b);
    ASSERT_FALSE(lines.isEmpty()) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Current US$ Costs per Employee"))) << all.toStdString();
    // The rate under the title is the period's cross rate.
    EXPECT_TRUE(all.contains(QStringLiteral("US$ Rate ") + QString::number(cross))) << all.toStdString();
    std::vector<long long> company;
    long long usdParts = 0;
    for (const PurStaff& s : kPurStaff) {
        const auto m = [&](const char* f) { return purMtd(s.number, QLatin1String(f)); };
        const auto both = [&](double local, double dollars) { return pusCents(local / grey) + cents(dollars); };
        const long long gross = both(m("m3gross"), m("m3nstgr"));
        const long long ben = both(m("m3ben"), m("m3nstben"));
        const long long portion = both(m("m3nssac") + m("m3medaidc") + m("m3pensionc") + m("m3pension2c") + m("m3func"),
                                       m("m3usdnssac") + m("m3nstmedaidc") + m("m3penuc"));
        const long long mandev = pusCents(double(gross + ben + portion) / 10000);
        const long long stds = pusCents(double(gross + ben) / 20000);
        const long long wcif = pusCents(double(both(m("m3netsal"), m("m3nstsal"))) / 100 * wcifRate / 100);
        const long long leave = pusCents(m("m3lallowval") / cross) + cents(m("m3lallowusdval"));
        const std::vector<long long> v{gross, ben, portion, mandev, stds, wcif, leave, gross + ben + portion + mandev + stds + wcif + leave};
        usdParts += cents(m("m3nstgr"));
        EXPECT_GT(gross, cents(m("m3nstgr"))) << s.number << ": the local gross not converted in";
        EXPECT_TRUE(lines.contains(purLine(purLead(s), v))) << s.number << " " << purLine(purLead(s), v).toStdString() << "\n" << all.toStdString();
        purAdd(company, v);
    }
    EXPECT_GT(usdParts, 0);
    EXPECT_TRUE(lines.contains(purLine(QStringLiteral("Company Totals"), company))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Zzyzx")));
    EXPECT_FALSE(all.contains(QStringLiteral("Chipo")));
    EXPECT_EQ(purPdf(29, QStringLiteral("C"), &again, b), lines);
}

// "Just Regular Costs" with "Convert Amts to US$" over the current period: in place of the gross,
// the stored local salary over the cross rate with the stored US$ salary, and the employee's
// allowances of the regular types, a local one over the cross rate and a US$ one as it stands;
// overtime and a bonus left out. The allowances are entered and the period generated again,
// as the clerk does after a change of the month.
TEST_F(PurEarnCostBoth, RegularCostsInUsd)
{
    if (HasFatalFailure())
        return;
    const QString one = QStringLiteral("    1");
    // Fuel paid in US$ (a regular allowance), overtime and a Christmas bonus (neither regular).
    constexpr int kPusFuel = 17, kPusBonus = 4;
    // Fuel made a US$ code, as the Allowance Codes screen saves its currency.
    exec(QStringLiteral("update qvallow set a1nstflag = 'Y' where a1comp = 'ABC' and a1allow = ?"), {kPusFuel});
    addEarning(one, 2, kPusFuel, 4.5, 0, QStringLiteral("Y"));
    addEarning(one, 3, kPurOvertime, 0, 6, QStringLiteral("N"));
    addEarning(one, 4, kPusBonus, 300, 0, QStringLiteral("N"));
    generatePeriod();
    if (HasFatalFailure())
        return;
    ASSERT_GT(purMtd("    1", "m3otimeamt"), 0);
    const double cross = ctx().c3crossrate;
    ASSERT_GT(cross, 0);
    CommonRunBoxes b;
    b.boxes.cmbusd = QStringLiteral("Yes");
    b.boxes.cmbsalary = QStringLiteral("Yes");
    QString all;
    const QStringList lines = purPdf(29, QStringLiteral("C"), &all, b);
    ASSERT_FALSE(lines.isEmpty()) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Regular Costs"))) << all.toStdString();
    for (const PurStaff& s : kPurStaff) {
        long long regular = pusCents(purMtd(s.number, QStringLiteral("m3salary")) / cross) + cents(purMtd(s.number, QStringLiteral("m3nstsal")));
        // Each allowance in the currency of its code.
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select e.e2amt, a.a1nstflag from qvearn e join qvallow a on a.a1comp = e.e2comp and "
                                                        "a.a1allow = e.e2allow where e.e2comp = 'ABC' and e.e2number = ? and a.a1type in ('T', 'N', 'E', 'U')"),
                                         {QString::fromLatin1(s.number)});
        while (q.next())
            regular += q.value(1).toString().trimmed() == QLatin1String("Y") ? cents(q.value(0).toDouble()) : pusCents(q.value(0).toDouble() / cross);
        const QString lead = purLead(s) + QLatin1Char(' ') + purMoney(double(regular) / 100) + QLatin1Char(' ');
        bool found = false;
        for (const QString& l : lines)
            found = found || l.startsWith(lead);
        EXPECT_TRUE(found) << s.number << " " << lead.toStdString() << "\n" << all.toStdString();
    }
    // Employee 1's figure by hand: the housing allowance over the cross rate and the fuel in US$,
    // the overtime and the bonus nowhere.
    const long long expected = pusCents(purMtd("    1", QStringLiteral("m3salary")) / cross) + cents(purMtd("    1", QStringLiteral("m3nstsal"))) +
                               pusCents(1500.55 / cross) + 450;
    bool found = false;
    for (const QString& l : lines)
        found = found || l.startsWith(purLead(kPurStaff[0]) + QLatin1Char(' ') + purMoney(double(expected) / 100) + QLatin1Char(' '));
    EXPECT_TRUE(found) << all.toStdString();
}


// Enters a field of a screen as the clerk does.
void pusEnter(QWidget* w)
{
    w->setFocus();
    QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}

// Report 42 over the range: the third employee ended through the Personal Dates screen (the
// termination date known, the reason Death, the two comments of his personal record) is listed
// under his pay point with his stored start, years worked, birth, age and end dates, the reason as
// text and the comments; the current staff and the second company's rows never.
TEST_F(PurEarnCost, TerminationsListTheYearsLeavers)
{
    if (HasFatalFailure())
        return;
    const QString leaver = QStringLiteral("    3");
    dialogs->clear();
    dialogs->setDefaultAnswer(Answer::Yes);
    {
        Tqvpdates screen;
        screen.show();
        QApplication::processEvents();
        auto* number = screen.findChild<QLineEdit*>(QStringLiteral("edtempno"));
        ASSERT_NE(number, nullptr);
        pusEnter(number);
        number->setText(leaver);
        emit number->textEdited(leaver);
        qvtest::focusOut(number);
        auto choose = [&](const char* name, const QString& text) {
            auto* box = screen.findChild<QComboBox*>(QLatin1String(name));
            ASSERT_NE(box, nullptr) << name;
            pusEnter(box);
            box->setCurrentText(text);
            emit box->lineEdit()->editingFinished();
        };
        choose("cmbterm", QStringLiteral("Yes"));
        choose("cmbreason", QStringLiteral("Death"));
        // The comments of the personal record, in the two comment boxes the ending shows.
        for (const auto& [name, comment] : {std::pair{"edtcomment", "Passed away"}, std::pair{"edtcommentb", "Estate paid"}}) {
            auto* box = screen.findChild<QLineEdit*>(QLatin1String(name));
            ASSERT_NE(box, nullptr) << name;
            ASSERT_TRUE(box->isVisibleTo(&screen)) << name;
            pusEnter(box);
            box->setText(QLatin1String(comment));
            emit box->textEdited(box->text());
            qvtest::focusOut(box);
        }
        auto* save = screen.findChild<QPushButton*>(QStringLiteral("btnupdate"));
        ASSERT_NE(save, nullptr);
        save->click();
        // Closed as the menu closes it, before it goes.
        screen.reject();
        QApplication::processEvents();
    }
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    const auto dates = [&](const char* column) {
        return scalar(QStringLiteral("select %1 from qvdates where d3comp = 'ABC' and d3number = ?").arg(QLatin1String(column)), {leaver}).toString().trimmed();
    };
    ASSERT_FALSE(dates("d3end").isEmpty()) << dialogs->texts().join('|').toStdString();
    ASSERT_EQ(text("qvmaster", "m1", leaver, "m1whyleft"), QStringLiteral("D")) << dialogs->texts().join('|').toStdString();
    ASSERT_EQ(text("qvpersonal", "p6", leaver, "p6reason"), QStringLiteral("Passed away")) << dialogs->texts().join('|').toStdString();
    // Two companies in one file: the second company's leaver under the same number, by hand.
    copyToSecondCompany("QVDATES", {}, 1);
    copyToSecondCompany("QVPMASTER", {}, 1);
    ASSERT_FALSE(HasFatalFailure());
    // The second company's own reason, which would show as "Fired" (two companies in one file).
    exec(QStringLiteral("update qvmaster set m1whyleft = 'F', m1endyr = (select m1endyr from qvmaster where m1comp = 'ABC' and m1number = ?), "
                        "m1enddm = (select m1enddm from qvmaster where m1comp = 'ABC' and m1number = ?) where m1comp = 'XYZ' and m1number = ?"),
         {leaver, leaver, leaver});
    dm().ibquorin.commit();
    ctx().allperiods = QStringLiteral("N");
    QString all, again;
    const QStringList lines = purPdf(42, QStringLiteral("P"), &all);
    ASSERT_FALSE(lines.isEmpty()) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Terminations Report"))) << all.toStdString();
    const QString point = text("qvmaster", "m1", leaver, "m1ppt");
    const QStringList expected{
        QStringLiteral("Pay Point %1 Farm").arg(point),
        QStringLiteral("3 Moyo Farai %1 %2 %3 %4 %5 Death Passed away Estate paid")
            .arg(dates("d3start"), dates("d3worked"), dates("d3birth"), dates("d3age"), dates("d3end")),
        QStringLiteral("Pay Point Totals"),
        QStringLiteral("Employees in Pay Point 1"),
        QStringLiteral("Company Totals"),
        QStringLiteral("Employees in Company 1")};
    const int first = lines.indexOf(expected.first());
    ASSERT_GE(first, 0) << all.toStdString();
    EXPECT_EQ(lines.mid(first, expected.size()), expected) << all.toStdString();
    for (const char* other : {"Tendai", "Rudo", "Chipo", "Zzyzx", "Fired"})
        EXPECT_FALSE(all.contains(QLatin1String(other))) << other << "\n" << all.toStdString();
    EXPECT_EQ(purPdf(42, QStringLiteral("P"), &again), lines);
}


// The 2024 changeover as the runs made it: January to March paid in ZWL, April and May in ZWG,
// two employees each on his salary (in ZWL the same salary at the changeover rate).
class PusEarnCost2024 : public PurEarnCost {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        zwlChangeover2024(
            [&] {
                for (int i = 0; i < 2; ++i)
                    createEmployee(QString::fromLatin1(kPurStaff[i].number), ppt, QString::fromLatin1(kPurStaff[i].first));
            },
            [&](double factor) {
                for (int i = 0; i < 2; ++i)
                    setSalary(QString::fromLatin1(kPurStaff[i].number), kPurStaff[i].salary * factor, 0, QStringLiteral("m1pmethod = 'C'"));
            },
            2);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3, 4, 5}));
        ASSERT_EQ(zwlClosed, (std::vector<int>{1, 2, 3}));
    }
};

// Report 2 over ranges of the changeover year: a range paid in ZWG alone prints its stored ZWG
// history under a ZWG title, its spreadsheet naming ZWG; a range taking in the ZWL months prints
// each ZWL month's history restated at the changeover rate with the ZWG months as they stand;
// the company totals the sums of the lines; run twice, the same text.
TEST_F(PusEarnCost2024, PayrollByPeriodOfTheChangeoverYear)
{
    if (HasFatalFailure())
        return;
    ctx().p7flag15 = QStringLiteral("Y");
    // salary, allowances, gross + benefits, PAYE, deductions, net
    const std::vector<QStringList> columns{{QStringLiteral("t1netsal")}, {QStringLiteral("t1allows")}, {QStringLiteral("t1gross"), QStringLiteral("t1ben")},
                                           {QStringLiteral("t1paye")},   {QStringLiteral("t1dedns"), QStringLiteral("t1odedns")}, {QStringLiteral("t1net")}};
    struct PusRange {
        int from, to;
    };
    for (const PusRange& r : {PusRange{4, 5}, PusRange{1, 5}}) {
        SCOPED_TRACE(std::to_string(r.from) + "-" + std::to_string(r.to));
        QString all, again;
        const QStringList lines = purPdf(2, QStringLiteral("P"), &all, {}, r.from, r.to);
        ASSERT_FALSE(lines.isEmpty()) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("ZWG Payroll by Period"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("All Amounts in ZWG"))) << all.toStdString();
        std::vector<long long> company;
        for (int i = 0; i < 2; ++i) {
            const PurStaff& s = kPurStaff[i];
            std::vector<long long> v;
            for (const QStringList& col : columns) {
                long long sum = 0;
                for (int p = r.from; p <= r.to; ++p) {
                    const bool zwl = std::find(zwlClosed.begin(), zwlClosed.end(), p) != zwlClosed.end();
                    for (const QString& f : col) {
                        const double stored = purTran(s.number, f, p, p);
                        sum += zwl ? pusCents(stored / kZwlPerZwg) : cents(stored);
                    }
                }
                v.push_back(sum);
            }
            EXPECT_GT(v[0], 0) << s.number;
            EXPECT_TRUE(lines.contains(purLine(purLead(s), v))) << s.number << " " << purLine(purLead(s), v).toStdString() << "\n" << all.toStdString();
            purAdd(company, v);
        }
        EXPECT_TRUE(lines.contains(purLine(QStringLiteral("Company Totals"), company))) << all.toStdString();
        EXPECT_EQ(purPdf(2, QStringLiteral("P"), &again, {}, r.from, r.to), lines);
    }
    // The spreadsheet of the ZWG months names the currency on its title line.
    QFile sheet(purRun(2, QStringLiteral("P"), QStringLiteral("E"), {}, 4, 5));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QByteArray title = sheet.readLine();
    EXPECT_EQ(QString::fromLatin1(title).split(QStringLiteral("\",\"")).value(5), QStringLiteral("ZWG")) << title.toStdString();
}


// Report 29 in a scope other than the current period and a range (no screen offers one; the
// request is made here): each employee's costs from his stored record of the run, in the
// company's currency (the US$ parts at the cross rate) or with "Convert Amts to US$" in US$ (the
// local parts at the market rate, the leave allowance at the cross rate); the total cost the sum
// of its columns, the company totals the sums of the lines; the WCIF rate the company council's
// although another council was read last, which is left as it was.
TEST_F(PurEarnCostBoth, CostsOfAnotherScopeFromTheRunsRecords)
{
    if (HasFatalFailure())
        return;
    // Another council, as the Councils screen saves one, read last.
    exec(QStringLiteral("insert into qvnec (n2nec, n2wcif) values ('Pus', 3.5)"));
    dm().ibquorin.commit();
    ctx().neccode = QStringLiteral("Pus");
    f70readnec();
    ASSERT_DOUBLE_EQ(ctx().necwcif, 3.5);
    const double grey = 30, cross = ctx().c3crossrate;
    const double wcifRate = num(QStringLiteral("select n2wcif from qvnec where n2nec = ?"), {ctx().c2nec});
    ASSERT_NE(cents(wcifRate), 350);
    for (const bool usd : {false, true}) {
        SCOPED_TRACE(usd ? "US$" : "local");
        CommonRunBoxes b;
        b.boxes.cmbusd = usd ? QStringLiteral("Yes") : QStringLiteral("No");
        ctx().q1greyrate = grey;
        QString all;
        const QStringList lines = purPdf(29, QStringLiteral("Y"), &all, b);
        ASSERT_FALSE(lines.isEmpty()) << all.toStdString();
        EXPECT_EQ(all.contains(QStringLiteral("All Amounts in US$")), usd) << all.toStdString();
        std::vector<long long> company;
        for (const PurStaff& s : kPurStaff) {
            const auto m = [&](const char* f) { return purMtd(s.number, QLatin1String(f)); };
            const auto both = [&](double local, double dollars) {
                return usd ? pusCents(local / grey) + cents(dollars) : cents(local) + pusCents(dollars * cross);
            };
            const long long gross = both(m("m3gross"), m("m3nstgr"));
            const long long ben = both(m("m3ben"), m("m3nstben"));
            const long long portion = both(m("m3nssac") + m("m3medaidc") + m("m3pensionc") + m("m3pension2c") + m("m3func"),
                                           m("m3usdnssac") + m("m3nstmedaidc") + m("m3penuc"));
            const long long mandev = pusCents(double(gross + ben + portion) / 10000);
            const long long stds = pusCents(double(gross + ben) / 20000);
            const long long wcif = pusCents(double(both(m("m3netsal"), m("m3nstsal"))) / 100 * wcifRate / 100);
            const long long leave = usd ? pusCents(m("m3lallowval") / cross) + cents(m("m3lallowusdval"))
                                        : cents(m("m3lallowval")) + pusCents(m("m3lallowusdval") * cross);
            const std::vector<long long> v{gross, ben, portion, mandev, stds, wcif, leave, gross + ben + portion + mandev + stds + wcif + leave};
            EXPECT_TRUE(lines.contains(purLine(purLead(s), v))) << s.number << " " << purLine(purLead(s), v).toStdString() << "\n" << all.toStdString();
            purAdd(company, v);
        }
        EXPECT_TRUE(lines.contains(purLine(QStringLiteral("Company Totals"), company))) << all.toStdString();
        EXPECT_FALSE(all.contains(QStringLiteral("Zzyzx")));
    }
    EXPECT_EQ(ctx().neccode.trimmed(), QStringLiteral("Pus"));
}

} // namespace
