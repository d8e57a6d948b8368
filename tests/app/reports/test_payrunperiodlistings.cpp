// The period listings of the Common Reports over what the pay run stored: a company made by the
// take-on run, three employees through their own routine on two pay points (a grade, a job, a
// housing allowance as the earnings screen keeps it, a Christmas bonus in the second period only,
// savings and a withdrawal of them), two periods paid by pay generation and closed by the pay
// update and a third generated, in local currency only and in both currencies, beside a second
// company's copy of the rows (by hand: two companies in one file). Savings (18), the comparison
// (19), the Botswana return (27), the earnings with bonus (28), the manpower development fund
// (51), the YTD control totals (52) and days worked (53): each line the stored figures of its
// employee or pay point, the company totals the sums of the lines and of the stored figures, run
// twice the same text.
#include "common/sharedvars.h"
#include "reports/common/commonrun.h"
#include "reports/period/controlsum.h"
#include "reports/period/periodlistings.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "support/payruncompany.h"

#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <map>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct PdlStaff {
    const char* number;
    const char* first;
    bool secondPoint;
    double salary;
};
const PdlStaff kPdlStaff[] = {{"    1", "Tendai", false, 20000}, {"    2", "Rudo", false, 9000}, {"    3", "Farai", true, 16000}};

class PdlRun : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    QString second;
    bool savings = false;   // savings and a withdrawal of them
    QString mode() const { return QString::fromLatin1(GetParam()); }
    bool both() const { return mode() == QLatin1String("E"); }

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode());
        if (HasFatalFailure())
            return;
        second = QStringLiteral("  2");
        // A second pay point, a code table row as the Pay Points screen saves it.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, 'Farm')"), {second});
        for (const PdlStaff& s : kPdlStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, s.secondPoint ? second : ppt, QString::fromLatin1(s.first));
            setSalary(number, s.salary, both() ? 200 : 0,
                      QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1grade = 'G%1', m1job = 'Job %1'").arg(number.trimmed()));
        }
        addEarning(QStringLiteral("    1"), 1, 14, 1000, 0, QStringLiteral("Y"));
        addEarning(QStringLiteral("    3"), 1, 14, 700, 0, QStringLiteral("Y"));
        addDeduction(QStringLiteral("    1"), 1, 6, 50, QStringLiteral("N"));
        if (savings)
            // Tendai saves 40.00 a period as Monetary Details keeps it (the pay run deducts it as
            // code 95).
            exec(QStringLiteral("update qvmoney set m2savings = 40 where m2comp = 'ABC' and m2number = '    1'"));
        payHistory(2, {}, [this](int closed) {
            if (closed == 1)
                addEarning(QStringLiteral("    3"), 2, 4, 2500, 0, QStringLiteral("Y"));
            // Rudo draws 300.00 of his savings in the second period (Savings Withdrawal, code 9).
            if (closed == 1 && savings)
                addEarning(QStringLiteral("    2"), 3, 9, 300, 0, QStringLiteral("Y"));
        });
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // Report `report` over the closed periods (scope "P") or of the current period ("C") to
    // `printmode`: the spreadsheet's lines without their CR or the PDF's lines; the whole text in
    // `all`, the dialogs' when nothing went out.
    QStringList run(int report, const QString& scope, const QString& printmode, QString* all, const CommonRunBoxes& boxes = {})
    {
        Context& c = ctx();
        c.reportno = report;
        c.callmode = scope;
        c.printmode = printmode;
        c.viewyear = historyYear;
        c.fromperiod = closedPeriods.front();
        c.toperiod = closedPeriods.back();
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("List");
        vars().outfilename = QStringLiteral("ABC List.csv");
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

    // The employee's (or, empty, the company's) sum of `expr` over the closed periods' history, or
    // of his month-to-date record when `current`.
    double history(const QString& expr, const QString& number = QString(), bool current = false) const
    {
        if (current)
            return num(QStringLiteral("select coalesce(sum(%1), 0) from qvmtd where m3comp = 'ABC'").arg(expr) +
                           (number.isNull() ? QString() : QStringLiteral(" and m3number = ?")),
                       number.isNull() ? QVariantList{} : QVariantList{number});
        QVariantList binds{historyYear, closedPeriods.front(), closedPeriods.back()};
        if (!number.isNull())
            binds << number;
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1year = ? and t1period between ? and ?").arg(expr) +
                       (number.isNull() ? QString() : QStringLiteral(" and t1number = ?")),
                   binds);
    }
    // The employee's year-to-date allowance lines of the closed periods, the codes `where` picks.
    double allowances(const QString& number, const QString& where) const
    {
        return num(QStringLiteral("select coalesce(sum(y1amt), 0) from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = ? and "
                                  "y1period between ? and ? and ") + where,
                   {number, historyYear, closedPeriods.front(), closedPeriods.back()});
    }

    // A second company "XYZ" in the same file with the same numbers and ten times the figures:
    // the take-on gives each company a database file of its own, so no run makes these rows.
    static void otherCompany()
    {
        for (const auto& [table, prefix] : {std::pair{"qvmaster", "m1"}, {"qvpmaster", "p5"}, {"qvmtd", "m3"}, {"qvtran", "t1"}, {"qvytdallow", "y1"}}) {
            QStringList cols, picks;
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = ?"),
                                             {QString::fromLatin1(table).toUpper()});
            while (q.next())
                cols << q.value(0).toString().toLower();
            for (const QString& col : cols) {
                const QString tail = col.mid(2);
                if (col == QLatin1String(prefix) + QLatin1String("comp"))
                    picks << QStringLiteral("'XYZ'");
                else if (QLatin1String(prefix) != QLatin1String("m1") && QLatin1String(prefix) != QLatin1String("p5") &&
                         (tail == QLatin1String("gross") || tail == QLatin1String("paye") || tail == QLatin1String("netsal") ||
                          tail == QLatin1String("amt") || tail == QLatin1String("nettime") || tail == QLatin1String("net")))
                    picks << QStringLiteral("%1 * 10").arg(col);
                else
                    picks << col;
            }
            // Two companies in one file: the other company's copy of this company's rows.
            exec(QStringLiteral("insert into %1 (%2) select %3 from %1 where %4comp = 'ABC'")
                     .arg(QLatin1String(table), cols.join(QStringLiteral(", ")), picks.join(QStringLiteral(", ")), QLatin1String(prefix)));
        }
        dm().ibquorin.commit();
    }

    static QString cell(double v) { return QString::number(v, 'f', 2); }
    static QString amount(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }
    static QString quoted(const QStringList& cells) { return QLatin1Char('"') + cells.join(QStringLiteral("\",\"")) + QLatin1Char('"'); }
    static QStringList timeless(QStringList l)
    {
        for (QString& t : l)
            if (t.contains(QLatin1String("Run on")))
                t = t.left(t.indexOf(QLatin1String("Run on")));
        return l;
    }
    QString master(const QString& number, const char* col) const { return text("qvmaster", "m1", number, col); }
    QString pointDesc(const QString& point) const
    {
        return scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {point}).toString().trimmed();
    }
    // A spreadsheet row's lead cells: pay point, its description, number, surname, first name.
    QStringList lead(const QString& number) const
    {
        const QString point = scalar(QStringLiteral("select m1ppt from qvmaster where m1comp = 'ABC' and m1number = ?"), {number}).toString();
        return {point.trimmed(), pointDesc(point), number.trimmed(), master(number, "m1name"), master(number, "m1first")};
    }
};

class PdlLocal : public PdlRun {};
class PdlSavings : public PdlRun {
protected:
    void SetUp() override
    {
        savings = true;
        PdlRun::SetUp();
    }
};

} // namespace

// Report 27 over the closed periods and of the current period: each employee's line his gross and
// PAYE as the run stored them (the history summed, or his month-to-date record), with his ID,
// job and dates; the company totals the sums of the lines and of the company's stored figures;
// the other company's rows never counted; run twice, the same file.
TEST_P(PdlRun, BotswanaReturnIsTheStoredGrossAndPaye)
{
    ASSERT_FALSE(HasFatalFailure());
    otherCompany();
    for (const char* scope : {"P", "C"}) {
        SCOPED_TRACE(scope);
        const bool current = QByteArray(scope) == "C";
        QString all;
        const QStringList lines = run(27, QLatin1String(scope), QStringLiteral("E"), &all);
        ASSERT_EQ(lines.size(), 6) << all.toStdString();
        EXPECT_TRUE(lines[0].contains(QLatin1String("Botswana Annual Tax Return"))) << lines[0].toStdString();
        EXPECT_EQ(lines[1], QStringLiteral("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"ID No\",\"Passport\",\"Job\",\"Start Date\","
                                           "\"End Date\",\"Gross\",\"PAYE\""));
        double gross = 0, paye = 0;
        for (int i = 0; i < 3; ++i) {
            const QString number = QString::fromLatin1(kPdlStaff[i].number);
            const QString p = current ? QStringLiteral("m3") : QStringLiteral("t1");
            const double g = history(p + QStringLiteral("gross"), number, current), t = history(p + QStringLiteral("paye"), number, current);
            ASSERT_GT(g, 0);
            gross += g;
            paye += t;
            QStringList cells = lead(number);
            cells << master(number, "m1idno") << QString() << master(number, "m1job") << QStringLiteral("01/01/2020") << QString() << cell(g) << cell(t);
            EXPECT_EQ(lines[2 + i], quoted(cells));
        }
        const QString p = current ? QStringLiteral("m3") : QStringLiteral("t1");
        EXPECT_EQ(cents(gross), cents(history(p + QStringLiteral("gross"), QString(), current)));
        EXPECT_EQ(cents(paye), cents(history(p + QStringLiteral("paye"), QString(), current)));
        EXPECT_EQ(lines[5], quoted({QStringLiteral("Company Totals"), QStringLiteral("3"), QStringLiteral("Employees Printed"), {}, {}, {}, {}, {}, {}, {},
                                    cell(gross), cell(paye)}));
        QString again;
        EXPECT_EQ(timeless(run(27, QLatin1String(scope), QStringLiteral("E"), &again)), timeless(lines));
        // Printed: the company totals line the same sums.
        const QStringList printed = run(27, QLatin1String(scope), QStringLiteral("F"), &all);
        EXPECT_TRUE(printed.contains(QStringLiteral("Employees 3 Company Totals ") + amount(gross) + QLatin1Char(' ') + amount(paye))) << all.toStdString();
    }
}

// Report 28 over the closed periods: each employee's salary, gross, benefits, PAYE, deductions and
// net the history summed, his allowances and bonus (type "X", the Christmas bonus of the second
// period) the year's lines of the local currency; salary, allowances and bonus add up to his gross;
// the company totals the sums of the lines and of the stored history; the current period prints
// nothing and says nothing.
TEST_P(PdlRun, EarningsWithBonusAreTheStoredHistoryAndYearsLines)
{
    ASSERT_FALSE(HasFatalFailure());
    otherCompany();
    QString all;
    const QStringList lines = run(28, QStringLiteral("P"), QStringLiteral("E"), &all);
    ASSERT_EQ(lines.size(), 6) << all.toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Grade\",\"ID No\",\"Salary\",\"Allowances\","
                                       "\"Bonus\",\"Gross\",\"Benefits\",\"Gross + Ben\",\"PAYE\",\"Std Dedns\",\"Sundry Dedns\",\"Net\""));
    std::vector<double> company(10, 0.0);
    for (int i = 0; i < 3; ++i) {
        const QString number = QString::fromLatin1(kPdlStaff[i].number);
        // The local lines: the US$ salary (code 100 and up) is no part of the local gross.
        const double bonus = allowances(number, QStringLiteral("y1allow = 4"));
        const double allow = allowances(number, QStringLiteral("y1allow > 0 and y1allow <> 4 and y1allow < 100"));
        const double salary = history(QStringLiteral("t1netsal"), number), gross = history(QStringLiteral("t1gross"), number);
        const double ben = history(QStringLiteral("t1ben"), number);
        const std::vector<double> v{salary, allow, bonus, gross, ben, gross + ben, history(QStringLiteral("t1paye"), number),
                                    history(QStringLiteral("t1dedns"), number), history(QStringLiteral("t1odedns"), number),
                                    history(QStringLiteral("t1net"), number)};
        EXPECT_EQ(cents(salary + allow + bonus), cents(gross)) << number.toStdString();
        EXPECT_EQ(cents(bonus), i == 2 ? cents(2500) : 0);
        QStringList cells = lead(number);
        cells << master(number, "m1grade") << master(number, "m1idno");
        for (size_t k = 0; k < v.size(); ++k) {
            cells << cell(v[k]);
            company[k] += v[k];
        }
        EXPECT_EQ(lines[2 + i], quoted(cells));
    }
    EXPECT_EQ(cents(company[3]), cents(history(QStringLiteral("t1gross"))));
    EXPECT_EQ(cents(company[9]), cents(history(QStringLiteral("t1net"))));
    QStringList totals{QStringLiteral("Company Totals"), QStringLiteral("3"), QStringLiteral("Employees Printed"), {}, {}, {}, {}};
    for (double x : company)
        totals << cell(x);
    EXPECT_EQ(lines[5], quoted(totals));
    QString again;
    EXPECT_EQ(timeless(run(28, QStringLiteral("P"), QStringLiteral("E"), &again)), timeless(lines));
    // The current period: nothing, without a word.
    for (const char* mode : {"F", "E"}) {
        EXPECT_TRUE(run(28, QStringLiteral("C"), QLatin1String(mode), &all).isEmpty());
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    }
}

// Report 53: each employee's net time of each pay month the history holds (latest first, headed
// "Per n" over "mm/yy"), columns beyond the months blank, his total their sum; the company totals
// the sums of the lines and of the stored history.
TEST_P(PdlLocal, DaysWorkedAreTheStoredTimeByPayMonth)
{
    ASSERT_FALSE(HasFatalFailure());
    otherCompany();
    QString all;
    const QStringList lines = run(53, QStringLiteral("P"), QStringLiteral("E"), &all);
    ASSERT_EQ(lines.size(), 6) << all.toStdString();
    // The months of the closed periods by their pay dates, the latest first.
    QStringList head{QStringLiteral("Pay Point"), QStringLiteral("Desc"), QStringLiteral("Number"), QStringLiteral("Surname"), QStringLiteral("First Name")};
    std::vector<int> order(closedPeriods.rbegin(), closedPeriods.rend());
    for (size_t k = 0; k < order.size(); ++k) {
        const QString paid = scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                                    {historyYear, order[k]}).toString().trimmed();
        head << QStringLiteral("Per %1 %2/%3").arg(k + 1).arg(paid.mid(3, 2), paid.mid(8, 2));
    }
    for (size_t k = order.size(); k < 12; ++k)
        head << QString();
    head << QStringLiteral("Total");
    EXPECT_EQ(lines[1], quoted(head));
    std::vector<double> company(13, 0.0);
    for (int i = 0; i < 3; ++i) {
        const QString number = QString::fromLatin1(kPdlStaff[i].number);
        QStringList cells = lead(number);
        double total = 0;
        for (size_t k = 0; k < 12; ++k) {
            const double days = k < order.size() ? num(QStringLiteral("select coalesce(sum(t1nettime), 0) from qvtran where t1comp = 'ABC' and "
                                                                      "t1number = ? and t1year = ? and t1period = ?"),
                                                       {number, historyYear, order[k]})
                                                 : 0.0;
            if (k < order.size())
                EXPECT_GT(days, 0);
            cells << cell(days);
            company[k] += days;
            total += days;
        }
        cells << cell(total);
        company[12] += total;
        EXPECT_EQ(lines[2 + i], quoted(cells));
    }
    EXPECT_EQ(cents(company[12]), cents(history(QStringLiteral("t1nettime"))));
    QStringList totals{QStringLiteral("Company Totals"), QStringLiteral("3"), QStringLiteral("Employees Printed"), {}, {}};
    for (double x : company)
        totals << cell(x);
    EXPECT_EQ(lines[5], quoted(totals));
}

// Report 51 over the closed periods: a spreadsheet line per pay point, its gross, benefits and
// company contributions the stored history of its employees, the total cost their sum and the two
// levies (1 per cent of the total cost, half a per cent of gross and benefits, each period's to
// four places) summed; with "Both" the US$ block beside the local one from the US$ history; the
// company totals the sums of the lines and of the stored history; the levy columns by p7flag37.
TEST_P(PdlRun, ManpowerDevelopmentFundIsTheStoredHistoryOfEachPayPoint)
{
    ASSERT_FALSE(HasFatalFailure());
    otherCompany();
    auto round4 = [](double v) { return double(std::llround(v * 10000)) / 10000; };
    CommonRunBoxes b;
    if (both())
        b.boxes.cmbnostra = QStringLiteral("Both");
    ctx().p7flag37 = ctx().p7flag57 = QStringLiteral("Y");
    QString all;
    const QStringList lines = run(51, QStringLiteral("P"), QStringLiteral("E"), &all, b);
    ASSERT_EQ(lines.size(), 5) << all.toStdString();
    // The pay point's figures from its employees' history: gross, benefits, company, total, Mandev, Stds.
    const QString local = QStringLiteral("t1gross|t1ben|t1pensionc + t1pension2c + t1nssac + t1medaidc");
    const QString usd = QStringLiteral("t1nstgross|t1nstben|t1usdnssac + t1nstmedaidc");
    auto block = [&](const QString& point, const QString& columns) {
        const QStringList c = columns.split(QLatin1Char('|'));
        std::vector<double> v(6, 0.0);
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select coalesce(%1, 0), coalesce(%2, 0), coalesce(%3, 0), t1number from qvtran join qvmaster on "
                                                        "m1comp = t1comp and m1number = t1number where t1comp = 'ABC' and t1year = ? and "
                                                        "t1period between ? and ? and m1ppt = ?")
                                             .arg(c[0], c[1], c[2]),
                                         {historyYear, closedPeriods.front(), closedPeriods.back(), point});
        // Each employee's figures summed over his periods (the levies of each period to four
        // places) and rounded to cents; the pay point's line the sum of its employees'.
        std::map<QString, std::vector<double>> employees;
        while (q.next()) {
            std::vector<double>& e = employees[q.value(3).toString()];
            e.resize(6, 0.0);
            const double g = q.value(0).toDouble(), bn = q.value(1).toDouble(), co = q.value(2).toDouble();
            e[0] += g;
            e[1] += bn;
            e[2] += co;
            e[3] += g + bn + co;
            e[4] += round4((g + bn + co) / 100);
            e[5] += round4((g + bn) / 200);
        }
        for (const auto& [number, e] : employees)
            for (size_t k = 0; k < 6; ++k)
                v[k] += double(std::llround(e[k] * 100)) / 100;
        for (double& x : v)
            x = double(std::llround(x * 100)) / 100;
        return v;
    };
    std::vector<double> company;
    int row = 2;
    for (const QString& point : {ppt, second}) {
        std::vector<double> v = block(point, local);
        if (both()) {
            const std::vector<double> u = block(point, usd);
            EXPECT_GT(u[0], 0);
            v.insert(v.end(), u.begin(), u.end());
        } else {
            // One column of each kind of contribution in the local layout.
            v = {v[0], v[1]};
            const QStringList parts{QStringLiteral("t1pensionc"), QStringLiteral("t1pension2c"), QStringLiteral("t1nssac"), QStringLiteral("t1medaidc")};
            const std::vector<double> whole = block(point, local);
            for (const QString& part : parts)
                v.push_back(block(point, QStringLiteral("t1gross|t1ben|") + part)[2]);
            v.push_back(whole[3]);
            v.push_back(whole[4]);
            v.push_back(whole[0] + whole[1]);
            v.push_back(whole[5]);
        }
        QStringList cells{point.trimmed(), pointDesc(point), {}, {}, {}};
        for (double x : v)
            cells << cell(x);
        EXPECT_EQ(lines[row++], quoted(cells)) << point.toStdString();
        company.resize(v.size(), 0.0);
        for (size_t k = 0; k < v.size(); ++k)
            company[k] += v[k];
    }
    EXPECT_EQ(cents(company[0]), cents(history(QStringLiteral("t1gross"))));
    QStringList totals{QStringLiteral("Company Totals"), QStringLiteral("2"), QStringLiteral("Employees Printed"), {}, {}};
    for (double x : company)
        totals << cell(x);
    EXPECT_EQ(lines[4], quoted(totals));
    QString again;
    EXPECT_EQ(timeless(run(51, QStringLiteral("P"), QStringLiteral("E"), &again, b)), timeless(lines));
    // Printed, the levy columns only when the company pays the levies.
    for (const char* levies : {"Y", "N"}) {
        ctx().p7flag37 = ctx().p7flag57 = QLatin1String(levies);
        run(51, QStringLiteral("P"), QStringLiteral("F"), &again, b);
        EXPECT_TRUE(again.contains(kMandevTitle)) << again.toStdString();
        EXPECT_EQ(again.contains(QLatin1String("Mandev")), QByteArray(levies) == "Y") << levies << "\n" << again.toStdString();
    }
}

// Report 52 over the closed periods: each allowance and deduction code's amount the pay run's
// control rows of the range summed; the salary, gross and PAYE lines the stored history.
TEST_P(PdlLocal, YtdControlTotalsAreTheStoredControlRows)
{
    ASSERT_FALSE(HasFatalFailure());
    request().menuoption = QStringLiteral("Y");
    QString all;
    const QStringList lines = run(52, QStringLiteral("P"), QStringLiteral("E"), &all);
    ASSERT_GE(lines.size(), 8) << all.toStdString();
    auto control = [&](const char* side, int code) {
        return num(QStringLiteral("select coalesce(sum(c6%1amt), 0) from qvcontrol where c6comp = 'ABC' and c6taxyear = ? and c6period between ? and ? "
                                  "and c6%1code = ? and c6ppt <> '999'")
                       .arg(QLatin1String(side)),
                   {historyYear, closedPeriods.front(), closedPeriods.back(), code});
    };
    int codes = 0;
    for (const QString& line : lines.mid(2)) {
        const QStringList c = line.mid(1, line.size() - 2).split(QStringLiteral("\",\""));
        ASSERT_EQ(c.size(), 13) << line.toStdString();
        if (!c[0].isEmpty() && c[0].toInt() < 409) {
            EXPECT_EQ(c[4], cell(control("a", c[0].toInt()))) << line.toStdString();
            ++codes;
        }
        if (!c[6].isEmpty() && c[6].toInt() < 108) {
            EXPECT_EQ(c[9], cell(control("d", c[6].toInt()))) << line.toStdString();
            ++codes;
        }
        if (c[0] == QLatin1String("0"))
            EXPECT_EQ(c[4], cell(history(QStringLiteral("t1netsal"))));
        if (c[0] == QLatin1String("410"))
            EXPECT_EQ(c[4], cell(history(QStringLiteral("t1gross"))));
        if (c[6] == QLatin1String("100"))
            EXPECT_EQ(c[9], cell(history(QStringLiteral("t1paye"))));
    }
    EXPECT_GE(codes, 6) << all.toStdString();
    // Printed: by company, the salary line the history's.
    const QStringList printed = run(52, QStringLiteral("P"), QStringLiteral("F"), &all);
    EXPECT_TRUE(all.contains(QLatin1String("By Company"))) << all.toStdString();
    EXPECT_TRUE(all.contains(amount(history(QStringLiteral("t1netsal"))))) << all.toStdString();
    // "Sum up Control Totals": the spreadsheet of the correction holds the same salary line;
    // previewed it says it is done.
    request().menuoption = QStringLiteral("N");
    exec(QStringLiteral("delete from qvtemp"));
    dm().ibquorin.commit();
    run(52, QStringLiteral("P"), QStringLiteral("E"), &all);
    EXPECT_TRUE(all.contains(QLatin1Char('"') + cell(history(QStringLiteral("t1netsal"))) + QLatin1Char('"'))) << all.toStdString();
    run(52, QStringLiteral("P"), QStringLiteral("P"), &all);
    EXPECT_TRUE(dialogs->saw(kControlCorrectionComplete)) << dialogs->texts().join('|').toStdString();
}

// Report 19 over the run's own history: the history and the year's lines agree for every
// employee (in both currencies the US$ salary is no part of the local allowances), so nobody is
// listed.
TEST_P(PdlRun, ComparisonOfTheRunsOwnHistoryListsNobody)
{
    ASSERT_FALSE(HasFatalFailure());
    QString all;
    EXPECT_TRUE(run(19, QStringLiteral("P"), QStringLiteral("E"), &all).isEmpty());
    EXPECT_EQ(dialogs->texts(), QStringList{kNoInformationToPrint}) << all.toStdString();
}

// Report 50 of the current period: each employee's stores valued at the items' selling prices
// (the sundry column as typed), the quantities under the items' short names, an employee the run
// marked not current said "Not working", one without stores not listed; the company total the sum
// of the values. The stores items and quantities as the Stores Codes and stores screens keep them.
TEST_P(PdlLocal, StoresValuedAtTheirPrices)
{
    ASSERT_FALSE(HasFatalFailure());
    // The stores items as the Stores Codes screen keeps them.
    exec(QStringLiteral("insert into qvstcode (s4comp, s4item, s4desc, s4abbrev, s4sell) values ('ABC', 'ST001', 'Maize Meal', 'Maize', 12.5)"));
    exec(QStringLiteral("insert into qvstcode (s4comp, s4item, s4desc, s4abbrev, s4sell) values ('ABC', 'ST002', 'Cooking Oil', 'Oil', 3.2)"));
    // Each employee's quantities as the stores screen keeps them (position 30 the sundry money).
    exec(QStringLiteral("insert into qvstore (s3comp, s3number, s3qty1, s3qty2, s3qty30) values ('ABC', '    1', 2, 1.5, 7.25)"));
    exec(QStringLiteral("insert into qvstore (s3comp, s3number, s3qty2) values ('ABC', '    3', 3)"));
    exec(QStringLiteral("insert into qvstore (s3comp, s3number) values ('ABC', '    2')"));
    // Two companies in one file: the other company's employee of the same number and his stores.
    otherCompany();
    exec(QStringLiteral("insert into qvstore (s3comp, s3number, s3qty1) values ('XYZ', '    1', 999)"));
    // Farai away this period, as the employee screen marks him: the run makes him not current.
    exec(QStringLiteral("update qvmaster set m1absent = 'Y' where m1comp = 'ABC' and m1number = '    3'"));
    generatePeriod();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(master(QStringLiteral("    3"), "m1current"), QStringLiteral("N"));
    QString all;
    CommonRunBoxes b;
    b.boxes.cmball = QStringLiteral("Yes");
    const QStringList lines = run(50, QStringLiteral("C"), QStringLiteral("F"), &all, b);
    ASSERT_FALSE(lines.isEmpty()) << all.toStdString();
    EXPECT_TRUE(all.contains(kStoresTitle)) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Maize Oil"))) << all.toStdString();
    // 2 x 12.50 + 1.5 x 3.20 + 7.25 sundry; 3 x 3.20; quantities of 0 left blank.
    EXPECT_TRUE(lines.contains(QStringLiteral("1 Tendai 37.05 2 1.5 7.25 Moyo"))) << all.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("3 Farai 9.60 3 Moyo Not working"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("Rudo"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Company Totals 46.65"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("999"))) << all.toStdString();
    // The spreadsheet: every item's column, headed by its short name; Tendai's line.
    const QStringList sheet = run(50, QStringLiteral("C"), QStringLiteral("E"), &all, b);
    ASSERT_GE(sheet.size(), 4) << all.toStdString();
    QStringList head{QStringLiteral("Pay Point"), QStringLiteral("Desc"), QStringLiteral("Number"), QStringLiteral("First Name"),
                     QStringLiteral("Surname"), QStringLiteral("Value"), QStringLiteral("Maize"), QStringLiteral("Oil")};
    for (int k = 3; k <= 50; ++k)
        head << QStringLiteral("Item %1").arg(k);
    EXPECT_EQ(sheet[1], quoted(head));
    QStringList first{ppt.trimmed(), pointDesc(ppt), QStringLiteral("1"), QStringLiteral("Tendai"), QStringLiteral("Moyo"), QStringLiteral("37.05"),
                      QStringLiteral("2"), QStringLiteral("1.5")};
    for (int k = 3; k <= 50; ++k)
        first << (k == 30 ? QStringLiteral("7.25") : QStringLiteral("0"));
    EXPECT_EQ(sheet[2], quoted(first));
}

// Report 18 over the closed periods: each employee with savings, their withdrawals or a savings
// deduction this period listed with the savings deductions the update stored (code 95; extra
// savings code 26 none), the withdrawals (allowance 9), the net saved and the current deduction of
// his month-to-date record; an employee with none of them not listed; the company totals the sums
// of the lines. Printing only: the spreadsheet says it is not served.
TEST_P(PdlSavings, SavingsAreTheStoredDeductionsAndWithdrawals)
{
    ASSERT_FALSE(HasFatalFailure());
    QString all;
    const QStringList lines = run(18, QStringLiteral("P"), QStringLiteral("F"), &all);
    ASSERT_FALSE(lines.isEmpty()) << all.toStdString();
    EXPECT_TRUE(all.contains(kSavingsTitle)) << all.toStdString();
    auto dedn = [&](const QString& number, int code) {
        return num(QStringLiteral("select coalesce(sum(y2amt), 0) from qvytddedn where y2comp = 'ABC' and y2number = ? and y2year = ? and "
                                  "y2period between ? and ? and y2dedn = ?"),
                   {number, historyYear, closedPeriods.front(), closedPeriods.back(), code});
    };
    std::vector<double> company(5, 0.0);
    int listed = 0;
    for (int i = 0; i < 3; ++i) {
        const QString number = QString::fromLatin1(kPdlStaff[i].number);
        const double normal = dedn(number, 95), extra = dedn(number, 26), drawings = allowances(number, QStringLiteral("y1allow = 9"));
        const double current = money("qvmtd", "m3", number, "m3savings");
        const std::vector<double> v{normal + extra - drawings, current, normal, extra, drawings};
        const bool shown = normal != 0 || extra != 0 || drawings != 0 || current != 0;
        EXPECT_EQ(shown, i < 2) << number.toStdString();
        QStringList want{number.trimmed(), master(number, "m1name"), master(number, "m1first"), master(number, "m1grade"),
                         master(number, "m1idno").simplified()};   // the PDF text keeps one blank between words
        for (double x : v)
            want << amount(x);
        EXPECT_EQ(lines.contains(want.join(QLatin1Char(' '))), shown) << want.join(QLatin1Char(' ')).toStdString() << "\n" << all.toStdString();
        if (shown) {
            ++listed;
            for (size_t k = 0; k < v.size(); ++k)
                company[k] += v[k];
        }
    }
    EXPECT_EQ(cents(company[2]), cents(2 * 40));
    EXPECT_EQ(cents(company[4]), cents(300));
    QStringList totals{QStringLiteral("Employees %1 Company Totals").arg(listed)};
    for (double x : company)
        totals << amount(x);
    EXPECT_TRUE(lines.contains(totals.join(QLatin1Char(' ')))) << totals.join(QLatin1Char(' ')).toStdString() << "\n" << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("Farai"))) << all.toStdString();
    EXPECT_TRUE(run(18, QStringLiteral("P"), QStringLiteral("E"), &all).isEmpty());
    EXPECT_EQ(dialogs->texts(), QStringList{notAvailableInExcelText(18)});
}

INSTANTIATE_TEST_SUITE_P(Local, PdlSavings, ::testing::Values("N"));
INSTANTIATE_TEST_SUITE_P(Local, PdlLocal, ::testing::Values("N"));
INSTANTIATE_TEST_SUITE_P(Modes, PdlRun, ::testing::Values("N", "E"));
