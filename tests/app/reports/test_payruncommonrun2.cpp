// More of the Common Reports run over what the pay run stored. The pension report over a 2024
// history whose first period was paid in ZWL (each period's stored pension and salary restated in
// ZWG, the second company's history never read or changed) and over local periods (the master
// salary once for every period with a contribution, also when the range's contributions add up to
// 0); the summarised earnings for NSSA (report 67) of a company paying in both currencies: the
// NSSA-able regular allowances of the current earnings lines and, over a range, of the
// year-to-date lines the pay update posted, local and US$ apart, the printed and spreadsheet totals
// the sums of their lines; the dispatch's values given back after an earlier period of another
// currency mode; the history and pay-master filters of the PAYE reports over an employee paid a US$
// salary alone; and the leavers of report 45 over a company the runs took from one tax year into
// the next.
#include "common/sharedvars.h"
#include "common/ytdvalues.h"
#include "common/filters.h"
#include "db/filter.h"
#include "db/table.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "reports/common/commonrun.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "reports/statutory/summearnnssa.h"
#include "support/payruncompany.h"
#include "leavingday.h"

#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kPcrMember = QStringLiteral("    1");   // pays into the pension fund
const QString kPcrOutside = QStringLiteral("    2");  // does not
const QString kPcrJoiner = QStringLiteral("    3");   // pays into it too, less

// The pay-master amounts the row writer leaves: p6btotal1, p6btotal2, p6total1, p6total2, p5amt1,
// p5amt2, p5amt3 and p5amt8 (rowamt 1 to 7 and 10) in cents, and the print mark.
struct PcrRow {
    long long r1 = 0, r2 = 0, r3 = 0, r4 = 0, r5 = 0, r6 = 0, r7 = 0, r10 = 0;
    QString mark = QStringLiteral("N");
    bool operator==(const PcrRow& o) const
    {
        return r1 == o.r1 && r2 == o.r2 && r3 == o.r3 && r4 == o.r4 && r5 == o.r5 && r6 == o.r6 && r7 == o.r7 && r10 == o.r10 && mark == o.mark;
    }
};
std::ostream& operator<<(std::ostream& os, const PcrRow& r)
{
    return os << "{" << r.r1 << "," << r.r2 << "," << r.r3 << "," << r.r4 << "," << r.r5 << "," << r.r6 << "," << r.r7 << "," << r.r10 << ","
              << r.mark.toStdString() << "}";
}

PcrRow pcrPayMaster(const QString& number, const QString& comp = QStringLiteral("ABC"))
{
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p6btotal1, p6btotal2, p6total1, p6total2, p5amt1, p5amt2, p5amt3, p5amt8, p5fmedaid "
                                                    "from qvpmaster where p5comp = ? and p5number = ?"),
                                     {comp, number});
    if (!q.next())
        return {-1, -1, -1, -1, -1, -1, -1, -1, QStringLiteral("missing")};
    auto c = [&](int i) { return std::llround(q.value(i).toDouble() * 100); };
    return {c(0), c(1), c(2), c(3), c(4), c(5), c(6), c(7), q.value(8).toString().trimmed()};
}

// A company of 2024 whose first period was paid in ZWL and its second in ZWG, a member of the
// pension fund (his contributions typed on his money record: 8 and 16 in the first period, 4 and
// 2 in the second, in each period's currency) on a salary of 1000 ZWG (its ZWL worth in the ZWL
// period), a second member paying 3 and 6 each period on 900, and an employee outside the fund.
class PcrZwlPension : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        int month = 0;
        zwlCompany2024(
            [&] {
                exec(QStringLiteral("update qvcompany set c2autopension = 'N' where c2comp = 'ABC'"));
                createEmployee(kPcrMember, ppt);
                createEmployee(kPcrOutside, ppt, QStringLiteral("Rudo"));
                createEmployee(kPcrJoiner, ppt, QStringLiteral("Farai"));
                for (const QString& n : {kPcrMember, kPcrOutside, kPcrJoiner})
                    if (num(QStringLiteral("select count(*) from qvmoney where m2comp = 'ABC' and m2number = ?"), {n}) == 0)
                        // The money record Monetary Details makes on its first save, where the salary routine made none.
                        exec(QStringLiteral("insert into qvmoney (m2comp, m2number) values ('ABC', ?)"), {n});
            },
            [&](double factor) {
                ++month;
                setSalary(kPcrMember, 1000 * factor, 0, QStringLiteral("m1pmethod = 'C', m1penfl = 'Y'"));
                setSalary(kPcrOutside, 700 * factor, 0, QStringLiteral("m1pmethod = 'C', m1penfl = 'N'"));
                setSalary(kPcrJoiner, 900 * factor, 0, QStringLiteral("m1pmethod = 'C', m1penfl = 'Y'"));
                const double own = month == 1 ? 8 : 4, company = month == 1 ? 16 : 2;
                exec(QStringLiteral("update qvmoney set m2pensione = ?, m2pensionc = ? where m2comp = 'ABC' and m2number = ?"),
                     {own * factor, company * factor, kPcrMember});
                exec(QStringLiteral("update qvmoney set m2pensione = ?, m2pensionc = ? where m2comp = 'ABC' and m2number = ?"),
                     {3 * factor, 6 * factor, kPcrJoiner});
            });
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods.size(), 2u);
        ASSERT_EQ(zwlClosed.size(), 1u);
        // Two companies in one file: the take-on gives each company a database file of its own.
        copyToSecondCompany("QVTRAN", {QStringLiteral("T1SALARY"), QStringLiteral("T1PENSIONE"), QStringLiteral("T1PENSIONC")}, 10);
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // A stored amount of the period in ZWG, in cents: a ZWL period's divided by the fixed rate.
    long long pcrZwg(const QString& number, int period, const char* column) const
    {
        const double v = num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2024 and t1period = ?")
                                 .arg(QLatin1String(column)),
                             {number, period});
        const bool zwl = std::find(zwlClosed.begin(), zwlClosed.end(), period) != zwlClosed.end();
        return std::llround((zwl ? v / kZwlPerZwg : v) * 100);
    }

    // The second company's history rows, every column, as text: what a run must leave alone.
    static QStringList pcrOtherHistory()
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from qvtran where t1comp = 'XYZ' order by t1number, t1year, t1period"));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

// Over the 2024 range the pension report reads each period's stored contributions and salary in
// ZWG: the ZWL period's divided by the fixed rate, the ZWG period's as stored. The take-on's
// pension deduction (90) is a local one, so the year's report is the local fund's: the member's row
// holds the sums of his own and the company's contributions and of his salary, the employee
// outside the fund is not selected; the spreadsheet's line and company total are those sums; run
// twice, the same; the second company's history (its work amounts too) is as it was.
TEST_F(PcrZwlPension, PensionOver2024ReadsEachPeriodInZwg)
{
    if (HasFatalFailure())
        return;
    const int zwl = zwlClosed.front(), zwg = closedPeriods.back();
    // What the runs stored: the ZWL period's figures in ZWL, the ZWG period's in ZWG.
    ASSERT_GT(num(QStringLiteral("select t1pensione from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2024 and t1period = ?"),
                  {kPcrMember, zwl}),
              1000);
    ASSERT_EQ(cents(num(QStringLiteral("select t1pensione from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2024 and t1period = ?"),
                        {kPcrMember, zwg})),
              400);
    ASSERT_EQ(scalar(QStringLiteral("select d1nstflag from qvdedn where d1comp = 'ABC' and d1dedn = 90")).toString().trimmed(), QStringLiteral("N"));
    const QStringList other = pcrOtherHistory();
    ASSERT_FALSE(other.isEmpty());
    Context& c = ctx();
    const auto expectedOf = [&](const QString& number) {
        PcrRow row;
        for (int p : closedPeriods) {
            row.r5 += pcrZwg(number, p, "t1pensione");
            row.r6 += pcrZwg(number, p, "t1pensionc");
            row.r7 += pcrZwg(number, p, "t1salary");
        }
        row.mark = QStringLiteral("Y");
        return row;
    };
    const PcrRow member = expectedOf(kPcrMember), joiner = expectedOf(kPcrJoiner);
    // By hand: 8 + 4 and 16 + 2, the salary 1000 each period; 3 + 3 and 6 + 6 on 900.
    EXPECT_EQ(member, (PcrRow{0, 0, 0, 0, 1200, 1800, 200000, 0, QStringLiteral("Y")}));
    EXPECT_EQ(joiner, (PcrRow{0, 0, 0, 0, 600, 1200, 180000, 0, QStringLiteral("Y")}));
    const auto money = [](long long v) { return QString::number(v / 100.0, 'f', 2); };
    const QString where = ppt.trimmed() + QLatin1Char(',')
                          + scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}).toString().trimmed();
    const auto figures = [&](const PcrRow& r) { return QStringList{money(r.r5), money(r.r6), money(r.r5 + r.r6)}.join(QLatin1Char(',')); };
    QStringList first;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        c.reportno = 4;
        c.callmode = QStringLiteral("P");
        c.viewyear = 2024;
        c.fromperiod = closedPeriods.front();
        c.toperiod = closedPeriods.back();
        dialogs->clear();
        ASSERT_TRUE(preparerun({})) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(commonrun().rtgsconvert, QStringLiteral("Y"));
        EXPECT_EQ(commonrun().printcount, 2);
        EXPECT_EQ(pcrPayMaster(kPcrMember), member);
        EXPECT_EQ(pcrPayMaster(kPcrJoiner), joiner);
        EXPECT_EQ(pcrPayMaster(kPcrOutside), PcrRow{});
        EXPECT_EQ(pcrOtherHistory(), other);
        // The spreadsheet of the same run.
        QTemporaryDir dir;
        vars().outfilepath = dir.filePath(QStringLiteral("ABC Pension.csv"));
        c.printmode = QStringLiteral("E");
        dialogs->clear();
        ASSERT_TRUE(runCommonReport({})) << dialogs->texts().join('|').toStdString();
        QFile f(vars().outfilepath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        QStringList lines;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.trimmed().isEmpty())
                lines << QString::fromUtf8(l).trimmed().remove(QLatin1Char('"'));
        // Each member's line his sums; the company total the sum of the lines, the two members.
        QStringList printed;
        for (const QString& l : lines)
            if (l.contains(QLatin1String(",Moyo,")) || l.startsWith(QLatin1String("Company Totals")))
                printed << l.section(QLatin1Char(','), 0, 2) + QLatin1Char('|') + l.section(QLatin1Char(','), -3);
        PcrRow total;
        total.r5 = member.r5 + joiner.r5;
        total.r6 = member.r6 + joiner.r6;
        EXPECT_EQ(printed, (QStringList{where + QStringLiteral(",1|") + figures(member),
                                        where + QStringLiteral(",3|") + figures(joiner),
                                        QStringLiteral("Company Totals,2,Employees Printed|") + figures(total)}))
            << lines.join('\n').toStdString();
        // The run's own heading line carries the time of day: the rest is the same text each run.
        lines.removeFirst();
        if (pass == 0)
            first = lines;
        else
            EXPECT_EQ(lines, first);
        c.printmode = QStringLiteral("P");
    }
}

// A company paying in the local currency alone for its first period and in both currencies from
// the second on (saved through Currency Flags once the first was closed), the take-on's codes:
// Housing Allowance (14) a regular NSSA-able allowance, Car Allowance (16) one too, marked US$ on
// the Allowance Codes screen once the company pays in both currencies, Travel (11) not regular. An employee paid all three each period, a
// consultant (no NSSA) paid housing and car allowances, and one on his salary alone; two periods
// paid and closed, the third generated.
const QString kPcrEarner = QStringLiteral("    1"), kPcrConsultant = QStringLiteral("    2"), kPcrSalaried = QStringLiteral("    3");
constexpr int kPcrHousing = 14, kPcrCar = 16, kPcrTravel = 11;

class PcrSummEarn : public qvtest::PayRunCompany<> {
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
        for (const auto& [code, reg] : {std::pair{kPcrHousing, "Y"}, {kPcrCar, "Y"}, {kPcrTravel, "N"}}) {
            ASSERT_EQ(scalar(QStringLiteral("select a1type from qvallow where a1comp = 'ABC' and a1allow = ?"), {code}).toString().trimmed(),
                      QStringLiteral("T"));
            ASSERT_EQ(scalar(QStringLiteral("select a1reg from qvallow where a1comp = 'ABC' and a1allow = ?"), {code}).toString().trimmed(),
                      QLatin1String(reg));
        }
        createEmployee(kPcrEarner, ppt);
        createEmployee(kPcrConsultant, ppt, QStringLiteral("Rudo"));
        createEmployee(kPcrSalaried, ppt, QStringLiteral("Farai"));
        // The consultant's employment type as the personal details screen saves it.
        exec(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6etype) values ('ABC', ?, 'N')"), {kPcrConsultant});
        const auto salaries = [&](double usd) {
            setSalary(kPcrEarner, 1000, usd, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1nssano = 'N-1'"));
            setSalary(kPcrConsultant, 800, usd, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1nssano = 'N-2'"));
            setSalary(kPcrSalaried, 700, usd, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1nssano = 'N-3'"));
        };
        salaries(0);
        addEarning(kPcrEarner, 1, kPcrHousing, 100, 0, QStringLiteral("N"));
        addEarning(kPcrEarner, 2, kPcrTravel, 50, 0, QStringLiteral("N"));
        addEarning(kPcrEarner, 3, kPcrCar, 30, 0, QStringLiteral("Y"));
        addEarning(kPcrConsultant, 1, kPcrHousing, 40, 0, QStringLiteral("N"));
        addEarning(kPcrConsultant, 2, kPcrCar, 4, 0, QStringLiteral("Y"));
        payHistory(2, {}, [&](int closed) {
            if (closed != 1)
                return;
            setCurrencyMode(QStringLiteral("E"));
            // The car allowance marked US$ once the company pays in both currencies, as the
            // Allowance Codes screen saves the mark.
            exec(QStringLiteral("update qvallow set a1nstflag = 'Y' where a1comp = 'ABC' and a1allow = ?"), {kPcrCar});
            qv::dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
            salaries(20);
        });
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods.size(), 2u);
        // Two companies in one file: the take-on gives each company a database file of its own.
        copyToSecondCompany("QVYTDALLOW", {QStringLiteral("Y1AMT")}, 10);
        copyToSecondCompany("QVEARN", {QStringLiteral("E2AMT")}, 10);
        copyToSecondCompany("QVPMASTER", {}, 1);
        copyToSecondCompany("QVMASTER", {}, 1);
        exec(QStringLiteral("update qvmaster set m1nssano = 'N-99', m1idno = '99-9Z' where m1comp = 'XYZ'"));
        // The second company's work rows as a run before left them.
        exec(QStringLiteral("update qvpmaster set p5fmedaid = 'Q', p6btotal1 = 7, p6btotal2 = 7 where p5comp = 'XYZ'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // The period's currency mode as its company-total row keeps it.
    static QString pcrModeOf(int period)
    {
        return scalar(QStringLiteral("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = 2025 and c7period = ?"),
                      {period})
            .toString()
            .trimmed();
    }

    // The NSSA-able allowances of the employee in cents, local and US$. Of his current earnings
    // lines (`current`): the regular codes of an NSSA-able type, a US$ code's line in US$. Over
    // the closed periods, of the year-to-date lines the pay update posted: every regular code on
    // file (the rounding allowance too), a US$ code's line in US$ in a period paid in both
    // currencies and as local pay in one paid in the local currency alone; the US$ salary's line
    // (100) is salary, no allowance.
    std::pair<long long, long long> pcrAllowances(const QString& number, bool current) const
    {
        long long local = 0, usd = 0;
        QSqlQuery q = current ? dm().ibquorin.exec(QStringLiteral("select 0, e2allow, e2amt from qvearn where e2comp = 'ABC' and e2number = ?"), {number})
                              : dm().ibquorin.exec(QStringLiteral("select y1period, y1allow, ") + ytdAllowValue()
                                                       + QStringLiteral(" from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = ? "
                                                                        "and y1period between ? and ?"),
                                                   {number, ytdYear(historyYear), closedPeriods.front(), closedPeriods.back()});
        while (q.next()) {
            const int code = q.value(1).toInt();
            const QString reg = scalar(QStringLiteral("select a1reg from qvallow where a1comp = 'ABC' and a1allow = ?"), {code}).toString().trimmed();
            const QString type = scalar(QStringLiteral("select a1type from qvallow where a1comp = 'ABC' and a1allow = ?"), {code}).toString().trimmed();
            const bool usdCode =
                scalar(QStringLiteral("select a1nstflag from qvallow where a1comp = 'ABC' and a1allow = ?"), {code}).toString().trimmed() == QLatin1String("Y");
            if (code <= 0 || code == 100 || reg != QLatin1String("Y") || (current && type != QLatin1String("T")))
                continue;
            const bool both = current || pcrModeOf(q.value(0).toInt()) == QLatin1String("E");
            (usdCode && both ? usd : local) += cents(q.value(2).toDouble());
        }
        return {local, usd};
    }

    // The report's lines of a spreadsheet written by the run, the quotes taken off.
    static QStringList pcrSheet(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        QStringList lines;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.trimmed().isEmpty())
                lines << QString::fromUtf8(l).trimmed().remove(QLatin1Char('"'));
        return lines;
    }

    // Report 67 in `scope` ("C" the current period, "P" the closed ones), into the pay masters.
    bool pcrRun(const QString& scope)
    {
        Context& c = ctx();
        c.reportno = 67;
        c.callmode = scope;
        c.viewyear = historyYear;
        c.fromperiod = scope == QLatin1String("C") ? openPeriod : closedPeriods.front();
        c.toperiod = scope == QLatin1String("C") ? openPeriod : closedPeriods.back();
        c.printmode = QStringLiteral("P");
        dialogs->clear();
        return preparerun({});
    }
    // The same report written out ("E" a spreadsheet, "F" a PDF): the lines of the file.
    QStringList pcrOutput(const QString& scope, const QString& printmode, const QTemporaryDir& dir)
    {
        Context& c = ctx();
        c.reportno = 67;
        c.callmode = scope;
        c.viewyear = historyYear;
        c.fromperiod = scope == QLatin1String("C") ? openPeriod : closedPeriods.front();
        c.toperiod = scope == QLatin1String("C") ? openPeriod : closedPeriods.back();
        c.printmode = printmode;
        c.pdffolder = dir.path();
        c.csvfolder = dir.path();
        vars().outfilepath = dir.filePath(QStringLiteral("ABC Summarised.csv"));
        repvars().pdffile.clear();
        dialogs->clear();
        const bool ran = runCommonReport({});
        c.printmode = QStringLiteral("P");
        EXPECT_TRUE(ran) << dialogs->texts().join('|').toStdString();
        if (!ran)
            return {};
        return printmode == QLatin1String("E") ? pcrSheet(vars().outfilepath) : qvtest::pdfLines(repvars().pdffile);
    }

    // The report written out twice, as a spreadsheet and as a PDF, against the work rows: each
    // listed employee's line his `figures` (in cents, in the columns' order), no one else's; the
    // company total (in the PDF the pay point's too, the company having one pay point in use)
    // the sums of the lines with the count of employees; the second spreadsheet the same text as
    // the first but for the heading's time of day.
    void pcrExpectOutput(const QString& scope, const std::vector<std::pair<QString, std::vector<long long>>>& listed)
    {
        const auto plain = [](long long v) { return QString::number(v / 100.0, 'f', 2); };
        const auto grouped = [](long long v) { return QLocale(QLocale::English).toString(v / 100.0, 'f', 2); };
        const size_t width = listed.empty() ? 0 : listed.front().second.size();
        std::vector<long long> sums(width, 0);
        QStringList sheetLines, sumCells, sumGrouped;
        for (const auto& [number, figures] : listed) {
            QStringList cells;
            for (size_t i = 0; i < figures.size(); ++i) {
                cells << plain(figures[i]);
                sums[i] += figures[i];
            }
            sheetLines << number.trimmed() + QLatin1Char('|') + cells.join(QLatin1Char(','));
        }
        for (long long v : sums) {
            sumCells << plain(v);
            sumGrouped << grouped(v);
        }
        const QString count = QString::number(listed.size());
        QStringList first;
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            QTemporaryDir dir;
            QStringList sheet = pcrOutput(scope, QStringLiteral("E"), dir);
            ASSERT_FALSE(sheet.isEmpty());
            QStringList printed;
            for (const QString& l : sheet)
                if (l.contains(QLatin1String(",Moyo,"))) {
                    printed << l.section(QLatin1Char(','), 2, 2) + QLatin1Char('|') + l.section(QLatin1Char(','), -int(width));
                    // His own ID and NSSA numbers, never the second company's under his number.
                    const QString number = QString(l.section(QLatin1Char(','), 2, 2)).rightJustified(5, QLatin1Char(' '));
                    EXPECT_EQ(l.section(QLatin1Char(','), 5, 6), text("qvmaster", "m1", number, "m1idno") + QLatin1Char(',') +
                                                                     text("qvmaster", "m1", number, "m1nssano"))
                        << l.toStdString();
                }
            EXPECT_EQ(printed, sheetLines) << sheet.join('\n').toStdString();
            EXPECT_EQ(sheet.filter(QStringLiteral("Company Totals")),
                      QStringList{QStringLiteral("Company Totals,%1,Employees Printed,,,,,").arg(count) + sumCells.join(QLatin1Char(','))})
                << sheet.join('\n').toStdString();
            const QStringList pdf = pcrOutput(scope, QStringLiteral("F"), dir);
            EXPECT_EQ(pdf.filter(QStringLiteral("Employees Printed")),
                      (QStringList{QStringLiteral("Employees Printed %1 Pay Point Totals ").arg(count) + sumGrouped.join(QLatin1Char(' ')),
                                   QStringLiteral("Employees Printed %1 Company Totals ").arg(count) + sumGrouped.join(QLatin1Char(' '))}))
                << pdf.join('\n').toStdString();
            EXPECT_TRUE(pdf.join('\n').contains(kSummEarnNssaTitle));
            sheet.removeFirst();
            if (pass == 0)
                first = sheet;
            else
                EXPECT_EQ(sheet, first);
        }
    }

    struct PcrEarnRow {
        long long local, usd, netsal;
        QString mark;
        bool operator==(const PcrEarnRow& o) const { return local == o.local && usd == o.usd && netsal == o.netsal && mark == o.mark; }
    };
    friend std::ostream& operator<<(std::ostream& os, const PcrEarnRow& r)
    {
        return os << "{" << r.local << "," << r.usd << "," << r.netsal << "," << r.mark.toStdString() << "}";
    }
    static PcrEarnRow pcrWorkRow(const QString& number, const QString& comp = QStringLiteral("ABC"))
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p6btotal1, p6btotal2, p5amt3, p5fmedaid from qvpmaster where p5comp = ? and p5number = ?"),
                                         {comp, number});
        if (!q.next())
            return {-1, -1, -1, QStringLiteral("missing")};
        return {cents(q.value(0).toDouble()), cents(q.value(1).toDouble()), cents(q.value(2).toDouble()), q.value(3).toString().trimmed()};
    }
};

// In the current period each employee's row holds the NSSA-able regular allowances of his earnings
// lines, local and US$ apart, and the period's net salary as the pay generation stored it; every
// employee paid a net salary is listed; the earnings lines are only read; the second company's
// rows keep what a run before left.
TEST_F(PcrSummEarn, CurrentLinesGiveTheNssaAllowancesBesideTheNetSalary)
{
    if (HasFatalFailure())
        return;
    const auto lines = [] {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select e2comp, e2number, e2seq, e2allow, e2amt, e2qty, e2curr from qvearn order by 1, 2, 3"));
        while (q.next())
            for (int i = 0; i < 7; ++i)
                out << q.value(i).toString();
        return out;
    };
    const QStringList before = lines();
    ASSERT_TRUE(pcrRun(QStringLiteral("C"))) << commonrun().message.toStdString();
    int selected = 0;
    std::vector<std::pair<QString, std::vector<long long>>> listed;
    for (const QString& n : {kPcrEarner, kPcrConsultant, kPcrSalaried}) {
        const auto [local, usd] = pcrAllowances(n, true);
        const long long netsal = cents(num(QStringLiteral("select m3netsal from qvmtd where m3comp = 'ABC' and m3number = ?"), {n}));
        ASSERT_NE(netsal, 0) << n.toStdString();
        EXPECT_EQ(pcrWorkRow(n), (PcrEarnRow{local, usd, netsal, QStringLiteral("Y")})) << n.toStdString();
        ++selected;
        listed.push_back({n, {netsal, local, usd}});
        EXPECT_EQ(pcrWorkRow(n, QStringLiteral("XYZ")), (PcrEarnRow{700, 700, 0, QStringLiteral("Q")})) << n.toStdString();
    }
    EXPECT_EQ(commonrun().printcount, selected);
    // By hand: the housing allowance local, the car allowance in US$, not the travel allowance.
    EXPECT_EQ(pcrAllowances(kPcrEarner, true), (std::pair<long long, long long>{10000, 3000}));
    EXPECT_EQ(pcrAllowances(kPcrConsultant, true), (std::pair<long long, long long>{4000, 400}));
    EXPECT_EQ(pcrAllowances(kPcrSalaried, true), (std::pair<long long, long long>{0, 0}));
    pcrExpectOutput(QStringLiteral("C"), listed);
    // The lines are only read.
    EXPECT_EQ(lines(), before);
}

// Over the closed periods each employee's allowances are those of the year-to-date lines the pay
// update posted: the first period paid in the local currency alone (the car allowance local pay
// then), the second in both (the car allowance in US$), the travel allowance not regular, the US$
// salary no allowance; the consultant, who pays no NSSA, shows nothing of the employee read
// before him and is not listed; no net salary over a range.
TEST_F(PcrSummEarn, ARangeGivesTheYearToDateAllowancesAsPaid)
{
    if (HasFatalFailure())
        return;
    ASSERT_EQ(pcrModeOf(closedPeriods.front()), QStringLiteral("N"));
    ASSERT_EQ(pcrModeOf(closedPeriods.back()), QStringLiteral("E"));
    // The runs posted a US$ salary line in the second period for everyone.
    for (const QString& n : {kPcrEarner, kPcrConsultant, kPcrSalaried})
        ASSERT_EQ(cents(num(QStringLiteral("select sum(") + ytdAllowValue() + QStringLiteral(") from qvytdallow where y1comp = 'ABC' and y1number = ? "
                                                                                             "and y1period = ? and y1allow = 100"),
                            {n, closedPeriods.back()})),
                  2000)
            << n.toStdString();
    // By hand: housing 100 and car 30 in the first period, housing 100 local and car 30 in US$ in
    // the second.
    EXPECT_EQ(pcrAllowances(kPcrEarner, false), (std::pair<long long, long long>{23000, 3000}));
    ASSERT_TRUE(pcrRun(QStringLiteral("P"))) << commonrun().message.toStdString();
    std::vector<std::pair<QString, std::vector<long long>>> listed;
    for (const QString& n : {kPcrEarner, kPcrConsultant, kPcrSalaried}) {
        const auto [local, usd] = pcrAllowances(n, false);
        const bool shown = n != kPcrConsultant && (local != 0 || usd != 0);
        EXPECT_EQ(pcrWorkRow(n), shown ? (PcrEarnRow{local, usd, 0, QStringLiteral("Y")}) : (PcrEarnRow{0, 0, 0, QStringLiteral("N")}))
            << n.toStdString();
        if (shown)
            listed.push_back({n, {local, usd}});
        EXPECT_EQ(pcrWorkRow(n, QStringLiteral("XYZ")), (PcrEarnRow{700, 700, 0, QStringLiteral("Q")})) << n.toStdString();
    }
    EXPECT_EQ(commonrun().printcount, int(listed.size()));
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.front().first, kPcrEarner);
    pcrExpectOutput(QStringLiteral("P"), listed);
}

// The remittance advice over the first period, paid in the local currency alone before the company
// came to pay in both: while it is dispatched it reads that period's mode; once it is done the
// company's mode, cross rate and viewed period are its own again.
TEST_F(PcrSummEarn, PeriodValuesOfTheDispatchComeBack)
{
    if (HasFatalFailure())
        return;
    Context& c = ctx();
    ASSERT_EQ(pcrModeOf(closedPeriods.front()), QStringLiteral("N"));
    ASSERT_EQ(c.p7flag122, QStringLiteral("E"));
    ASSERT_EQ(cents(c.c3crossrate), 2500);
    QTemporaryDir dir;
    c.reportno = 22;
    c.callmode = QStringLiteral("P");
    c.printmode = QStringLiteral("F");
    c.pdffolder = dir.path();
    c.viewyear = historyYear;
    c.fromperiod = c.toperiod = closedPeriods.front();
    c.viewperiod = openPeriod;
    dialogs->clear();
    b25select();
    EXPECT_EQ(c.p7flag122, QStringLiteral("E"));
    EXPECT_EQ(cents(c.c3crossrate), 2500);
    EXPECT_EQ(c.viewperiod, openPeriod);
    c.printmode = QStringLiteral("P");
}

// A company paying in both currencies with an employee paid a US$ salary alone (no local pay at
// all), one paid in local currency alone and one paid nothing; one period paid and closed, the
// next generated.
const QString kPcrUsdOnly = QStringLiteral("    1"), kPcrLocalOnly = QStringLiteral("    2"), kPcrUnpaid = QStringLiteral("    3");

class PcrUsdPaye : public qvtest::PayRunCompany<> {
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
        createEmployee(kPcrUsdOnly, ppt);
        createEmployee(kPcrLocalOnly, ppt, QStringLiteral("Rudo"));
        createEmployee(kPcrUnpaid, ppt, QStringLiteral("Farai"));
        setSalary(kPcrUsdOnly, 0, 3000, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        setSalary(kPcrLocalOnly, 900, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        setSalary(kPcrUnpaid, 0, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        payHistory(1);
        if (HasFatalFailure())
            return;
        // Two companies in one file: the take-on gives each company a database file of its own.
        copyToSecondCompany("QVTRAN", {}, 1);
        copyToSecondCompany("QVPMASTER", {}, 1);
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    static double pcrStored(const QString& number, const char* column, int period)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2025 and t1period = ?")
                       .arg(QLatin1String(column)),
                   {number, period});
    }
};

// In a period of both currencies the history row's PAYE is the local one and the US$ PAYE stands
// in its own column: the PAYE listing and advice, the earnings and costs reports and ZIMRA's find
// the employee whose only figure of the period is his US$ PAYE, never the second company's rows.
TEST_F(PcrUsdPaye, PayeFiltersFindARowWithUsdPayeOnly)
{
    if (HasFatalFailure())
        return;
    const int p = closedPeriods.front();
    // What the runs stored: the US$-only employee's local figures all 0, his US$ PAYE not.
    for (const char* col : {"t1paye", "t1gross", "t1net", "t1dedns", "t1odedns", "t1rtpaye"})
        ASSERT_EQ(cents(pcrStored(kPcrUsdOnly, col, p)), 0) << col;
    ASSERT_GT(cents(pcrStored(kPcrUsdOnly, "t1nstpaye", p)), 0);
    // The employee paid nothing has no history row: the runs make no row with nothing in it for a
    // filter to leave out.
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = ?"), {kPcrUnpaid}), 0);
    ASSERT_GT(cents(pcrStored(kPcrLocalOnly, "t1gross", p)), 0);
    commonrun() = CommonRun{};
    commonrun().allflag = QStringLiteral("Y");
    ctx().viewyear = 2025;
    ctx().fromperiod = ctx().toperiod = p;
    Table& tr = dm().qvtrantbl.ensureOpen();
    for (int r : {1, 22, 26, 27, 28, 29}) {
        SCOPED_TRACE(r);
        ctx().reportno = r;
        const QString t = tranFilterText(r, QString());
        ASSERT_FALSE(t.isEmpty());
        tr.applyFilter(withCompany(t, QStringLiteral("t1")));
        QStringList found;
        for (tr.first(); !tr.eof(); tr.next()) {
            EXPECT_EQ(tr.field("t1comp").asString(), QStringLiteral("ABC")) << t.toStdString();
            found << tr.field("t1number").asString().trimmed() + QLatin1Char('/') + tr.field("t1period").asString().trimmed();
        }
        const QString usdOnly = kPcrUsdOnly.trimmed() + QLatin1Char('/') + QString::number(p);
        EXPECT_TRUE(found.contains(usdOnly)) << t.toStdString() << " " << found.join(' ').toStdString();
        // The local employee by his gross pay in the earnings and costs reports; in the PAYE
        // reports only as his PAYE says.
        const bool local = r >= 26 || cents(pcrStored(kPcrLocalOnly, "t1paye", p)) != 0;
        EXPECT_EQ(found.contains(kPcrLocalOnly.trimmed() + QLatin1Char('/') + QString::number(p)), local) << t.toStdString();
    }
}

// A company paying in the local currency alone, the pensions typed on the money records: a member
// whose contribution of 5 in the first period is given back (-5) in the second, so that the range's
// contributions add up to 0, and a member of both funds; two periods paid and closed, the third
// generated, the first member's salary raised once they were closed.
const QString kPcrRefunded = QStringLiteral("    1"), kPcrBothFunds = QStringLiteral("    2");

class PcrPensionLocal : public qvtest::PayRunCompany<> {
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
        exec(QStringLiteral("update qvcompany set c2autopension = 'N' where c2comp = 'ABC'"));
        createEmployee(kPcrRefunded, ppt);
        createEmployee(kPcrBothFunds, ppt, QStringLiteral("Rudo"));
        for (const QString& n : {kPcrRefunded, kPcrBothFunds})
            if (num(QStringLiteral("select count(*) from qvmoney where m2comp = 'ABC' and m2number = ?"), {n}) == 0)
                // The money record Monetary Details makes on its first save, where the salary routine made none.
                exec(QStringLiteral("insert into qvmoney (m2comp, m2number) values ('ABC', ?)"), {n});
        setSalary(kPcrRefunded, 1200, 0, QStringLiteral("m1pmethod = 'C', m1penfl = 'Y'"));
        setSalary(kPcrBothFunds, 700, 0, QStringLiteral("m1pmethod = 'C', m1penfl = 'Y'"));
        exec(QStringLiteral("update qvmoney set m2pensione = 5, m2pensionc = 0 where m2comp = 'ABC' and m2number = ?"), {kPcrRefunded});
        // The second fund typed beside the first, as Monetary Details keeps it.
        exec(QStringLiteral("update qvmoney set m2pensione = 30, m2pensionc = 60, m2gratuity = 9, m2taxable = 10 where m2comp = 'ABC' and m2number = ?"),
             {kPcrBothFunds});
        payHistory(2, {}, [&](int closed) {
            if (closed == 1)
                exec(QStringLiteral("update qvmoney set m2pensione = -5 where m2comp = 'ABC' and m2number = ?"), {kPcrRefunded});
            else
                setSalary(kPcrRefunded, 1500, 0, QStringLiteral("m1pmethod = 'C', m1penfl = 'Y'"));
        });
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    // The employee's stored contributions of a fund over the closed periods, in cents, and the
    // periods with one.
    std::pair<std::vector<long long>, int> pcrFund(const QString& number, bool second) const
    {
        std::vector<long long> sums(2, 0);
        int periods = 0;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period between ? and ?")
                                             .arg(second ? QStringLiteral("t1pension2e, t1pension2c") : QStringLiteral("t1pensione, t1pensionc")),
                                         {number, historyYear, closedPeriods.front(), closedPeriods.back()});
        while (q.next()) {
            const long long e = cents(q.value(0).toDouble()), c = cents(q.value(1).toDouble());
            sums[0] += e;
            sums[1] += c;
            periods += e != 0 || c != 0;
        }
        return {sums, periods};
    }
};

// Over periods paid in the local currency alone, without the net-salary switch, each pension report
// takes the master salary once for every period with a contribution of its own fund, also when the
// range's contributions add up to 0; the first fund's report does not take a member for his second
// fund, the second fund's takes only him.
TEST_F(PcrPensionLocal, PensionReportsCountEveryPeriodWithAContribution)
{
    if (HasFatalFailure())
        return;
    // What the runs stored: 5 and -5 for the first member, both funds each period for the second.
    const auto [refunded, refundedPeriods] = pcrFund(kPcrRefunded, false);
    ASSERT_EQ(refunded, (std::vector<long long>{0, 0}));
    ASSERT_EQ(refundedPeriods, 2);
    ASSERT_EQ(cents(num(QStringLiteral("select t1pensione from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                        {kPcrRefunded, historyYear, closedPeriods.front()})),
              500);
    const auto [first, firstPeriods] = pcrFund(kPcrBothFunds, false);
    const auto [second, secondPeriods] = pcrFund(kPcrBothFunds, true);
    ASSERT_EQ(firstPeriods, 2);
    ASSERT_EQ(secondPeriods, 2);
    ASSERT_NE(second[0] + second[1], 0);
    const long long raised = cents(money("qvmaster", "m1", kPcrRefunded, "m1salary")), both = cents(money("qvmaster", "m1", kPcrBothFunds, "m1salary"));
    ASSERT_EQ(raised, 150000);
    const auto row = [](const std::vector<long long>& f, int periods, long long salary) {
        return PcrRow{0, f[0] + f[1], f[0], f[1], 0, 0, 0, periods * salary, periods ? QStringLiteral("Y") : QStringLiteral("N")};
    };
    struct Case {
        int reportno;
        PcrRow refunded, bothFunds;
        int count;
    };
    const Case cases[] = {
        // The master salary (since raised) twice for the member whose contributions add up to 0.
        {4, row(refunded, refundedPeriods, raised), row(first, firstPeriods, both), 2},
        {10, PcrRow{}, row(second, secondPeriods, both), 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reportno);
        Context& c = ctx();
        c.reportno = k.reportno;
        c.callmode = QStringLiteral("P");
        c.viewyear = historyYear;
        c.fromperiod = closedPeriods.front();
        c.toperiod = closedPeriods.back();
        dialogs->clear();
        ASSERT_TRUE(preparerun({})) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(commonrun().printcount, k.count);
        EXPECT_EQ(pcrPayMaster(kPcrRefunded), k.refunded);
        EXPECT_EQ(pcrPayMaster(kPcrBothFunds), k.bothFunds);
    }
    // By hand: 1500 twice.
    EXPECT_EQ(row(refunded, refundedPeriods, raised).r10, 300000);
}

// The pay-master text of the PAYE listing and the remittance advice keeps, without "Print Staff with
// No PAYE", the employees the pay generation stored PAYE for in the generated period, in either
// currency (the US$-only employee by his US$ PAYE), and with it every employee's row of the
// company; never the second company's rows under the same numbers.
TEST_F(PcrUsdPaye, PayeListingKeepsThePayersOrEveryone)
{
    if (HasFatalFailure())
        return;
    const auto listOf = [](const char* sql) {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QString::fromLatin1(sql));
        while (q.next())
            out << q.value(0).toString().trimmed();
        out.sort();
        return out;
    };
    const QStringList payers = listOf("select m3number from qvmtd where m3comp = 'ABC' and (m3paye <> 0 or m3nstpaye <> 0)");
    // The three employees' own rows; the pay masters also hold the company-total row ("99999"),
    // no one's, which neither text keeps.
    QStringList everyone{kPcrUsdOnly.trimmed(), kPcrLocalOnly.trimmed(), kPcrUnpaid.trimmed()};
    everyone.sort();
    ASSERT_EQ(listOf("select count(*) from qvpmaster where p5comp = 'ABC' and p5number = '99999'"), QStringList{QStringLiteral("1")});
    ASSERT_TRUE(payers.contains(kPcrUsdOnly.trimmed())) << payers.join(' ').toStdString();
    ASSERT_LT(payers.size(), everyone.size());
    Context& c = ctx();
    c.p7flag83 = QStringLiteral("A");
    for (int r : {1, 22})
        for (const char* all : {"N", "Y"}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(r).arg(QLatin1String(all)).toStdString());
            commonrun() = CommonRun{};
            commonrun().allflag = QLatin1String(all);
            c.reportno = r;
            c.filtertext.clear();
            const QString p = pmasterFilterText(r);
            ASSERT_FALSE(p.isEmpty());
            Table& pm = dm().qvpmastertbl.ensureOpen();
            pm.applyFilter(withCompany(p, QStringLiteral("p5")));
            QStringList found;
            for (pm.first(); !pm.eof(); pm.next()) {
                EXPECT_EQ(pm.field("p5comp").asString(), QStringLiteral("ABC"));
                found << pm.field("p5number").asString().trimmed();
            }
            found.sort();
            EXPECT_EQ(found, *all == 'Y' ? everyone : payers) << p.toStdString();
        }
}

// A company taken on for 2024 (monthly, local currency) and taken by the runs into 2025: an employee
// who left at the end of June 2024, one who left at the end of February 2025 and one still there;
// every period to February 2025 paid and closed, March started.
const QString kPcrLeftBefore = QStringLiteral("    1"), kPcrLeftInYear = QStringLiteral("    2"), kPcrStaying = QStringLiteral("    3");

class PcrLeavers : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany(QStringLiteral("M"), 2024);
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        createEmployee(kPcrLeftBefore, ppt);
        createEmployee(kPcrLeftInYear, ppt, QStringLiteral("Rudo"));
        createEmployee(kPcrStaying, ppt, QStringLiteral("Farai"));
        for (const QString& n : {kPcrLeftBefore, kPcrLeftInYear, kPcrStaying})
            setSalary(n, 1000, 0, QStringLiteral("m1pmethod = 'C'"));
        for (;;) {
            const int year = ctx().c2taxyear, period = ctx().c2period;
            if (year == 2025 && period == 3)
                break;
            payAndClosePeriod();
            if (HasFatalFailure())
                return;
            if (year == 2024 && period == 6)
                qvtest::storeLeavingDay(kPcrLeftBefore, QStringLiteral("30/06/2024"));
            if (year == 2025 && period == 2)
                qvtest::storeLeavingDay(kPcrLeftInYear, QStringLiteral("28/02/2025"));
            if (HasFatalFailure())
                return;
            dm().ibquorin.commit();
            if (year == 2024 && period == 12)
                startNextTaxYear();
            else
                startNextPeriod();
            if (HasFatalFailure())
                return;
        }
        // Two companies in one file: the take-on gives each company a database file of its own. The
        // second company's employees all left in 2023.
        copyToSecondCompany("QVPMASTER", {}, 1);
        copyToSecondCompany("QVTRAN", {}, 1);
        exec(QStringLiteral("update qvpmaster set p5endyr = 2023 where p5comp = 'XYZ'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    static QStringList pcrRows(Table& t, const QString& filter, const char* comp, const char* number, const char* period = nullptr)
    {
        t.applyFilter(filter);
        QStringList rows;
        for (t.first(); !t.eof(); t.next())
            rows << t.field(QLatin1String(comp)).asString() + QLatin1Char('|') + t.field(QLatin1String(number)).asString().trimmed()
                        + (period ? QLatin1Char('/') + t.field(QLatin1String(period)).asString().trimmed() : QString());
        rows.sort();
        return rows;
    }
};

// Report 45 over 2025 narrows the pay masters to the employee who left before the viewed year
// (never the one who left in it, nor the one still there, nor the second company's leavers under
// the same numbers) and the history to this company's rows paid in the year.
TEST_F(PcrLeavers, LeaversOfReport45AndTheirHistoryOfTheYear)
{
    if (HasFatalFailure())
        return;
    // What the runs stored: the years of leaving on the work rows, the history of both years.
    ASSERT_EQ(field("qvpmaster", "p5", kPcrLeftBefore, "p5endyr").toInt(), 2024);
    ASSERT_EQ(field("qvpmaster", "p5", kPcrLeftInYear, "p5endyr").toInt(), 2025);
    ASSERT_EQ(field("qvpmaster", "p5", kPcrStaying, "p5endyr").toInt(), 0);
    QStringList paidIn2025;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1number, t1period from qvtran where t1comp = 'ABC' and t1actyear = 2025"));
    while (q.next())
        paidIn2025 << QStringLiteral("ABC|") + q.value(0).toString().trimmed() + QLatin1Char('/') + q.value(1).toString().trimmed();
    paidIn2025.sort();
    ASSERT_FALSE(paidIn2025.isEmpty());
    ASSERT_LT(paidIn2025.size(), int(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC'"))));
    Context& c = ctx();
    c.reportno = 45;
    c.callmode = QStringLiteral("P");
    c.viewyear = 2025;
    c.fromperiod = 1;
    c.toperiod = 2;
    dialogs->clear();
    ASSERT_TRUE(preparerun({})) << commonrun().message.toStdString();
    EXPECT_TRUE(dm().qvpmasterptbl.filtered());
    EXPECT_TRUE(dm().qvtranptbl.filtered());
    const QString pfilter = dm().qvpmasterptbl.filter(), tfilter = dm().qvtranptbl.filter();
    EXPECT_EQ(pcrRows(dm().qvpmastertbl.ensureOpen(), pfilter, "p5comp", "p5number"), QStringList{QStringLiteral("ABC|1")}) << pfilter.toStdString();
    EXPECT_EQ(pcrRows(dm().qvtrantbl.ensureOpen(), tfilter, "t1comp", "t1number", "t1period"), paidIn2025) << tfilter.toStdString();
}

} // namespace
