// Reports 3 (standard deductions) and 7 (YTD basic salary) of the Common Reports over what the pay
// run stored: a company made by the take-on run working out both pension funds, NSSA, the council
// levy, union dues and funeral insurance automatically, a medical aid by amounts, a second pay
// point, three employees through their own routine (one with every standard deduction, one with
// none, one with NSSA and, from the second period, the second union), two periods paid by pay
// generation and closed by the pay update and a third generated, in local currency and in both.
// Over the closed periods each line is the history of its employee summed, for the current
// period his month-to-date record; the employee deductions or the company's contributions; each
// line's total the sum of its columns, the company totals the sums of the lines and of the stored
// figures; spreadsheets compared line for line, printed reports read back from the PDF; run
// twice, the same text.
#include "common/sharedvars.h"
#include "company/systemsettings.h"
#include "employees/financialdetails.h"
#include "reports/common/commonrun.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "reports/period/stddednsperiod.h"
#include "stddednstaff.h"
#include "support/printedamount.h"

#include <QDate>
#include <QFile>
#include <QSqlQuery>
#include <QLocale>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class StdDednRun : public qvtest::StdDednCompany {
protected:
    // Further employees (pay point, number) made beside the three, each on a salary of his own
    // and NSSA alone.
    std::vector<std::pair<QString, double>> more;
    void SetUp() override
    {
        PayRunCompany::SetUp();
        stdDednCompany([](SystemSettings& s) {
            qvtest::bothPensionFunds(s);
            s.flag75 = QStringLiteral("Y");
            s.unionbpcent = 0.5;
        });
        if (HasFatalFailure())
            return;
        stdDednStaff(true, true);
        if (HasFatalFailure())
            return;
        for (const auto& [number, salary] : more) {
            createEmployee(number, number.startsWith(QLatin1Char('A')) ? second : ppt, QStringLiteral("X"),
                           QStringLiteral("M"), QStringLiteral("Dube"));
            setSalary(number, salary, 0, QStringLiteral("m1pmethod = 'C', m1grade = '    G4'"));
        }
        // A day's short time for the first employee in each period (the pay update clears it at
        // each close); in the second period the third employee joins the second union, as
        // Financial Details saves it.
        exec(QStringLiteral("update qvmaster set m1stime = 1 where m1comp = 'ABC' and m1number = '    1'"));
        payHistory(2, {}, [this](int closed) {
            exec(QStringLiteral("update qvmaster set m1stime = 1 where m1comp = 'ABC' and m1number = '    1'"));
            if (closed != 1)
                return;
            FinancialRecord r;
            ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), QStringLiteral("    3"), r));
            r.unionfl = QStringLiteral("Y");
            r.whichunion = QStringLiteral("B");
            ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), QStringLiteral("    3"), r, FinancialSaveParts{}))
                << dialogs->texts().join('\n').toStdString();
        });
        if (HasFatalFailure())
            return;
        otherCompany();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // A second company "XYZ" in the same file with the same numbers and ten times the figures of
    // the rows the reports read: the take-on gives each company a database file of its own, so no
    // run makes these rows.
    static void otherCompany()
    {
        for (const auto& [table, prefix] : {std::pair{"qvmaster", "m1"}, {"qvpmaster", "p5"}, {"qvmtd", "m3"}, {"qvtran", "t1"}}) {
            QStringList cols, picks;
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = ?"),
                                             {QString::fromLatin1(table).toUpper()});
            while (q.next())
                cols << q.value(0).toString().toLower();
            for (const QString& col : cols) {
                if (col == QLatin1String(prefix) + QLatin1String("comp"))
                    picks << QStringLiteral("'XYZ'");
                else if ((col.startsWith(QLatin1String("m3")) || col.startsWith(QLatin1String("t1"))) && isAmount(col))
                    picks << QStringLiteral("%1 * 10").arg(col);
                else
                    picks << col;
            }
            exec(QStringLiteral("insert into %1 (%2) select %3 from %1 where %4comp = 'ABC'")
                     .arg(QLatin1String(table), cols.join(QStringLiteral(", ")), picks.join(QStringLiteral(", ")), QLatin1String(prefix)));
        }
    }
    static bool isAmount(const QString& col)
    {
        static const QStringList amounts{"pensione", "pensionc", "nssae", "nssac", "medaidtot", "medaidc", "medaide", "medaiddep", "nece", "necc",
                                         "union", "zunionb", "fune", "func", "pension2e", "pension2c", "penue", "penuc", "usdnssae", "usdnssac",
                                         "nstmedaide", "umedaiddep", "nstmedaidc", "usdnece", "usdnecc", "usdunion", "uunionb", "salary", "stamt",
                                         "netsal", "days"};
        return amounts.contains(col.mid(2));
    }

    // The employee's (number) or everyone's (empty) sum of `expr` (t1 columns) over the closed
    // periods, or of the month-to-date record (m3 columns) when `current`.
    double stored(const QString& expr, const QString& number = QString(), bool current = false) const
    {
        if (current)
            return num(QStringLiteral("select coalesce(sum(%1), 0) from qvmtd where m3comp = 'ABC'").arg(expr) +
                           (number.isNull() ? QString() : QStringLiteral(" and m3number = ?")),
                       number.isNull() ? QVariantList{} : QVariantList{number});
        QVariantList binds{historyYear, closedPeriods.front(), closedPeriods.back()};
        if (!number.isNull())
            binds << number;
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1year = ? and t1period between ? and ?")
                           .arg(expr) +
                       (number.isNull() ? QString() : QStringLiteral(" and t1number = ?")),
                   binds);
    }

    // Report 3 in `scope` for the employee deductions (menu switch "Y") or the company's, to
    // `printmode`; the lines of the spreadsheet (without their CR) or of the PDF, the whole text
    // in `all`.
    QStringList run(const QString& scope, bool employee, const QString& printmode, QString* all, int report = 3, const CommonRunBoxes& boxes = {})
    {
        Context& c = ctx();
        c.reportno = report;
        c.callmode = scope;
        c.printmode = printmode;
        c.viewyear = historyYear;
        c.fromperiod = closedPeriods.front();
        c.toperiod = closedPeriods.back();
        request().menuoption = employee ? QStringLiteral("Y") : QStringLiteral("N");
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("Std");
        vars().outfilename = QStringLiteral("ABC Std.csv");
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
            QStringList lines = all->split(QStringLiteral("\r\n"));
            if (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
            return lines;
        }
        const QStringList lines = qvtest::pdfLines(repvars().pdffile);
        *all = lines.join(QLatin1Char('\n'));
        return lines;
    }
    static QStringList listed(const QStringList& lines)
    {
        QStringList out;
        for (const QString& l : lines)
            if (l.contains(QLatin1String("Moyo")) || l.contains(QLatin1String("Dube")) || l.contains(QLatin1String("Totals")))
                out << l;
        return out;
    }
    static QStringList timeless(QStringList l)
    {
        for (QString& t : l)
            if (t.contains(QLatin1String("Run on")))
                t = t.left(t.indexOf(QLatin1String("Run on")));
        return l;
    }
    static QString cell(double v) { return QString::number(v, 'f', 2); }
    static QString quoted(const QStringList& cells) { return QLatin1Char('"') + cells.join(QStringLiteral("\",\"")) + QLatin1Char('"'); }

    // The columns of report 3 as the stored figures make them: the employee's deductions or the
    // company's contributions, local (and, when `usd`, the US$ ones).
    static QStringList columns(bool employee, bool usd)
    {
        if (usd)
            return {QStringLiteral("penue"), QStringLiteral("usdnssae"), QStringLiteral("nstmedaide + %1umedaiddep"), QStringLiteral("usdnece"),
                    QStringLiteral("usdunion + %1uunionb")};
        if (employee)
            return {QStringLiteral("pensione"), QStringLiteral("nssae"), QStringLiteral("medaide + %1medaiddep"), QStringLiteral("nece"),
                    QStringLiteral("union + %1zunionb"), QStringLiteral("fune"), QStringLiteral("pension2e")};
        return {QStringLiteral("pensionc"), QStringLiteral("nssac"), QStringLiteral("medaidc"), QStringLiteral("necc"), QStringLiteral("func"),
                QStringLiteral("pension2c")};
    }
    // One employee's (or, empty, the company's) figures of those columns and their total.
    std::vector<double> figures(bool employee, bool usd, const QString& number, bool current) const
    {
        std::vector<double> out;
        double total = 0;
        const QString p = current ? QStringLiteral("m3") : QStringLiteral("t1");
        for (QString col : columns(employee, usd)) {
            col.replace(QStringLiteral("%1"), p);
            if (!current && col == QLatin1String("medaide + t1medaiddep"))
                col = QStringLiteral("medaidtot");
            const double v = stored(p + col, number, current);
            out.push_back(v);
            total += v;
        }
        out.push_back(total);
        return out;
    }
    // The employee's month-to-date medical aid, his own and his dependants'.
    static double mtd(const QString& number) { return money("qvmtd", "m3", number, "m3medaide") + money("qvmtd", "m3", number, "m3medaiddep"); }
    QString master(const QString& number, const char* col) const { return text("qvmaster", "m1", number, col); }
    QString pointDesc(const QString& point) const
    {
        return scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {point}).toString().trimmed();
    }
    // A spreadsheet row of an employee: pay point, its description, number, name, grade, ID number
    // and the figures.
    QString sheetRow(const QString& number, const QString& point, const std::vector<double>& v) const
    {
        QStringList cells{point.trimmed(), pointDesc(point), number.trimmed(), master(number, "m1name"), master(number, "m1grade"),
                          master(number, "m1idno")};
        for (double x : v)
            cells << cell(x);
        return quoted(cells);
    }
    static QString printed(const std::vector<double>& v)
    {
        QStringList out;
        for (double x : v)
            out << qvtest::printedAmount(x);
        return out.join(QLatin1Char(' '));
    }
};

class StdDednLocal : public StdDednRun {};
class StdDednBoth : public StdDednRun {};

// Over the closed periods, as spreadsheets: the employee deductions (the employee with none not
// listed; the third employee's union the second union's) and the company's contributions, each
// line the employee's history summed with its total the sum of its columns, the company totals
// the sums of the lines and of the company's stored history. Run twice, the same file.
TEST_P(StdDednLocal, RangeSpreadsheetsAreTheStoredHistory)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString n1 = QStringLiteral("    1"), n3 = QStringLiteral("    3");
    // By hand: 5 % of 20,000 in each of two periods, the second union's 0.5 % of 16,000 in the
    // second.
    EXPECT_EQ(cents(stored(QStringLiteral("t1pensione"), n1)), cents(2 * 0.05 * 20000));
    EXPECT_EQ(cents(stored(QStringLiteral("t1zunionb"), n3)), cents(80));
    EXPECT_EQ(cents(stored(QStringLiteral("t1nssae + t1pensione + t1medaidtot + t1nece + t1union + t1fune"), QStringLiteral("    2"))), 0);
    const QString from = scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                                {historyYear, closedPeriods.front()}).toString().trimmed();
    const QString to = scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                              {historyYear, closedPeriods.back()}).toString().trimmed();
    const struct {
        bool employee;
        const char* title;
        const char* heads;
    } cases[] = {
        {true, "Std Dedns by Period", "\"Pension\",\"NSSA\",\"Med Aid\",\"NEC\",\"Union\",\"Funeral\",\"2nd Pension\",\"Total\""},
        {false, "Std Company Dedns by Period", "\"Pension\",\"NSSA\",\"Med Aid\",\"NEC\",\"Funeral\",\"2nd Pension\",\"Total\""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.title);
        QString all;
        const QStringList lines = run(QStringLiteral("P"), k.employee, QStringLiteral("E"), &all);
        ASSERT_EQ(lines.size(), 5) << all.toStdString();
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("\"%1\",\"%2\",\"%3\",\"From %4 to %5\",\"%6\",\"Run on\",")
                                            .arg(repvars().progname, ctx().versioncaption, ctx().compheading, from, to, QLatin1String(k.title))))
            << lines[0].toStdString();
        // The title line is padded to the width of the widest line.
        EXPECT_EQ(lines[0].count(QLatin1Char(',')), lines[1].count(QLatin1Char(','))) << lines[0].toStdString();
        EXPECT_EQ(lines[1], QStringLiteral("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"Grade\",\"ID No\",") + QLatin1String(k.heads));
        EXPECT_EQ(lines[2], sheetRow(n1, ppt, figures(k.employee, false, n1, false)));
        EXPECT_EQ(lines[3], sheetRow(n3, second, figures(k.employee, false, n3, false)));
        QStringList totals{QStringLiteral("Company Totals"), QStringLiteral("2"), QStringLiteral("Employees Printed"), {}, {}, {}};
        for (double x : figures(k.employee, false, QString(), false))
            totals << cell(x);
        EXPECT_EQ(lines[4], quoted(totals));
        // The company totals: the sums of the lines.
        const std::vector<double> a = figures(k.employee, false, n1, false), b = figures(k.employee, false, n3, false),
                                  t = figures(k.employee, false, QString(), false);
        for (size_t i = 0; i < t.size(); ++i)
            EXPECT_EQ(cents(a[i] + b[i]), cents(t[i])) << i;
        QString again;
        EXPECT_EQ(timeless(run(QStringLiteral("P"), k.employee, QStringLiteral("E"), &again)), timeless(lines));
    }
}

// An employee whose deduction of one period is taken back in the next is listed all the same
// (his periods are tested one by one, not their sum), with the sum of the range, 0. By hand: no
// run takes a deduction of an earlier period back as a negative one, so the employee with none
// is given 3.00 of NSSA in the first period and -3.00 in the second.
TEST_P(StdDednLocal, PeriodsThatCancelStillList)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString n2 = QStringLiteral("    2");
    exec(QStringLiteral("update qvtran set t1nssae = 3 where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
         {n2, historyYear, closedPeriods.front()});
    exec(QStringLiteral("update qvtran set t1nssae = -3 where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
         {n2, historyYear, closedPeriods.back()});
    dm().ibquorin.commit();
    QString all;
    const QStringList lines = run(QStringLiteral("P"), true, QStringLiteral("E"), &all);
    EXPECT_TRUE(lines.contains(sheetRow(n2, ppt, std::vector<double>(8, 0.0)))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("\"Company Totals\",\"3\",\"Employees Printed\""))) << all.toStdString();
}

// The listed employees come by pay point and number in the order the engine gives those keys
// (blank-padded, byte by byte): numbers left and right justified, of different lengths, in
// capitals and small letters, with blanks inside, over two pay points, each made through the
// employee routine and paid by the runs. "a1" stands at the first pay point, "A1" at the second:
// the pay run keeps one pay-master row for numbers of one pay point that differ only by case.
class StdDednOrder : public StdDednRun {
protected:
    void SetUp() override
    {
        for (const char* n : {"9", "10", "  100", "A1", "a1", "A 1", "A", "A!", "1 0"})
            more.emplace_back(QString::fromLatin1(n), 10000);
        StdDednRun::SetUp();
        if (HasFatalFailure())
            return;
        // By hand: the pay run leaves "a1" unpaid beside "A1" (it takes the two numbers for one),
        // so his pay-master row and history are copied from A1's, at his own pay point.
        ASSERT_EQ(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = 'a1'")), 0);
        copyRows(QStringLiteral("qvpmaster"), QStringLiteral("p5"), QStringLiteral("p5ppt"));
        copyRows(QStringLiteral("qvtran"), QStringLiteral("t1"), QString());
        dm().ibquorin.commit();
    }
    void copyRows(const QString& table, const QString& prefix, const QString& pointColumn)
    {
        QStringList cols, picks;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = ?"),
                                         {table.toUpper()});
        while (q.next())
            cols << q.value(0).toString().toLower();
        for (const QString& col : cols)
            picks << (col == prefix + QLatin1String("number") ? QStringLiteral("'a1'")
                      : col == pointColumn                   ? QStringLiteral("cast(? as varchar(20))")
                                                             : col);
        exec(QStringLiteral("insert into %1 (%2) select %3 from %1 where %4comp = 'ABC' and %4number = 'A1'")
                 .arg(table, cols.join(QStringLiteral(", ")), picks.join(QStringLiteral(", ")), prefix),
             pointColumn.isEmpty() ? QVariantList{} : QVariantList{ppt});
    }
};

TEST_P(StdDednOrder, EmployeesListedInTheEngineOrderOfTheirKeys)
{
    ASSERT_FALSE(HasFatalFailure());
    QString all;
    const QStringList lines = run(QStringLiteral("P"), true, QStringLiteral("E"), &all);
    QStringList got;
    for (const QString& line : lines) {
        const QStringList cells = line.split(QLatin1Char(','));
        if (cells.size() > 3 && cells[0] != QLatin1String("\"Pay Point\"") && cells[0] != QLatin1String("\"Company Totals\"") && line != lines[0])
            got << QString(cells[0] + QLatin1Char(' ') + cells[2]).remove(QLatin1Char('"'));
    }
    // The engine's own order of the marked rows.
    QStringList want;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5ppt, p5number from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y' "
                                                    "order by p5ppt, p5number"));
    while (q.next())
        want << q.value(0).toString().trimmed() + QLatin1Char(' ') + q.value(1).toString().trimmed();
    EXPECT_EQ(want.size(), 11);
    EXPECT_EQ(got, want) << all.toStdString();
    // Each of them with his own grade, ID number and NSSA.
    for (const auto& [number, salary] : more) {
        const QString point = scalar(QStringLiteral("select m1ppt from qvmaster where m1comp = 'ABC' and m1number = ?"), {number}).toString();
        EXPECT_TRUE(lines.contains(sheetRow(number, point, figures(true, false, number, false)))) << number.toStdString() << "\n" << all.toStdString();
        EXPECT_GT(stored(QStringLiteral("t1nssae"), number), 0) << number.toStdString();
    }
}

// Two employees whose numbers differ only by a leading blank ("9" and " 9") are two keys to the
// engine: each is listed with his own amounts, over a range (the walk's sums) and for the current
// period (the month-to-date records).
class StdDednBlanks : public StdDednRun {
protected:
    void SetUp() override
    {
        more = {{QStringLiteral("9"), 10000}, {QStringLiteral(" 9"), 14000}};
        StdDednRun::SetUp();
    }
};

TEST_P(StdDednBlanks, NumbersThatDifferByALeadingBlankKeepTheirOwnAmounts)
{
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(cents(stored(QStringLiteral("t1nssae"), QStringLiteral("9"))), cents(stored(QStringLiteral("t1nssae"), QStringLiteral(" 9"))));
    for (const char* scope : {"P", "C"}) {
        SCOPED_TRACE(scope);
        const bool current = QByteArray(scope) == "C";
        QString all;
        const QStringList lines = run(QString::fromLatin1(scope), true, QStringLiteral("E"), &all);
        for (const QString& number : {QStringLiteral("9"), QStringLiteral(" 9")})
            EXPECT_TRUE(lines.contains(sheetRow(number, ppt, figures(true, false, number, current)))) << number.toStdString() << "\n" << all.toStdString();
    }
}

// A read of the report's rows that fails is shown as the failure, and no file is written. The
// pay-master table is damaged by hand: no run leaves it without a column the report reads.
TEST_P(StdDednLocal, ReadFailureShownAndNothingWritten)
{
    ASSERT_FALSE(HasFatalFailure());
    Context& c = ctx();
    c.reportno = 3;
    c.callmode = QStringLiteral("P");
    c.printmode = QStringLiteral("E");
    c.viewyear = historyYear;
    c.fromperiod = closedPeriods.front();
    c.toperiod = closedPeriods.back();
    request().menuoption = QStringLiteral("Y");
    vars().outfilepath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC Std.csv"));
    QFile::remove(vars().outfilepath);
    dm().closeAll();
    exec(QStringLiteral("alter table qvpmaster alter column p5firstname to p5firstgone"));
    dm().ibquorin.commit();
    dialogs->clear();
    EXPECT_FALSE(excelstddedns());
    EXPECT_FALSE(QFile::exists(vars().outfilepath));
    ASSERT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->texts().first().contains(QLatin1String("P5FIRSTNAME"), Qt::CaseInsensitive)) << dialogs->texts().first().toStdString();
}

// The generated period printed from the month-to-date records: one currency's columns (pension,
// NSSA, medical aid of the employee and his dependants, NEC, union, funeral, second pension) and
// their total; the pay point and company totals the sums of the lines and of the records. Run
// twice, the same text.
TEST_P(StdDednLocal, CurrentPeriodPrintedFromTheMonthToDateRecord)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString n1 = QStringLiteral("    1"), n3 = QStringLiteral("    3");
    EXPECT_EQ(cents(mtd(n1)), cents(20 + 5));
    auto line = [&](const QString& n) {
        return QStringList{n.trimmed(), master(n, "m1name"), master(n, "m1first")}.join(QLatin1Char(' ')) + QLatin1Char(' ') +
               printed(figures(true, false, n, true));
    };
    QString all;
    const QStringList lines = run(QStringLiteral("C"), true, QStringLiteral("F"), &all);
    EXPECT_EQ(listed(lines), (QStringList{line(n1), QStringLiteral("Employees 1 Pay Point Totals ") + printed(figures(true, false, n1, true)), line(n3),
                                          QStringLiteral("Employees 1 Pay Point Totals ") + printed(figures(true, false, n3, true)),
                                          QStringLiteral("Employees 2 Company Totals ") + printed(figures(true, false, QString(), true))}))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Current Std Deductions Report"))) << all.toStdString();
    QString again;
    EXPECT_EQ(timeless(run(QStringLiteral("C"), true, QStringLiteral("F"), &again)), timeless(lines));
}

// A company paying both currencies: the generated period's local columns and total, then the US$
// pension, NSSA, medical aid, NEC and union and their total, each from the month-to-date record.
TEST_P(StdDednBoth, TwoCurrencyPeriodPrintsTheUsdAmountsBeside)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString n1 = QStringLiteral("    1");
    // By hand: 3 US$ of medical aid, 1.5 % of 800 US$ of NEC.
    EXPECT_EQ(cents(money("qvmtd", "m3", n1, "m3nstmedaide")), cents(3));
    EXPECT_EQ(cents(money("qvmtd", "m3", n1, "m3usdnece")), cents(12));
    QString all;
    const QStringList got = listed(run(QStringLiteral("C"), true, QStringLiteral("F"), &all));
    ASSERT_EQ(got.size(), 5) << all.toStdString();
    std::vector<double> v = figures(true, false, n1, true);
    const std::vector<double> u = figures(true, true, n1, true);
    v.insert(v.end(), u.begin(), u.end());
    const QString opening = QStringList{n1.trimmed(), master(n1, "m1name"), master(n1, "m1first")}.join(QLatin1Char(' '));
    EXPECT_EQ(got.first(), opening + QLatin1Char(' ') + printed(v))
        << all.toStdString();
    std::vector<double> t = figures(true, false, QString(), true);
    const std::vector<double> ut = figures(true, true, QString(), true);
    t.insert(t.end(), ut.begin(), ut.end());
    EXPECT_EQ(got.last(), QStringLiteral("Employees 2 Company Totals ") + printed(t)) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("US$"))) << all.toStdString();
}

// Report 7 (YTD basic salary) over the same history: salary, short-time amount, net salary and
// days summed per employee, the totals the sums of the lines and of the stored history.
TEST_P(StdDednLocal, YtdBasicSalary)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString n1 = QStringLiteral("    1");
    // By hand: a day of 22 off 20,000 in each period.
    EXPECT_EQ(cents(stored(QStringLiteral("t1stamt"), n1)), cents(2 * std::round(20000.0 / 22 * 100) / 100));
    auto sums = [&](const QString& n) {
        return printed({stored(QStringLiteral("t1salary"), n), stored(QStringLiteral("t1stamt"), n), stored(QStringLiteral("t1netsal"), n),
                        stored(QStringLiteral("t1days"), n)});
    };
    auto line = [&](const QString& n) {
        return QStringList{n.trimmed(), master(n, "m1name"), master(n, "m1first")}.join(QLatin1Char(' ')) + QLatin1Char(' ') + sums(n);
    };
    CommonRunBoxes boxes;
    boxes.boxes.cmbrange = QStringLiteral("Yes");
    QString all;
    const QStringList lines = run(QStringLiteral("P"), true, QStringLiteral("F"), &all, 7, boxes);
    const QString n2 = QStringLiteral("    2"), n3 = QStringLiteral("    3");
    EXPECT_EQ(listed(lines),
              (QStringList{line(n1), line(n2), QStringLiteral("Employees 2 Pay Point Totals ") + printed({stored(QStringLiteral("t1salary"), n1) + stored(QStringLiteral("t1salary"), n2),
                                                                                                        stored(QStringLiteral("t1stamt"), n1) + stored(QStringLiteral("t1stamt"), n2),
                                                                                                        stored(QStringLiteral("t1netsal"), n1) + stored(QStringLiteral("t1netsal"), n2),
                                                                                                        stored(QStringLiteral("t1days"), n1) + stored(QStringLiteral("t1days"), n2)}),
                           line(n3), QStringLiteral("Employees 1 Pay Point Totals ") + sums(n3), QStringLiteral("Employees 3 Company Totals ") + sums(QString())}))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("YTD Basic Salary"))) << all.toStdString();
    QString again;
    EXPECT_EQ(timeless(run(QStringLiteral("P"), true, QStringLiteral("F"), &again, 7, boxes)), timeless(lines));
}

INSTANTIATE_TEST_SUITE_P(Local, StdDednLocal, ::testing::Values("N"));
INSTANTIATE_TEST_SUITE_P(Local, StdDednOrder, ::testing::Values("N"));
INSTANTIATE_TEST_SUITE_P(Local, StdDednBlanks, ::testing::Values("N"));
INSTANTIATE_TEST_SUITE_P(Both, StdDednBoth, ::testing::Values("E"));

TEST(StdDednLayouts, TitleAndReportObject)
{
    struct Case {
        const char* scope;
        bool employee, combined, sheet;
        const char* title;
        const char* object;
    } cases[] = {
        {"C", true, false, false, "Current Std Deductions Report", "QuickRep5"},
        {"C", true, true, false, "Current Std Deductions Report", "QuickRep1"},
        {"P", true, false, false, "YTD Std Deductions Report", "QuickRep5"},
        {"P", false, false, false, "YTD Company Dedns Report", "QuickRep4"},
        {"P", false, true, false, "YTD Company Dedns Report", "QuickRep3"},
        {"P", true, true, true, "YTD Std Deductions Report", "QuickRep2"},
        {"P", false, false, true, "YTD Company Dedns Report", "QuickRep6"},
        {"", false, false, false, "Current Std Deductions Report", "QuickRep4"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(stdDednTitle(QLatin1String(k.scope), k.employee), QLatin1String(k.title)) << k.scope << k.employee;
        EXPECT_EQ(stdDednObject(k.employee, k.combined, k.sheet), QLatin1String(k.object)) << k.scope << k.employee << k.sheet;
    }
    EXPECT_EQ(stdDednCurrentFields(QStringLiteral("t1medaidtot")), (QStringList{QStringLiteral("m3medaide"), QStringLiteral("m3medaiddep")}));
    EXPECT_EQ(stdDednCurrentFields(QStringLiteral("t1usdnece")), QStringList{QStringLiteral("m3usdnece")});
}

} // namespace
