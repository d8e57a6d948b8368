// The 2024 history of the funeral insurance (25), short time (96) and medical aid (93) reports, and
// report 6 of a deduction code, over what the pay run stored: a company made by the take-on run for
// 2024 in local currency, two employees through their own routine (funeral insurance worked
// automatically, a medical aid by amounts, short time), period 1 paid in ZWL and period 2 in ZWG by
// pay generation and closed by the pay update, period 3 generated. Over both periods each line is
// the employee's history with the ZWL period restated in ZWG, never the two added as they are;
// the totals are the sums of the lines; run twice, the same text. A second company's rows beside
// them (written by hand: the take-on gives each company a database file of its own) are never
// printed.
#include "common/sharedvars.h"
#include "db/table.h"
#include "reports/common/commonrun.h"
#include "reports/period/funeralreports.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "support/payruncompany.h"

#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

constexpr double kZwlToZwg = 2498.7242;

class FuneralZwlYear : public qvtest::PayRunCompany<> {
protected:
    const QString tendai = QStringLiteral("    1"), rudo = QStringLiteral("    2");

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany(QStringLiteral("M"), 2024);
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        // Funeral insurance worked automatically as a share of the salary (the Company Parameters'
        // percentages, 0.5 the employee's and 0.75 the company's), for the first employee only.
        exec(QStringLiteral("update qvparam set p7autofun = 'Y', p7fune = 0.5, p7func = 0.75 where p7comp = 'ABC'"));
        // The deduction code of report 6 as Deduction Codes saves it (a code table row).
        exec(QStringLiteral("update or insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag) values ('ABC', 30, 'Union Dues', 'N') "
                            "matching (d1comp, d1dedn)"));
        createEmployee(tendai, ppt, QStringLiteral("Tendai"));
        createEmployee(rudo, ppt, QStringLiteral("Rudo"), QStringLiteral("F"));
        exec(QStringLiteral("update qvmaster set m1paymedaid = 'A', m1medmember = 'Y', m1self = 'Y', m1medaid = 'CIM', m1mscheme = 'G', "
                            "m1medaidno = 'MA1' where m1comp = 'ABC' and m1number = ?"),
             {tendai});
        // Report 6's deduction lines: 12.50 of code 30 and 9.00 of code 31 for Tendai, a line of 0
        // for Rudo.
        addDeduction(tendai, 30, 30, 12.5, QStringLiteral("N"));
        addDeduction(tendai, 31, 31, 9, QStringLiteral("N"));
        addDeduction(rudo, 30, 30, 0, QStringLiteral("N"));
        month(kZwlToZwg);
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        // Period 1 was paid before ZiG came in: its company-total row carries the mark of the
        // release that paid it. This program marks every period it pays as paid with ZiG, so no
        // run of it can make this mark.
        exec(QStringLiteral("update qvcotots set c7zigused = 'N' where c7comp = 'ABC' and c7taxyear = 2024 and c7period = 1"));
        startNextPeriod();
        if (HasFatalFailure())
            return;
        month(1);
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        startNextPeriod();
        if (HasFatalFailure())
            return;
        month(1);
        generatePeriod();
        if (HasFatalFailure())
            return;
        otherCompany();
        dm().ibquorin.commit();
    }

    // A month's salaries, medical aid and short time in the period's currency (`factor` ZWL to
    // the ZWG): 1,000 and 600, 20 + 10 + 30 of medical aid, a day of short time for Rudo; the
    // short time entered again each month as the pay update clears it.
    void month(double factor)
    {
        auto in = [factor](double v) { return std::round(v * factor * 100) / 100; };
        setSalary(tendai, in(1000), 0, QStringLiteral("m1pmethod = 'C', m1grade = '    G4', m1deductfun = 'Y'"));
        setSalary(rudo, in(600), 0, QStringLiteral("m1pmethod = 'C', m1grade = '    G4', m1deductfun = 'N', m1stime = 1"));
        exec(QStringLiteral("update qvmoney set m2medaide = ?, m2medaiddep = ?, m2medaidc = ? where m2comp = 'ABC' and m2number = ?"),
             {in(20), in(10), in(30), tendai});
    }

    // A second company "XYZ" in the same file with the same numbers and ten times the history: the
    // take-on gives each company a database file of its own, so no run makes these rows.
    static void otherCompany()
    {
        // Second company's row: the take-on gives each company a file of its own.
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm, m1grade) "
                            "select 'XYZ', m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm, m1grade from qvmaster "
                            "where m1comp = 'ABC'"));
        // Second company's row: the take-on gives each company a file of its own.
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1salary, t1fune, t1func, t1medaide, t1medaiddep, t1medaidc, "
                            "t1stamt) select 'XYZ', t1number, t1year, t1period, 10 * t1salary, 10 * t1fune, 10 * t1func, 10 * t1medaide, "
                            "10 * t1medaiddep, 10 * t1medaidc, 10 * t1stamt from qvtran where t1comp = 'ABC'"));
        // Second company's row: the take-on gives each company a file of its own.
        exec(QStringLiteral("insert into qvless (l1comp, l1number, l1seq, l1dedn, l1amt) select 'XYZ', l1number, l1seq, l1dedn, 10 * l1amt "
                            "from qvless where l1comp = 'ABC'"));
    }

    double stored(const QString& number, const char* col, int period) const
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2024 and t1period = ?")
                       .arg(QLatin1String(col)),
                   {number, period});
    }
    // Both periods in ZWG: period 1's stored ZWL figure restated to the cent, period 2's as stored.
    double inZwg(const QString& number, const char* col) const
    {
        const double zwl = stored(number, col, 1);
        return std::trunc(zwl / kZwlToZwg * 100 + (zwl >= 0 ? 0.5 : -0.5)) / 100 + stored(number, col, 2);
    }
    static QString amount(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }
    static QString amounts(std::initializer_list<double> vs)
    {
        QStringList out;
        for (double v : vs)
            out << amount(v);
        return out.join(QLatin1Char(' '));
    }

    QStringList run(int reportno, const QString& scope, QString* all, const CommonRunBoxes& boxes = {})
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = scope;
        c.printmode = QStringLiteral("F");
        c.viewyear = 2024;
        c.fromperiod = 1;
        c.toperiod = 2;
        vars().outfilename = QStringLiteral("ABC Fun.csv");
        vars().outfilepath = QDir(qv::filesFolder()).filePath(vars().outfilename);
        dialogs->clear();
        if (!runCommonReport(boxes)) {
            *all = dialogs->texts().join(QLatin1Char('|'));
            return {};
        }
        const QStringList lines = qvtest::pdfLines(repvars().pdffile);
        *all = lines.join(QLatin1Char('\n'));
        QStringList out;
        for (const QString& l : lines)
            if (l.contains(QLatin1String("Moyo")) || l.contains(QLatin1String("Totals")))
                out << l;
        return out;
    }
    QString who(const QString& number) const
    {
        return QStringList{number.trimmed(), text("qvmaster", "m1", number, "m1name"), text("qvmaster", "m1", number, "m1first"),
                           text("qvmaster", "m1", number, "m1grade"), text("qvmaster", "m1", number, "m1idno").simplified()}
            .join(QLatin1Char(' '));
    }
};

// Over 2024 reports 25, 96 and 93 print the history as the run stored it converted: the ZWL
// amounts of period 1 divided into ZWG, those of period 2 as they are, so no line adds the two
// currencies; medical aid keeps dependants and company in their own columns.
TEST_F(FuneralZwlYear, Of2024PrintTheConvertedHistory)
{
    ASSERT_FALSE(HasFatalFailure());
    // By hand: 0.5 % and 0.75 % of 1,000 in each period's currency.
    EXPECT_EQ(cents(stored(tendai, "t1fune", 1)), cents(std::round(1000 * kZwlToZwg * 0.5) / 100));
    EXPECT_EQ(cents(stored(tendai, "t1fune", 2)), cents(5));
    EXPECT_EQ(cents(stored(tendai, "t1func", 2)), cents(7.5));
    EXPECT_GT(stored(rudo, "t1stamt", 1), 100 * stored(rudo, "t1stamt", 2));
    const double salary = inZwg(tendai, "t1salary"), e = inZwg(tendai, "t1fune"), c = inZwg(tendai, "t1func");
    struct Case {
        int report;
        bool salaryBox, convertBox;
        QString line, totals;
    };
    const double me = inZwg(tendai, "t1medaide"), md = inZwg(tendai, "t1medaiddep"), mc = inZwg(tendai, "t1medaidc");
    const QString medaidWho = QStringList{tendai.trimmed(), text("qvmaster", "m1", tendai, "m1name"), text("qvmaster", "m1", tendai, "m1first"),
                                          QStringLiteral("CIM"), QStringLiteral("MA1"), QStringLiteral("01/06/1985")}
                                  .join(QLatin1Char(' '));
    const Case cases[] = {
        {25, true, false, who(tendai) + QLatin1Char(' ') + amounts({salary, e, c, e + c}), amounts({salary, e, c, e + c})},
        {96, false, false, who(rudo) + QLatin1Char(' ') + amounts({inZwg(rudo, "t1stamt"), inZwg(rudo, "t1nststamt")}),
         amounts({inZwg(rudo, "t1stamt"), inZwg(rudo, "t1nststamt")})},
        {93, false, true, medaidWho + QLatin1Char(' ') + amounts({me, md, mc, me + md + mc}), amounts({me, md, mc, me + md + mc})},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.report);
        CommonRunBoxes boxes;
        if (k.salaryBox)
            boxes.boxes.cmbsalary = QStringLiteral("Yes");
        if (k.convertBox)
            boxes.boxes.cmbusd = QStringLiteral("Yes");
        QString all;
        const QStringList got = run(k.report, QStringLiteral("P"), &all, boxes);
        EXPECT_EQ(got, (QStringList{k.line, QStringLiteral("Pay Point Totals ") + k.totals, QStringLiteral("Company Totals ") + k.totals}))
            << all.toStdString();
        if (k.report == 93)
            EXPECT_TRUE(all.contains(QLatin1String("RTGS Amts converted to ZWG"))) << all.toStdString();
        QString again;
        EXPECT_EQ(run(k.report, QStringLiteral("P"), &again, boxes), got);
    }
}

// Report 6 of a deduction code, current and by period: a line of amount 0 is never listed, and
// the data module's deduction tables (which the pay run reads its deduction lines through) are
// left without a filter, so every line of every employee is still there after the report.
TEST_F(FuneralZwlYear, SpecificDeductionLeavesTheDeductionTablesWhole)
{
    ASSERT_FALSE(HasFatalFailure());
    // The history of code 30 the pay update posted, in each period's currency.
    EXPECT_GT(num(QStringLiteral("select coalesce(sum(y2amt), 0) from qvytddedn where y2comp = 'ABC' and y2number = ? and y2dedn = 30"), {tendai}), 0);
    ctx().dedncode = 30;
    QString all;
    const QStringList current = run(6, QStringLiteral("C"), &all);
    ASSERT_FALSE(current.isEmpty()) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("12.50"))) << all.toStdString();
    for (const QString& l : current)
        EXPECT_FALSE(l.contains(QLatin1String("Rudo"))) << all.toStdString();
    QString again;
    EXPECT_EQ(run(6, QStringLiteral("C"), &again), current);
    const QStringList range = run(6, QStringLiteral("P"), &all);
    ASSERT_FALSE(range.isEmpty()) << all.toStdString();
    for (const QString& l : range)
        EXPECT_FALSE(l.contains(QLatin1String("Rudo"))) << all.toStdString();
    for (Table* t : {&dm().qvlesstbl, &dm().qvytddedntbl})
        EXPECT_FALSE(t->filtered()) << t->filter().toStdString();
    Table& less = dm().qvlesstbl;
    less.ensureOpen();
    int lines = 0;
    for (less.first(); !less.eof(); less.next())
        if (less.field(QStringLiteral("l1comp")).asString().trimmed() == QLatin1String("ABC"))
            ++lines;
    EXPECT_EQ(lines, int(num(QStringLiteral("select count(*) from qvless where l1comp = 'ABC'"))));
    EXPECT_GE(lines, 3);
}

TEST(FuneralLayouts, TitlesAndColumns)
{
    EXPECT_EQ(ytdFuneralTitle(25), QStringLiteral("YTD Funeral Insurance Report"));
    EXPECT_EQ(ytdFuneralTitle(93), QStringLiteral("YTD Medical Aid Report"));
    EXPECT_EQ(ytdFuneralTitle(96), QStringLiteral("YTD Short Time Report"));
    auto heads = [](int r, bool salary, const char* usage) {
        QStringList h;
        for (const LayoutColumn& c : ytdFuneralColumns(r, salary, QLatin1String(usage), false))
            if (!c.mask.isEmpty())
                h << c.head2;
        return h.join(QLatin1Char('|'));
    };
    EXPECT_EQ(heads(25, false, "N"), QStringLiteral("Employee|Company|Total"));
    EXPECT_EQ(heads(25, true, "N"), QStringLiteral("Salary|Employee|Company|Total"));
    EXPECT_EQ(heads(96, true, "N"), QStringLiteral("ZWG Amount|US$ Amount"));
    EXPECT_EQ(heads(96, false, "Z"), QStringLiteral("ZWG Amount|US$ Amount"));
    EXPECT_EQ(heads(96, false, "Y"), QStringLiteral("US$ Amount"));
    EXPECT_EQ(heads(93, true, "N"), QStringLiteral("Employee|Dependants|Company|Total"));
    EXPECT_EQ(medAidCaption(false, {}, {}), QStringLiteral("Code 93  All Medical Aids"));
    EXPECT_EQ(medAid2024Title(QStringLiteral("A")), QStringLiteral("YTD US$ Medical Aid Contributions"));
    EXPECT_EQ(medAid2024Title(QStringLiteral("E")), QStringLiteral("YTD ZWG Medical Aid Contributions"));
    EXPECT_EQ(medAid2024Suffix(QStringLiteral("A"), QStringLiteral("No")), QStringLiteral(" in US$"));
    EXPECT_EQ(medAid2024Suffix(QStringLiteral("E"), QStringLiteral("Yes")), QStringLiteral(" - RTGS Amts converted to ZWG"));
    EXPECT_EQ(medAid2024Suffix(QStringLiteral("N"), QStringLiteral("No")), QStringLiteral(" - RTGS Amts Left as is"));
    EXPECT_EQ(medAidCaption(true, QStringLiteral("M01"), QStringLiteral("Cimas")), QStringLiteral("Code 93 Only M01 Cimas"));
}

} // namespace
