// The manpower development and standards levy report over what the pay run stored: a company made
// by the take-on run paying in local currency only or in both currencies, employees made through
// their own routine on the take-on's pay point (one of them with a grade) and one on a second pay
// point who is absent (no totals there), two periods paid by pay generation and closed by the pay
// update and a third generated (an absent employee on the take-on's pay point too). The report lists the current, present employees of pay points with
// totals in the period, each with the month-to-date figures and levies the run stored; the
// spreadsheet's company totals are the sums of its lines; laid out twice, the same text.
#include "common/formatting.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "returns/stats/mandev.h"
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

#include <map>

using namespace qv;

namespace {

struct MandevStaff {
    const char* number;
    const char* surname;
    double salary;
};
const MandevStaff kMandevStaff[] = {{"    1", "Moyo", 20000}, {"    2", "Banda", 10000}};

class PayRunMandev : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    QString mode() const { return QString::fromLatin1(GetParam()); }
    QString farm;   // the second pay point

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode());
        if (HasFatalFailure())
            return;
        const bool both = mode() == QLatin1String("E");
        for (const MandevStaff& s : kMandevStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, ppt, QString(), QStringLiteral("M"), QString::fromLatin1(s.surname));
            setSalary(number, s.salary, both ? 300 : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        }
        // Moyo a member of the take-on's medical aid (the company's 300.00 a period as Monetary
        // Details keeps it, and in both currencies US$ 12.00 more), both employees paying funeral
        // insurance worked automatically (the Company Parameters' 0.5% and 0.25%).
        exec(QStringLiteral("update qvmaster set m1medaid = 'CIM', m1mscheme = 'G', m1medaidno = 'MA1', m1paymedaid = 'A', m1self = 'Y', "
                            "m1medmember = 'Y' where m1comp = 'ABC' and m1number = '    1'"));
        exec(QStringLiteral("update qvmoney set m2medaide = 200, m2medaidc = 300 where m2comp = 'ABC' and m2number = '    1'"));
        if (both)
            exec(QStringLiteral("update qvmoney set m2nstmedaide = 8, m2nstmedaidc = 12 where m2comp = 'ABC' and m2number = '    1'"));
        exec(QStringLiteral("update qvparam set p7autofun = 'Y', p7fune = 0.5, p7func = 0.25 where p7comp = 'ABC'"));
        exec(QStringLiteral("update qvmaster set m1deductfun = 'Y' where m1comp = 'ABC'"));
        // A grade and a cost centre as the employee screen keeps them.
        exec(QStringLiteral("update qvmaster set m1grade = 'G1' where m1comp = 'ABC' and m1number = '    1'"));
        // A second pay point as the Pay Points screen keeps it, with an absent employee on it.
        farm = QStringLiteral("  2");
        // A second pay point, a code table row as the Pay Points screen saves it.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, 'Farm')"), {farm});
        createEmployee(QStringLiteral("    3"), farm, QString(), QStringLiteral("F"), QStringLiteral("Dube"));
        setSalary(QStringLiteral("    3"), 9000, 0, QStringLiteral("m1pmethod = 'C', m1absent = 'Y'"));
        // And an absent employee on the pay point with totals: the run marks him not current.
        createEmployee(QStringLiteral("    4"), ppt, QString(), QStringLiteral("M"), QStringLiteral("Gone"));
        setSalary(QStringLiteral("    4"), 9000, 0, QStringLiteral("m1pmethod = 'C', m1absent = 'Y'"));
        payHistory(2);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
    }
    stats::MandevOptions options() const
    {
        stats::MandevOptions o;
        o.comp = QStringLiteral("ABC");
        o.taxYear = historyYear;
        o.period = openPeriod;
        o.pmasterFilter = QStringLiteral("(p5current = 'Y') and (p5herenow = 'Y')");
        return o;
    }
    double mtd(const QString& number, const char* fieldName) { return money("qvmtd", "m3", number, fieldName); }
};

// The current, present employees of the pay point with totals, each line the month-to-date
// figures and levies the run stored; the absent employee's pay point has no totals and is left
// out; a second company's rows with the same numbers (written by hand: two companies in one file)
// are never listed.
TEST_P(PayRunMandev, CurrentEmployeesOfPayPointsWithTotalsOfThisCompany)
{
    // Second company's row: the take-on gives each company a file of its own.
    exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5current, p5herenow) values ('XYZ', ?, '    1', 'Other', 'Y', 'Y')"), {ppt});
    // Second company's row: the take-on gives each company a file of its own.
    exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3gross, m3mandev) values ('XYZ', '    1', 999999, 9999)"));
    EXPECT_EQ(scalar(QStringLiteral("select p5current from qvpmaster where p5comp = 'ABC' and p5number = '    4'")).toString().trimmed(), QStringLiteral("N"));
    // The pay-master row of "    3" marked current and present on the pay point without totals:
    // the run marks an absent employee not current, so the marks are written here, to show the
    // pay point's totals leave him out.
    exec(QStringLiteral("update qvpmaster set p5current = 'Y', p5herenow = 'Y' where p5comp = 'ABC' and p5number = '    3'"));
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5number = '    3' and p5current = 'Y'")), 1.0);
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvcotots where c7comp = 'ABC' and c7ppt = ? and c7taxyear = ? and c7period = ? and c7gross > 0"),
                  {farm, historyYear, openPeriod}),
              0.0);
    const std::vector<stats::MandevLine> lines = stats::mandevLines(dm().ibquorin, options());
    ASSERT_EQ(lines.size(), 2u);
    for (size_t i = 0; i < lines.size(); ++i) {
        const stats::MandevLine& l = lines[i];
        const QString number = QString::fromLatin1(kMandevStaff[i].number);
        SCOPED_TRACE(kMandevStaff[i].number);
        EXPECT_EQ(l.number.trimmed(), number.trimmed());
        EXPECT_EQ(l.pptDesc, scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}).toString().trimmed());
        EXPECT_EQ(l.grade, text("qvmaster", "m1", number, "m1grade"));
        if (i == 0)
            EXPECT_EQ(l.grade, QStringLiteral("G1"));
        EXPECT_EQ(l.cost, cost.trimmed());
        EXPECT_GT(l.gross, 0);
        EXPECT_EQ(cents(double(l.gross)), cents(mtd(number, "m3gross")));
        EXPECT_EQ(cents(double(l.nssac)), cents(mtd(number, "m3nssac")));
        EXPECT_EQ(cents(double(l.mandev)), cents(mtd(number, "m3mandev")));
        EXPECT_EQ(cents(double(l.stds)), cents(mtd(number, "m3stds")));
        EXPECT_EQ(cents(double(l.nstgr)), cents(mtd(number, "m3nstgr")));
        EXPECT_EQ(cents(double(l.usdmandev)), cents(mtd(number, "m3usdmandev")));
        EXPECT_GT(l.mandev, 0) << "the run worked out the levy";
        EXPECT_EQ(cents(double(l.func)), cents(mtd(number, "m3func")));
        EXPECT_EQ(cents(double(l.medaidc)), cents(mtd(number, "m3medaidc")));
        EXPECT_EQ(cents(double(l.nstmedaidc)), cents(mtd(number, "m3nstmedaidc")));
        EXPECT_GT(l.func, 0) << "the funeral contribution is in the company's portion";
        if (i == 0) {
            EXPECT_GT(l.medaidc, 0);
            if (mode() == QLatin1String("E"))
                EXPECT_GT(l.nstmedaidc, 0) << "the US$ medical aid";
        }
        // Each line adds up: the one-currency total with the US$ medical aid, the two-currency
        // portion and total with the funeral contribution.
        EXPECT_EQ(cents(double(l.medicalAid())), cents(double(l.medaidc + l.nstmedaidc)));
        EXPECT_EQ(cents(double(l.oneCurrencyTotal())), cents(double(l.gross + l.ben + l.pensionc + l.nssac + l.medicalAid() + l.pension2c)));
        EXPECT_EQ(cents(double(l.companyPortion())), cents(double(l.pensionc + l.nssac + l.medaidc + l.pension2c + l.func)));
        EXPECT_EQ(cents(double(l.localTotal())), cents(double(l.gross + l.ben + l.companyPortion())));
        EXPECT_EQ(cents(double(l.usdTotal())), cents(double(l.nstgr + l.nstben + l.usdnssac + l.nstmedaidc + l.penuc)));
    }
    EXPECT_EQ(text("qvmaster", "m1", QStringLiteral("    3"), "m1absent"), QStringLiteral("Y"));
}

// The spreadsheet: one line an employee and the company's totals, each total the sum of its
// column over the lines and the count the lines'; laid out twice, the same text.
TEST_P(PayRunMandev, SpreadsheetTotalsAreTheSumsOfTheLines)
{
    const std::vector<stats::MandevLine> lines = stats::mandevLines(dm().ibquorin, options());
    ASSERT_EQ(lines.size(), 2u);
    stats::MandevCaptions c;
    c.company = QStringLiteral("ABC Acme Trading");
    c.date = QStringLiteral("Pay Period  3");
    c.version = QStringLiteral("V1");
    auto csvOf = [&] {
        stats::Tqvqkmandevform form;
        form.build(lines, c);
        return rep::csvBytes(rep::render(*form.QuickRep2, false));
    };
    const QByteArray csv = csvOf();
    EXPECT_EQ(csvOf(), csv);
    EXPECT_TRUE(csv.startsWith("\"Toskane\",\"V1\",\"ABC Acme Trading\",\"Pay Period  3\",\"Current Mandev & Stds Levy\",\"Run on ")) << csv.constData();
    EXPECT_TRUE(csv.contains("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"Grade\",\"Cost Centre\",\"ZIG Gross\",\"ZIG Benefits\",\"Comp Portion\","
                             "\"Total ZIG\",\"ZIG Mandev\",\"ZIG Stds\",\"US$ Gross\",\"US$ Ben\",\"US$ Company\",\"Total US$\",\"US$ Mandev\","
                             "\"US$ Stds\"\r\n"))
        << csv.constData();
    QList<QList<double>> rows;
    QList<double> totals;
    for (const QByteArray& raw : csv.split('\n')) {
        const QByteArray l = raw.trimmed();
        if (l.isEmpty() || !l.startsWith('"'))
            continue;
        QList<QByteArray> cells = l.mid(1, l.size() - 2).split('"');
        QList<QByteArray> values;
        for (qsizetype i = 0; i < cells.size(); i += 2)
            values << cells[i];
        if (values.size() < 18)
            continue;
        QList<double> amounts;
        for (qsizetype i = 6; i < 18; ++i) {
            QByteArray v = values[i];
            v.replace(",", "");
            amounts << v.toDouble();
        }
        if (values[1] == "Company Totals") {
            EXPECT_EQ(values[2], "2") << l.constData();
            totals = amounts;
        } else if (values[2].trimmed() == "1" || values[2].trimmed() == "2") {
            rows << amounts;
        }
    }
    ASSERT_EQ(rows.size(), 2) << csv.constData();
    ASSERT_EQ(totals.size(), 12) << csv.constData();
    for (int col = 0; col < 12; ++col)
        EXPECT_EQ(cents(totals[col]), cents(rows[0][col] + rows[1][col])) << "column " << col + 7 << "\n" << csv.constData();
    // The ZIG mandev column is the stored levies.
    EXPECT_EQ(cents(totals[4]), cents(double(lines[0].mandev + lines[1].mandev)));
}

// The layouts' captions: the chosen NSSA name, the levies' rates, and the first employee's total
// with the company's totals on the one-currency page.
TEST_P(PayRunMandev, LayoutsChosenNamesAndRates)
{
    const std::vector<stats::MandevLine> lines = stats::mandevLines(dm().ibquorin, options());
    ASSERT_FALSE(lines.empty());
    stats::MandevCaptions c;
    c.nssa = QStringLiteral("NSSA");
    stats::Tqvqkmandevform form;
    form.build(lines, c);
    EXPECT_EQ(form.QuickRep1->element(QStringLiteral("qrlnssa")).caption, QStringLiteral("NSSA"));
    EXPECT_EQ(form.QuickRep1->element(QStringLiteral("qrlmandevrate")).caption, stats::kMandevRate);
    EXPECT_EQ(form.QuickRep3->element(QStringLiteral("qrlstdsrate3")).caption, stats::kStdsRate);
    QStringList text;
    for (const auto& p : rep::render(*form.QuickRep1).pages)
        for (const auto& it : p.items)
            text << it.text;
    EXPECT_TRUE(text.contains(formatFloat(lines[0].oneCurrencyTotal(), QStringLiteral("##,###,###,##0.##")))) << text.join('|').toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Company Totals")));
}

INSTANTIATE_TEST_SUITE_P(Currencies, PayRunMandev, ::testing::Values("N", "E"));

} // namespace
