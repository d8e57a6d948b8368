// Report 63 ("Gratuity Report") through the Common Reports run over a company beside a second
// company with the same employee numbers: the employees with a gratuity by their council's rules,
// without absent staff (unless "all periods") and, with "Excl Staff paying Pension", without those
// paying pension; the totals are the sums of the lines; the report writes no stored figure.
#include "reports/commonrun.h"
#include "reports/gratuityreport.h"
#include "reports/pdftext.h"
#include "reports/reportheads.h"
#include "reports/twocompanyreport.h"

#include "common/sharedvars.h"
#include "support/fixtures.h"

#include <QDate>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Each test runs report 63 on these rows and judges only what comes out: the exported file through
// sheet() or the text of the PDF. The four employees are chosen so that each rule decides one of
// them. Tendai is listed in every run, Rudo drops out when pension payers are excluded, Farai
// needs the absent staff to be included, and Chipo has no years to earn a gratuity.
class GratuityReport : public qvtest::TwoCompanyReportTest {
protected:
    void SetUp() override
    {
        setUpCompanies();
        // addCompany leaves its inserts uncommitted, so they are committed here before a test
        // starts a run.
        dm().ibquorin.commit();
    }

    // Only the salary is scaled by k; numbers, names, dates and flags are the same for each
    // company. A line taken from a company with another k therefore shows up by its salary, and
    // through it in the totals.
    void addCompany(const QString& comp, double k) override
    {
        for (const QString& ppt : {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("999")})
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {comp, ppt, QStringLiteral("Point ") + ppt});
        // The number is padded on the left to five characters and has to be written the same way
        // in every table that holds it. The report gives it trimmed, so the tests look for "1".
        struct Emp {
            const char *number, *ppt, *first, *nec, *penfl, *absent, *start, *cost;
            double salary;
        };
        // 1: ten years; 2: twelve years, pays pension; 3: absent; 4: no start date, no years.
        const Emp emps[] = {{"    1", "001", "Tendai", "AGR", "N", "N", "01/01/2014", "C1", 1500},
                            {"    2", "001", "Rudo", "AGR", "Y", "N", "01/01/2012", "C2", 1200},
                            {"    3", "002", "Farai", "AGR", "N", "Y", "01/01/2010", "C1", 1000},
                            {"    4", "002", "Chipo", "AGR", "N", "N", "", "C1", 900}};
        // One employee needs a row in four tables under the same company and number. The absent
        // flag goes into both qvmaster and qvpmaster and must agree in the two.
        for (const Emp& e : emps) {
            const QString number = QString::fromLatin1(e.number);
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm, m1nec, "
                                "m1penfl, m1salary, m1cost) values (?, ?, ?, 'Moyo', ?, 'Y', ?, 0, 0, ?, ?, ?, ?)"),
                 {comp, number, QString::fromLatin1(e.ppt), QString::fromLatin1(e.first), QString::fromLatin1(e.absent), QString::fromLatin1(e.nec),
                  QString::fromLatin1(e.penfl), e.salary * k, QString::fromLatin1(e.cost)});
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fmedaid, p5current, p5endyr, p5enddm, "
                                "p5absent) values (?, ?, ?, 'Moyo', ?, 'Q', 'Y', 0, 0, ?)"),
                 {comp, QString::fromLatin1(e.ppt), number, QString::fromLatin1(e.first), QString::fromLatin1(e.absent)});
            // For employee 4 the start date is an empty string, which leaves the report no years
            // to count.
            exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3start) values (?, ?, ?)"), {comp, number, QString::fromLatin1(e.start)});
            exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3salary) values (?, ?, ?)"), {comp, number, e.salary * k});
        }
        // C1 takes employees 1, 3 and 4 and C2 only employee 2, so the two listed by default fall
        // under different cost centres.
        exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc) values (?, 'C1', 'Field')"), {comp});
        exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc) values (?, 'C2', 'Office')"), {comp});
        // The day is 20 plus the period and the month is padded to two digits: period 3 gives
        // 23/03/2025. At that date a start on 01/01/2014 makes 11 completed years and one on
        // 01/01/2012 makes 13.
        for (int period = 1; period <= 3; ++period)
            addPeriod(comp, 2025, period, QStringLiteral("%1/%2/2025").arg(20 + period).arg(period, 2, 10, QLatin1Char('0')), QString());
    }

    // The stored figures a report must leave alone.
    QString stored() const
    {
        // The rows of every company are taken, in a fixed order so that two snapshots compare as
        // plain text. For the last three tables only the number of rows is held.
        QStringList out;
        for (const char* sql : {"select m1comp, m1number, m1salary, m1nec from qvmaster order by 1, 2",
                                "select d3comp, d3number, d3start, d3worked from qvdates order by 1, 2",
                                "select count(*) from qvearn", "select count(*) from qvytdallow", "select count(*) from qvtran"}) {
            QSqlQuery q = dm().ibquorin.exec(QString::fromLatin1(sql));
            while (q.next()) {
                QStringList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i).toString().trimmed();
                out << row.join(QLatin1Char(' '));
            }
        }
        return out.join(QLatin1Char('|'));
    }

    // The checks in here are EXPECT because ASSERT cannot be used in a function that returns a
    // value. After a failed run the result is empty, so callers assert the size before they index
    // into it.
    std::vector<QStringList> sheet(const CommonRunBoxes& b)
    {
        const QString file = runCurrent(63, QStringLiteral("E"), QStringLiteral("Gratuity"), b);
        EXPECT_FALSE(file.isEmpty()) << dialogs->texts().join('|').toStdString();
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        std::vector<QStringList> lines;
        for (QByteArray l : f.readAll().split('\n')) {
            if (l.endsWith('\r'))
                l.chop(1);
            // Every field is expected in quotes. The outer pair is cut off and the rest split at
            // quote-comma-quote, so a comma inside a field does no harm: "001","Point 001" becomes
            // 001 and Point 001. Blank lines are not counted.
            if (!l.isEmpty())
                lines.push_back(QString::fromLatin1(l.mid(1, l.size() - 2)).split(QStringLiteral("\",\"")));
        }
        return lines;
    }
};

TEST_F(GratuityReport, HeadingByPensionAndYearEndOptions)
{
    EXPECT_EQ(gratuityHeading(QStringLiteral("N"), QStringLiteral("N")), QStringLiteral("Incl Staff paying Pension - using Anniversary Date"));
    EXPECT_EQ(gratuityHeading(QStringLiteral("Y"), QStringLiteral("Y")), QStringLiteral("Excl Staff paying Pension - using End of Yr Dates"));
}

TEST_F(GratuityReport, LinesAndTotalsOfTheEmployeesWithAGratuity)
{
    const QString before = stored();
    std::vector<QStringList> lines = sheet({});
    // Title, column headings, employees 1 and 2, and the totals.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(lines[0].join(',').contains(QLatin1String("Gratuity Report Incl Staff paying Pension - using Anniversary Date")))
        << lines[0].join(',').toStdString();
    EXPECT_EQ(lines[1], (QStringList{"Pay Point", "Desc", "Number", "Name", "First Name", "StartDate", "Yrs Worked", "Salary", "Gratuity"}));
    // The first eight columns are compared as text; the gratuity in column 8 is left out here and
    // checked by its relations below.
    EXPECT_EQ(lines[2].mid(0, 8), (QStringList{"001", "Point 001", "1", "Moyo", "Tendai", "01/01/2014", "11", "1500.00"}));
    EXPECT_EQ(lines[3].mid(0, 8), (QStringList{"001", "Point 001", "2", "Moyo", "Rudo", "01/01/2012", "13", "1200.00"}));
    const double g1 = lines[2][8].toDouble(), g2 = lines[3][8].toDouble();
    EXPECT_GT(g1, 0);
    // 1200 / 1500 scales Tendai's gratuity to Rudo's salary, 0.8 of it. With 13 years against 11
    // Rudo must get more than that.
    EXPECT_GT(g2, g1 * 1200 / 1500);   // more years at a lower salary
    EXPECT_EQ(lines[4][0], QStringLiteral("Company Totals"));
    // On the totals line column 1 holds the number of employees, not a description.
    EXPECT_EQ(lines[4][1], QStringLiteral("2"));
    EXPECT_EQ(lines[4][7], QStringLiteral("2700.00"));
    // The total is compared with the sum of the figures as printed, to the cent.
    EXPECT_EQ(lines[4][8], QString::number(g1 + g2, 'f', 2));
    EXPECT_EQ(stored(), before);

    // Without the staff paying pension; with the absent staff ("all periods") when the run walks
    // them.
    ctx().absentmode = QStringLiteral("Y");
    CommonRunBoxes b;
    b.boxes.cmball = QStringLiteral("Yes");
    b.boxes.cmballperiods = QStringLiteral("Yes");
    lines = sheet(b);
    // Again five lines, but with other people: Rudo has gone and Farai has come in.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(lines[0].join(',').contains(QLatin1String("Excl Staff paying Pension"))) << lines[0].join(',').toStdString();
    EXPECT_EQ(lines[2][2], QStringLiteral("1"));
    // The options change who is listed, not what Tendai gets.
    EXPECT_EQ(lines[2][8], QString::number(g1, 'f', 2));
    EXPECT_EQ(lines[3][2], QStringLiteral("3"));
    EXPECT_EQ(lines[4][8], QString::number(g1 + lines[3][8].toDouble(), 'f', 2));

    // To the year end the years are those completed by 31 December.
    b = {};
    // Clearing the boxes brings the pension payers back. The absent mode is still "Y" from above,
    // yet five lines leave room for only two employees.
    b.cmbendofyear = QStringLiteral("Yes");
    lines = sheet(b);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(lines[0].join(',').contains(QLatin1String("- using End of Yr Dates"))) << lines[0].join(',').toStdString();
}

// With "Excel Pay Point Totals" the file takes the re-import shape: no title line, the gratuity
// beside the pay point.
TEST_F(GratuityReport, PayPointTotalsGiveTheReimportShape)
{
    CommonRunBoxes b;
    b.cmbppt = QStringLiteral("Yes");
    const std::vector<QStringList> lines = sheet(b);
    // One line fewer than the usual sheet, as the title is missing. The gratuity moves to column
    // 1, which pushes the number from column 2 to column 3.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (QStringList{"Pay Point", "Gratuity", "Desc", "Number", "Name", "First Name", "StartDate", "Yrs Worked", "Salary"}));
    EXPECT_EQ(lines[1][0], QStringLiteral("001"));
    EXPECT_EQ(lines[1][3], QStringLiteral("1"));
    EXPECT_EQ(lines[2][3], QStringLiteral("2"));
    EXPECT_EQ(lines[3][1], QString::number(lines[1][1].toDouble() + lines[2][1].toDouble(), 'f', 2));
}

TEST_F(GratuityReport, PrintedByPayPointAndByCostCentre)
{
    const QString pdf = runCurrent(63, QStringLiteral("F"), QStringLiteral("Gratuity"));
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    const QString text = qvtest::pdfLines(pdf).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QLatin1String("Pay Point 001 Point 001"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Employees Printed 2 Company Totals"))) << text.toStdString();
    // Chipo has no years and Farai is absent, so neither may appear in print.
    EXPECT_FALSE(text.contains(QLatin1String("Chipo"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Farai"))) << text.toStdString();

    CommonRunBoxes b;
    // This box changes the grouping from pay points to cost centres.
    b.boxes.cmbaids = QStringLiteral("Yes");
    const QString byCost = runCurrent(63, QStringLiteral("F"), QStringLiteral("Gratuity"), b);
    ASSERT_FALSE(byCost.isEmpty()) << dialogs->texts().join('|').toStdString();
    const QString cost = qvtest::pdfLines(byCost).join(QLatin1Char('\n'));
    EXPECT_TRUE(cost.contains(QLatin1String("Cost Centre C1 Field"))) << cost.toStdString();
    EXPECT_TRUE(cost.contains(QLatin1String("Cost Centre C2 Office"))) << cost.toStdString();
    // Tendai stands under C1 and Rudo under C2, so the order of the names shows the order of the
    // groups.
    EXPECT_LT(cost.indexOf(QLatin1String("Tendai")), cost.indexOf(QLatin1String("Rudo")));
}

} // namespace
