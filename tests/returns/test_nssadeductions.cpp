// The printed NSSA returns: the totals the PDF shows (read back by pdftotext) against the P4 file's
// sums, the print-work rows, the pay points' WCIF totals in QVPPT and the stored period figures as
// converted, on periods paid in ZWG, in US$ and in both, beside a second company with the same
// numbers; a missing print-work row made; the councils (the second council's line, a sixth refused
// with nothing kept); an "A" period's back pay in the WCIF once.
#include "returns/nssa/nssadeductions.h"

#include "reports/reportoutput.h"

#include "../reports/pdftext.h"
#include "support/company.h"
#include "support/fixtures.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace qv::nssa;

struct NssaDeductionsFixture {
    qvtest::TempRoot root;
    qvtest::TempCompany company;
    qv::Database& db() { return company.db(); }
    void exec(const QString& sql, const QVariantList& binds = {}) { db().exec(sql, binds); }
    double number(const QString& sql, const QVariantList& binds = {})
    {
        QSqlQuery q = db().exec(sql, binds);
        return q.next() ? q.value(0).toDouble() : -1;
    }

    void period(const QString& comp, int p, const QString& letter, double rate, const QString& payday)
    {
        exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values (?, '999', 2025, ?, ?)",
             {comp, p, letter});
        exec("insert into qvcodates (c3comp, c3year, c3period, c3crossrate, c3payday) values (?, 2025, ?, ?, ?)",
             {comp, p, rate, payday});
    }
    void employee(const QString& comp, const QString& number, const QString& surname, const QString& nec = "E01",
                  bool printRow = true)
    {
        exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1nssano, m1idno, m1nec) "
             "values (?, ?, '001', ?, 'Ann', 'N123', '63-123456A78', ?)",
             {comp, number, surname, nec});
        exec("insert into qvpersonal (p6comp, p6number, p6etype) values (?, ?, 'P')", {comp, number});
        exec("insert into qvdates (d3comp, d3number, d3birth, d3start, d3end) values (?, ?, '05/03/1980', '01/01/2020', '')",
             {comp, number});
        if (printRow)
            exec("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5fmedaid) values (?, '001', ?, ?, 'Y')",
                 {comp, number, surname});
    }
    // nssae, nssac, nssai, usdnssae, usdnssac, salary, netsal, usdsalary, backpay
    void tran(const QString& comp, const QString& number, int p, QVariantList f)
    {
        while (f.size() < 9)
            f << 0;
        exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate, t1nssae, t1nssac, t1nssai, t1usdnssae, "
             "t1usdnssac, t1salary, t1netsal, t1nstsalary, t1backpaysal) values (?, ?, 2025, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             QVariantList{comp, number, p, QStringLiteral("28/%1/2025").arg(p, 2, 10, QLatin1Char('0'))} + f);
    }
    void books(const QString& comp)
    {
        exec("insert into qvppt (p1comp, p1ppt, p1desc, p1nssano) values (?, '001', 'Head Office', 'PP 9')", {comp});
        period(comp, 2, "A", 20, "28/02/2025");
        period(comp, 3, "N", 1, "28/03/2025");
        period(comp, 4, "E", 20, "28/04/2025");
        period(comp, 5, "E", 25, "28/05/2025");
        employee(comp, "00001", "Smith");
        tran(comp, "00001", 3, {45, 45, 1000, 0, 0, 1000, 1000, 0});
        tran(comp, "00001", 4, {20, 20, 3000, 3, 3, 500, 500, 100});
        tran(comp, "00001", 5, {40, 40, 6000, 5, 5, 1000, 900, 200});
        employee(comp, "00002", "Ncube", "E01", false);  // no print-work row yet
        tran(comp, "00002", 2, {4.5, 4.5, 100, 0, 0, 100, 100, 0, 10});
        employee(comp, "00003", "Banda");
        tran(comp, "00003", 5, {-2.5, -2.5, 0, 0, 0, 0, 0, 0});
    }
    NssaDeductionsFixture()
    {
        exec("insert into qvnec (n2nec, n2name, n2wcif) values ('E01', 'Engineering', 1.5)");
        exec("insert into qvnec (n2nec, n2name, n2wcif) values ('C02', 'Commercial', 2)");
    }
    NssaPrintOptions options(const QString& comp, const QString& currency, int reportNo = 2)
    {
        NssaPrintOptions o;
        P4Options& w = o.walk;
        w.comp = comp;
        w.companyMode = "E";
        w.year = 2025;
        w.current = false;
        w.currentPeriod = 6;
        w.fromPeriod = 2;
        w.toPeriod = 5;
        w.currency = currency;
        w.employeePercent = 4.5L;
        w.employerPercent = 4.5L;
        w.companyNssaNumber = "12 345 678";
        w.csvPath = root.file(comp + " P4.csv");
        o.reportNo = reportNo;
        o.companyCode = comp;
        o.companyName = "Test Company";
        o.companyCouncil = "E01";
        o.heading = "2025 Periods 2 to 5";
        return o;
    }
    QStringList pdfLines(const NssaPrintResult& r)
    {
        const QString path = root.file("nssa.pdf");
        QString error;
        EXPECT_TRUE(qv::rep::writePdf(r.doc, path, &error)) << error.toStdString();
        QStringList out;
        const int pages = qvtest::pdfPageCount(path);
        for (int p = 1; p <= pages; ++p)
            out << qvtest::pdfPageLines(path, p);
        return out;
    }
};

qint64 cents(long double v) { return qint64(std::llround(double(v) * 100)); }

// The amount that follows `label` on a printed line, in cents; -1 when not found.
qint64 printed(const QStringList& lines, const QString& label, int nth = 0)
{
    const QRegularExpression re(QRegularExpression::escape(label) + QStringLiteral(" (-?[\\d,]+\\.\\d\\d)"));
    int seen = 0;
    for (const QString& l : lines) {
        const auto m = re.match(l);
        if (m.hasMatch() && seen++ == nth) {
            QString t = m.captured(1);
            t.remove(QLatin1Char(','));
            return qint64(std::llround(t.toDouble() * 100));
        }
    }
    return -1;
}

// The P4 file's column `field` (1-based) summed over the detail lines, in cents.
qint64 fileSum(const QByteArray& text, int field)
{
    qint64 sum = 0;
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        // Names in this fixture hold no comma, so the fields split plainly.
        sum += qint64(std::llround(line.split(',').value(field - 1).toDouble() * 100));
    }
    return sum;
}

TEST(NssaPrint, PrintedTotalsAreTheFileSumsAndTheStoredFiguresConverted)
{
    NssaDeductionsFixture f;
    f.books("A01");
    f.books("B01");
    f.exec("update qvpmaster set p5fmedaid = 'Y', p6print = 'Y', p5amt9 = 777 where p5comp = 'B01'");
    f.exec("update qvppt set p1total1 = 555 where p1comp = 'B01'");
    for (const char* currency : {"Z", "U"}) {
        SCOPED_TRACE(currency);
        const NssaPrintResult r = runNssaPrint(f.db(), f.options("A01", currency));
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        const QStringList lines = f.pdfLines(r);
        const P4Result p4 = runP4(f.db(), f.options("A01", currency).walk);
        ASSERT_TRUE(p4.ok) << p4.failure.toStdString();
        EXPECT_EQ(p4.lines, 3);
        EXPECT_EQ(r.printed, 3);
        // Printed = the file's sums.
        const qint64 nssa = printed(lines, "NSSA Payable", 1), insurable = printed(lines, "Insurable NSSA", 1),
                     wcif = printed(lines, "Total for WCIF", 1);
        EXPECT_EQ(nssa, fileSum(p4.text, 12)) << lines.join('\n').toStdString();
        EXPECT_EQ(insurable, fileSum(p4.text, 11));
        EXPECT_EQ(wcif, fileSum(p4.text, 13));
        // = the stored period figures converted at the run's rate (25): ZWG takes the local shares
        // and the US$-only period times the rate; US$ the US$ shares (the monthly employer share
        // rebuilt at 9% of the insurable split at its period's own rate: April's 20 gives 10.80),
        // the US$-only period as it stands and the ZWG-only period at the rate (45 + 45 over 25).
        if (QLatin1String(currency) == QLatin1String("Z"))
            EXPECT_EQ(nssa, 9000 + 4000 + 8000 + 22500 - 500);
        else
            EXPECT_EQ(nssa, 900 + 1080 + 1800 + 0 + 180 + 180);
        // = the print-work rows and the pay point's stored WCIF; the WCIF payable at 1.5%.
        EXPECT_EQ(cents(f.number("select sum(p5amt9) from qvpmaster where p5comp = 'A01' and p5fmedaid = 'Y'")), nssa);
        EXPECT_EQ(cents(f.number("select sum(p6btotal2) from qvpmaster where p5comp = 'A01' and p5fmedaid = 'Y'")), wcif);
        EXPECT_EQ(cents(f.number("select p1total2 from qvppt where p1comp = 'A01'")), wcif);
        const qint64 payable = std::llround(wcif * 1.5 / 100);
        EXPECT_EQ(cents(f.number("select p1total1 from qvppt where p1comp = 'A01'")), payable);
        EXPECT_EQ(printed(lines, "Total WCIF"), payable);
        EXPECT_EQ(printed(lines, "Total Due."), payable + nssa);
        EXPECT_EQ(f.number("select p1count1 from qvppt where p1comp = 'A01'"), 3);
        // The row that was missing was made.
        EXPECT_EQ(f.number("select count(*) from qvpmaster where p5comp = 'A01' and p5number = '00002' and p5fmedaid = 'Y'"), 1);
    }
    // Nothing of the other company was touched.
    EXPECT_EQ(f.number("select count(*) from qvpmaster where p5comp = 'B01' and p5fmedaid = 'Y' and p6print = 'Y' and p5amt9 = 777"), 2);
    EXPECT_EQ(f.number("select p1total1 from qvppt where p1comp = 'B01'"), 555);
}

// The current period from the month-to-date rows, beside the other company's: printed totals =
// the file's sums = the stored shares (ZWG: the local shares; US$: the US$ shares with the
// employer's rebuilt at 9% of the US$ share of the insurable earnings).
TEST(NssaPrint, CurrentPeriodTotalsAreTheFileSumsAndTheMonthToDateShares)
{
    NssaDeductionsFixture f;
    f.books("A01");
    f.books("B01");
    for (const char* comp : {"A01", "B01"}) {
        f.period(comp, 6, "E", 25, "27/06/2025");
        f.exec("insert into qvmtd (m3comp, m3number, m3nssae, m3nssac, m3nssai, m3usdnssae, m3usdnssac, m3salary, m3netsal, m3nstsal) "
               "values (?, '00001', 40, 40, 6000, 5, 5, 1000, 900, 200)", {comp});
        f.exec("insert into qvmtd (m3comp, m3number, m3nssae, m3nssac, m3nssai, m3salary, m3netsal) values (?, '00002', 10, 10, 500, 500, 500)",
               {comp});
    }
    f.exec("update qvmtd set m3nssae = 999 where m3comp = 'B01'");
    const struct {
        const char* currency;
        qint64 nssa;
    } cases[] = {{"Z", 8000 + 2000}, {"U", 1800 + 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currency);
        NssaPrintOptions o = f.options("A01", c.currency);
        o.walk.current = true;
        o.walk.currentPeriod = 6;
        o.walk.currentPayDate = "27/06/2025";
        const NssaPrintResult r = runNssaPrint(f.db(), o);
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        const QStringList lines = f.pdfLines(r);
        const P4Result p4 = runP4(f.db(), o.walk);
        ASSERT_TRUE(p4.ok) << p4.failure.toStdString();
        EXPECT_EQ(printed(lines, "NSSA Payable", 1), fileSum(p4.text, 12)) << lines.join('\n').toStdString();
        EXPECT_EQ(printed(lines, "Insurable NSSA", 1), fileSum(p4.text, 11));
        EXPECT_EQ(printed(lines, "Total for WCIF", 1), fileSum(p4.text, 13));
        EXPECT_EQ(fileSum(p4.text, 12), c.nssa);
        EXPECT_EQ(r.printed, 2);
    }
}

// A row of a US$-only period with back pay: the back pay is in the WCIF salary once (the local
// column in a single-currency report, the US$ column in "Both"), and a ZWG report takes the
// period's WCIF earnings at the rate (20, the period's own in a run of that period alone), as it
// takes its contributions; the pay point's stored WCIF is the printed figure.
TEST(NssaPrint, WcifOfAUsOnlyPeriodCountsItsBackPayOnceAndConvertsInZwg)
{
    NssaDeductionsFixture f;
    f.books("A01");
    const struct {
        const char* currency;
        qint64 local, usd;
    } cases[] = {{"Z", 220000, 0}, {"U", 11000, 0}, {"B", 10000, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currency);
        NssaPrintOptions o = f.options("A01", c.currency);
        o.walk.fromPeriod = 2;
        o.walk.toPeriod = 2;
        const NssaPrintResult r = runNssaPrint(f.db(), o);
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        EXPECT_EQ(cents(f.number("select p6btotal2 from qvpmaster where p5comp = 'A01' and p5number = '00002'")), c.local);
        EXPECT_EQ(cents(f.number("select p6btotal1 from qvpmaster where p5comp = 'A01' and p5number = '00002'")), c.usd);
        EXPECT_EQ(cents(r.wcifSalary), c.local);
        EXPECT_EQ(cents(f.number("select p1total2 from qvppt where p1comp = 'A01'")), c.local);
        EXPECT_EQ(cents(f.number("select p1btotal1 from qvppt where p1comp = 'A01'")), c.usd);
    }
}

TEST(NssaPrint, CouncilsLineAndTheSixthCouncil)
{
    NssaDeductionsFixture f;
    f.books("A01");
    f.exec("update qvmaster set m1nec = 'C02' where m1comp = 'A01' and m1number = '00001'");
    NssaPrintResult r = runNssaPrint(f.db(), f.options("A01", "Z", 1));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.councils, (QStringList{"E01", "C02"}));
    const QStringList lines = f.pdfLines(r);
    EXPECT_TRUE(lines.contains("There are 2 NECs E01 & C02")) << lines.join('\n').toStdString();
    // Each council's WCIF at its own percentage: Smith's 2,400.00 at 2%, Ncube's 110.00 (US$ only)
    // at the rate of 25 and 1.5%.
    EXPECT_EQ(cents(r.wcifPayable), 4800 + 4125);
    // In both currencies each council's US$ WCIF once at its percentage: Smith's 100 + 200 at 2%
    // (never his running amount again for each period), Ncube's US$-only back pay of 10 at 1.5%.
    r = runNssaPrint(f.db(), f.options("A01", "B", 1));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(cents(r.usdWcifSalary), 31000);
    EXPECT_EQ(cents(r.usdWcifPayable), 600 + 15);
    EXPECT_EQ(cents(f.number("select p1btotal2 from qvppt where p1comp = 'A01'")), 615);
    EXPECT_EQ(nssaCouncilsLine({"E01"}, "", ""), "All NECs Printed");
    EXPECT_EQ(nssaCouncilsLine({"E01", "C02", "X3"}, "", ""), "There are 3 NECs E01 & C02 & X3");

    // A council that is not on file stops the run, naming it.
    f.exec("update qvmaster set m1nec = 'ZZ' where m1comp = 'A01' and m1number = '00001'");
    r = runNssaPrint(f.db(), f.options("A01", "Z", 1));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.contains("industry council ZZ")) << r.failure.toStdString();
    f.exec("update qvmaster set m1nec = 'C02' where m1comp = 'A01' and m1number = '00001'");

    // Five further councils with WCIF: the sixth stops the run and nothing is kept.
    f.exec("update qvppt set p1total1 = 12.34 where p1comp = 'A01'");
    for (int i = 1; i <= 5; ++i) {
        const QString code = QStringLiteral("X%1").arg(i);
        f.exec("insert into qvnec (n2nec, n2name, n2wcif) values (?, 'Other', 1)", {code});
        const QString number = QStringLiteral("0010%1").arg(i);
        f.employee("A01", number, QStringLiteral("Other%1").arg(i), code);
        f.tran("A01", number, 5, {0, 0, 0, 0, 0, 100, 100, 0});
    }
    const double marked = f.number("select count(*) from qvpmaster where p5comp = 'A01' and p5fmedaid = 'Y'");
    const double stored = f.number("select sum(p5amt9) from qvpmaster where p5comp = 'A01'");
    r = runNssaPrint(f.db(), f.options("A01", "Z", 1));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.contains("sixth industry council")) << r.failure.toStdString();
    EXPECT_EQ(cents(f.number("select p1total1 from qvppt where p1comp = 'A01'")), 1234);
    EXPECT_EQ(f.number("select count(*) from qvpmaster where p5comp = 'A01' and p5fmedaid = 'Y'"), marked);
    EXPECT_EQ(f.number("select sum(p5amt9) from qvpmaster where p5comp = 'A01'"), stored);
    EXPECT_EQ(marked, 8);
}

// The two-currency deductions: the print-work rows carry the file's contributions, insurable
// earnings and both WCIF salaries, column for column.
TEST(NssaPrint, BothCurrenciesRowsAreTheFilesColumns)
{
    NssaDeductionsFixture f;
    f.books("A01");
    const NssaPrintResult r = runNssaPrint(f.db(), f.options("A01", "B"));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    const P4Result p4 = runP4(f.db(), f.options("A01", "B").walk);
    ASSERT_TRUE(p4.ok) << p4.failure.toStdString();
    const char* columns[] = {"p5amt1", "p5amt2", "p5amt3", "p5amt4", "p5amt10", "p6btotal2", "p6btotal1"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(cents(f.number(QStringLiteral("select sum(%1) from qvpmaster where p5comp = 'A01' and p5fmedaid = 'Y'")
                                     .arg(QLatin1String(columns[i])))),
                  fileSum(p4.text, 11 + i))
            << columns[i];
    const QString text = f.pdfLines(r).join('\n');
    EXPECT_TRUE(text.contains("YTD NSSA Deductions")) << text.toStdString();
    EXPECT_TRUE(text.contains("Both Currencies Amounts - Interbank Rate = 25"));
}

// The basic P4 form: its APWCS column captioned for the currency; the WCIF breakdown's print-work
// row: net bases, the US$ salary equivalent at the period's rate (20) and the extra WCIF over the
// net bases.
TEST(NssaPrint, BasicFormAndWcifBreakdown)
{
    NssaDeductionsFixture f;
    f.books("A01");
    NssaPrintOptions o = f.options("A01", "U");
    o.basic = true;
    NssaPrintResult r = runNssaPrint(f.db(), o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    const QString text = f.pdfLines(r).join('\n');
    EXPECT_TRUE(text.contains("APWCS US$")) << text.toStdString();
    EXPECT_TRUE(text.contains("YTD NSSA P4"));

    o = f.options("A01", "B", 422);
    o.walk.fromPeriod = 4;
    o.walk.toPeriod = 4;
    r = runNssaPrint(f.db(), o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    QSqlQuery q = f.db().exec("select p5amt1, p5amt3, p5amt4, p6total1, p6total2, p6btotal1, p6btotal2, p6print from qvpmaster "
                              "where p5comp = 'A01' and p5number = '00001'");
    ASSERT_TRUE(q.next());
    const double expected[] = {500, 125, 100, 0, 0, 100, 500};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(q.value(i).toDouble(), expected[i]) << i;
    EXPECT_EQ(q.value(7).toString().trimmed(), "N");
    const QString breakdown = f.pdfLines(r).join('\n');
    EXPECT_TRUE(breakdown.contains("YTD WCIF Breakdown")) << breakdown.toStdString();
    EXPECT_TRUE(breakdown.contains("An * Next to Salary indicates WCIF Includes Regular Earnings"));
}

// "Print Totals Only": the same totals, no employee line, and the heading says so.
TEST(NssaPrint, TotalsOnlyPrintsTheSameTotalsWithoutEmployeeLines)
{
    NssaDeductionsFixture f;
    f.books("A01");
    NssaPrintOptions o = f.options("A01", "Z", 1);
    const QStringList full = f.pdfLines(runNssaPrint(f.db(), o));
    o.totalsOnly = true;
    const NssaPrintResult r = runNssaPrint(f.db(), o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    const QStringList lines = f.pdfLines(r);
    const QString text = lines.join('\n');
    EXPECT_TRUE(full.join('\n').contains("Smith"));
    EXPECT_FALSE(text.contains("Smith")) << text.toStdString();
    EXPECT_FALSE(text.contains("Ncube"));
    EXPECT_TRUE(text.contains("Only Totals Printed"));
    EXPECT_FALSE(full.join('\n').contains("Only Totals Printed"));
    for (const char* label : {"NSSA Payable", "Insurable NSSA", "Total for WCIF", "Total Due."}) {
        EXPECT_NE(printed(full, label), -1) << label;
        EXPECT_EQ(printed(lines, label), printed(full, label)) << label;
        EXPECT_EQ(printed(lines, label, 1), printed(full, label, 1)) << label;
    }
    EXPECT_EQ(r.printed, 3);
}

// The company logo is on every page's heading; without one the heading has no picture.
TEST(NssaPrint, CompanyLogoOnEveryPage)
{
    NssaDeductionsFixture f;
    f.books("A01");
    auto images = [](const NssaPrintResult& r) {
        int n = 0;
        for (const auto& page : r.doc.pages)
            for (const auto& item : page.items)
                n += item.kind == qv::rep::PageItem::Kind::Image && !item.image.isNull() ? 1 : 0;
        return n;
    };
    NssaPrintOptions o = f.options("A01", "Z");
    o.newPage = true;
    EXPECT_EQ(images(runNssaPrint(f.db(), o)), 0);
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    for (int report : {1, 2, 422}) {
        SCOPED_TRACE(report);
        o = f.options("A01", report == 422 ? "B" : "Z", report);
        o.logo = logo;
        const NssaPrintResult r = runNssaPrint(f.db(), o);
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        ASSERT_FALSE(r.doc.pages.empty());
        EXPECT_EQ(images(r), int(r.doc.pages.size()));
    }
}

// The WCIF breakdown of a range paid in US$ only: the figures stand in the US$ columns (the
// period's pay is US$ though kept in the local fields), the ZWG columns are empty.
TEST(NssaPrint, WcifBreakdownOfAUsOnlyRange)
{
    NssaDeductionsFixture f;
    f.books("A01");
    f.exec("update qvtran set t1regzwlallow = 30, t1regbothallow = 30 where t1comp = 'A01' and t1number = '00002'");
    NssaPrintOptions o = f.options("A01", "B", 422);
    o.walk.fromPeriod = 2;
    o.walk.toPeriod = 2;
    NssaPrintResult r = runNssaPrint(f.db(), o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    // Period 2 ("A"): salary and net salary 100, back pay 10 (taken into the US$ WCIF amount).
    const char* fields = "p5amt1, p5amt2, p5amt3, p5amt4, p6total2, p6btotal2, p6total1, p6btotal1";
    QSqlQuery q = f.db().exec(QStringLiteral("select %1 from qvpmaster where p5comp = 'A01' and p5number = '00002'").arg(QLatin1String(fields)));
    ASSERT_TRUE(q.next());
    const double usOnly[] = {0, 0, 0, 110, 0, 0, 10, 100};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(q.value(i).toDouble(), usOnly[i]) << QString::fromLatin1(fields).split(", ").value(i).toStdString();
    const QString text = f.pdfLines(r).join('\n');
    EXPECT_TRUE(text.contains("YTD WCIF Breakdown")) << text.toStdString();

    // The same employee in a range that is not US$ only keeps the ZWG columns.
    o.walk.toPeriod = 3;
    r = runNssaPrint(f.db(), o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    q = f.db().exec(QStringLiteral("select %1 from qvpmaster where p5comp = 'A01' and p5number = '00002'").arg(QLatin1String(fields)));
    ASSERT_TRUE(q.next());
    const double mixed[] = {110, 0, 0, 0, -10, 100, 10, 10};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(q.value(i).toDouble(), mixed[i]) << QString::fromLatin1(fields).split(", ").value(i).toStdString();
}

// A pay point and an employee number kept with leading blanks find their print-work row and
// their pay point's row as stored: the row is marked, not made a second time.
TEST(NssaPrint, KeysWithLeadingBlanksFindTheirRows)
{
    NssaDeductionsFixture f;
    f.books("A01");
    f.exec("insert into qvppt (p1comp, p1ppt, p1desc) values ('A01', '  2', 'Branch')");
    f.exec("update qvmaster set m1ppt = '  2', m1number = '   11' where m1comp = 'A01' and m1number = '00001'");
    f.exec("update qvtran set t1number = '   11' where t1comp = 'A01' and t1number = '00001'");
    f.exec("update qvpmaster set p5ppt = '  2', p5number = '   11' where p5comp = 'A01' and p5number = '00001'");
    const NssaPrintResult r = runNssaPrint(f.db(), f.options("A01", "Z"));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(f.number("select count(*) from qvpmaster where p5comp = 'A01' and p5number like '%11'"), 1);
    EXPECT_EQ(f.number("select count(*) from qvpmaster where p5comp = 'A01' and p5number = '   11' and p5ppt = '  2' and p5fmedaid = 'Y'"), 1);
    EXPECT_EQ(f.number("select p1count2 from qvppt where p1comp = 'A01' and p1ppt = '  2'"), 1);
    EXPECT_EQ(cents(f.number("select p5amt9 from qvpmaster where p5comp = 'A01' and p5number = '   11'")), 21000);
}

TEST(NssaPrint, NoEmployeeCountedSaysSoForTheCouncil)
{
    NssaDeductionsFixture f;
    f.books("A01");
    NssaPrintOptions o = f.options("A01", "Z", 1);
    o.walk.chosenCouncil = "C02";
    const NssaPrintResult r = runNssaPrint(f.db(), o);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure, "No NSSA Deductions for C02 Commercial");
}

} // namespace
