// The manpower development and standards levy report on a real database beside a second company
// with the same numbers: the current, present employees of pay points with totals in the period,
// the stored levies printed as they are, the company portion and totals of each layout adding up
// (the funeral contribution in the two-currency portion), the spreadsheet byte for byte.
#include "returns/stats/mandev.h"

#include "reports/reportoutput.h"
#include "reports/reportrender.h"
#include "support/company.h"

#include <gtest/gtest.h>

namespace {

using namespace qv::stats;

// Fills a temporary database with two companies that share pay point codes and employee numbers,
// then reads ABC's levy lines for period 4 of 2025. Two of ABC's four employees must come back:
// 00003 drops out with pay point 002, whose totals row is for period 3, and 00004 because
// p5current is 'N'. Each test builds its own fixture, so none depends on another's rows.
struct ManDevFixture {
    qvtest::TempCompany company;
    qv::Database& db() { return company.db(); }
    void exec(const QString& sql, const QVariantList& binds = {}) { db().exec(sql, binds); }

    // ABC: pay point 001 (totals in period 4) with 00001 and 00002 and a former employee 00004;
    // pay point 002 without totals in the period (00003). XYZ: the same numbers, other figures.
    ManDevFixture()
    {
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString co = QString::fromLatin1(comp);
            // The factor scales the gross alone. A row of XYZ taken by mistake would show a gross
            // of 1,000,000 for 00001 instead of 1,000, while its levies would look the same.
            const double k = co == "ABC" ? 1 : 1000;
            exec("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', 'Head Office')", {co});
            exec("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '002', 'Farm')", {co});
            exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7gross) values (?, '001', 2025, 4, 100)", {co});
            exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7gross) values (?, '002', 2025, 3, 100)", {co});
            const struct {
                const char *ppt, *number, *name, *current, *grade, *cost;
            } staff[] = {{"001", "00001", "Moyo Rudo", "Y", "G1", "ADMIN"},
                         {"001", "00002", "Banda Tino", "Y", "G2", ""},
                         {"001", "00004", "Gone Away", "N", "", ""},
                         {"002", "00003", "Dube Sipho", "Y", "", ""}};
            for (const auto& s : staff) {
                // p5name gets the part before the first blank ("Moyo" of "Moyo Rudo"). The
                // qvmaster row below holds 'N' as its name, so the "Moyo" expected in the
                // spreadsheet shows that the name comes from this table.
                exec("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5fullname, p5current, p5herenow, p5endyr) "
                     "values (?, ?, ?, ?, ?, ?, 'Y', 0)",
                     {co, QString::fromLatin1(s.ppt), QString::fromLatin1(s.number), QString::fromLatin1(s.name).section(' ', 0, 0),
                      QString::fromLatin1(s.name), QString::fromLatin1(s.current)});
                exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1grade, m1cost) values (?, ?, ?, 'N', ?, ?)",
                     {co, QString::fromLatin1(s.number), QString::fromLatin1(s.ppt), QString::fromLatin1(s.grade),
                      QString::fromLatin1(s.cost)});
            }
            // The employer amounts differ from one another (50, 20, 30, 40, 5 and 3, 4, 6 in US$),
            // so a column left out or counted twice changes the sums that LinesAddUp expects.
            exec("insert into qvmtd (m3comp, m3number, m3gross, m3ben, m3pensionc, m3pension2c, m3nssac, m3medaidc, m3func, m3nstgr, "
                 "m3nstben, m3usdnssac, m3nstmedaidc, m3penuc, m3mandev, m3stds, m3usdmandev, m3usdstds) values "
                 "(?, '00001', ?, 100, 50, 20, 30, 40, 5, 300, 10, 3, 4, 6, 17.25, 5.5, 3.23, 1.55)",
                 {co, 1000 * k});
            // The US$ columns are not filled here, and the spreadsheet must print them as 0. The
            // company portion is 10 + 2.5 = 12.5. The levy of 5.125 is exact in binary, so the
            // expected 5.13 shows a half rounded up.
            exec("insert into qvmtd (m3comp, m3number, m3gross, m3ben, m3pensionc, m3funC, m3mandev, m3stds) values "
                 "(?, '00002', ?, 0, 10, 2.5, 5.125, 2.5)",
                 {co, 500 * k});
            // This row and the next belong to employees who must not be listed. Either levy of 9
            // would lift the printed total from 22.38 to 31.38.
            exec("insert into qvmtd (m3comp, m3number, m3gross, m3mandev) values (?, '00003', ?, 9)", {co, 900 * k});
            exec("insert into qvmtd (m3comp, m3number, m3gross, m3mandev) values (?, '00004', ?, 9)", {co, 400 * k});
        }
    }
    std::vector<MandevLine> lines()
    {
        MandevOptions o;
        o.comp = "ABC";
        o.taxYear = 2025;
        o.period = 4;
        // The condition is SQL text on qvpmaster's columns. It keeps 00004 out; every employee
        // here has p5herenow 'Y', so that half of it excludes nobody.
        o.pmasterFilter = "(p5current = 'Y') and (p5herenow = 'Y')";
        return mandevLines(db(), o);
    }
};

TEST(Mandev, CurrentEmployeesOfPayPointsWithTotalsOfThisCompany)
{
    ManDevFixture f;
    const std::vector<MandevLine> l = f.lines();
    // An ASSERT, not an EXPECT: the checks below index l[0] and l[1], which must exist.
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].number, "00001");
    EXPECT_EQ(l[0].pptDesc, "Head Office");
    EXPECT_EQ(l[0].grade, "G1");
    EXPECT_EQ(l[0].cost, "ADMIN");
    EXPECT_DOUBLE_EQ(double(l[0].gross), 1000);
    EXPECT_DOUBLE_EQ(double(l[0].mandev), 17.25);
    EXPECT_EQ(l[1].number, "00002");
    EXPECT_DOUBLE_EQ(double(l[1].gross), 500);
}

// Each line adds up: the one-currency total with the US$ medical aid, the two-currency portion and
// total with the funeral contribution.
TEST(Mandev, LinesAddUp)
{
    ManDevFixture f;
    // Held by value because lines() returns a temporary vector; a reference to its element would
    // dangle after this statement.
    const MandevLine m = f.lines()[0];
    EXPECT_DOUBLE_EQ(double(m.medicalAid()), 44);
    // Comes to 1,244: the medical aid counts as 40 + 4, and the funeral contribution of 5 is left
    // out. The two-currency total below is 1,245, with the 5 in and the US$ 4 out, so the two
    // layouts differ by just 1.
    EXPECT_DOUBLE_EQ(double(m.oneCurrencyTotal()), 1000 + 100 + 50 + 30 + 44 + 20);
    EXPECT_DOUBLE_EQ(double(m.companyPortion()), 50 + 30 + 40 + 20 + 5);
    EXPECT_DOUBLE_EQ(double(m.localTotal()), 1000 + 100 + m.companyPortion());
    EXPECT_DOUBLE_EQ(double(m.usdPortion()), 3 + 4 + 6);
    EXPECT_DOUBLE_EQ(double(m.usdTotal()), 300 + 10 + 13);
}

// Compares the whole file, so column order, quoting, line ends and number formats are all fixed.
// The totals row must be the sum of the two lines: portions 145 + 12.5 = 157.5, totals 1,245 +
// 512.5 = 1,757.5.
TEST(Mandev, SpreadsheetByteForByteWithTotalsOfTheLines)
{
    ManDevFixture f;
    MandevCaptions c;
    c.company = "ABC Abc Ltd";
    c.date = "Pay Period  4";
    c.version = "V1";
    Tqvqkmandevform form;
    form.build(f.lines(), c);
    QByteArray csv = qv::rep::csvBytes(qv::rep::render(*form.QuickRep2, false));
    // The run date of the title row is today's.
    const int run = csv.indexOf("\"Run on ");
    // indexOf gives -1 when the text is missing, and replacing at that position would hide the
    // real failure.
    ASSERT_GT(run, 0);
    // 19 is the length of the quoted field: two quotes, the seven characters of "Run on " and a
    // ten-character date. Another date format would need another length.
    csv.replace(run, 19, "\"Run on dd/mm/yyyy\"");
    // The title row has 6 fields and the table 18 columns, so 12 empty fields fill it up.
    const QByteArray blanks12 = QByteArray(",\"\"").repeated(12);
    const QByteArray expected =
        "\"Toskane\",\"V1\",\"ABC Abc Ltd\",\"Pay Period  4\",\"Current Mandev & Stds Levy\",\"Run on dd/mm/yyyy\"" + blanks12 + "\r\n"
        "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"Grade\",\"Cost Centre\",\"ZIG Gross\",\"ZIG Benefits\",\"Comp Portion\",\"Total ZIG\","
        "\"ZIG Mandev\",\"ZIG Stds\",\"US$ Gross\",\"US$ Ben\",\"US$ Company\",\"Total US$\",\"US$ Mandev\",\"US$ Stds\"\r\n"
        "\"001\",\"Head Office\",\"00001\",\"Moyo\",\"G1\",\"ADMIN\",\"1,000\",\"100\",\"145\",\"1,245\",\"17.25\",\"5.5\",\"300\",\"10\","
        "\"13\",\"323\",\"3.23\",\"1.55\"\r\n"
        "\"001\",\"Head Office\",\"00002\",\"Banda\",\"G2\",\"\",\"500\",\"0\",\"12.5\",\"512.5\",\"5.13\",\"2.5\",\"0\",\"0\",\"0\",\"0\","
        "\"0\",\"0\"\r\n"
        "\"-----\",\"Company Totals\",\"2\",\"Employees Printed\",\"-----\",\"-----\",\"1,500\",\"100\",\"157.5\",\"1,757.5\",\"22.38\","
        "\"8\",\"300\",\"10\",\"13\",\"323\",\"3.23\",\"1.55\"\r\n";
    EXPECT_EQ(csv.toStdString(), expected.toStdString());
}

// One build() call fills the labels of both QuickRep1 and QuickRep3, each read here by element
// name.
TEST(Mandev, LayoutsChosenNamesAndRates)
{
    ManDevFixture f;
    MandevCaptions c;
    c.nssa = "NSSA";
    Tqvqkmandevform form;
    form.build(f.lines(), c);
    EXPECT_EQ(form.QuickRep1->element("qrlnssa").caption, "NSSA");
    EXPECT_EQ(form.QuickRep1->element("qrlmandevrate").caption, kMandevRate);
    EXPECT_EQ(form.QuickRep3->element("qrlstdsrate3").caption, kStdsRate);
    // Collects the text of each printed item over all pages. contains() then matches a whole item,
    // so "1,244" is not found inside a longer figure.
    const QStringList text = [&] {
        QStringList out;
        for (const auto& p : qv::rep::render(*form.QuickRep1).pages)
            for (const auto& it : p.items) out << it.text;
        return out;
    }();
    EXPECT_TRUE(text.contains("1,244")) << text.join('|').toStdString();   // 00001's total with the US$ medical aid
    EXPECT_TRUE(text.contains("Company Totals"));
}

} // namespace
