// The printed NSSA returns over what the pay run stored: a company made by the take-on run, its
// employees made through their own routine, period 1 paid in the local currency, period 2 in US$
// only (Ncube paid a back pay there), periods 3 and 4 in both currencies at cross rates 20 and 25,
// each paid by pay generation and closed by the pay update, period 5 generated. The printed totals
// (read back from the PDF) are the P4 file's sums, the print-work rows and the pay points' stored
// WCIF hold the same figures, and the figures of a range are the stored contributions of the
// currency; the councils, the sixth refused with nothing kept; the layouts' captions.
#include "common/amounts.h"
#include "common/startup.h"
#include "payroll/calc/nssa.h"
#include "payroll/rules/payrun.h"
#include "reports/engine/reportoutput.h"
#include "returns/nssa/nssadeductions.h"
#include "support/payruncompany.h"

#include "../reports/pdftext.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::nssa;

namespace {

struct RtnNdStaff {
    const char* number;
    const char* surname;
    double zwg, usd;   // the local salary (a twenty-fifth of it in the US$ period) and the US$ one of periods 3 and 4
};
const RtnNdStaff kRtnNdStaff[] = {
    {"    1", "Smith", 20000, 400}, {"    2", "Ncube", 10000, 200}, {"    3", "Banda", 15000, 300},
    {"    4", "Dube", 9000, 100},   {"    5", "Phiri", 8000, 100},  {"    6", "Sibanda", 7000, 100},
};
const QString kRtnNdNcube = QStringLiteral("    2");

// The amount that follows `label` on a printed line, in cents; -1 when not found.
long long rtnNdPrinted(const QStringList& lines, const QString& label, int nth = 0)
{
    const QRegularExpression re(QRegularExpression::escape(label) + QStringLiteral(" (-?[\\d,]+\\.\\d\\d)"));
    int seen = 0;
    for (const QString& l : lines) {
        const auto m = re.match(l);
        if (m.hasMatch() && seen++ == nth) {
            QString t = m.captured(1);
            t.remove(QLatin1Char(','));
            return std::llround(t.toDouble() * 100);
        }
    }
    return -1;
}

// The P4 file's column `field` (1-based) summed over the detail lines, in cents; the names here
// hold no comma, so the fields split plainly.
long long rtnNdFileSum(const QByteArray& text, int field)
{
    long long sum = 0;
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (!line.isEmpty())
            sum += std::llround(line.split(',').value(field - 1).toDouble() * 100);
    }
    return sum;
}

class PayRunNssaDeductions : public qvtest::PayRunCompany<> {
protected:
    QString council;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        council = scalar(QStringLiteral("select c2nec from qvcompany where c2comp = 'ABC'")).toString().trimmed();
        ASSERT_FALSE(council.isEmpty());
        // The councils as the NEC screen saves them: the company's WCIF at 1.5 %, Commercial at 2 %.
        exec(QStringLiteral("update qvnec set n2wcif = 1.5 where n2nec = ?"), {council});
        exec(QStringLiteral("update or insert into qvnec (n2nec, n2name, n2wcif) values ('C02', 'Commercial', 2) matching (n2nec)"));
        for (const RtnNdStaff& s : kRtnNdStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, ppt, QStringLiteral("Ann"), QStringLiteral("M"), QString::fromLatin1(s.surname));
            setSalary(number, s.zwg, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1nssano = 'N123'"));
        }
        const int backPay = scalar(QStringLiteral("select min(a1allow) from qvallow where a1comp = 'ABC' and a1type = 'P'")).toInt();
        ASSERT_GT(backPay, 0);
        dm().ibquorin.commit();
        payHistory(4, {QStringLiteral("20"), QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("25")}, [this, backPay](int closed) {
            if (closed == 1) {
                setCurrencyMode(QStringLiteral("A"));
                for (const RtnNdStaff& s : kRtnNdStaff)
                    setSalary(QString::fromLatin1(s.number), s.zwg / 25, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
                addEarning(kRtnNdNcube, 1, backPay, 10, 0, QStringLiteral("N"));
            }
            if (closed == 2) {
                // The back pay line taken off as the earnings screen deletes it.
                exec(QStringLiteral("delete from qvearn where e2comp = 'ABC' and e2number = ?"), {kRtnNdNcube});
                setCurrencyMode(QStringLiteral("E"));
                for (const RtnNdStaff& s : kRtnNdStaff)
                    setSalary(QString::fromLatin1(s.number), s.zwg, s.usd, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            }
            dm().ibquorin.commit();
        });
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3, 4}));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        a126nssapcent();
    }

    NssaPrintOptions options(const QString& currency, int from = 1, int to = 4, int reportNo = 2)
    {
        NssaPrintOptions o;
        P4Options& w = o.walk;
        w.comp = QStringLiteral("ABC");
        w.companyMode = ctx().p7flag122;
        w.year = historyYear;
        w.current = false;
        w.currentPeriod = ctx().c2period;
        w.currentPayDate = ctx().c2paydate;
        w.fromPeriod = from;
        w.toPeriod = to;
        w.currency = currency;
        w.monthly = true;
        w.employeePercent = payrun().nssaepcent;
        w.employerPercent = payrun().nssacpcent;
        w.companyNssaNumber = QStringLiteral("12 345 678");
        w.csvPath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC P4.csv"));
        o.reportNo = reportNo;
        o.companyCode = QStringLiteral("ABC");
        o.companyName = QStringLiteral("Acme Trading");
        o.companyCouncil = council;
        o.heading = QStringLiteral("2025 Periods %1 to %2").arg(from).arg(to);
        return o;
    }
    QStringList pdfLines(const NssaPrintResult& r)
    {
        const QString path = QDir(qv::filesFolder()).filePath(QStringLiteral("nssa.pdf"));
        QString error;
        EXPECT_TRUE(rep::writePdf(r.doc, path, &error)) << error.toStdString();
        QStringList out;
        const int pages = qvtest::pdfPageCount(path);
        for (int p = 1; p <= pages; ++p)
            out << qvtest::pdfPageLines(path, p);
        // The run's own day and time on the heading.
        out.removeIf([](const QString& l) { return l.contains(QStringLiteral("Run on")) || l.contains(QStringLiteral("Date Printed")); });
        return out;
    }
    double stored(const QString& sum, int from, int to, const QString& number = QString())
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1year = ? and t1period between ? and ?")
                           .arg(sum)
                       + (number.isEmpty() ? QString() : QStringLiteral(" and t1number = '%1'").arg(number)),
                   {historyYear, from, to});
    }
    double printRows(const char* column)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y'").arg(QLatin1String(column)));
    }
};

// Over periods 1 to 4 in each currency: the printed NSSA, insurable earnings and WCIF are the P4
// file's sums and the print-work rows'; the pay point's stored WCIF salary is the printed one and
// its WCIF payable the salary at 1.5 %, the total due that and the NSSA; over periods 3 and 4 (both
// currencies) the NSSA is the stored shares of the currency. A second company's print rows and pay
// point are never touched; run twice, the same pages.
TEST_F(PayRunNssaDeductions, PrintedTotalsAreTheFileSumsThePrintRowsAndTheStoredShares)
{
    // A second company's print row and pay point: the take-on run makes one company, so two
    // companies in one file are written here.
    exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1total1) values ('B01', ?, 'Head Office', 555)"), {ppt});
    exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5fmedaid, p6print, p5amt9) values ('B01', ?, '    1', 'Y', 'Y', 777)"), {ppt});
    // Ncube's print-work row missing, as a file from before the row was kept for each employee
    // holds him: no run of this program takes an employee's row away.
    exec(QStringLiteral("delete from qvpmaster where p5comp = 'ABC' and p5number = ?"), {kRtnNdNcube});
    for (const char* currency : {"Z", "U"}) {
        SCOPED_TRACE(currency);
        const NssaPrintResult r = runNssaPrint(dm().ibquorin, options(QString::fromLatin1(currency)));
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        const QStringList lines = pdfLines(r);
        const P4Result p4 = runP4(dm().ibquorin, options(QString::fromLatin1(currency)).walk);
        ASSERT_TRUE(p4.ok) << p4.failure.toStdString();
        EXPECT_EQ(p4.lines, 6);
        EXPECT_EQ(r.printed, 6);
        const long long nssa = rtnNdPrinted(lines, QStringLiteral("NSSA Payable"), 1), insurable = rtnNdPrinted(lines, QStringLiteral("Insurable NSSA"), 1),
                        wcif = rtnNdPrinted(lines, QStringLiteral("Total for WCIF"), 1);
        ASSERT_GT(nssa, 0) << lines.join('\n').toStdString();
        EXPECT_EQ(nssa, rtnNdFileSum(p4.text, 12)) << lines.join('\n').toStdString();
        EXPECT_EQ(insurable, rtnNdFileSum(p4.text, 11));
        EXPECT_EQ(wcif, rtnNdFileSum(p4.text, 13));
        EXPECT_EQ(cents(printRows("p5amt9")), nssa);
        EXPECT_EQ(cents(printRows("p6btotal2")), wcif);
        EXPECT_EQ(cents(num(QStringLiteral("select p1total2 from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt})), wcif);
        const long long payable = std::llround(wcif * 1.5 / 100);
        EXPECT_EQ(cents(num(QStringLiteral("select p1total1 from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt})), payable);
        EXPECT_EQ(rtnNdPrinted(lines, QStringLiteral("Total WCIF")), payable);
        EXPECT_EQ(rtnNdPrinted(lines, QStringLiteral("Total Due.")), payable + nssa);
        EXPECT_EQ(num(QStringLiteral("select p1count1 from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}), 6.0);
        // Run again: the same pages.
        EXPECT_EQ(pdfLines(runNssaPrint(dm().ibquorin, options(QString::fromLatin1(currency)))), lines);
    }
    // Periods 3 and 4, paid in both currencies: the stored shares of the report's currency.
    for (const auto& [currency, sum] : {std::pair{"Z", "t1nssae + t1nssac"}, std::pair{"U", "t1usdnssae + t1usdnssac"}}) {
        SCOPED_TRACE(currency);
        const NssaPrintResult r = runNssaPrint(dm().ibquorin, options(QString::fromLatin1(currency), 3, 4));
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        const long long nssa = rtnNdPrinted(pdfLines(r), QStringLiteral("NSSA Payable"), 1);
        ASSERT_GT(cents(stored(QString::fromLatin1(sum), 3, 4)), 0);
        EXPECT_EQ(nssa, cents(stored(QString::fromLatin1(sum), 3, 4)));
        EXPECT_EQ(cents(r.totalNssa), nssa);
    }
    // The missing row was made, under the stored keys.
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5number = ? and p5ppt = ? and p5fmedaid = 'Y'"),
                  {kRtnNdNcube, ppt}),
              1.0);
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvpmaster where p5comp = 'B01' and p5fmedaid = 'Y' and p6print = 'Y' and p5amt9 = 777")), 1.0);
    EXPECT_EQ(num(QStringLiteral("select p1total1 from qvppt where p1comp = 'B01'")), 555.0);
}

// The current period from the month-to-date records the generation stored: the printed totals are
// the file's sums and, in the local currency, the employees' stored local shares.
TEST_F(PayRunNssaDeductions, CurrentPeriodTotalsAreTheMonthToDateShares)
{
    for (const char* currency : {"Z", "U"}) {
        SCOPED_TRACE(currency);
        NssaPrintOptions o = options(QString::fromLatin1(currency));
        o.walk.current = true;
        const NssaPrintResult r = runNssaPrint(dm().ibquorin, o);
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        const QStringList lines = pdfLines(r);
        const P4Result p4 = runP4(dm().ibquorin, o.walk);
        ASSERT_TRUE(p4.ok) << p4.failure.toStdString();
        EXPECT_EQ(rtnNdPrinted(lines, QStringLiteral("NSSA Payable"), 1), rtnNdFileSum(p4.text, 12)) << lines.join('\n').toStdString();
        EXPECT_EQ(rtnNdPrinted(lines, QStringLiteral("Insurable NSSA"), 1), rtnNdFileSum(p4.text, 11));
        EXPECT_EQ(rtnNdPrinted(lines, QStringLiteral("Total for WCIF"), 1), rtnNdFileSum(p4.text, 13));
        EXPECT_EQ(r.printed, 6);
        if (QLatin1String(currency) == QLatin1String("Z")) {
            const double shares = num(QStringLiteral("select sum(m3nssae + m3nssac) from qvmtd where m3comp = 'ABC'"));
            ASSERT_GT(cents(shares), 0);
            EXPECT_EQ(rtnNdFileSum(p4.text, 12), cents(shares));
        }
    }
}

// Ncube's back pay of the US$-only period 2 is in his WCIF salary once: with his net salary in a
// US$ report, both at the period's rate of 20 in a local one; in both currencies the net salary in
// the local column and the back pay in the US$ one. The pay point's stored WCIF is the printed one.
TEST_F(PayRunNssaDeductions, BackPayOfAUsOnlyPeriodCountsOnce)
{
    const double net = stored(QStringLiteral("t1netsal"), 2, 2, kRtnNdNcube), back = stored(QStringLiteral("t1backpaysal"), 2, 2, kRtnNdNcube);
    ASSERT_EQ(cents(back), 1000);
    ASSERT_GT(cents(net), 0);
    const struct {
        const char* currency;
        long long local, usd;
    } cases[] = {{"Z", cents(b04nstamt(net + back, 20)), 0}, {"U", cents(net + back), 0}, {"B", cents(net), cents(back)}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.currency);
        const NssaPrintResult r = runNssaPrint(dm().ibquorin, options(QString::fromLatin1(k.currency), 2, 2));
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        const auto row = [&](const char* column) {
            return cents(num(QStringLiteral("select %1 from qvpmaster where p5comp = 'ABC' and p5number = ?").arg(QLatin1String(column)), {kRtnNdNcube}));
        };
        EXPECT_EQ(row("p6btotal2"), k.local);
        EXPECT_EQ(row("p6btotal1"), k.usd);
        EXPECT_EQ(cents(num(QStringLiteral("select sum(p1total2) from qvppt where p1comp = 'ABC'"))), cents(r.wcifSalary));
        EXPECT_EQ(cents(num(QStringLiteral("select sum(p1btotal1) from qvppt where p1comp = 'ABC'"))), cents(r.usdWcifSalary));
    }
}

// Smith in a second council: the councils line names both, each council's WCIF at its own rate; a
// council not on file stops the run naming it; five further councils make a sixth, which stops the
// run with nothing kept; a council of no employee says there is nothing for it.
TEST_F(PayRunNssaDeductions, CouncilsLineAndTheSixthCouncil)
{
    // The council as the employee screen saves it.
    exec(QStringLiteral("update qvmaster set m1nec = 'C02' where m1comp = 'ABC' and m1number = '    1'"));
    NssaPrintOptions none = options(QStringLiteral("Z"), 1, 4, 1);
    none.walk.chosenCouncil = QStringLiteral("C02");
    {
        // A council of no employee, as the NEC screen saves it: nothing to print for it.
        NssaPrintOptions other = options(QStringLiteral("Z"), 1, 4, 1);
        exec(QStringLiteral("update or insert into qvnec (n2nec, n2name, n2wcif) values ('C03', 'Clothing', 1) matching (n2nec)"));
        other.walk.chosenCouncil = QStringLiteral("C03");
        const NssaPrintResult empty = runNssaPrint(dm().ibquorin, other);
        EXPECT_FALSE(empty.ok);
        EXPECT_EQ(empty.failure, QStringLiteral("No NSSA Deductions for C03 Clothing"));
    }
    NssaPrintResult r = runNssaPrint(dm().ibquorin, options(QStringLiteral("Z"), 1, 4, 1));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.councils, (QStringList{council, QStringLiteral("C02")}));
    const QStringList lines = pdfLines(r);
    EXPECT_TRUE(lines.contains(QStringLiteral("There are 2 NECs %1 & C02").arg(council))) << lines.join('\n').toStdString();
    // Each council's WCIF at its own rate: Smith's WCIF salary at 2 %, the others' at 1.5 %.
    const double smith = num(QStringLiteral("select p6btotal2 from qvpmaster where p5comp = 'ABC' and p5number = '    1'"));
    const double all = printRows("p6btotal2");
    ASSERT_GT(cents(smith), 0);
    EXPECT_EQ(cents(r.wcifPayable), cents(b10cents(smith * 2 / 100) + b10cents((all - smith) * 1.5L / 100)));
    // In both currencies each council's US$ WCIF salary once at its rate, stored on the pay point.
    r = runNssaPrint(dm().ibquorin, options(QStringLiteral("B"), 1, 4, 1));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    const double smithUsd = num(QStringLiteral("select p6btotal1 from qvpmaster where p5comp = 'ABC' and p5number = '    1'"));
    const double allUsd = printRows("p6btotal1");
    ASSERT_GT(cents(smithUsd), 0);
    EXPECT_EQ(cents(r.usdWcifSalary), cents(allUsd));
    const long double usdPayable = b10cents(smithUsd * 2 / 100) + b10cents((allUsd - smithUsd) * 1.5L / 100);
    EXPECT_EQ(cents(r.usdWcifPayable), cents(usdPayable));
    EXPECT_EQ(cents(num(QStringLiteral("select p1btotal2 from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt})), cents(usdPayable));
    const NssaPrintResult one = runNssaPrint(dm().ibquorin, none);
    ASSERT_TRUE(one.ok) << one.failure.toStdString();
    EXPECT_EQ(one.printed, 1);

    // A council that is not on file stops the run, naming it.
    exec(QStringLiteral("update qvmaster set m1nec = 'ZZ' where m1comp = 'ABC' and m1number = '    1'"));
    r = runNssaPrint(dm().ibquorin, options(QStringLiteral("Z"), 1, 4, 1));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.contains(QStringLiteral("industry council ZZ"))) << r.failure.toStdString();

    // Five further councils, each employee but Smith of one, as the NEC and employee screens save
    // them: with the company's, Smith's own is a sixth; the run stops and nothing is kept.
    exec(QStringLiteral("update qvmaster set m1nec = ? where m1comp = 'ABC' and m1number = '    1'"), {council});
    ASSERT_TRUE(runNssaPrint(dm().ibquorin, options(QStringLiteral("Z"), 1, 4, 1)).ok);
    dm().ibquorin.commit();
    const double marked = num(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y'"));
    const double kept = printRows("p5amt9");
    const double payable = num(QStringLiteral("select p1total1 from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt});
    for (int i = 2; i <= 6; ++i) {
        const QString code = QStringLiteral("X%1").arg(i);
        exec(QStringLiteral("update or insert into qvnec (n2nec, n2name, n2wcif) values (?, 'Other', 1) matching (n2nec)"), {code});
        exec(QStringLiteral("update qvmaster set m1nec = ? where m1comp = 'ABC' and m1number = ?"), {code, QStringLiteral("    %1").arg(i)});
    }
    exec(QStringLiteral("update qvmaster set m1nec = 'C02' where m1comp = 'ABC' and m1number = '    1'"));
    dm().ibquorin.commit();
    r = runNssaPrint(dm().ibquorin, options(QStringLiteral("Z"), 1, 4, 1));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.contains(QStringLiteral("sixth industry council"))) << r.failure.toStdString();
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y'")), marked);
    EXPECT_EQ(cents(printRows("p5amt9")), cents(kept));
    EXPECT_EQ(cents(num(QStringLiteral("select p1total1 from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt})), cents(payable));
    EXPECT_EQ(marked, 6.0);
}

// The two-currency deductions: the print-work rows carry the file's contributions, insurable
// earnings and both WCIF salaries, column for column; the heading gives the run's one rate.
TEST_F(PayRunNssaDeductions, BothCurrenciesRowsAreTheFilesColumns)
{
    const NssaPrintResult r = runNssaPrint(dm().ibquorin, options(QStringLiteral("B")));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    const P4Result p4 = runP4(dm().ibquorin, options(QStringLiteral("B")).walk);
    ASSERT_TRUE(p4.ok) << p4.failure.toStdString();
    const char* columns[] = {"p5amt1", "p5amt2", "p5amt3", "p5amt4", "p5amt10", "p6btotal2", "p6btotal1"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(cents(printRows(columns[i])), rtnNdFileSum(p4.text, 11 + i)) << columns[i];
    EXPECT_GT(rtnNdFileSum(p4.text, 13), 0);
    const QString text = pdfLines(r).join('\n');
    EXPECT_TRUE(text.contains(QStringLiteral("YTD NSSA Deductions"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Both Currencies Amounts - Interbank Rate = 25"))) << text.toStdString();
}

// The basic P4 form captions its APWCS column for the currency; the WCIF breakdown of period 3
// keeps each employee's net salaries in both currencies on his print-work row.
TEST_F(PayRunNssaDeductions, BasicFormAndWcifBreakdown)
{
    NssaPrintOptions o = options(QStringLiteral("U"));
    o.basic = true;
    NssaPrintResult r = runNssaPrint(dm().ibquorin, o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    const QString text = pdfLines(r).join('\n');
    EXPECT_TRUE(text.contains(QStringLiteral("APWCS US$"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("YTD NSSA P4")));

    r = runNssaPrint(dm().ibquorin, options(QStringLiteral("B"), 3, 3, 422));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    for (const RtnNdStaff& s : kRtnNdStaff) {
        const QString number = QString::fromLatin1(s.number);
        SCOPED_TRACE(s.number);
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5amt1, p6btotal1, p6btotal2, p6print, p5amt4 from qvpmaster where p5comp = 'ABC' "
                                                        "and p5number = ?"),
                                         {number});
        ASSERT_TRUE(q.next());
        const double net = stored(QStringLiteral("t1netsal"), 3, 3, number), usd = stored(QStringLiteral("t1nstsalary"), 3, 3, number);
        ASSERT_GT(cents(usd), 0);
        EXPECT_EQ(cents(q.value(0).toDouble()), cents(net));
        EXPECT_EQ(cents(q.value(1).toDouble()), cents(usd));
        EXPECT_EQ(cents(q.value(2).toDouble()), cents(net));
        EXPECT_EQ(q.value(3).toString().trimmed(), QStringLiteral("N"));
        EXPECT_EQ(cents(q.value(4).toDouble()), cents(usd));
    }
    const QString breakdown = pdfLines(r).join('\n');
    EXPECT_TRUE(breakdown.contains(QStringLiteral("YTD WCIF Breakdown"))) << breakdown.toStdString();
    EXPECT_TRUE(breakdown.contains(QStringLiteral("An * Next to Salary indicates WCIF Includes Regular Earnings")));
}

// "Print Totals Only": the same totals, no employee line, and the heading says so.
TEST_F(PayRunNssaDeductions, TotalsOnlyPrintsTheSameTotalsWithoutEmployeeLines)
{
    NssaPrintOptions o = options(QStringLiteral("Z"), 1, 4, 1);
    const QStringList full = pdfLines(runNssaPrint(dm().ibquorin, o));
    o.totalsOnly = true;
    const NssaPrintResult r = runNssaPrint(dm().ibquorin, o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    const QStringList lines = pdfLines(r);
    const QString text = lines.join('\n');
    EXPECT_TRUE(full.join('\n').contains(QStringLiteral("Smith")));
    EXPECT_FALSE(text.contains(QStringLiteral("Smith"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Ncube")));
    EXPECT_TRUE(text.contains(QStringLiteral("Only Totals Printed")));
    EXPECT_FALSE(full.join('\n').contains(QStringLiteral("Only Totals Printed")));
    for (const char* label : {"NSSA Payable", "Insurable NSSA", "Total for WCIF", "Total Due."}) {
        EXPECT_NE(rtnNdPrinted(full, QString::fromLatin1(label)), -1) << label;
        EXPECT_EQ(rtnNdPrinted(lines, QString::fromLatin1(label)), rtnNdPrinted(full, QString::fromLatin1(label))) << label;
        EXPECT_EQ(rtnNdPrinted(lines, QString::fromLatin1(label), 1), rtnNdPrinted(full, QString::fromLatin1(label), 1)) << label;
    }
    EXPECT_EQ(r.printed, 6);
}

// The company logo is on every page's heading; without one the heading has no picture.
TEST_F(PayRunNssaDeductions, CompanyLogoOnEveryPage)
{
    auto images = [](const NssaPrintResult& r) {
        int n = 0;
        for (const auto& page : r.doc.pages)
            for (const auto& item : page.items)
                n += item.kind == rep::PageItem::Kind::Image && !item.image.isNull() ? 1 : 0;
        return n;
    };
    NssaPrintOptions o = options(QStringLiteral("Z"));
    o.newPage = true;
    EXPECT_EQ(images(runNssaPrint(dm().ibquorin, o)), 0);
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    for (int report : {1, 2, 422}) {
        SCOPED_TRACE(report);
        o = options(report == 422 ? QStringLiteral("B") : QStringLiteral("Z"), 1, 4, report);
        o.logo = logo;
        const NssaPrintResult r = runNssaPrint(dm().ibquorin, o);
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        ASSERT_FALSE(r.doc.pages.empty());
        EXPECT_EQ(images(r), int(r.doc.pages.size()));
    }
}

// The WCIF breakdown of the US$-only period 2: the figures stand in the US$ columns (the period's
// pay is US$ though kept in the local fields), the ZWG columns are empty; over periods 2 and 3 the
// ZWG columns hold the local net salary again. Each employee's row keeps his pay point and number
// as stored: one row each, marked, not made a second time.
TEST_F(PayRunNssaDeductions, WcifBreakdownOfAUsOnlyRangeAndTheStoredKeys)
{
    const double rowsBefore = num(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC'"));
    NssaPrintOptions o = options(QStringLiteral("B"), 2, 2, 422);
    NssaPrintResult r = runNssaPrint(dm().ibquorin, o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    const char* fields = "p5amt1, p5amt2, p5amt3, p5amt4, p6total2, p6btotal2, p6total1, p6btotal1";
    const auto row = [&] {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select %1 from qvpmaster where p5comp = 'ABC' and p5number = ?").arg(QLatin1String(fields)),
                                         {kRtnNdNcube});
        std::vector<long long> out;
        if (q.next())
            for (int i = 0; i < 8; ++i)
                out.push_back(cents(q.value(i).toDouble()));
        return out;
    };
    const double net = stored(QStringLiteral("t1netsal"), 2, 2, kRtnNdNcube), back = stored(QStringLiteral("t1backpaysal"), 2, 2, kRtnNdNcube),
                 salary = stored(QStringLiteral("t1salary"), 2, 2, kRtnNdNcube);
    EXPECT_EQ(row(), (std::vector<long long>{0, 0, 0, cents(net + back), 0, 0, cents(back), cents(salary)}));
    EXPECT_TRUE(pdfLines(r).join('\n').contains(QStringLiteral("YTD WCIF Breakdown")));
    // Over periods 2 and 3 the ZWG columns are used.
    o.walk.toPeriod = 3;
    r = runNssaPrint(dm().ibquorin, o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    const std::vector<long long> mixed = row();
    ASSERT_EQ(mixed.size(), 8u);
    EXPECT_GT(mixed[0], 0);
    // The stored keys: one print row per employee, each marked under the take-on's pay point.
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC'")), rowsBefore);
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5ppt = ? and p5fmedaid = 'Y'"), {ppt}), 6.0);
    EXPECT_EQ(num(QStringLiteral("select p1count2 from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}), 6.0);
}

} // namespace
