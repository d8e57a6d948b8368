// The pension reports of the Common Reports (4 the first fund, 10 the second, 64 the US$ pension)
// over what the pay run stored: a company made by the take-on run working out pension
// automatically (first fund 5 % / 7 %, second fund 3 % / 4 %, set on System Settings), each
// employee's fund choice saved as Financial Details saves it, two periods paid by pay generation
// and closed by the pay update and a third generated, in each payment currency. The current reports
// print the generated period's month-to-date contributions, the reports by period the closed
// periods' history; each line is the stored figures of its employee and each total the sum of its
// lines, a second company's rows in the same file never among them. Beside: the first fund kept
// in US$, the US$ part paid as a percentage of the gross, the salary and NSSA lines, COMPEF, the
// Old Mutual file and a 2024 history whose first period was paid in ZWL.
#include "common/sharedvars.h"
#include "company/systemsettings.h"
#include "employees/financialdetails.h"
#include "reports/common/commonrun.h"
#include "reports/statutory/oldmutual.h"
#include "reports/ytd/ytdpension.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "reports/ytd/ytdstdopeners.h"
#include "support/payruncompany.h"
#include "support/printedamount.h"
#include "pensionsettings.h"

#include <QFile>
#include <QRegularExpression>
#include <QLocale>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <map>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct PensionChoice {
    const char* number;
    bool deduct, first, second;
};
const PensionChoice kPensionChoices[] = {
    {"    1", true, true, false},
    {"    2", true, false, true},
    {"    3", true, true, true},
    {"    4", false, true, true},
};

class PayRunPensionReports : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    QString mode() const { return QString::fromLatin1(GetParam()); }
    // The clerk's further choices once the employees are made, before the first period is paid.
    virtual void beforePay() {}

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode());
        if (HasFatalFailure())
            return;
        qvtest::saveSettings(*dialogs, qvtest::bothPensionFunds);
        if (HasFatalFailure())
            return;
        // In a US$-only company the salary is the US$ one, as it is the whole pay in US$ terms when
        // the US$ part is a percentage of the gross (40 %, as the Currency Flags screen saves its
        // percentage); in both currencies a US$ salary beside the local one.
        const bool us = mode() == QLatin1String("A") || mode() == QLatin1String("C"), both = mode() == QLatin1String("E");
        if (mode() == QLatin1String("C")) {
            exec(QStringLiteral("update qvparam set p7nstamt = 40 where p7comp = 'ABC'"));
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
        }
        for (const PensionChoice& k : kPensionChoices) {
            const QString number = QString::fromLatin1(k.number);
            createEmployee(number, ppt);
            setSalary(number, us ? 800 : 20000, both ? 800 : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        for (const PensionChoice& k : kPensionChoices) {
            const QString number = QString::fromLatin1(k.number);
            FinancialRecord r;
            ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), number, r));
            r.penfl = k.deduct ? QStringLiteral("Y") : QStringLiteral("N");
            r.autopen = autopenCode(k.deduct, k.first, k.second);
            ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), number, r, FinancialSaveParts{}))
                << dialogs->texts().join('\n').toStdString();
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
        }
        beforePay();
        if (HasFatalFailure())
            return;
        payHistory(2);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods.size(), 2u);
        pnrOtherCompany();
        dm().ibquorin.commit();
    }

    // A second company "XYZ" in the same file, its employees with the same numbers and ten times
    // the contributions and salaries: two companies in one file, which no run makes (the take-on
    // gives each company a database file of its own). No report of ABC shows them.
    static void pnrOtherCompany()
    {
        static const QStringList amounts{"salary", "netsal", "nstsal", "nstsalary", "nststamt", "pensione", "pensionc", "pension2e", "pension2c",
                                         "penue", "penuc", "nssae", "nssac", "nssai", "amt1", "amt2", "amt3", "amt4", "amt5"};
        for (const auto& [table, prefix] : {std::pair{"qvmaster", "m1"}, {"qvdates", "d3"}, {"qvpmaster", "p5"}, {"qvmtd", "m3"}, {"qvtran", "t1"}}) {
            QStringList cols, picks;
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = ?"),
                                             {QString::fromLatin1(table).toUpper()});
            while (q.next())
                cols << q.value(0).toString().toLower();
            const QString pre = QLatin1String(prefix);
            const bool figures = pre == QLatin1String("m3") || pre == QLatin1String("t1");
            for (const QString& col : cols)
                picks << (col == pre + QLatin1String("comp")                           ? QStringLiteral("'XYZ'")
                          : figures && col.startsWith(pre) && amounts.contains(col.mid(2)) ? col + QStringLiteral(" * 10")
                                                                                          : col);
            // Two companies in one file: no run writes another company's rows here.
            exec(QStringLiteral("insert into %1 (%2) select %3 from %1 where %4comp = 'ABC'")
                     .arg(QLatin1String(table), cols.join(QStringLiteral(", ")), picks.join(QStringLiteral(", ")), pre));
        }
    }

    // The report's spreadsheet, one list of cells a line.
    std::vector<QStringList> sheet(int reportno, const QString& callmode)
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = callmode;
        c.printmode = QStringLiteral("E");
        c.fromperiod = closedPeriods.front();
        c.toperiod = closedPeriods.back();
        vars().firstemp.clear();
        vars().lastemp.clear();
        vars().outfilename = QStringLiteral("ABC Pen.csv");
        vars().outfilepath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC Pen.csv"));
        QFile::remove(vars().outfilepath);
        dialogs->clear();
        std::vector<QStringList> out;
        if (!runCommonReport(CommonRunBoxes{})) {
            ADD_FAILURE() << "report " << reportno << " " << callmode.toStdString() << ": " << dialogs->texts().join('|').toStdString();
            return out;
        }
        QFile f(vars().outfilepath);
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no spreadsheet: " << dialogs->texts().join('|').toStdString();
            return out;
        }
        for (const QByteArray& raw : f.readAll().split('\n')) {
            QString l = QString::fromUtf8(raw).trimmed();
            if (l.isEmpty())
                continue;
            QStringList cells;
            for (QString cell : l.split(QLatin1String("\",\""))) {
                cell.remove(QLatin1Char('"'));
                cells << cell;
            }
            out.push_back(cells);
        }
        return out;
    }
};

// The stored contributions of the employee for a report's fund: from the month-to-date record of
// the generated period (scope "C") or summed over the closed periods' history (scope "P"), the
// local pair then the US$ pair.
struct Stored {
    double e = 0, c = 0, ue = 0, uc = 0;
};

struct ReportCase {
    int reportno;
    const char* scope;
};
const ReportCase kReportCases[] = {{4, "C"}, {4, "P"}, {10, "C"}, {10, "P"}};

TEST_P(PayRunPensionReports, EachLineIsTheStoredContributionsAndTheTotalTheirSum)
{
    const bool both = mode() == QLatin1String("E");
    for (const ReportCase& rc : kReportCases) {
        const QString scope = QString::fromLatin1(rc.scope);
        const bool current = scope == QLatin1String("C");
        SCOPED_TRACE(QStringLiteral("report %1 scope %2").arg(rc.reportno).arg(scope).toStdString());
        const bool second = rc.reportno == 10;
        // The US$ contributions stand beside the local ones in a period of both currencies.
        const bool usdColumns = both && !second;
        auto stored = [&](const QString& number) {
            Stored s;
            QSqlQuery q = current
                              ? dm().ibquorin.exec(QStringLiteral("select %1, m3penue, m3penuc from qvmtd where m3comp = 'ABC' and m3number = ?")
                                                       .arg(second ? QStringLiteral("m3pension2e, m3pension2c") : QStringLiteral("m3pensione, m3pensionc")),
                                                   {number})
                              : dm().ibquorin.exec(QStringLiteral("select %1, sum(t1penue), sum(t1penuc) from qvtran where t1comp = 'ABC' and t1number = ? "
                                                                  "and t1year = ? and t1period >= ? and t1period <= ?")
                                                       .arg(second ? QStringLiteral("sum(t1pension2e), sum(t1pension2c)")
                                                                   : QStringLiteral("sum(t1pensione), sum(t1pensionc)")),
                                                   {number, historyYear, closedPeriods.front(), closedPeriods.back()});
            if (q.next())
                s = {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()};
            return s;
        };
        auto amounts = [&](const Stored& s) {
            QStringList a{QString::number(s.e, 'f', 2), QString::number(s.c, 'f', 2), QString::number(s.e + s.c, 'f', 2)};
            if (usdColumns)
                a << QString::number(s.ue, 'f', 2) << QString::number(s.uc, 'f', 2) << QString::number(s.ue + s.uc, 'f', 2);
            return a;
        };
        std::map<QString, QStringList> expected;   // by number as printed
        Stored company;
        for (const PensionChoice& k : kPensionChoices) {
            const QString number = QString::fromLatin1(k.number);
            const Stored s = stored(number);
            const bool chose = k.deduct && (second ? k.second : k.first);
            // The run deducted the fund from those who chose it, and from no one else.
            EXPECT_EQ(s.e != 0, chose) << k.number << " employee " << s.e;
            EXPECT_EQ(s.c != 0, chose) << k.number << " company " << s.c;
            if (s.e == 0 && s.c == 0 && s.ue == 0 && s.uc == 0)
                continue;
            expected[number.trimmed()] = amounts(s);
            company.e += s.e;
            company.c += s.c;
            company.ue += s.ue;
            company.uc += s.uc;
        }
        const auto lines = sheet(rc.reportno, scope);
        if (HasFailure())
            return;
        // The amounts follow the employee's fixed columns: grade, sex, dates and numbers in the
        // current layout, the ID and pension numbers by period.
        const int first = current ? 11 : 7;
        std::map<QString, QStringList> printed;
        QStringList totals;
        int count = -1;
        std::vector<double> sums(usdColumns ? 6 : 3, 0.0);
        for (const QStringList& l : lines) {
            if (l.size() <= first)
                continue;
            if (l[0] == QLatin1String("Company Totals")) {
                totals = l.mid(first);
                count = l[1].toInt();
            } else if (l[0] == ppt.trimmed() && l[3] == QLatin1String("Moyo")) {
                EXPECT_FALSE(printed.count(l[2])) << "printed twice: " << l[2].toStdString();
                printed[l[2]] = l.mid(first);
                for (size_t i = 0; i < sums.size() && int(i) < l.size() - first; ++i)
                    sums[i] += l[first + int(i)].toDouble();
            }
        }
        EXPECT_EQ(printed, expected);
        EXPECT_EQ(totals, amounts(company));
        EXPECT_EQ(count, int(expected.size()));
        QStringList summed;
        for (double v : sums) summed << QString::number(v, 'f', 2);
        EXPECT_EQ(totals, summed) << "the company total is the sum of the lines";
        if (rc.reportno == 10 && current)
            EXPECT_EQ(lines.size() > 1 ? lines[1] : QStringList(),
                      (QStringList{QStringLiteral("Pay Point"), QStringLiteral("Desc"), QStringLiteral("Number"), QStringLiteral("Name"),
                                   QStringLiteral("First Name"), QStringLiteral("Grade"), QStringLiteral("Sex"), QStringLiteral("Pen Date"),
                                   QStringLiteral("DOBirth"), QStringLiteral("Pension No"), QStringLiteral("ID No"), QStringLiteral("Emp Pension"),
                                   QStringLiteral("Comp Pension"), QStringLiteral("Total")}));
        if (rc.reportno == 4 && !current) {
            // The YTD Standard Deductions screen's report 90 prints the same layout over the same
            // marks.
            ctx().reportno = 90;
            QFile::remove(vars().outfilepath);
            dialogs->clear();
            ASSERT_TRUE(printytdstdreport()) << dialogs->texts().join('|').toStdString();
            EXPECT_EQ(ctx().reportno, 90);
            QFile f(vars().outfilepath);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            std::vector<QStringList> ytd;
            for (const QByteArray& raw : f.readAll().split('\n')) {
                QString l = QString::fromUtf8(raw).trimmed();
                if (l.isEmpty())
                    continue;
                QStringList cells;
                for (QString cell : l.split(QLatin1String("\",\"")))
                    cells << cell.remove(QLatin1Char('"'));
                ytd.push_back(cells);
            }
            ASSERT_EQ(ytd.size(), lines.size());
            for (size_t i = 1; i < lines.size(); ++i)
                EXPECT_EQ(ytd[i], lines[i]);
        }
        // Run again, the same lines.
        const auto again = sheet(rc.reportno, scope);
        ASSERT_EQ(again.size(), lines.size());
        for (size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(again[i], lines[i]);
    }
}

// The US$ pension (64): the fund of these companies is a local-currency deduction (code 90's US$
// flag "N"), worked out in local currency on the whole pay (the US$ part at the cross rate), so
// no US$ pension was stored and the report says so rather than print a line. In a US$-only
// company the first fund's report is the US$ pension, so 64 is for the local currency, both and
// the US$ part a percentage of the gross.
class PayRunUsdPensionReport : public PayRunPensionReports {};

TEST_P(PayRunUsdPensionReport, UsdPensionPrintsNothingWhereNoneWasStored)
{
    EXPECT_EQ(cents(num(QStringLiteral("select coalesce(sum(abs(m3penue)) + sum(abs(m3penuc)), 0) from qvmtd where m3comp = 'ABC'"))), 0);
    EXPECT_EQ(cents(num(QStringLiteral("select coalesce(sum(abs(t1penue)) + sum(abs(t1penuc)), 0) from qvtran where t1comp = 'ABC'"))), 0);
    for (const char* scope : {"C", "P"}) {
        Context& c = ctx();
        c.reportno = 64;
        c.callmode = QString::fromLatin1(scope);
        c.printmode = QStringLiteral("E");
        c.fromperiod = closedPeriods.front();
        c.toperiod = closedPeriods.back();
        vars().outfilepath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC Pen.csv"));
        QFile::remove(vars().outfilepath);
        dialogs->clear();
        EXPECT_FALSE(runCommonReport(CommonRunBoxes{})) << scope;
        EXPECT_EQ(dialogs->texts().join('|').trimmed().toStdString(), "No Information to Print") << scope;
        EXPECT_FALSE(QFile::exists(vars().outfilepath)) << scope;
    }
}

// The employee lines of a pension spreadsheet by number as printed, each the last `amounts` cells
// of its line, and its company totals line the same way (its count in `count`).
struct PnrSheet {
    std::map<QString, QStringList> lines;
    QStringList totals;
    int count = -1;
    QString title;
    QStringList raw;   // a printed report's lines
};
PnrSheet pnrRead(const std::vector<QStringList>& rows, const QString& ppt, int amounts)
{
    PnrSheet out;
    for (const QStringList& l : rows) {
        if (out.title.isEmpty())
            out.title = l.join(QLatin1Char(' '));
        if (l.size() < amounts + 3)
            continue;
        if (l[0] == QLatin1String("Company Totals")) {
            out.totals = l.mid(l.size() - amounts);
            out.count = l[1].toInt();
        } else if (l[0] == ppt.trimmed() && l[3] == QLatin1String("Moyo")) {
            EXPECT_FALSE(out.lines.count(l[2])) << "printed twice: " << l[2].toStdString();
            out.lines[l[2]] = l.mid(l.size() - amounts);
        }
    }
    return out;
}
QString pnrCell(double v) { return QString::number(v, 'f', 2); }
// The sums of the lines' cells, column by column.
QStringList pnrSums(const std::map<QString, QStringList>& lines, int amounts)
{
    std::vector<long long> cents(size_t(amounts), 0);
    for (const auto& [number, cells] : lines)
        for (int i = 0; i < amounts && i < cells.size(); ++i)
            cents[size_t(i)] += std::llround(cells[i].toDouble() * 100);
    QStringList out;
    for (long long c : cents)
        out << pnrCell(double(c) / 100);
    return out;
}

// The first fund kept as a US$ deduction (code 90's US$ flag "Y", as the Deduction Codes screen
// saves it), in a company paying both currencies and in one paying its US$ part as a percentage
// of the gross: the run works the US$ pension out on the employees' US$ salaries, and report 64
// is the US$ pension, current (the generated period's month-to-date records) and by period (the
// closed periods' history): a line per employee the run gave a US$ pension, his stored US$
// contributions and their total, the company totals the sums of the lines and of the stored
// figures; run twice, the same text.
// Report 64 is printed only (it has no spreadsheet layout).
class PnrPrinted : public PayRunPensionReports {
protected:
    // The printed report's employee lines by number, each its last `amounts` amounts, and its
    // company totals line the same way; the whole text in `all`.
    PnrSheet printed(int reportno, const QString& callmode, QString* all, int amounts = 3, const CommonRunBoxes& boxes = {})
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = callmode;
        c.printmode = QStringLiteral("F");
        c.fromperiod = closedPeriods.front();
        c.toperiod = closedPeriods.back();
        vars().firstemp.clear();
        vars().lastemp.clear();
        vars().outfilename = QStringLiteral("ABC Pen.csv");
        vars().outfilepath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC Pen.csv"));
        dialogs->clear();
        PnrSheet out;
        if (!runCommonReport(boxes)) {
            ADD_FAILURE() << "report " << reportno << " " << callmode.toStdString() << ": " << dialogs->texts().join('|').toStdString();
            return out;
        }
        const QStringList lines = qvtest::pdfLines(repvars().pdffile);
        out.raw = lines;
        *all = lines.join(QLatin1Char('\n'));
        for (const QString& l : lines) {
            QStringList words = l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (words.size() < amounts + 3)
                continue;
            QStringList last = words.mid(words.size() - amounts);
            for (QString& w : last)
                w.remove(QLatin1Char(','));
            if (l.contains(QLatin1String("Company Totals"))) {
                out.totals = last;
                out.count = words[1].toInt();
            } else if (words[1] == QLatin1String("Moyo")) {
                EXPECT_FALSE(out.lines.count(words[0])) << "printed twice: " << l.toStdString();
                out.lines[words[0]] = last;
            }
        }
        return out;
    }
};

class PnrUsdFund : public PnrPrinted {
protected:
    void beforePay() override
    {
        exec(QStringLiteral("update qvdedn set d1nstflag = 'Y' where d1comp = 'ABC' and d1dedn = 90"));
        ASSERT_EQ(num(QStringLiteral("select count(*) from qvdedn where d1comp = 'ABC' and d1dedn = 90 and d1nstflag = 'Y'")), 1);
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
};

TEST_P(PnrUsdFund, UsdPensionLinesAreTheStoredUsdContributions)
{
    ASSERT_FALSE(HasFatalFailure());
    for (const char* scopeText : {"C", "P"}) {
        const QString scope = QString::fromLatin1(scopeText);
        const bool current = scope == QLatin1String("C");
        SCOPED_TRACE(scopeText);
        std::map<QString, QStringList> expected;
        long long ue = 0, uc = 0;
        for (const PensionChoice& k : kPensionChoices) {
            const QString number = QString::fromLatin1(k.number);
            double e = 0, c = 0;
            QSqlQuery q = current ? dm().ibquorin.exec(QStringLiteral("select m3penue, m3penuc from qvmtd where m3comp = 'ABC' and m3number = ?"), {number})
                                  : dm().ibquorin.exec(QStringLiteral("select sum(t1penue), sum(t1penuc) from qvtran where t1comp = 'ABC' and t1number = ? "
                                                                      "and t1year = ? and t1period >= ? and t1period <= ?"),
                                                       {number, historyYear, closedPeriods.front(), closedPeriods.back()});
            if (q.next()) {
                e = q.value(0).toDouble();
                c = q.value(1).toDouble();
            }
            // Nobody outside the fund is given a US$ pension; its first member is.
            if (!k.deduct)
                EXPECT_EQ(cents(e) + cents(c), 0) << k.number;
            if (number == QLatin1String("    1"))
                EXPECT_GT(cents(e), 0) << "the run gave the first member no US$ pension";
            if (e == 0 && c == 0)
                continue;
            expected[number.trimmed()] = {pnrCell(e), pnrCell(c), pnrCell(e + c)};
            ue += cents(e);
            uc += cents(c);
        }
        QString all;
        const PnrSheet got = printed(64, scope, &all);
        if (HasFailure())
            return;
        EXPECT_TRUE(all.contains(QLatin1String("US$ Pension"))) << all.toStdString();
        EXPECT_EQ(got.lines, expected) << all.toStdString();
        EXPECT_EQ(got.totals, (QStringList{pnrCell(double(ue) / 100), pnrCell(double(uc) / 100), pnrCell(double(ue + uc) / 100)}))
            << all.toStdString();
        EXPECT_EQ(got.totals, pnrSums(got.lines, 3)) << "the company total is the sum of the lines";
        EXPECT_EQ(got.count, int(expected.size()));
        QString again;
        const PnrSheet twice = printed(64, scope, &again);
        EXPECT_EQ(twice.lines, got.lines);
        EXPECT_EQ(twice.totals, got.totals);
        if (current || mode() != QLatin1String("E"))
            continue;
        // Report 4 over a range of periods of both currencies: the US$ contributions beside the
        // local ones, the same as report 64's.
        const PnrSheet first = pnrRead(sheet(4, scope), ppt, 3);
        EXPECT_EQ(first.lines, expected);
        EXPECT_EQ(first.totals, got.totals);
    }
}

// A company paying its US$ part as a percentage of the gross, its first fund a local-currency
// deduction (code 90's US$ flag "N"), with US$ pensions stored: report 64 is not the US$ pension
// but the two-currency layout of the second fund, titled with its name, of the employees with a
// US$ pension: each line the employee's stored second-fund contributions and their total, the
// company totals the sums of the lines. Worked out automatically, such a fund is paid in local
// currency alone on the whole pay (PayRunUsdPensionReport/C), so here the company keeps the
// amounts typed for each employee, as Monetary Details saves them, and the run pays them.
class PnrPercentOfGross : public PnrPrinted {
protected:
    void beforePay() override
    {
        qvtest::saveSettings(*dialogs, [](SystemSettings& s) { s.autopension = QStringLiteral("N"); });
        if (HasFatalFailure())
            return;
        for (const PensionChoice& k : kPensionChoices) {
            if (!k.deduct)
                continue;
            // The first fund in local currency on the local part of the pay and in US$ on the US$
            // part; the second fund's pair in the columns the money record keeps it in.
            exec(QStringLiteral("update qvmoney set m2pensione = ?, m2pensionc = ?, m2penue = ?, m2penuc = ?, m2gratuity = ?, m2taxable = ? "
                                "where m2comp = 'ABC' and m2number = ?"),
                 {k.first ? 600 : 0, k.first ? 840 : 0, k.first ? 16 : 0, k.first ? 22.4 : 0, k.second ? 360 : 0, k.second ? 480 : 0,
                  QString::fromLatin1(k.number)});
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
};

TEST_P(PnrPercentOfGross, Report64PrintsTheSecondFundUnderItsOwnName)
{
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(cents(num(QStringLiteral("select coalesce(sum(m3penue), 0) from qvmtd where m3comp = 'ABC'"))), 0)
        << "the run stored no US$ pension";
    QString all;
    const PnrSheet got = printed(64, QStringLiteral("C"), &all, 6);
    if (HasFailure())
        return;
    EXPECT_FALSE(all.contains(QLatin1String("US$ Pension"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Current ") + ctx().p7pen2name.trimmed() + QStringLiteral(" Report"))) << all.toStdString();
    ASSERT_FALSE(got.lines.empty()) << all.toStdString();
    for (const auto& [number, cells] : got.lines) {
        const QString n = number.rightJustified(5, QLatin1Char(' '));
        const double e = money("qvmtd", "m3", n, "m3pension2e"), c = money("qvmtd", "m3", n, "m3pension2c");
        EXPECT_EQ(cells.mid(0, 3), (QStringList{pnrCell(e), pnrCell(c), pnrCell(e + c)})) << n.toStdString() << "\n" << all.toStdString();
        // The second fund has no US$ side.
        EXPECT_EQ(cells.mid(3), (QStringList{pnrCell(0), pnrCell(0), pnrCell(0)})) << n.toStdString() << "\n" << all.toStdString();
    }
    // The report lists the employees the run gave a US$ pension: every member of both funds; a
    // member of the second fund only pays no US$ pension of the first and is not listed.
    for (const PensionChoice& k : kPensionChoices) {
        const QString n = QString::fromLatin1(k.number);
        const bool usd = cents(money("qvmtd", "m3", n, "m3penue")) != 0 || cents(money("qvmtd", "m3", n, "m3penuc")) != 0;
        EXPECT_EQ(usd, k.deduct && k.first) << k.number;
        EXPECT_EQ(got.lines.count(n.trimmed()) == 1, usd) << k.number;
        if (k.deduct && k.first && k.second)
            EXPECT_TRUE(got.lines.count(n.trimmed())) << k.number;
    }
    EXPECT_EQ(got.totals, pnrSums(got.lines, 6)) << "the company total is the sum of the lines";
    EXPECT_EQ(got.count, int(got.lines.size()));
}

// Report 4 printed for the generated period: each member's line ends in his month-to-date
// contributions and their total (in a company paying both currencies the US$ ones beside, none
// here: the fund is a local-currency deduction); with "All Periods" and the salary box the salary
// of the month-to-date record before
// them (each currency's before its own) and, on the line below, his NSSA insurable earnings, employee and company contributions
// and their total; a mining company's report ends in the COMPEF payable, 2.2 % of each listed
// salary as the pension rule works it out (the local salary and the US$ one at the period's cross
// rate). The totals are the sums of the lines.
class PnrFirstFund : public PnrPrinted {};

TEST_P(PnrFirstFund, LinesSalaryNssaAndCompefFromTheMonthToDateRecords)
{
    ASSERT_FALSE(HasFatalFailure());
    const bool both = mode() == QLatin1String("E");
    const int amounts = both ? 6 : 3;
    const double rate = num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                            {historyYear, openPeriod});
    std::map<QString, QStringList> expected, withSalary;
    std::map<QString, QString> nssaLine;
    long long compef = 0;
    for (const PensionChoice& k : kPensionChoices) {
        const QString n = QString::fromLatin1(k.number);
        auto m = [&](const char* f) { return money("qvmtd", "m3", n, f); };
        const double e = m("m3pensione"), c = m("m3pensionc");
        if (e == 0 && c == 0)
            continue;
        const QStringList local{pnrCell(e), pnrCell(c), pnrCell(e + c)};
        const QStringList usd{pnrCell(m("m3penue")), pnrCell(m("m3penuc")), pnrCell(m("m3penue") + m("m3penuc"))};
        expected[n.trimmed()] = both ? local + usd : local;
        // The salary box prints each currency's salary before its contributions; COMPEF is
        // worked out on the two together.
        withSalary[n.trimmed()] = QStringList{pnrCell(m("m3salary"))} + local;
        if (both)
            withSalary[n.trimmed()] += QStringList{pnrCell(m("m3nstsal"))} + usd;
        double salary = m("m3salary");
        if (both)
            salary += std::round((m("m3nstsal") + m("m3nststamt")) * rate * 100) / 100;
        compef += std::llround(salary * 0.022 * 100);
        nssaLine[n.trimmed()] = QStringList{pnrCell(m("m3nssai")), pnrCell(m("m3nssae")), pnrCell(m("m3nssac")),
                                            pnrCell(m("m3nssae") + m("m3nssac"))}
                                    .join(QLatin1Char(' '));
    }
    ASSERT_FALSE(expected.empty());
    QString all;
    PnrSheet got = printed(4, QStringLiteral("C"), &all, amounts);
    if (HasFailure())
        return;
    EXPECT_EQ(got.lines, expected) << all.toStdString();
    EXPECT_EQ(got.totals, pnrSums(got.lines, amounts)) << all.toStdString();
    EXPECT_EQ(got.count, int(expected.size()));
    EXPECT_FALSE(all.contains(QLatin1String("COMPEF"))) << all.toStdString();

    CommonRunBoxes boxes;
    boxes.boxes.cmballperiods = QStringLiteral("Yes");
    boxes.boxes.cmbsalary = QStringLiteral("Yes");
    const int withSalaries = both ? 8 : 4;
    got = printed(4, QStringLiteral("C"), &all, withSalaries, boxes);
    if (HasFailure())
        return;
    EXPECT_EQ(got.lines, withSalary) << all.toStdString();
    EXPECT_EQ(got.totals, pnrSums(got.lines, withSalaries)) << all.toStdString();
    // The NSSA figures on the line under each member's.
    for (const auto& [number, line] : nssaLine) {
        const qsizetype at = got.raw.indexOf(QRegularExpression(QStringLiteral("^") + number + QStringLiteral(" Moyo .*")));
        ASSERT_GE(at, 0) << number.toStdString() << "\n" << all.toStdString();
        ASSERT_LT(at + 1, got.raw.size());
        EXPECT_EQ(QString(got.raw[at + 1]).remove(QLatin1Char(',')), line) << number.toStdString() << "\n" << all.toStdString();
    }

    // A mining company.
    const QString sector = ctx().p7sector;
    ctx().p7sector = QStringLiteral("Min");
    got = printed(4, QStringLiteral("C"), &all, amounts);
    ctx().p7sector = sector;
    if (HasFailure())
        return;
    EXPECT_EQ(got.lines, expected) << all.toStdString();
    const QStringList compefLines = got.raw.filter(QLatin1String("COMPEF Payable by Company"));
    ASSERT_EQ(compefLines.size(), 1) << all.toStdString();
    EXPECT_EQ(QString(compefLines.first().split(QLatin1Char(' '), Qt::SkipEmptyParts).last()).remove(QLatin1Char(',')),
              pnrCell(double(compef) / 100))
        << all.toStdString();
}

// Report 8, the Old Mutual file, of the generated period: a row per member of the first fund with
// the salary the pension rule works out (the local salary and, in a period of both currencies,
// the US$ salary at the period's cross rate), his current contributions from the month-to-date
// record twice over and their total; the company totals the count and the sums of the rows. Run
// twice, the same file.
class PnrOldMutual : public PayRunPensionReports {};

TEST_P(PnrOldMutual, RowsAreTheMonthToDateContributionsAndTotalsTheirSums)
{
    ASSERT_FALSE(HasFatalFailure());
    const bool both = mode() == QLatin1String("E");
    const double rate = num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                            {historyYear, openPeriod});
    // The master's spare amounts as another run leaves them: never the file's figures.
    exec(QStringLiteral("update qvmaster set m1amount1 = 48, m1amount2 = 72 where m1comp = 'ABC' and m1number = '    1'"));
    dm().ibquorin.commit();
    const auto rows = sheet(8, QStringLiteral("C"));
    if (HasFailure())
        return;
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), oldMutualHeadings());
    std::vector<QStringList> want;
    std::vector<long long> sums(6, 0);
    for (const PensionChoice& k : kPensionChoices) {
        const QString n = QString::fromLatin1(k.number);
        const double e = money("qvmtd", "m3", n, "m3pensione"), c = money("qvmtd", "m3", n, "m3pensionc");
        EXPECT_EQ(e != 0, k.deduct && k.first) << k.number;
        if (e == 0 && c == 0)
            continue;
        double salary = money("qvmtd", "m3", n, "m3salary");
        if (both)
            salary += std::round((money("qvmtd", "m3", n, "m3nstsal") + money("qvmtd", "m3", n, "m3nststamt")) * rate * 100) / 100;
        const double cells[] = {salary, e, c, e, c, e + c};
        QStringList row{n.trimmed(), text("qvmaster", "m1", n, "m1pensionno"), text("qvmaster", "m1", n, "m1name"), text("qvmaster", "m1", n, "m1inits"),
                        text("qvmaster", "m1", n, "m1idno"), text("qvmaster", "m1", n, "m1sex"), text("qvdates", "d3", n, "d3birth")};
        for (int i = 0; i < 6; ++i) {
            row << pnrCell(cells[i]);
            sums[size_t(i)] += cents(cells[i]);
        }
        row << text("qvdates", "d3", n, "d3end");
        want.push_back(row);
    }
    ASSERT_EQ(rows.size(), want.size() + 2);
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(rows[i + 1], want[i]);
    QStringList totals{QStringLiteral("Company Totals"), QString::number(want.size()), QStringLiteral("Employees Printed"), QString(), QString(),
                       QString(), QString()};
    for (long long v : sums)
        totals << pnrCell(double(v) / 100);
    totals << QString();
    EXPECT_EQ(rows.back(), totals);
    EXPECT_EQ(sheet(8, QStringLiteral("C")), rows);
}

// Report 4 over 2024 while the fund was a local-currency deduction (code 90's US$ flag "N"): a
// company of tax year 2024 working pension out automatically, a member of the first fund and one
// of the second alone, period 1 paid in ZWL and period 2 in ZWG. The "YTD Pension Report" prints
// the history as the run converts it to ZWG (the ZWL period divided at the changeover rate, cut to
// cents): the salary, the contributions and their total, his work row holding the same; the
// second fund's member is not on it. Report 10 and a US$ fund keep the by-period layouts.
class PnrZwl2024 : public qvtest::PayRunCompany<> {
protected:
    const QString first = QStringLiteral("    1"), second = QStringLiteral("    3");
    void SetUp() override
    {
        PayRunCompany::SetUp();
        zwlCompany2024(
            [&] {
                qvtest::saveSettings(*dialogs, qvtest::bothPensionFunds);
                if (HasFatalFailure())
                    return;
                for (const QString& n : {first, second})
                    createEmployee(n, ppt);
                dm().ibquorin.commit();
                ASSERT_TRUE(a003startup());
                for (const QString& n : {first, second}) {
                    FinancialRecord r;
                    ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), n, r));
                    r.penfl = QStringLiteral("Y");
                    r.autopen = autopenCode(true, n == first, n == second);
                    ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), n, r, FinancialSaveParts{})) << dialogs->texts().join('\n').toStdString();
                    dm().ibquorin.commit();
                    ASSERT_TRUE(a003startup());
                }
            },
            [&](double factor) {
                setSalary(first, 1000 * factor, 0, QStringLiteral("m1pmethod = 'C'"));
                setSalary(second, 800 * factor, 0, QStringLiteral("m1pmethod = 'C'"));
            });
    }
    double stored(const char* column, const QString& number, int p)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2024 and t1period = ?")
                       .arg(QLatin1String(column)),
                   {number, p});
    }
    // The closed periods' figure in ZWG: a ZWL period's restated (cut to cents), a ZWG one's as stored.
    double inZwg(const char* column, const QString& number)
    {
        long long total = 0;
        for (int p : closedPeriods) {
            const double v = stored(column, number, p);
            const bool zwl = std::find(zwlClosed.begin(), zwlClosed.end(), p) != zwlClosed.end();
            total += zwl ? std::llround(std::trunc(v / kZwlPerZwg * 100 + (v >= 0 ? 0.5 : -0.5))) : cents(v);
        }
        return double(total) / 100;
    }
    QString output(int report, const QString& printmode, const CommonRunBoxes& boxes)
    {
        Context& c = ctx();
        c.reportno = report;
        c.printmode = printmode;
        c.callmode = QStringLiteral("P");
        c.viewyear = 2024;
        c.fromperiod = closedPeriods.front();
        c.toperiod = closedPeriods.back();
        vars().firstemp.clear();
        vars().lastemp.clear();
        vars().outfilename = QStringLiteral("ABC Pen.csv");
        vars().outfilepath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC Pen.csv"));
        QFile::remove(vars().outfilepath);
        dialogs->clear();
        if (!runCommonReport(boxes)) {
            ADD_FAILURE() << "report " << report << ": " << dialogs->texts().join('|').toStdString();
            return {};
        }
        if (printmode == QLatin1String("E")) {
            QFile f(vars().outfilepath);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            return QString::fromLatin1(f.readAll());
        }
        return qvtest::pdfLines(repvars().pdffile).join(QLatin1Char('\n'));
    }
};

TEST_F(PnrZwl2024, LocalFundOf2024PrintedFromTheHistoryRestatedInZwg)
{
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(zwlClosed.size(), 1u);
    ASSERT_GT(stored("t1pensione", first, zwlClosed.front()), 100 * stored("t1pensione", first, closedPeriods.back()));
    const double salary = inZwg("t1salary", first), e = inZwg("t1pensione", first), c = inZwg("t1pensionc", first);
    ASSERT_GT(cents(e), 0);
    const QString figures = QStringList{qvtest::printedAmount(salary), QStringLiteral("%1"), qvtest::printedAmount(e), qvtest::printedAmount(c), qvtest::printedAmount(e + c)}.join(QLatin1Char(' '));
    CommonRunBoxes salaryBox;
    salaryBox.boxes.cmbsalary = QStringLiteral("Yes");
    QString all = output(4, QStringLiteral("F"), salaryBox);
    EXPECT_TRUE(all.contains(QLatin1String("YTD Pension Report"))) << all.toStdString();
    const QString grade = text("qvmaster", "m1", first, "m1grade");
    const QStringList mine = all.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^1 Moyo ")));
    ASSERT_EQ(mine.size(), 1) << all.toStdString();
    EXPECT_TRUE(mine.first().endsWith(QLatin1Char(' ') + figures.arg(grade))) << figures.arg(grade).toStdString() << "\n" << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Employees 1 Company Totals ") + qvtest::printedAmount(salary) + QLatin1Char(' ') + qvtest::printedAmount(e) + QLatin1Char(' ') + qvtest::printedAmount(c) +
                             QLatin1Char(' ') + qvtest::printedAmount(e + c)))
        << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("3 Moyo"))) << all.toStdString();
    // The stored ZWL figures added to the ZWG ones appear nowhere.
    double raw = 0;
    for (int p : closedPeriods)
        raw += stored("t1pensione", first, p);
    EXPECT_FALSE(all.contains(qvtest::printedAmount(raw))) << all.toStdString();
    // His work row holds what was printed.
    EXPECT_EQ(cents(money("qvpmaster", "p5", first, "p5amt1")), cents(e));
    EXPECT_EQ(cents(money("qvpmaster", "p5", first, "p5amt2")), cents(c));
    EXPECT_EQ(cents(money("qvpmaster", "p5", first, "p5amt3")), cents(salary));
    // The spreadsheet: the same figures under its headings, the totals their sums.
    const QStringList sheetLines = output(4, QStringLiteral("E"), {}).split(QLatin1Char('\n'));
    ASSERT_EQ(sheetLines.size(), 5) << sheetLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(sheetLines[0].contains(QLatin1String("\"YTD Pension Report\""))) << sheetLines[0].toStdString();
    EXPECT_EQ(sheetLines[1].toStdString(), "\"Pay Point\",\"Desc\",\"Number\",\"Surname\",\"First Name\",\"ID Number\",\"Pension No\",\"Pen Date\","
                                           "\"DOBirth\",\"Grade\",\"Employee\",\"Company\",\"Total\"\r");
    const QString cellsOf = QStringLiteral("\"%1\",\"%2\",\"%3\"\r").arg(QString::number(e, 'f', 2), QString::number(c, 'f', 2), QString::number(e + c, 'f', 2));
    EXPECT_TRUE(sheetLines[2].startsWith(QStringLiteral("\"%1\",").arg(ppt.trimmed()))) << sheetLines[2].toStdString();
    EXPECT_TRUE(sheetLines[2].endsWith(QStringLiteral("\"%1\",").arg(grade) + cellsOf)) << sheetLines[2].toStdString();
    EXPECT_TRUE(sheetLines[3].startsWith(QLatin1String("\"Company Totals\",\"1\",\"Employees Printed\""))) << sheetLines[3].toStdString();
    EXPECT_TRUE(sheetLines[3].endsWith(cellsOf)) << sheetLines[3].toStdString();
    // The second fund keeps its own layout, and so does a US$ fund.
    all = output(10, QStringLiteral("F"), {});
    EXPECT_TRUE(all.contains(QLatin1String("Second Pension Report by Period"))) << all.toStdString();
    // Code 90 kept in US$, as the Deduction Codes screen saves it.
    exec(QStringLiteral("update qvdedn set d1nstflag = 'Y' where d1comp = 'ABC' and d1dedn = 90"));
    dm().ibquorin.commit();
    all = output(4, QStringLiteral("F"), {});
    EXPECT_TRUE(all.contains(QLatin1String("Pension Report by Period"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("YTD Pension Report"))) << all.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Modes, PayRunPensionReports, ::testing::Values("N", "A", "E"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });
INSTANTIATE_TEST_SUITE_P(Modes, PayRunUsdPensionReport, ::testing::Values("N", "E", "C"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });
INSTANTIATE_TEST_SUITE_P(Modes, PnrUsdFund, ::testing::Values("E", "C"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });
INSTANTIATE_TEST_SUITE_P(Modes, PnrPercentOfGross, ::testing::Values("C"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });
INSTANTIATE_TEST_SUITE_P(Modes, PnrFirstFund, ::testing::Values("N", "E"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });
INSTANTIATE_TEST_SUITE_P(Modes, PnrOldMutual, ::testing::Values("N", "E"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

} // namespace
