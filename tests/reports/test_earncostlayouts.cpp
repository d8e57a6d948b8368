// Reports 26 (summarised earnings) and 29 (costs per employee) of the current period through the
// Common Reports run, over a company beside a second company whose employees have the same
// numbers and ten times the figures: every printed line against its month-to-date row, the
// pay-point and company totals the sums of the lines, each total cost the sum of its columns,
// "Print Overtime", the spreadsheets byte for byte, and a two-currency company refused before
// anything is written.
#include "codes/councils.h"
#include "reports/commonrun.h"
#include "reports/earncostlayouts.h"
#include "reports/pdftext.h"
#include "reports/reportheads.h"

#include "common/companytest.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "support/fixtures.h"
#include "reports/amounttexts.h"

#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// 1234.5 -> "1,234.50".
using reporttest::money;
using reporttest::sheetMoney;

// One employee's month-to-date figures (ABC's; XYZ's are ten times these).
struct Mtd {
    // The employee key, padded to five characters. It goes into the tables as it stands and is
    // trimmed for the expected lines.
    const char* number;
    const char* ppt;
    const char* first;
    const char* grade;
    // netsal and earnings make the gross, and paye, dedns and odedns come off it for the net. The
    // figures from pensionc to necc, pension2c, func, wcif, mandev, stds and lallow add to the
    // cost and leave the net alone. wcifamt enters neither, and otime is a part of earnings, not
    // an addition to them.
    double netsal, earnings, ben, paye, dedns, odedns, pensionc, medaidc, nssac, necc, pension2c, func, wcif, wcifamt, mandev,
        stds, lallow, otime;
    double gross() const { return netsal + earnings; }
    double net() const { return gross() - paye - dedns - odedns; }
    double cost() const
    {
        // otime must stay out, as earnings already contain it. For employee 1 the sum is 1687.24,
        // of which 1450.75 is gross.
        return netsal + earnings + ben + pensionc + medaidc + nssac + necc + pension2c + func + wcif + mandev + stds + lallow;
    }
};

// The values are filled by position, so a field added to Mtd shifts every row. The order matters
// too: the spreadsheet tests walk this table beside the rows of the file, so it must stay sorted
// by pay point and number.
const Mtd kStaff[] = {
    {"    1", "001", "Tendai", "A1", 1150.25, 300.5, 40, 80.1, 33.3, 12, 57.51, 20.05, 51.76, 11.5, 5.75, 3, 14.51, 1150.25, 14.94, 7.47, 10, 120.5},
    {"    2", "001", "Rudo", "B2", 600, 0, 0, 0, 18, 0, 30, 0, 27, 6, 0, 3, 7.5, 600, 6.36, 3.18, 0, 0},
    {"    3", "002", "Farai", "A1", 2300.4, 155.55, 75.25, 310.75, 60.1, 45.45, 115.02, 60, 103.52, 23, 11.5, 3, 29.51, 2300.4, 30.6, 15.3, 45.33, 55.55},
};

// Builds two companies with the same employee numbers and sets a session for ABC, period 3 of
// 2025. A test adjusts rows or context, commits, and calls run, which returns the path of the
// written file or an empty string. Expected lines are then computed from kStaff through line, so
// changing a figure there moves both the seeded rows and the expectations. RangeCostReports
// extends it with history rows.
class EarnCostReports : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;
    QTemporaryDir out;

    void SetUp() override
    {
        // The base set-up comes first, since the inserts and the context used below depend on it.
        CompanyTest::SetUp();
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")})
            addCompany(comp, comp == QLatin1String("ABC") ? 1 : 10);
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.c2name = QStringLiteral("Abc Farming");
        c.compheading = QStringLiteral("Abc Farming (Pvt) Ltd");
        c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2025;
        // Period 3 is the current one, with two updates behind it in yearupdates. The range tests
        // raise that to 3.
        c.c2period = 3;
        c.c2paydate = QStringLiteral("25/03/2025");
        c.c2nec = QStringLiteral("Agr");
        c.yearupdates = 2;
        // The company's currency mode. "N" is the plain case; tests that need both currencies
        // switch it to "E", and the US$-only case uses "A". periodmode starts out the same.
        c.p7flag122 = QStringLiteral("N");
        c.periodmode = QStringLiteral("N");
        c.p7flag87 = QStringLiteral("Y");
        c.p7flag58 = QStringLiteral("N");
        c.c3finalfds = QStringLiteral("N");
        c.absentmode = QStringLiteral("N");
        // The range takes in all the staff of kStaff. Pay point 999 lies outside it.
        c.fromppt = QStringLiteral("001");
        c.toppt = QStringLiteral("002");
        // Two different rates, so that a figure or caption tells which one was used: 250 becomes
        // 10.00 at 25 but 8.33 at 30.
        c.c3crossrate = 25;
        c.q1greyrate = 30;
        // Both kinds of output go to the temporary folder, which is removed together with the
        // fixture.
        c.pdffolder = out.path();
        c.csvfolder = out.path();
        // Committed here so that the rows are in place before the test body. Tests that update
        // rows afterwards repeat the commit before their run.
        dm().ibquorin.commit();
    }

    // k scales every amount, overtime included, since that is money here. The council rate, the
    // dates and the keys are the same scale in both companies.
    void addCompany(const QString& comp, double k)
    {
        for (const QString& ppt : {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("999")})
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {comp, ppt, QStringLiteral("Point ") + ppt});
        // The insert has no company column, so each company brings a council code of its own. Both
        // carry the rate 1.25.
        exec(QStringLiteral("insert into qvnec (n2nec, n2wcif) values (?, ?)"), {comp == QLatin1String("ABC") ? QStringLiteral("Agr") : QStringLiteral("Min" ), 1.25});
        // Writes an employee's two master rows. The second gets the gross as its net too and a
        // PAYE of 0, so it does not agree with the month-to-date row: employee 1 has 1450.75 there
        // but a net of 1325.35 in qvmtd. The expected lines use the latter.
        auto employee = [&](const QString& number, const QString& ppt, const QString& first, const QString& grade, double gross) {
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1grade, m1current, m1absent, m1endyr, "
                                "m1enddm) values (?, ?, ?, 'Moyo', ?, ?, 'Y', 'N', 0, 0)"),
                 {comp, number, ppt, first, grade});
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fullname, p5grade, p5current, "
                                "p5endyr, p5enddm, p5absent, p5gross, p5net, p5paye, p5dedns, p5ben, p5odedns, p5anynts) "
                                "values (?, ?, ?, 'Moyo', ?, ?, ?, 'Y', 0, 0, 'N', ?, ?, 0, 0, 0, 0, 'N')"),
                 {comp, ppt, number, first, first + QStringLiteral(" Moyo"), grade, gross, gross});
        };
        for (const Mtd& m : kStaff) {
            const QString number = QString::fromLatin1(m.number);
            employee(number, QString::fromLatin1(m.ppt), QString::fromLatin1(m.first), QString::fromLatin1(m.grade), m.gross() * k);
            // Twenty-two columns, bound by position: company and number, then twenty amounts.
            // Gross and net are computed from the other fields, so the stored row always agrees
            // with what the expected lines use.
            exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3netsal, m3earnings, m3gross, m3ben, m3paye, m3net, m3dedns, "
                                "m3odedns, m3pensionc, m3medaidc, m3nssac, m3necc, m3pension2c, m3func, m3wcif, m3wcifamt, m3mandev, "
                                "m3stds, m3lallowval, m3otimeamt) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {comp, number, m.netsal * k, m.earnings * k, m.gross() * k, m.ben * k, m.paye * k, m.net() * k, m.dedns * k,
                  m.odedns * k, m.pensionc * k, m.medaidc * k, m.nssac * k, m.necc * k, m.pension2c * k, m.func * k, m.wcif * k,
                  m.wcifamt * k, m.mandev * k, m.stds * k, m.lallow * k, m.otime * k});
        }
        // An employee with no pay this period: in no report.
        employee(QStringLiteral("    4"), QStringLiteral("002"), QStringLiteral("Chipo"), QStringLiteral("C3"), 0);
        // The month-to-date row exists but holds no pay, so this employee must be left out because
        // of the amount and not because a row is lacking.
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3netsal) values (?, '    4', 0)"), {comp});
        for (int period = 1; period <= 3; ++period) {
            // Gives 21/01/2025, 22/02/2025 and 23/03/2025: the day is 20 plus the period and the
            // month is padded to two digits.
            addPeriod(comp, 2025, period, QStringLiteral("%1/%2/2025").arg(20 + period).arg(period, 2, 10, QLatin1Char('0')), QString());
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values (?, '999', 2025, ?, 'N')"),
                 {comp, period});
        }
    }

    // Report `reportno` of the current period to `printmode`; the written file ("" when the run
    // did not go out).
    QString run(int reportno, const QString& printmode, const CommonRunBoxes& boxes = {}, const QString& scope = QStringLiteral("C"))
    {
        // boxes carries the choices a user would make on the screen, and scope becomes callmode,
        // with "C" for the current period. The path and title are the same for each call, so a
        // test must read one result before it asks for the next.
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = scope;
        c.printmode = printmode;
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("Earn");
        vars().outfilename = QStringLiteral("ABC Earn.csv");
        vars().outfilepath = out.filePath(QStringLiteral("ABC Earn.csv"));
        // A file left by an earlier call in the same test would otherwise be taken for the result
        // of this one, as the names do not change.
        QFile::remove(vars().outfilepath);
        QFile::remove(out.filePath(QStringLiteral("ABC Earn.pdf")));
        // A refused run gives an empty string. Callers check for it, or fail to open it, and print
        // the collected messages as the reason.
        if (!runCommonReport(boxes))
            return {};
        return printmode == QLatin1String("E") ? vars().outfilepath : repvars().pdffile;
    }

    static QStringList pdfLines(const QString& pdf)
    {
        // Pages count from 1. The lines of all pages follow one another, page headings included,
        // so a report that grew onto a second page would have headings among its lines.
        QStringList lines;
        for (int p = 1; p <= qvtest::pdfPageCount(pdf); ++p) lines += qvtest::pdfPageLines(pdf, p);
        return lines;
    }

    static QString line(const QString& lead, const std::vector<double>& amounts)
    {
        // Joins the lead and the amounts with single blanks, the form in which the extracted text
        // gives a printed row. Amounts are formatted here, after any adding, so totals are rounded
        // once.
        QStringList parts{lead};
        for (double a : amounts) parts << money(a);
        return parts.join(QLatin1Char(' '));
    }

    // Sums of a column over the staff of a pay point ("" all).
    template <class F>
    static double total(const char* ppt, F f)
    {
        double s = 0;
        for (const Mtd& m : kStaff)
            if (!*ppt || QLatin1String(m.ppt) == QLatin1String(ppt)) s += f(m);
        return s;
    }
};

std::vector<double> sumEarnAmounts(const Mtd& m)
{
    // The order is that of the printed columns, with gross plus benefits before the benefits; the
    // spreadsheet has those two the other way round. Employee 1 gives 1150.25, 300.50, 1450.75,
    // 1490.75, 40.00, 80.10 and 1325.35.
    return {m.netsal, m.earnings, m.gross(), m.gross() + m.ben, m.ben, m.paye, m.net()};
}

// Gives 14 amounts without overtime and 15 with it, the total cost last in both cases. Overtime
// splits the allowances and adds nothing: employee 1's 300.50 becomes 120.50 and 180.00, and the
// total stays 1687.24. Callers rely on the last place for the total.
std::vector<double> costAmounts(const Mtd& m, bool overtime)
{
    std::vector<double> a{m.netsal};
    if (overtime) {
        a.push_back(m.otime);
        a.push_back(m.earnings - m.otime);
    } else {
        a.push_back(m.earnings);
    }
    a.insert(a.end(), {m.ben, m.pensionc, m.medaidc, m.nssac, m.necc, m.pension2c, m.func, m.wcif, m.mandev, m.stds, m.lallow, m.cost()});
    return a;
}

} // namespace

// Builds the whole body of the report from kStaff and compares it as one unbroken run of lines, so
// a missing, extra or misplaced line fails, not just a wrong amount.
TEST_F(EarnCostReports, SummarisedEarningsEveryLineAndTotal)
{
    const QString pdf = run(26, QStringLiteral("F"));
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    const QStringList lines = pdfLines(pdf);
    const QString all = lines.join(QLatin1Char('\n'));
    QStringList expected;
    for (const char* ppt : {"001", "002"}) {
        expected << QStringLiteral("Pay Point %1 Point %1").arg(QLatin1String(ppt));
        // On these lines the first name comes before the surname, as in the full name stored by
        // addCompany. The archived and range-by-pay-point lists print the surname first.
        for (const Mtd& m : kStaff)
            if (QLatin1String(m.ppt) == QLatin1String(ppt))
                expected << line(QString::fromLatin1(m.number).trimmed() + QLatin1Char(' ') + QLatin1String(m.first) + QStringLiteral(" Moyo"),
                                 sumEarnAmounts(m));
        // Seven sums, one for each amount that sumEarnAmounts returns. The two sizes have to
        // change together, as the loop below runs over the size of t.
        std::vector<double> t(7, 0.0);
        for (const Mtd& m : kStaff)
            if (QLatin1String(m.ppt) == QLatin1String(ppt)) {
                const auto a = sumEarnAmounts(m);
                for (size_t i = 0; i < t.size(); ++i) t[i] += a[i];
            }
        expected << line(QStringLiteral("Pay Point Totals"), t);
        // The counts are written out: two of the staff are under 001 and one under 002. A new row
        // in kStaff needs them and the company count changed.
        expected << QStringLiteral("Employees in Pay Point %1").arg(QLatin1String(ppt) == QLatin1String("001") ? 2 : 1);
    }
    std::vector<double> t(7, 0.0);
    for (const Mtd& m : kStaff) {
        const auto a = sumEarnAmounts(m);
        for (size_t i = 0; i < t.size(); ++i) t[i] += a[i];
    }
    expected << line(QStringLiteral("Company Totals"), t) << QStringLiteral("Employees in Company 3")
             << QStringLiteral("********** End of Report **********");
    // The lines after the column captions, in order.
    const int first = lines.indexOf(expected.first());
    // Must be fatal: with a start of -1 the slice below would begin somewhere else and the failure
    // would say nothing useful.
    ASSERT_GE(first, 0) << all.toStdString();
    EXPECT_EQ(lines.mid(first, expected.size()), expected) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Chipo")));
    // The captions span several printed rows, and the extracted text gives each row as one line.
    // The words are therefore split as they stand above one another on the page.
    EXPECT_TRUE(lines.contains(QStringLiteral("Net Basic Gross + Net"))) << all.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Number Name Salary Allowances Gross Benefits Benefits PAYE Pay")));
    // The one message names the file written, and it is there.
    ASSERT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs->texts()[0].startsWith(QStringLiteral("PDF file written: "))) << dialogs->texts()[0].toStdString();
    // Takes the part after the marker as the path and checks the disk, so the message cannot name
    // a file that was not written.
    EXPECT_TRUE(QFileInfo(dialogs->texts()[0].section(QStringLiteral(" file written: "), 1)).isFile()) << dialogs->texts()[0].toStdString();
}

// Checks the caption row, the staff rows and the total row, each rebuilt cell by cell. The title
// line is row 0 and is not compared here.
TEST_F(EarnCostReports, SummarisedEarningsSpreadsheetByteForByte)
{
    // If the run was refused the path is empty, the open fails, and the messages are printed with
    // the failure.
    QFile f(run(26, QStringLiteral("E")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QByteArray bytes = f.readAll();
    const QList<QByteArray> rows = bytes.split('\n');
    // Puts every cell in quotes, numbers and empty cells too, and keeps the carriage return that
    // stays behind when the file is split on line feeds.
    auto quoted = [](const QStringList& cells) {
        QStringList q;
        for (const QString& s : cells) q << QLatin1Char('"') + s + QLatin1Char('"');
        return (q.join(QLatin1Char(',')) + QStringLiteral("\r")).toLatin1();
    };
    // The title, the captions, three employees and the company total make six rows. All of them
    // are read by index below, so a shorter file has to stop the test here.
    ASSERT_GE(rows.size(), 6) << bytes.toStdString();
    EXPECT_EQ(rows[1], quoted({QStringLiteral("Pay Point"), QStringLiteral("Desc"), QStringLiteral("Number"), QStringLiteral("Name"),
                               QStringLiteral("Grade"), QStringLiteral("Salary"), QStringLiteral("Allowances"), QStringLiteral("Gross"),
                               QStringLiteral("Benefits"), QStringLiteral("Gross + Ben"), QStringLiteral("PAYE"), QStringLiteral("Std Dedns"),
                               QStringLiteral("Sundry Dedns"), QStringLiteral("Net")}));
    int i = 2;
    std::vector<double> t(9, 0.0);
    for (const Mtd& m : kStaff) {
        // Here the benefits come before gross plus benefits, and the two kinds of deduction have
        // columns of their own, so sumEarnAmounts cannot be used. The nine values match the nine
        // sums in t.
        const std::vector<double> a{m.netsal, m.earnings, m.gross(), m.ben, m.gross() + m.ben, m.paye, m.dedns, m.odedns, m.net()};
        QStringList cells{QLatin1String(m.ppt), QStringLiteral("Point ") + QLatin1String(m.ppt), QString::fromLatin1(m.number).trimmed(),
                          QStringLiteral("Moyo"), QLatin1String(m.grade)};
        for (size_t k = 0; k < a.size(); ++k) {
            cells << sheetMoney(a[k]);
            t[k] += a[k];
        }
        EXPECT_EQ(rows[i++], quoted(cells)) << m.number;
    }
    // Five lead cells, three of them empty, keep the sums under their columns. The loop has left i
    // on the row after the last employee, and a pay-point total in between would break the count.
    QStringList totals{QStringLiteral("Employees in Company"), QStringLiteral("3"), QString(), QString(), QString()};
    for (double v : t) totals << sheetMoney(v);
    EXPECT_EQ(rows[i], quoted(totals));
    EXPECT_FALSE(bytes.contains("Chipo"));
}

// "Print Overtime" No and Yes: the columns, every line, the totals; the total cost is the sum of
// the line's own costs whichever columns show.
TEST_F(EarnCostReports, CostsPerEmployeeEveryLineWithAndWithoutOvertime)
{
    for (const bool overtime : {false, true}) {
        CommonRunBoxes b;
        // The box named cmball carries the answer to "Print Overtime" for this report.
        b.boxes.cmball = overtime ? QStringLiteral("Yes") : QStringLiteral("No");
        const QString pdf = run(29, QStringLiteral("F"), b);
        ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
        const QStringList lines = pdfLines(pdf);
        const QString all = lines.join(QLatin1Char('\n'));
        // Both caption rows are looked for in both passes and each must be present in just one of
        // them. This catches a report that prints the overtime column regardless of the answer.
        EXPECT_EQ(lines.contains(QStringLiteral("Number Name Salary Overtime -ances -efits Pension Aid NSSA NEC Pension -eral WCIF -dev Stds Allowance Cost")),
                  overtime)
            << all.toStdString();
        EXPECT_EQ(lines.contains(QStringLiteral("Number Name Salary -ances -efits Pension Aid NSSA NEC Pension -eral WCIF -dev Stds Allowance Cost")),
                  !overtime)
            << all.toStdString();
        // Left empty because the number of columns depends on the answer. It takes its size from
        // the first employee.
        std::vector<double> company;
        for (const char* ppt : {"001", "002"}) {
            std::vector<double> t;
            for (const Mtd& m : kStaff) {
                if (QLatin1String(m.ppt) != QLatin1String(ppt)) continue;
                const std::vector<double> a = costAmounts(m, overtime);
                // The total cost is the sum of the costs printed before it (the overtime and the
                // allowances without it make the allowances).
                double sum = 0;
                // Stops one short of the end, as the last amount is the total itself. Half a cent
                // of tolerance allows for binary fractions while still catching a difference of
                // one cent.
                for (size_t k = 0; k + 1 < a.size(); ++k) sum += a[k];
                EXPECT_NEAR(sum, a.back(), 0.005) << m.number;
                EXPECT_TRUE(lines.contains(line(QString::fromLatin1(m.number).trimmed() + QLatin1Char(' ') + QLatin1String(m.first)
                                                    + QStringLiteral(" Moyo"),
                                                a)))
                    << m.number << " " << all.toStdString();
                // Sets the size on the first employee and does nothing on the later ones, so the
                // sums gathered so far are kept.
                t.resize(a.size(), 0.0);
                company.resize(a.size(), 0.0);
                for (size_t k = 0; k < a.size(); ++k) {
                    t[k] += a[k];
                    company[k] += a[k];
                }
            }
            EXPECT_TRUE(lines.contains(line(QStringLiteral("Pay Point Totals"), t))) << ppt << " " << all.toStdString();
        }
        EXPECT_TRUE(lines.contains(line(QStringLiteral("Company Totals"), company))) << all.toStdString();
        EXPECT_FALSE(all.contains(QStringLiteral("Chipo")));
    }
}

TEST_F(EarnCostReports, CostsPerEmployeeSpreadsheetByteForByte)
{
    // Run without any box set, so the default answers apply. The title line is again left out of
    // the compare.
    QFile f(run(29, QStringLiteral("E")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QList<QByteArray> rows = f.readAll().split('\n');
    auto quoted = [](const QStringList& cells) {
        QStringList q;
        for (const QString& s : cells) q << QLatin1Char('"') + s + QLatin1Char('"');
        return (q.join(QLatin1Char(',')) + QStringLiteral("\r")).toLatin1();
    };
    ASSERT_GE(rows.size(), 6);
    EXPECT_EQ(rows[1], quoted({QStringLiteral("Pay Point"), QStringLiteral("Desc"), QStringLiteral("Number"), QStringLiteral("Name"),
                               QStringLiteral("Grade"), QStringLiteral("Salary"), QStringLiteral("Allowances"), QStringLiteral("Benefits"),
                               QStringLiteral("Pension"), QStringLiteral("Med Aid"), QStringLiteral("NSSA"), QStringLiteral("NEC"),
                               QStringLiteral("2nd Pension"), QStringLiteral("Funeral"), QStringLiteral("WCIF"), QStringLiteral("Man"),
                               QStringLiteral("Stds"), QStringLiteral("Total")}));
    int i = 2;
    for (const Mtd& m : kStaff) {
        QStringList cells{QLatin1String(m.ppt), QStringLiteral("Point ") + QLatin1String(m.ppt), QString::fromLatin1(m.number).trimmed(),
                          QStringLiteral("Moyo"), QLatin1String(m.grade)};
        // There is no column for the leave allowance, but the Total is cost(), which counts it.
        // Employee 1's twelve columns add to 1677.24 and the Total is 1687.24, the 10.00 between
        // them being that allowance.
        for (double v : {m.netsal, m.earnings, m.ben, m.pensionc, m.medaidc, m.nssac, m.necc, m.pension2c, m.func, m.wcif, m.mandev,
                         m.stds, m.cost()})
            cells << sheetMoney(v);
        EXPECT_EQ(rows[i++], quoted(cells)) << m.number;
    }
}

// A company paid in two currencies has its own costs layout, not in this version: said before
// the run, nothing written.
// Report 29 in a company paying both currencies: the local and US$ costs side by side from the
// month-to-date rows, each total the sum of its columns, under the market rate.
TEST_F(EarnCostReports, CostsOfATwoCurrencyCompanySideBySide)
{
    // US$ figures of ABC (XYZ's ten times): gross, benefits, NSSA, NEC, medical aid, pension, leave,
    // Mandev, Stds, WCIF.
    const double usd[][10] = {{50, 2, 1.5, 0.5, 1, 2, 3, 0.57, 0.26, 0.6}, {20, 0, 0.6, 0.2, 0, 0, 0, 0.21, 0.1, 0.24},
                              {80.25, 4, 2.4, 0.8, 2, 3.2, 1.5, 0.92, 0.42, 0.96}};
    // The US$ figures are written to both companies, scaled like the rest, so that a read of the
    // wrong company's row shows in these columns too. The binding order follows the order of the
    // columns in each row of usd.
    for (const auto& [comp, k] : {std::pair{"ABC", 1.0}, std::pair{"XYZ", 10.0}})
        for (int i = 0; i < 3; ++i)
            exec(QStringLiteral("update qvmtd set m3nstgr = ?, m3nstben = ?, m3usdnssac = ?, m3usdnecc = ?, m3nstmedaidc = ?, m3penuc = ?, "
                                "m3lallowusdval = ?, m3usdmandev = ?, m3usdstds = ?, m3usdwcif = ? where m3comp = ? and m3number = ?"),
                 {usd[i][0] * k, usd[i][1] * k, usd[i][2] * k, usd[i][3] * k, usd[i][4] * k, usd[i][5] * k, usd[i][6] * k, usd[i][7] * k,
                  usd[i][8] * k, usd[i][9] * k, QLatin1String(comp), QLatin1String(kStaff[i].number)});
    dm().ibquorin.commit();
    // With both currencies in use and no conversion asked for, the run picks the side-by-side
    // layout.
    ctx().p7flag122 = QStringLiteral("E");
    const QString pdf = run(29, QStringLiteral("F"));
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    const QStringList lines = pdfLines(pdf);
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Current Costs per Employee"))) << all.toStdString();
    // The rate shown is q1greyrate, 30, and not the cross rate of 25.
    EXPECT_TRUE(all.contains(QStringLiteral("US$ Rate 30"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Standards Levy is 0.5% of the total of Gross plus Benefits"))) << all.toStdString();
    // Eight local columns and eight in US$, the total of each currency standing last in its half.
    std::vector<double> company(16, 0.0);
    for (int i = 0; i < 3; ++i) {
        const Mtd& m = kStaff[i];
        // The company's contributions printed as one figure, the council's among them: for
        // employee 1, 57.51 + 51.76 + 20.05 + 11.50 + 5.75 + 3 = 149.57.
        const double portion = m.pensionc + m.nssac + m.medaidc + m.necc + m.pension2c + m.func;
        const double* u = usd[i];
        // The same grouping in US$ from four parts: employee 1 has 1.50 + 0.50 + 1 + 2 = 5.00.
        const double uportion = u[2] + u[3] + u[4] + u[5];
        // No amount is converted; each half adds up by itself. Employee 1 totals 1687.24 in local
        // money, the same as cost(), and 61.43 in US$.
        std::vector<double> v{m.gross(), m.ben, portion, m.lallow, m.mandev, m.stds, m.wcif,
                              m.gross() + m.ben + portion + m.lallow + m.mandev + m.stds + m.wcif,
                              u[0], u[1], uportion, u[6], u[7], u[8], u[9], u[0] + u[1] + uportion + u[6] + u[7] + u[8] + u[9]};
        EXPECT_TRUE(lines.contains(line(QString::fromLatin1(m.number).trimmed() + QLatin1Char(' ') + QLatin1String(m.first) + QStringLiteral(" Moyo"), v)))
            << m.number << " " << all.toStdString();
        for (size_t k = 0; k < v.size(); ++k) company[k] += v[k];
    }
    EXPECT_TRUE(lines.contains(line(QStringLiteral("Company Totals"), company))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Chipo")));
    // The spreadsheet: local then US$, the cost centre and council last.
    exec(QStringLiteral("update qvmaster set m1cost = 'CC1', m1nec = 'Agr' where m1comp = 'ABC' and m1number = '    1'"));
    // The cost centre and council are set after the PDF has been read, and need a commit of their
    // own before the second run.
    dm().ibquorin.commit();
    QFile f(run(29, QStringLiteral("E")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QList<QByteArray> rows = f.readAll().split('\n');
    // Three rows are enough, since the compare covers the captions and the first employee.
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(rows[1], QByteArray("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"Grade\",\"ZWG Gross\",\"Benefits\",\"Comp Portion\",\"Leave Allow\","
                                  "\"ZWG Mandev\",\"ZWG Stds\",\"ZWG WCIF\",\"Total ZWG\",\"US$ Gross\",\"Benefits\",\"Comp Portion\",\"Leave Allow\","
                                  "\"US$ Mandev\",\"US$ Stds\",\"US$ WCIF\",\"Total US$\",\"Cost\",\"NEC\"\r"));
    const Mtd& m = kStaff[0];
    const double portion = m.pensionc + m.nssac + m.medaidc + m.necc + m.pension2c + m.func;
    QStringList cells{QStringLiteral("001"), QStringLiteral("Point 001"), QStringLiteral("1"), QStringLiteral("Moyo"), QStringLiteral("A1")};
    // The US$ half is written out from the first row of usd, with 5.0 standing for its four
    // contributions together. Both totals are left as sums so that the figures they come from can
    // be seen.
    for (double v : {m.gross(), m.ben, portion, m.lallow, m.mandev, m.stds, m.wcif, m.gross() + m.ben + portion + m.lallow + m.mandev + m.stds + m.wcif,
                     50.0, 2.0, 5.0, 3.0, 0.57, 0.26, 0.6, 50 + 2 + 5 + 3 + 0.57 + 0.26 + 0.6})
        cells << sheetMoney(v);
    cells << QStringLiteral("CC1") << QStringLiteral("Agr");
    QStringList q;
    for (const QString& c : cells) q << QLatin1Char('"') + c + QLatin1Char('"');
    EXPECT_EQ(rows[2], (q.join(QLatin1Char(',')) + QStringLiteral("\r")).toLatin1());
}

// With "Convert Amts to US$" the run's US$ costs of each employee, under the period's cross rate.
TEST_F(EarnCostReports, CostsInUsdFromTheRun)
{
    ctx().p7flag122 = QStringLiteral("E");
    // A second council with another rate is in the table, so a WCIF figure worked at 2% instead of
    // 1.25% would show.
    exec(QStringLiteral("insert into qvnec (n2nec, n2wcif) values ('Agx', 2)"));
    dm().ibquorin.commit();
    CommonRunBoxes b;
    b.boxes.cmbusd = QStringLiteral("Yes");
    const QString pdf = run(29, QStringLiteral("F"), b);
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    const QStringList lines = pdfLines(pdf);
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Current US$ Costs per Employee"))) << all.toStdString();
    // The caption names the cross rate, although most of the amounts below are divided by 30.
    EXPECT_TRUE(all.contains(QStringLiteral("US$ Rate 25"))) << all.toStdString();
    // Cents as the run takes them: an exact half cent goes down.
    auto cents = [](double v) { return std::round(v * 100 - 0.01) / 100; };
    std::vector<double> company(8, 0.0);
    for (const Mtd& m : kStaff) {
        // The run's rule at the grey-market rate 30 (no US$ parts here), WCIF at the company council's 1.25%.
        const double gross = cents(m.gross() / 30), ben = cents(m.ben / 30),
                     portion = cents((m.nssac + m.medaidc + m.pensionc + m.pension2c + m.func) / 30);
        // Both levies are worked on the amounts already rounded, so the order of these steps
        // matters. Employee 1: (48.36 + 1.33 + 4.60) / 100 gives 0.54, and (48.36 + 1.33) / 200
        // gives 0.25.
        const double mandev = cents((gross + ben + portion) / 100), stds = cents((gross + ben) / 200);
        // WCIF is worked on the salary alone, rounded before the percentage: 1150.25 / 30 is
        // 38.34, of which 1.25% is 0.48. The leave allowance uses the cross rate, 10 / 25 = 0.40.
        const double wcif = cents(cents(m.netsal / 30) * 1.25 / 100), leave = cents(m.lallow / 25);
        std::vector<double> v{gross, ben, portion, mandev, stds, wcif, leave, gross + ben + portion + mandev + stds + wcif + leave};
        EXPECT_TRUE(lines.contains(line(QString::fromLatin1(m.number).trimmed() + QLatin1Char(' ') + QLatin1String(m.first) + QStringLiteral(" Moyo"), v)))
            << m.number << " " << all.toStdString();
        for (size_t k = 0; k < v.size(); ++k) company[k] += v[k];
    }
    EXPECT_TRUE(lines.contains(line(QStringLiteral("Company Totals"), company))) << all.toStdString();
}

// Report 29 with a scope other than "C" and "P" (no screen offers one; the request is made here):
// the costs the run's walk put on each employee's work row, in the company's currency (the US$
// parts at the cross rate 25) or, with "Convert Amts to US$", in US$ (the local parts at the
// grey-market rate 30, the leave allowance at the cross rate). Every line worked by hand, the total cost the
// sum of its columns, the pay-point and company totals the sums of the lines; the WCIF rate under
// its title and in the figures is the company council's (1.25), although another council (3.5)
// was read last.
TEST_F(EarnCostReports, CostsOfAnotherScopeFromTheWorkRows)
{
    // The rate 3.5 belongs to neither company. It is far enough from 1.25 to change the WCIF
    // column if it were used.
    exec(QStringLiteral("insert into qvnec (n2nec, n2wcif) values ('Oth', 3.5)"));
    // US$ parts of ABC (XYZ's ten times): gross, benefits, NSSA, medical aid, pension, salary, leave.
    const double usdParts[][7] = {{50, 2, 1.5, 1, 2, 40, 3}, {20, 0, 0.6, 0, 0, 20, 0}, {80.25, 4, 2.4, 2, 3.2, 70, 1.5}};
    for (const auto& [comp, k] : {std::pair{"ABC", 1.0}, std::pair{"XYZ", 10.0}})
        for (int i = 0; i < 3; ++i)
            exec(QStringLiteral("update qvmtd set m3nstgr = ?, m3nstben = ?, m3usdnssac = ?, m3nstmedaidc = ?, m3penuc = ?, m3nstsal = ?, "
                                "m3lallowusdval = ? where m3comp = ? and m3number = ?"),
                 {usdParts[i][0] * k, usdParts[i][1] * k, usdParts[i][2] * k, usdParts[i][3] * k, usdParts[i][4] * k, usdParts[i][5] * k,
                  usdParts[i][6] * k, QLatin1String(comp), QLatin1String(kStaff[i].number)});
    dm().ibquorin.commit();
    // Makes that council the one last read, which leaves its rate in the context. The fatal check
    // proves the starting state; without it the test could pass with 1.25 already there.
    ctx().neccode = QStringLiteral("Oth");
    f70readnec();
    ASSERT_DOUBLE_EQ(ctx().necwcif, 3.5);
    // The small deduction before rounding sends an exact half cent down: 0.125 becomes 12.49 and
    // so 0.12, where plain rounding would give 0.13. Anything clearly above the half still goes
    // up.
    auto cents = [](double v) { return std::round(v * 100 - 0.01) / 100; };
    struct Case {
        const char* mode;   // the company's currency mode
        bool usd;           // "Convert Amts to US$"
    };
    // The first case keeps the company in one currency and converts the US$ parts to local money;
    // the second does the reverse. The seeded rows are the same for both.
    for (const Case& k : {Case{"N", false}, Case{"E", true}}) {
        SCOPED_TRACE(std::string(k.mode) + (k.usd ? " US$" : " local"));
        ctx().p7flag122 = QLatin1String(k.mode);
        ctx().q1greyrate = 30;
        CommonRunBoxes b;
        b.boxes.cmbusd = k.usd ? QStringLiteral("Yes") : QStringLiteral("No");
        // The scope "Y" stands for one that is neither "C" nor "P" and leads to the layout filled
        // from the work rows.
        const QString pdf = run(29, QStringLiteral("F"), b, QStringLiteral("Y"));
        ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
        const QStringList lines = pdfLines(pdf);
        const QString all = lines.join(QLatin1Char('\n'));
        EXPECT_TRUE(all.contains(kCostsPerEmployeeTitle)) << all.toStdString();
        EXPECT_EQ(all.contains(QStringLiteral("All Amounts in US$")), k.usd) << all.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Ben Company Man WCIF Leave Total"))) << all.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Number Name Gross -efits Portion -dev Stds 1.25 Allowance Cost"))) << all.toStdString();
        std::vector<double> company(8, 0.0);
        for (const char* ppt : {"001", "002"}) {
            std::vector<double> t(8, 0.0);
            for (int i = 0; i < 3; ++i) {
                const Mtd& m = kStaff[i];
                if (QLatin1String(m.ppt) != QLatin1String(ppt)) continue;
                const double* u = usdParts[i];
                // Only the converted part is rounded, and then added to the part already in the
                // target currency. Employee 1's gross is 1450.75 + 50 * 25 = 2700.75 in local
                // money, and 48.36 + 50 = 98.36 in US$. The divisor is 30 one way and the factor
                // 25 the other.
                auto both = [&](double local, double dollars) { return k.usd ? cents(local / 30) + dollars : local + cents(dollars * 25); };
                const double gross = both(m.gross(), u[0]), ben = both(m.ben, u[1]),
                             portion = both(m.nssac + m.medaidc + m.pensionc + m.pension2c + m.func, u[2] + u[3] + u[4]);
                // Taken from the combined amounts, not from each currency separately.
                const double mandev = cents((gross + ben + portion) / 100), stds = cents((gross + ben) / 200);
                // Worked on the salary in both currencies at the company council's rate. In local
                // money employee 1 has 1150.25 + 40 * 25 = 2150.25, of which 1.25% is 26.88.
                const double wcif = cents(both(m.netsal, u[5]) * 1.25 / 100);
                // The leave allowance goes at the cross rate in both directions, so the lambda
                // above, which divides by 30, cannot serve here. Employee 1 gets 0.40 + 3 = 3.40
                // in US$ or 10 + 75 = 85.00 in local money.
                const double leave = k.usd ? cents(m.lallow / 25) + u[6] : m.lallow + cents(u[6] * 25);
                const std::vector<double> v{gross, ben, portion, mandev, stds, wcif, leave, gross + ben + portion + mandev + stds + wcif + leave};
                EXPECT_TRUE(lines.contains(line(QString::fromLatin1(m.number).trimmed() + QLatin1Char(' ') + QLatin1String(m.first) + QStringLiteral(" Moyo"), v)))
                    << m.number << " " << all.toStdString();
                for (size_t j = 0; j < v.size(); ++j) {
                    t[j] += v[j];
                    company[j] += v[j];
                }
            }
            EXPECT_TRUE(lines.contains(line(QStringLiteral("Pay Point Totals"), t))) << ppt << " " << all.toStdString();
        }
        EXPECT_TRUE(lines.contains(line(QStringLiteral("Company Totals"), company))) << all.toStdString();
    }
    // The council read last is left as it was.
    EXPECT_EQ(ctx().neccode.trimmed(), QStringLiteral("Oth"));
}

// ---------------------------------------------------------------------------------------------
// The costs per employee over a range of periods: the sums of the employee's history rows.

namespace {

// One history row. Its cost has ten parts, without the Mandev, Stds and leave figures that Mtd
// counts, so the totals of a range and of the current period are not comparable.
struct Tran {
    const char* number;
    int period;
    // gross is given rather than computed and must equal netsal plus allows on the rows inside the
    // range, as 1000.10 + 200.20 = 1200.30 does. It also marks a paid row: tests skip rows where
    // it is 0.
    double netsal, allows, ben, pensionc, medaidc, nssac, necc, pension2c, func, wcif, gross;
    // The WCIF is the levy the company pays; the WCIF pay it is worked on is no cost of its own.
    double cost() const { return netsal + allows + ben + pensionc + medaidc + nssac + necc + pension2c + func + wcif; }
};

// Periods 1 and 2 are the range; period 3 and the other year are outside it. Employee 2's
// period-2 row has no pay (the run's history filter leaves it out); employee 4 has no row.
const Tran kHistory[] = {
    {"    1", 1, 1000.1, 200.2, 30, 50.05, 20, 45.5, 10, 5, 3, 12.25, 1200.3},
    {"    1", 2, 1000.1, 250.45, 30, 50.05, 20, 45.5, 10, 5, 3, 12.25, 1250.55},
    {"    1", 3, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999},
    {"    2", 1, 600, 0, 0, 30, 0, 27, 6, 0, 3, 7.5, 600},
    {"    2", 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"    3", 2, 2300.4, 155.55, 75.25, 115.02, 60, 103.52, 23, 11.5, 3, 29.51, 2455.95},
};

// Adds history to the companies of the base fixture and sets a range of periods 1 to 2. Tests call
// runRange and compare with sums over kHistory, taking names, grades and pay points from kStaff.
// Some tests rewrite the history rows or their currency modes first and commit again.
class RangeCostReports : public EarnCostReports {
protected:
    void SetUp() override
    {
        // The base creates both companies and the session; the history below hangs on the same
        // employee numbers, and the range settings must come after it to replace its own.
        EarnCostReports::SetUp();
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
            const double k = comp == QLatin1String("ABC") ? 1 : 10;
            for (const Tran& t : kHistory)
                for (int year : {2025, 2024})
                    exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1netsal, t1allows, t1ben, t1pensionc, "
                                        "t1medaidc, t1nssac, t1necc, t1pension2c, t1func, t1wcif, t1wcifamt, t1gross, t1net) "
                                        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {comp, QString::fromLatin1(t.number), year, t.period, t.netsal * k, t.allows * k, t.ben * k, t.pensionc * k,
                          t.medaidc * k, t.nssac * k, t.necc * k, t.pension2c * k, t.func * k, t.wcif * k, t.netsal * k, t.gross * k,
                          t.gross * k});
            // The pay points' own period totals, which mark them used in the year.
            for (const char* ppt : {"001", "002"})
                for (int period = 1; period <= 3; ++period)
                    exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra, c7gross) "
                                        "values (?, ?, 2025, ?, 'N', 1000)"),
                         {comp, QString::fromLatin1(ppt), period});
        }
        Context& c = ctx();
        // Period 3 stays out of the range although its rows exist and hold 9999 in each amount, so
        // a wrong upper limit shows at once.
        c.fromperiod = 1;
        c.toperiod = 2;
        c.yearupdates = 3;
        dm().ibquorin.commit();
    }

    // Does what run does, but with callmode "P", so that the report covers fromperiod to toperiod
    // of the context. The old files are removed here too, as the names are shared with run and
    // stay the same from call to call.
    QString runRange(int reportno, const QString& printmode, const CommonRunBoxes& boxes = {})
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = QStringLiteral("P");
        c.printmode = printmode;
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("Earn");
        vars().outfilename = QStringLiteral("ABC Earn.csv");
        vars().outfilepath = out.filePath(QStringLiteral("ABC Earn.csv"));
        QFile::remove(vars().outfilepath);
        QFile::remove(out.filePath(QStringLiteral("ABC Earn.pdf")));
        if (!runCommonReport(boxes))
            return {};
        return printmode == QLatin1String("E") ? vars().outfilepath : repvars().pdffile;
    }

    // The employee's sums over the range: the columns, then the total cost.
    static std::vector<double> sums(const char* number)
    {
        // Ten cost columns and the total. Employee 1 takes in periods 1 and 2, at 1376.10 and
        // 1426.35, for a total of 2802.45. The limit of 2 is written out and must follow the range
        // set in SetUp.
        std::vector<double> s(11, 0.0);
        for (const Tran& t : kHistory) {
            if (QLatin1String(t.number) != QLatin1String(number) || t.period > 2) continue;
            const double v[] = {t.netsal, t.allows, t.ben, t.pensionc, t.medaidc, t.nssac, t.necc, t.pension2c, t.func, t.wcif, t.cost()};
            for (int k = 0; k < 11; ++k) s[size_t(k)] += v[k];
        }
        return s;
    }
};

} // namespace

// Reports 29 and 26 (without the pay-point totals) give the same costs of the range.
TEST_F(RangeCostReports, EveryLineIsTheSumOfTheRangesHistoryRows)
{
    // The pay-point box is left at its default for both numbers. With "Yes" report 26 gives a
    // different report, tested below.
    for (const int report : {29, 26}) {
        const QString pdf = runRange(report, QStringLiteral("F"));
        ASSERT_FALSE(pdf.isEmpty()) << report << dialogs->texts().join('|').toStdString();
        const QStringList lines = pdfLines(pdf);
        const QString all = lines.join(QLatin1Char('\n'));
        EXPECT_TRUE(all.contains(QStringLiteral("Costs per Employee"))) << all.toStdString();
        // The captions have no Man, Stds or leave columns, which is why the expected lines come
        // from sums and not from costAmounts.
        EXPECT_TRUE(lines.contains(QStringLiteral("Number Name Salary -ances -efits Pension Aid NSSA NEC Pension -eral WCIF Cost")))
            << all.toStdString();
        std::vector<double> company(11, 0.0);
        for (const char* ppt : {"001", "002"}) {
            std::vector<double> t(11, 0.0);
            for (const Mtd& m : kStaff) {
                if (QLatin1String(m.ppt) != QLatin1String(ppt)) continue;
                const std::vector<double> s = sums(m.number);
                double columns = 0;
                for (size_t k = 0; k + 1 < s.size(); ++k) columns += s[k];
                // Guards the expectation itself: the ten columns must add up to the last value
                // before the line is looked for in the report.
                EXPECT_NEAR(columns, s.back(), 0.005);
                EXPECT_TRUE(lines.contains(line(QString::fromLatin1(m.number).trimmed() + QLatin1Char(' ') + QLatin1String(m.first)
                                                    + QStringLiteral(" Moyo"),
                                                s)))
                    << report << " " << m.number << " " << all.toStdString();
                for (size_t k = 0; k < s.size(); ++k) {
                    t[k] += s[k];
                    company[k] += s[k];
                }
            }
            EXPECT_TRUE(lines.contains(line(QStringLiteral("Pay Point Totals"), t))) << ppt << " " << all.toStdString();
        }
        EXPECT_TRUE(lines.contains(line(QStringLiteral("Company Totals"), company))) << all.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Employees in Company 3")));
        EXPECT_FALSE(all.contains(QStringLiteral("Chipo")));
        EXPECT_FALSE(all.contains(QStringLiteral("9,999")));
    }
}

// Report 26 over a range with the pay-point totals: each employee's gross and company
// contributions of the range under the pay point each history row was paid under.
TEST_F(RangeCostReports, YtdSummarisedEarningsByActualPayPoint)
{
    // Employee 1 moved to pay point 002 in period 2.
    exec(QStringLiteral("update qvtran set t1ppt = '001', t1cdedns = t1pensionc + t1nssac"));
    // Has to follow the update that puts every row under 001, or these rows would be moved back.
    // Employee 1 now has period 1 under 001 and period 2 under 002, while the master row still
    // says 001.
    exec(QStringLiteral("update qvtran set t1ppt = '002' where t1number in ('    3') or (t1number = '    1' and t1period = 2)"));
    dm().ibquorin.commit();
    CommonRunBoxes b;
    // This answer turns report 26 over a range from costs per employee into gross by the pay point
    // of each history row.
    b.cmbppt = QStringLiteral("Yes");
    const QString pdf = runRange(26, QStringLiteral("F"), b);
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    const QStringList lines = pdfLines(pdf);
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("YTD Gross by Actual Pay Point"))) << all.toStdString();
    // Employee 1 appears under both pay points, once with 1200.30 and once with 1250.55, and is
    // counted in each, so the company count is 4 for three people. The second amount is pension
    // plus NSSA as set above: 50.05 + 45.50 = 95.55.
    const QStringList expected{QStringLiteral("Pay Point 001 Point 001"),
                               line(QStringLiteral("1 Moyo Tendai"), {1200.3, 95.55}),
                               line(QStringLiteral("2 Moyo Rudo"), {600, 57}),
                               line(QStringLiteral("Employees 2 Pay Point Totals"), {1800.3, 152.55}),
                               QStringLiteral("Pay Point 002 Point 002"),
                               line(QStringLiteral("1 Moyo Tendai"), {1250.55, 95.55}),
                               line(QStringLiteral("3 Moyo Farai"), {2455.95, 218.54}),
                               line(QStringLiteral("Employees 2 Pay Point Totals"), {3706.5, 314.09}),
                               line(QStringLiteral("Employees Printed 4 Company Totals"), {5506.8, 466.64})};
    const int first = lines.indexOf(expected.first());
    ASSERT_GE(first, 0) << all.toStdString();
    EXPECT_EQ(lines.mid(first, expected.size()), expected) << all.toStdString();
    // The spreadsheet "YTD Summarised Earnings" byte for byte after its title line.
    QFile f(runRange(26, QStringLiteral("E"), b));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QList<QByteArray> rows = f.readAll().split('\n');
    // The title, the captions, four employee rows and the total make seven. The two rows of
    // employee 1 and the total row are the ones compared.
    ASSERT_GE(rows.size(), 7);
    EXPECT_TRUE(rows[0].contains("\"YTD Summarised Earnings\"")) << rows[0].toStdString();
    EXPECT_EQ(rows[1], QByteArray("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Grade\",\"ID No\",\"Gross\",\"Company\"\r"));
    EXPECT_EQ(rows[2], QByteArray("\"001\",\"Point 001\",\"1\",\"Moyo\",\"Tendai\",\"A1\",\"\",\"1200.30\",\"95.55\"\r"));
    EXPECT_EQ(rows[4], QByteArray("\"002\",\"Point 002\",\"1\",\"Moyo\",\"Tendai\",\"A1\",\"\",\"1250.55\",\"95.55\"\r"));
    EXPECT_EQ(rows[6], QByteArray("\"Company Totals\",\"4\",\"Employees Printed\",\"\",\"\",\"\",\"\",\"5506.80\",\"466.64\"\r"));
}

// Unlike the current-period sheet this one has no Man or Stds column, so the ten cost cells add up
// to the Total cell. The expected cells and the totals both come from sums.
TEST_F(RangeCostReports, SpreadsheetByteForByte)
{
    QFile f(runRange(29, QStringLiteral("E")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QList<QByteArray> rows = f.readAll().split('\n');
    auto quoted = [](const QStringList& cells) {
        QStringList q;
        for (const QString& s : cells) q << QLatin1Char('"') + s + QLatin1Char('"');
        return (q.join(QLatin1Char(',')) + QStringLiteral("\r")).toLatin1();
    };
    ASSERT_GE(rows.size(), 6);
    EXPECT_EQ(rows[1], quoted({QStringLiteral("Pay Point"), QStringLiteral("Desc"), QStringLiteral("Number"), QStringLiteral("Name"),
                               QStringLiteral("Grade"), QStringLiteral("Salary"), QStringLiteral("Allowances"), QStringLiteral("Benefits"),
                               QStringLiteral("Pension"), QStringLiteral("Med Aid"), QStringLiteral("NSSA"), QStringLiteral("NEC"),
                               QStringLiteral("2nd Pension"), QStringLiteral("Funeral"), QStringLiteral("WCIF"), QStringLiteral("Total")}));
    int i = 2;
    std::vector<double> total(11, 0.0);
    for (const Mtd& m : kStaff) {
        QStringList cells{QLatin1String(m.ppt), QStringLiteral("Point ") + QLatin1String(m.ppt), QString::fromLatin1(m.number).trimmed(),
                          QStringLiteral("Moyo"), QLatin1String(m.grade)};
        const std::vector<double> s = sums(m.number);
        // Takes in the total as the eleventh value, so the last cell of the row and of the totals
        // row need no step of their own.
        for (size_t k = 0; k < s.size(); ++k) {
            cells << sheetMoney(s[k]);
            total[k] += s[k];
        }
        EXPECT_EQ(rows[i++], quoted(cells)) << m.number;
    }
    QStringList totals{QStringLiteral("Employees in Company"), QStringLiteral("3"), QString(), QString(), QString()};
    for (double v : total) totals << sheetMoney(v);
    EXPECT_EQ(rows[i], quoted(totals));
}

// The layout and report object of each request, as one table.
TEST(EarnCostLayoutChoice, ByReportScopeModeAndBoxes)
{
    // A plain test without the company fixture, so it needs a session of its own for the context
    // set inside the loop.
    ScopedSession session;
    // mode is the company's currency mode, and ppttotals and usd are the answers to the two boxes
    // as "Y" or "N". layout and object are what must be chosen, and built says whether the request
    // can run.
    struct Case {
        int report;
        const char *scope, *mode, *ppttotals, *usd, *printmode, *layout, *object;
        bool built;
    };
    // Tqvqbtotalcost and Tqvqbytotalcost are two different layouts whose names differ by one
    // letter. Report 28 of the current period is the one request without a layout, with both names
    // empty. For report 29 an empty scope chooses the same object as "Y".
    const Case cases[] = {
        {26, "C", "N", "N", "N", "F", "Tqvqbsumearn", "QuickRep1", true},
        {26, "C", "E", "Y", "N", "E", "Tqvqbsumearn", "QuickRep2", true},
        {26, "P", "N", "N", "N", "F", "Tqvqbtotalcost", "QuickRep1", true},
        {26, "P", "N", "N", "N", "E", "Tqvqbtotalcost", "QuickRep2", true},
        {26, "P", "N", "Y", "N", "F", "Tqvqdysumearn", "QuickRep3", true},
        {26, "P", "N", "Y", "N", "E", "Tqvqdysumearn", "QuickRep4", true},
        {28, "C", "N", "N", "N", "F", "", "", false},
        {28, "P", "N", "N", "N", "F", "Tqvqdysumbonus", "QuickRep1", true},
        {28, "P", "N", "N", "N", "E", "Tqvqdysumbonus", "QuickRep2", true},
        {29, "C", "N", "N", "N", "F", "Tqvqbytotalcost", "QuickRep1", true},
        {29, "C", "A", "N", "Y", "F", "Tqvqbytotalcost", "QuickRep1", true},
        {29, "C", "N", "N", "N", "E", "Tqvqbytotalcost", "QuickRep2", true},
        {29, "C", "E", "N", "N", "F", "Tqvqbtotalcost", "QuickRep3", true},
        {29, "C", "C", "N", "N", "E", "Tqvqbtotalcost", "QuickRep4", true},
        {29, "C", "E", "N", "Y", "F", "Tqvqbtotalcost", "QuickRep5", true},
        {29, "C", "E", "N", "Y", "E", "Tqvqbtotalcost", "QuickRep6", true},
        {29, "P", "N", "N", "N", "F", "Tqvqbtotalcost", "QuickRep1", true},
        {29, "P", "E", "N", "Y", "E", "Tqvqbtotalcost", "QuickRep2", true},
        {29, "Y", "N", "N", "N", "F", "Tqvqbytotalcost", "QuickRep4", true},
        {29, "Y", "E", "N", "Y", "F", "Tqvqbytotalcost", "QuickRep4", true},
        {29, "", "C", "N", "N", "F", "Tqvqbytotalcost", "QuickRep4", true},
    };
    for (const Case& k : cases) {
        const EarnCostChoice got = earnCostLayout(k.report, QLatin1String(k.scope), QLatin1String(k.mode), QLatin1String(k.ppttotals),
                                                  QLatin1String(k.usd), QLatin1String(k.printmode));
        EXPECT_EQ(got.layout, QLatin1String(k.layout)) << k.report << k.scope << k.mode << k.ppttotals << k.usd << k.printmode;
        EXPECT_EQ(got.object, QLatin1String(k.object)) << k.report << k.scope << k.mode << k.ppttotals << k.usd << k.printmode;
        EXPECT_EQ(got.built, k.built) << k.report << k.scope << k.mode << k.ppttotals << k.usd << k.printmode;
        // What is not built is said before the run; what is built runs (the US$ conversion picks
        // only between layouts to come).
        ctx().p7flag122 = QLatin1String(k.mode);
        if (k.report != 28 && (QLatin1String(k.usd) == QLatin1String("N") || !k.built)) {
            // An empty text means there is nothing to say and the request runs, so emptiness is
            // compared with built. The pay-point answer is passed as the screen's "Yes" or "No",
            // not as the letter used in the table.
            EXPECT_EQ(notInThisVersion(k.report, QLatin1String(k.scope), QLatin1String(k.printmode),
                                       QLatin1String(k.ppttotals) == QLatin1String("Y") ? QStringLiteral("Yes") : QStringLiteral("No"))
                          .isEmpty(),
                      k.built)
                << k.report << k.scope << k.mode << k.printmode;
        }
    }
}

// Report 2 over the range in one currency: every line the sums of the employee's history rows of
// the range, whole amounts when the company keeps no cents and one currency, else cents; the 2024
// changeover year refused before the run.
TEST_F(RangeCostReports, PayrollByPeriodEveryLineIsTheSumOfItsHistory)
{
    // Flat deductions of 117.90 go on every paid row of both companies and years, and the net
    // follows: 1200.30 becomes 1082.40. Rows without gross are left alone, so employee 2 has
    // deductions for one period.
    exec(QStringLiteral("update qvtran set t1paye = 100.35, t1dedns = 12.5, t1odedns = 5.05, t1net = t1gross - 100.35 - 12.5 - 5.05 "
                        "where t1gross <> 0"));
    dm().ibquorin.commit();
    // Takes the place of the fixture's method of the same name inside this test, as this report
    // has ten columns of another kind.
    auto sums = [](const char* number) {
        // salary, allowances, gross, benefits, gross + ben, PAYE, std, sundry, net, net + ben
        std::vector<double> s(10, 0.0);
        for (const Tran& t : kHistory) {
            // Leaves out the rows the update above skipped. Without the test on gross, employee 2
            // would get a second set of deductions and a negative net for period 2.
            if (QLatin1String(t.number) != QLatin1String(number) || t.period > 2 || t.gross == 0) continue;
            const double paye = 100.35, std = 12.5, sundry = 5.05, net = t.gross - paye - std - sundry;
            const double v[] = {t.netsal, t.allows, t.gross, t.ben, t.gross + t.ben, paye, std, sundry, net, net + t.ben};
            for (int k = 0; k < 10; ++k) s[size_t(k)] += v[k];
        }
        return s;
    };
    // "N" means no cents are kept and whole amounts print; "Y" prints cents. The data is the same
    // in both passes.
    for (const char* cents : {"N", "Y"}) {
        ctx().p7flag15 = QLatin1String(cents);
        const bool whole = QLatin1String(cents) == QLatin1String("N");
        auto fmt = [whole](double v) {
            if (!whole) return money(v);
            // Rounds to a whole amount first and then cuts off the point and two zeros, so 200.70
            // prints as 201. Cutting without rounding would give 200.
            QString m = money(std::round(v));
            return m.left(m.size() - 3);
        };
        auto lineOf = [&](const QString& lead, const std::vector<double>& a) {
            QStringList parts{lead};
            for (double v : a) parts << fmt(v);
            return parts.join(QLatin1Char(' '));
        };
        const QString pdf = runRange(2, QStringLiteral("F"));
        ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
        const QStringList lines = pdfLines(pdf);
        const QString all = lines.join(QLatin1Char('\n'));
        EXPECT_TRUE(all.contains(QStringLiteral("ZWG Payroll by Period"))) << all.toStdString();
        // The company totals add the exact sums and are rounded at the end. The salaries 2000.20,
        // 600 and 2300.40 print as 2,000, 600 and 2,300, but their total of 4900.60 prints as
        // 4,901, one more than the printed lines add up to.
        std::vector<double> company(10, 0.0);
        for (const Mtd& m : kStaff) {
            const std::vector<double> s = sums(m.number);
            EXPECT_TRUE(lines.contains(lineOf(QString::fromLatin1(m.number).trimmed() + QLatin1Char(' ') + QLatin1String(m.first)
                                                  + QStringLiteral(" Moyo"),
                                              s)))
                << cents << m.number << " " << all.toStdString();
            for (size_t k = 0; k < s.size(); ++k) company[k] += s[k];
        }
        EXPECT_TRUE(lines.contains(lineOf(QStringLiteral("Company Totals"), company))) << all.toStdString();
        EXPECT_FALSE(all.contains(QStringLiteral("Chipo")));
    }
}

// Tax year 2024, the changeover: the amounts the run's conversion restated, summed per employee;
// a range paid in ZWG alone prints its ZWG figures, one paid in US$ alone its US$ figures.
TEST_F(RangeCostReports, PayrollByPeriodOfTheChangeoverYear)
{
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")})
        for (int period = 1; period <= 3; ++period) {
            // The fixture sets up periods for 2025 alone, so the 2024 ones are added here. Its
            // history rows for 2024 are already there.
            addPeriod(comp, 2024, period, QStringLiteral("%1/%2/2024").arg(20 + period).arg(period, 2, 10, QLatin1Char('0')), QString());
            // By hand, as this fixture's other history: it keeps two companies in one database file, which no
            // run makes (the take-on gives each company a file of its own).
            // Paid with ZiG, as the pay run marks every period it pays.
            for (const char* ppt : {"001", "002", "999"})
                exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra, c7gross, c7zigused) "
                                    "values (?, ?, 2024, ?, 'N', 1000, 'Y')"),
                     {comp, QLatin1String(ppt), period});
        }
    // 117.9 is the three deductions together: 100.35 + 12.50 + 5.05.
    exec(QStringLiteral("update qvtran set t1paye = 100.35, t1dedns = 12.5, t1odedns = 5.05, t1net = t1gross - 117.9 where t1gross <> 0"));
    dm().ibquorin.commit();
    ctx().p7flag15 = QStringLiteral("Y");
    ctx().q1flag41 = QStringLiteral("N");   // no percentage-of-net pay: a ZWG range is all in ZWG
    // Selects the year to report; the range of periods 1 to 2 stays as the fixture set it.
    ctx().viewyear = 2024;
    for (const char* mode : {"N", "A"}) {
        // The currency mode has to be changed in two places for each pass: on the period totals of
        // the year, committed, and in the session's two flags. Here "N" is a range paid in ZWG and
        // "A" one paid in US$.
        exec(QStringLiteral("update qvcotots set c7usenostra = ? where c7taxyear = 2024"), {QLatin1String(mode)});
        dm().ibquorin.commit();
        const bool usd = QLatin1String(mode) == QLatin1String("A");
        ctx().periodmode = ctx().p7flag122 = QLatin1String(mode);
        const QString pdf = runRange(2, QStringLiteral("F"));
        ASSERT_FALSE(pdf.isEmpty()) << mode << dialogs->texts().join('|').toStdString();
        const QStringList lines = pdfLines(pdf);
        const QString all = lines.join(QLatin1Char('\n'));
        EXPECT_TRUE(all.contains(usd ? QStringLiteral("US$ Payroll by Period") : QStringLiteral("ZWG Payroll by Period"))) << all.toStdString();
        EXPECT_TRUE(all.contains(usd ? QStringLiteral("All Amounts in US$") : QStringLiteral("All Amounts in ZWG"))) << all.toStdString();
        // Its spreadsheet names the currency on the title line.
        QFile sheet(runRange(2, QStringLiteral("E")));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
        const QByteArray title = sheet.readLine();
        // Splitting on the quotes and comma between cells makes index 5 the sixth cell. value()
        // returns an empty string when the line has fewer cells, so a short title fails the
        // compare instead of stopping the program.
        EXPECT_EQ(QString::fromLatin1(title).split(QStringLiteral("\",\"")).value(5), usd ? QStringLiteral("US$") : QStringLiteral("ZWG"))
            << title.toStdString();
        std::vector<double> company(6, 0.0);
        for (const Mtd& m : kStaff) {
            // salary, allowances, gross + benefits, PAYE, deductions, net
            std::vector<double> v(6, 0.0);
            for (const Tran& t : kHistory) {
                if (QLatin1String(t.number) != QLatin1String(m.number) || t.period > 2 || t.gross == 0) continue;
                // Six columns, with benefits added into the gross and the two kinds of deduction
                // together: 12.50 + 5.05 = 17.55. The same figures are expected in both modes,
                // under a different currency caption.
                const double a[] = {t.netsal, t.allows, t.gross + t.ben, 100.35, 17.55, t.gross - 117.9};
                for (int k = 0; k < 6; ++k) v[size_t(k)] += a[k];
            }
            EXPECT_TRUE(lines.contains(line(QString::fromLatin1(m.number).trimmed() + QLatin1Char(' ') + QLatin1String(m.first) + QStringLiteral(" Moyo"), v)))
                << mode << m.number << " " << all.toStdString();
            for (size_t k = 0; k < v.size(); ++k) company[k] += v[k];
        }
        EXPECT_TRUE(lines.contains(line(QStringLiteral("Company Totals"), company))) << all.toStdString();
    }
    // Both currencies: the local parts and the US$ parts side by side.
    exec(QStringLiteral("update qvcotots set c7usenostra = 'E' where c7taxyear = 2024"));
    // The t1rt columns hold the local parts and the t1nst columns the US$ parts. The expected line
    // adds benefits to the gross and joins the two deductions, each over two periods: (550 + 5) *
    // 2 = 1110 and (4 + 1) * 2 = 10.
    exec(QStringLiteral("update qvtran set t1rtsalary = 500, t1rtearn = 50, t1rtben = 5, t1rtgross = 550, t1rtdedns = 4, t1rtodedns = 1, "
                        "t1rtpaye = 20, t1rtnet = 525, t1nstsalary = 40, t1nstearn = 4, t1nstben = 1, t1nstgross = 44, t1nstdedns = 2, "
                        "t1nstodedns = 0.5, t1nstpaye = 3, t1nstnet = 38.5 where t1comp = 'ABC' and t1year = 2024 and t1gross <> 0"));
    dm().ibquorin.commit();
    ctx().periodmode = ctx().p7flag122 = QStringLiteral("E");
    const QString pdf = runRange(2, QStringLiteral("F"));
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    const QStringList lines = pdfLines(pdf);
    const QString all = lines.join(QLatin1Char('\n'));
    // Employee 1, two periods: ZWG 1000, 100, 1110, 40, 10, 1050; US$ 80, 8, 90, 6, 5, 77.
    EXPECT_TRUE(lines.contains(line(QStringLiteral("1 Tendai Moyo"), {1000, 100, 1110, 40, 10, 1050, 80, 8, 90, 6, 5, 77}))) << all.toStdString();
}

// Report 42: the leavers of the year with their dates, the reason as text and the comments; the
// current staff and the other company's leavers never.
TEST_F(RangeCostReports, TerminationsListTheYearsLeavers)
{
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
        // Employees 1 and 3 leave in both companies, so leavers read from the other company would
        // appear twice. Employee 2 stays current and must not be listed.
        exec(QStringLiteral("update qvpmaster set p5endyr = 2025, p5enddm = 40, p5startyr = 2010 where p5comp = ? and p5number in ('    1', '    3')"), {comp});
        exec(QStringLiteral("update qvmaster set m1whyleft = ?, m1idno = ? where m1comp = ? and m1number = '    1'"),
             {QStringLiteral("D"), QStringLiteral("63-123456A12"), comp});
        // An empty reason is stored on purpose: it has to print as a text, and employee 3 has no
        // comments row either, so the expected line ends with that text.
        exec(QStringLiteral("update qvmaster set m1whyleft = '' where m1comp = ? and m1number = '    3'"), {comp});
        exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3start, d3worked, d3birth, d3age, d3end) values (?, '    1', '01/02/2010', 15, "
                            "'03/04/1970', 54, '09/02/2025')"),
             {comp});
        exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3start, d3worked, d3birth, d3age, d3end) values (?, '    3', '15/06/2020', 4, "
                            "'21/11/1990', 34, '10/02/2025')"),
             {comp});
        exec(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6reason, p6reasonb) values (?, '    1', 'Passed away', 'Estate paid')"),
             {comp});
    }
    dm().ibquorin.commit();
    ctx().dayofyear = 200;
    ctx().allperiods = QStringLiteral("N");
    const QString pdf = runRange(42, QStringLiteral("F"));
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    const QStringList lines = pdfLines(pdf);
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Terminations Report"))) << all.toStdString();
    // The totals lines carry no amounts in this report, just the caption with the count on the
    // line after. Both leavers' dates, years worked and ages are printed from the stored values.
    const QStringList expected{QStringLiteral("Pay Point 001 Point 001"),
                               QStringLiteral("1 Moyo Tendai 01/02/2010 15 03/04/1970 54 09/02/2025 Death Passed away Estate paid"),
                               QStringLiteral("Pay Point Totals"),
                               QStringLiteral("Employees in Pay Point 1"),
                               QStringLiteral("Pay Point 002 Point 002"),
                               QStringLiteral("3 Moyo Farai 15/06/2020 4 21/11/1990 34 10/02/2025 Resignation"),
                               QStringLiteral("Pay Point Totals"),
                               QStringLiteral("Employees in Pay Point 1"),
                               QStringLiteral("Company Totals"),
                               QStringLiteral("Employees in Company 2")};
    const int first = lines.indexOf(expected.first());
    ASSERT_GE(first, 0) << all.toStdString();
    EXPECT_EQ(lines.mid(first, expected.size()), expected) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Rudo")));
}

// Any code that is not in the list, the empty one included, falls back to "Resignation". The match
// is case-sensitive: "E" is Emigrating but "e" is not.
TEST(TerminationReasons, CodesAndAnyOtherAsResignation)
{
    const std::pair<const char*, const char*> cases[] = {{"E", "Emigrating"}, {"T", "Transfer"},   {"M", "Retirement"},
                                                         {"D", "Death"},      {"F", "Fired"},      {"B", "Bad Health"},
                                                         {"S", "Suspension"}, {"", "Resignation"}, {"R", "Resignation"},
                                                         {"e", "Resignation"}};
    for (const auto& [code, text] : cases) EXPECT_EQ(terminationReasonText(QLatin1String(code)), QLatin1String(text)) << code;
}

// The deductions are not set in this test, so they come out as 0.00 and the net equals the gross.
TEST_F(RangeCostReports, PayrollByPeriodSpreadsheetByteForByte)
{
    // Gives each employee an ID and a net time of their own, ID1 with 21 up to ID3 with 23, so
    // that a value taken from another employee's row shows.
    for (const Mtd& m : kStaff)
        exec(QStringLiteral("update qvmaster set m1idno = ?, m1nettime = ? where m1comp = 'ABC' and m1number = ?"),
             {QStringLiteral("ID") + QString::fromLatin1(m.number).trimmed(), 20 + QString::fromLatin1(m.number).trimmed().toInt(),
              QString::fromLatin1(m.number)});
    dm().ibquorin.commit();
    QFile f(runRange(2, QStringLiteral("E")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QList<QByteArray> rows = f.readAll().split('\n');
    auto quoted = [](const QStringList& cells) {
        QStringList q;
        for (const QString& s : cells) q << QLatin1Char('"') + s + QLatin1Char('"');
        return (q.join(QLatin1Char(',')) + QStringLiteral("\r")).toLatin1();
    };
    ASSERT_GE(rows.size(), 6);
    // The title line names the currency of the amounts after the version.
    EXPECT_EQ(QString::fromLatin1(rows[0]).split(QStringLiteral("\",\"")).value(5), QStringLiteral("ZWG")) << rows[0].toStdString();
    EXPECT_EQ(rows[1], quoted({QStringLiteral("Pay Point"), QStringLiteral("Desc"), QStringLiteral("Number"), QStringLiteral("Name"),
                               QStringLiteral("Grade"), QStringLiteral("ID No"), QStringLiteral("Salary"), QStringLiteral("Allowances"),
                               QStringLiteral("Gross"), QStringLiteral("Benefits"), QStringLiteral("Gr + Ben"), QStringLiteral("PAYE"),
                               QStringLiteral("Std Dedns"), QStringLiteral("Sundry Dedns"), QStringLiteral("Net"), QStringLiteral("Net + Ben"),
                               QStringLiteral("Net Time")}));
    int i = 2;
    for (const Mtd& m : kStaff) {
        const QString n = QString::fromLatin1(m.number).trimmed();
        double v[8] = {};   // salary, allowances, gross, benefits, PAYE, std, sundry, net
        for (const Tran& t : kHistory) {
            if (QLatin1String(t.number) != QLatin1String(m.number) || t.period > 2 || t.gross == 0) continue;
            // The three zeros stand for PAYE and the two kinds of deduction, and the last value is
            // the net, equal to the gross here.
            const double a[] = {t.netsal, t.allows, t.gross, t.ben, 0, 0, 0, t.gross};
            for (int k = 0; k < 8; ++k) v[k] += a[k];
        }
        QStringList cells{QLatin1String(m.ppt), QStringLiteral("Point ") + QLatin1String(m.ppt), n, QStringLiteral("Moyo"), QLatin1String(m.grade),
                          QStringLiteral("ID") + n};
        // Spreads eight sums over eleven cells: gross plus benefits and net plus benefits are
        // derived here. Employee 1 has 2450.85 + 60 = 2510.85 for both. The net time is printed
        // like an amount, 21.00.
        for (double x : {v[0], v[1], v[2], v[3], v[2] + v[3], v[4], v[5], v[6], v[7], v[7] + v[3], 20.0 + n.toInt()}) cells << sheetMoney(x);
        EXPECT_EQ(rows[i++], quoted(cells)) << m.number;
    }
}

// Report 2 over a range paying both currencies: the US$ and local sums side by side, each
// period's figures by its own mode (period 1 both currencies, period 2 US$ only).
TEST_F(RangeCostReports, PayrollByPeriodInBothCurrencies)
{
    // The US$ parts are filled for both periods of the range, but they may count only in period 1.
    // Of the local parts just the deductions are set, as the local salary, allowances and gross
    // come from the plain columns.
    exec(QStringLiteral("update qvtran set t1nstsalary = 100, t1nstearn = 20, t1nstgross = 120, t1nstben = 5, t1nstpaye = 12, t1nstdedns = 3, "
                        "t1nstodedns = 2, t1nstnet = 103, t1rtpaye = 50, t1rtdedns = 7, t1rtodedns = 1 where t1gross <> 0 and t1period <= 2"));
    // Period 1 pays both currencies. The next update marks period 2 as paid in US$ alone, so one
    // range mixes the two modes.
    exec(QStringLiteral("update qvcotots set c7usenostra = 'E' where c7period <> 2"));
    exec(QStringLiteral("update qvcotots set c7usenostra = 'A' where c7period = 2"));
    dm().ibquorin.commit();
    ctx().p7flag122 = QStringLiteral("E");
    const QString pdf = runRange(2, QStringLiteral("F"));
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    const QStringList lines = pdfLines(pdf);
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Number Name Salary Allowances Gross PAYE Dedns Net Salary Allowances Gross PAYE Dedns Net")))
        << all.toStdString();
    // The run's currency caption under the title.
    EXPECT_TRUE(all.contains(QStringLiteral("Paid in Both Currencies"))) << all.toStdString();
    std::vector<double> company(12, 0.0);
    for (const Mtd& m : kStaff) {
        // US$ salary, allowances, gross, PAYE, deductions, net; local the same.
        std::vector<double> v(12, 0.0);
        for (const Tran& t : kHistory) {
            if (QLatin1String(t.number) != QLatin1String(m.number) || t.period > 2 || t.gross == 0) continue;
            // Period 1: the US$ columns come from the t1nst figures, with deductions 3 + 2 = 5,
            // and the local ones from the plain columns, with deductions 7 + 1 = 8. The local net
            // is the stored net, which the fixture made equal to the gross.
            const double usd1[] = {100, 20, 120, 12, 5, 103}, local1[] = {t.netsal, t.allows, t.gross, 50, 8, t.gross};
            // In a US$-only period the plain columns are themselves US$, and the separate parts
            // are not used, although they are filled. Employee 3 has pay in this period alone, so
            // the local half of that line is all zeros.
            const double usd2[] = {t.netsal, t.allows, t.gross, 0, 0, t.gross};
            for (int k = 0; k < 6; ++k) {
                if (t.period == 1) {
                    v[size_t(k)] += usd1[k];
                    v[size_t(k + 6)] += local1[k];
                } else {
                    v[size_t(k)] += usd2[k];
                }
            }
        }
        EXPECT_TRUE(lines.contains(line(QString::fromLatin1(m.number).trimmed() + QLatin1Char(' ') + QLatin1String(m.first) + QStringLiteral(" Moyo"), v)))
            << m.number << " " << all.toStdString();
        for (size_t k = 0; k < v.size(); ++k) company[k] += v[k];
    }
    EXPECT_TRUE(lines.contains(line(QStringLiteral("Company Totals"), company))) << all.toStdString();
    // The spreadsheet: local first, then US$.
    QFile f(runRange(2, QStringLiteral("E")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QList<QByteArray> rows = f.readAll().split('\n');
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(rows[1], QByteArray("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"Grade\",\"ID No\",\"ZWG Salary\",\"Allowances\",\"Gross\",\"PAYE\","
                                  "\"Std Dedns\",\"Sundry Dedns\",\"Net\",\"Net Time\",\"US$ Salary\",\"Allowances\",\"Gross\",\"PAYE\",\"Std Dedns\","
                                  "\"Sundry Dedns\",\"Net\"\r"));
    // Employee 1 shows the mix: the local salary is period 1's 1000.10 alone, and the US$ salary
    // is 100 + 1000.10 = 1100.10, with a US$ net of 103 + 1250.55 = 1353.55. The net time stands
    // between the two halves.
    EXPECT_EQ(rows[2], QByteArray("\"001\",\"Point 001\",\"1\",\"Moyo\",\"A1\",\"\",\"1000.10\",\"200.20\",\"1200.30\",\"50.00\",\"7.00\",\"1.00\","
                                  "\"1200.30\",\"0.00\",\"1100.10\",\"270.45\",\"1370.55\",\"12.00\",\"3.00\",\"2.00\",\"1353.55\"\r"));
}

// "Just Regular Costs" with "Convert Amts to US$": the salary converted at the cross rate and the
// regular allowances (types T, N, E, U) in US$ take the place of the gross; others are left out.
TEST_F(EarnCostReports, RegularCostsInUsd)
{
    ctx().p7flag122 = QStringLiteral("E");
    for (const auto& [comp, k] : {std::pair{"ABC", 1.0}, std::pair{"XYZ", 10.0}}) {
        // m3salary has no value from the fixture and is filled from the salary here. Employee 1
        // also gets a US$ salary part of 10, which must be added without conversion.
        exec(QStringLiteral("update qvmtd set m3salary = m3netsal, m3nstsal = ? where m3comp = ? and m3number = '    1'"), {10 * k, QLatin1String(comp)});
        exec(QStringLiteral("update qvmtd set m3salary = m3netsal where m3comp = ? and m3number <> '    1'"), {QLatin1String(comp)});
        // Three allowances, one for each outcome: code 12 is regular and in local money, so it is
        // converted; code 14 is regular and flagged as US$, so it is taken as it stands; code 7
        // has type O and must be left out.
        exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type, a1nstflag) values (?, 12, 'Housing', 'N', 'N')"), {QLatin1String(comp)});
        exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type, a1nstflag) values (?, 14, 'Transport', 'E', 'Y')"), {QLatin1String(comp)});
        exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type, a1nstflag) values (?, 7, 'Overtime', 'O', 'N')"), {QLatin1String(comp)});
        // The amounts differ enough to tell the mistakes apart: the overtime of 50.50 would add
        // 2.02 if counted, and the transport of 4.50 would shrink to 0.18 if converted.
        exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt) values (?, '    1', 1, 12, ?)"), {QLatin1String(comp), 250 * k});
        exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt) values (?, '    1', 2, 14, ?)"), {QLatin1String(comp), 4.5 * k});
        exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt) values (?, '    1', 3, 7, ?)"), {QLatin1String(comp), 50.5 * k});
    }
    dm().ibquorin.commit();
    CommonRunBoxes b;
    b.boxes.cmbusd = QStringLiteral("Yes");
    // cmbsalary is the box for "Just Regular Costs". It is set together with the US$ conversion,
    // as the regular costs tested here are those in US$.
    b.boxes.cmbsalary = QStringLiteral("Yes");
    const QString pdf = run(29, QStringLiteral("F"), b);
    ASSERT_FALSE(pdf.isEmpty()) << dialogs->texts().join('|').toStdString();
    const QStringList lines = pdfLines(pdf);
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Regular Costs"))) << all.toStdString();
    // Employee 1: 1150.25 / 25 = 46.01 plus US$ 10; housing 250 / 25 = 10; transport US$ 4.50; the
    // overtime left out.
    const double gross = 46.01 + 10 + 10 + 4.5;
    // Looks for a line that starts with the employee and the gross of 70.51. The blank after the
    // amount closes the figure, and the columns behind it are not compared.
    bool found = false;
    for (const QString& l : lines)
        found = found || l.startsWith(QStringLiteral("1 Tendai Moyo ") + money(gross) + QLatin1Char(' '));
    EXPECT_TRUE(found) << all.toStdString();
}
