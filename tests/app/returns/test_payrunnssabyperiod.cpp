// The NSSA report by period over what the pay run stored: a company made by the take-on run, its
// employees made through their own routine at two pay points and of two councils (one an
// employment type the report leaves out), period 1 paid in the local currency, period 2 in US$
// only at a cross rate of 20 and period 3 in the local currency again, each paid by pay generation
// and closed by the pay update, period 4 generated. Each line over periods 1 and 2 is its
// employee's stored history, the US$ period at its own rate; the work rows, the pay points' WCIF
// totals and counts hold the lines' figures; the printed pay-point and company totals are the sums
// of the lines; run twice, the same text.
#include "common/amounts.h"
#include "common/startup.h"
#include "employees/currentemployee.h"
#include "reports/engine/reportrender.h"
#include "returns/nssa/nssabyperiod.h"
#include "support/payruncompany.h"

#include <QLocale>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace qv;

namespace {

struct RtnBpStaff {
    const char* number;
    const char* surname;
    bool secondPoint;
    bool secondCouncil;
    const char* type;
    double zwg;   // the local salary; a twenty-fifth of it in the US$ period
};
// Banda's employment type "N" keeps him off the report.
const RtnBpStaff kRtnBpStaff[] = {
    {"    1", "Moyo", false, false, "P", 10000}, {"    2", "Dube", true, false, "P", 8000},
    {"    3", "Ncube", false, true, "P", 12000}, {"    4", "Banda", false, false, "N", 9000},
    {"    5", "Phiri", true, false, "P", 7000},
};
const char* const kRtnBpSecondPoint = "  2";
const char* const kRtnBpSecondCouncil = "T02";

long long rtnBpCents(long double v) { return std::llround(v * 100); }
QString rtnBpAmount(long double v) { return QLocale(QLocale::English).toString(double(v), 'f', 2); }

class PayRunNssaByPeriod : public qvtest::PayRunCompany<> {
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
        // The councils' WCIF rates as the NEC screen saves them: the company's at 1.5 %, a second
        // council at 2 %.
        exec(QStringLiteral("update qvnec set n2wcif = 1.5 where n2nec = ?"), {council});
        exec(QStringLiteral("update or insert into qvnec (n2nec, n2name, n2wcif) values (?, 'Transport', 2) matching (n2nec)"),
             {QString::fromLatin1(kRtnBpSecondCouncil)});
        // A second pay point as the Pay Points screen saves one (a code table row).
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1bank, p1branch, p1autocill) "
                            "select p1comp, ?, 'Mine', p1bank, p1branch, p1autocill from qvppt where p1comp = 'ABC' and p1ppt = ?"),
             {QString::fromLatin1(kRtnBpSecondPoint), ppt});
        for (const RtnBpStaff& s : kRtnBpStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, s.secondPoint ? QString::fromLatin1(kRtnBpSecondPoint) : ppt, QString(), QStringLiteral("M"),
                           QString::fromLatin1(s.surname));
            setSalary(number, s.zwg, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1nssano = 'N") + number.trimmed() + QLatin1Char('\''));
            if (s.secondCouncil)
                // The council as the employee screen saves it.
                exec(QStringLiteral("update qvmaster set m1nec = ? where m1comp = 'ABC' and m1number = ?"),
                     {QString::fromLatin1(kRtnBpSecondCouncil), number});
            // The employment type as Personal Details keeps it, on the personal row its routine makes.
            ctx().m1number = number;
            e57personalrec();
            exec(QStringLiteral("update qvpersonal set p6etype = ? where p6comp = 'ABC' and p6number = ?"), {QString::fromLatin1(s.type), number});
        }
        dm().ibquorin.commit();
        payHistory(3, {QStringLiteral("20"), QStringLiteral("25")}, [this](int closed) {
            if (closed == 1) {
                setCurrencyMode(QStringLiteral("A"));
                for (const RtnBpStaff& s : kRtnBpStaff)
                    setSalary(QString::fromLatin1(s.number), s.zwg / 25, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            }
            if (closed == 2) {
                setCurrencyMode(QStringLiteral("N"));
                for (const RtnBpStaff& s : kRtnBpStaff)
                    setSalary(QString::fromLatin1(s.number), s.zwg, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            }
            dm().ibquorin.commit();
        });
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3}));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    nssa::ByPeriodOptions options(bool toUsd = false)
    {
        nssa::ByPeriodOptions o;
        o.comp = QStringLiteral("ABC");
        o.companyMode = ctx().p7flag122;
        o.year = historyYear;
        o.fromPeriod = 1;
        o.toPeriod = 2;
        o.companyCouncil = council;
        o.toUsd = toUsd;
        return o;
    }
    QString modeOf(int period)
    {
        return scalar(QStringLiteral("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                      {historyYear, period})
            .toString()
            .trimmed();
    }
    double rateOf(int period)
    {
        return num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {historyYear, period});
    }

    struct Stored {
        long double wcifSalary = 0, insurable = 0, employee = 0, employer = 0;
    };
    // The employee's history over periods 1 and 2: the WCIF base (net salary and back pay), the
    // insurable earnings and the two NSSA shares of the US$ period at its rate (in a US$ report
    // those of the local period divided by its rate instead).
    Stored stored(const QString& number, bool toUsd = false)
    {
        Stored s;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1period, t1netsal + t1backpaysal, t1nssai, t1nssae, t1nssac from qvtran "
                                                        "where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period between 1 and 2"),
                                         {number, historyYear});
        while (q.next()) {
            const int p = q.value(0).toInt();
            const bool usdPeriod = modeOf(p) == QLatin1String("A");
            const auto conv = [&](long double v) {
                if (toUsd)
                    return usdPeriod ? v : b05frate(v, rateOf(p));
                return usdPeriod ? b04nstamt(v, rateOf(p)) : v;
            };
            s.wcifSalary += conv(q.value(1).toDouble());
            s.insurable += conv(q.value(2).toDouble());
            s.employee += conv(q.value(3).toDouble());
            s.employer += conv(q.value(4).toDouble());
        }
        return s;
    }
    static QString printedText(const nssa::ByPeriodResult& r, bool totalsOnly = false, bool usd = false)
    {
        nssa::Tqvqgnssaform form;
        nssa::ByPeriodCaptions cap;
        cap.company = QStringLiteral("ABC Acme Trading");
        cap.totalsOnly = totalsOnly;
        cap.usd = usd;
        form.build(r, cap);
        const rep::Document doc = rep::render(*form.QuickRep1);
        QStringList all;
        for (int p = 0; p < int(doc.pages.size()); ++p)
            all << rep::pageLines(doc, p);
        return all.join('\n');
    }
};

// Each line is its employee's stored history over the range, the US$ period's WCIF salary,
// insurable earnings and contributions at its rate of 20, the WCIF at his council's rate; Banda (type "N") is not on it. The work rows hold the lines, the pay
// points their WCIF (each council's salary at its rate) and counts, and the printed pay-point and
// company totals are the sums of the lines; run twice, the same text.
TEST_F(PayRunNssaByPeriod, EachLineIsTheStoredHistoryAndTheTotalsTheirSums)
{
    ASSERT_EQ(modeOf(1), QStringLiteral("N"));
    ASSERT_EQ(modeOf(2), QStringLiteral("A"));
    ASSERT_EQ(rtnBpCents(rateOf(2)), 2000);
    const nssa::ByPeriodResult r = nssa::runNssaByPeriod(dm().ibquorin, options());
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    ASSERT_EQ(r.lines.size(), 4u);
    std::map<QString, long double> pptSalary[2], pptNssa, pptWcif;
    std::map<QString, int> pptCount;
    long double companyNssa = 0, companySalary = 0, companyInsurable = 0;
    for (const nssa::ByPeriodLine& l : r.lines) {
        const QString number = l.number.rightJustified(5, QLatin1Char(' '));
        SCOPED_TRACE(number.toStdString());
        EXPECT_NE(number, QStringLiteral("    4"));
        const Stored s = stored(number);
        ASSERT_GT(rtnBpCents(s.employee), 0);
        EXPECT_EQ(rtnBpCents(l.wcifSalary), rtnBpCents(s.wcifSalary));
        EXPECT_EQ(rtnBpCents(l.insurable), rtnBpCents(s.insurable));
        EXPECT_EQ(rtnBpCents(l.employeeNssa), rtnBpCents(s.employee));
        EXPECT_EQ(rtnBpCents(l.employerNssa), rtnBpCents(s.employer));
        const bool second = l.council == QLatin1String(kRtnBpSecondCouncil);
        const long double percent = second ? 2 : 1.5L;
        EXPECT_EQ(rtnBpCents(l.wcif), std::llround(double(s.wcifSalary * percent)));
        // The work row of the line.
        QSqlQuery w = dm().ibquorin.exec(QStringLiteral("select y10a1amt, y10a1qty, y10a2amt, y10a2qty, y10d1amt, y10d2amt from qvytdtotals "
                                                        "where y10comp = 'ABC' and y10number = ?"),
                                         {number});
        ASSERT_TRUE(w.next());
        const long double figures[] = {l.wcifSalary, l.insurable, l.employeeNssa, l.employerNssa, l.employeeNssa + l.employerNssa, l.wcif};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(rtnBpCents(w.value(i).toDouble()), rtnBpCents(figures[i])) << i;
        EXPECT_FALSE(w.next());
        pptSalary[second ? 1 : 0][l.ppt] += l.wcifSalary;
        pptNssa[l.ppt] += l.employeeNssa + l.employerNssa;
        ++pptCount[l.ppt];
        companyNssa += l.employeeNssa + l.employerNssa;
        companySalary += l.wcifSalary;
        companyInsurable += l.insurable;
    }
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvytdtotals where y10comp = 'ABC'")), 4.0);
    // The pay points' stored WCIF and counts: each council's WCIF salary at its own rate.
    long double companyWcif = 0;
    for (const QString& point : {ppt, QString::fromLatin1(kRtnBpSecondPoint)}) {
        SCOPED_TRACE(point.toStdString());
        const QString key = point.trimmed();
        ASSERT_GT(pptCount[key], 0);
        const long double wcif = b10cents(pptSalary[0][key] * 1.5L / 100) + b10cents(pptSalary[1][key] * 2 / 100);
        companyWcif += wcif;
        QSqlQuery p = dm().ibquorin.exec(QStringLiteral("select p1print, p1count1, p1count2, p1total1, p1total2 from qvppt "
                                                        "where p1comp = 'ABC' and p1ppt = ?"),
                                         {point});
        ASSERT_TRUE(p.next());
        EXPECT_EQ(p.value(0).toString().trimmed(), QStringLiteral("Y"));
        EXPECT_EQ(p.value(1).toInt(), pptCount[key]);
        EXPECT_EQ(p.value(2).toInt(), pptCount[key]);
        EXPECT_EQ(rtnBpCents(p.value(3).toDouble()), rtnBpCents(wcif));
        EXPECT_EQ(rtnBpCents(p.value(4).toDouble()), rtnBpCents(pptSalary[0][key] + pptSalary[1][key]));
    }
    EXPECT_EQ(rtnBpCents(r.companyWcif), rtnBpCents(companyWcif));
    EXPECT_EQ(r.councils, (std::vector<QString>{council.toUpper(), QString::fromLatin1(kRtnBpSecondCouncil)}));
    // The history is only read: t1insure as the pay update stored it.
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1insure is distinct from t1nssai")), 0.0);
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y'")), 4.0);
    EXPECT_EQ(scalar(QStringLiteral("select q1flag52 from qvquest where q1comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"));

    // Printed: the company totals are the sums of the lines; the first pay point's its own lines'.
    const QString text = printedText(r);
    const QString companyLine = QStringLiteral("Company Totals %1 %2 ").arg(rtnBpAmount(companySalary), rtnBpAmount(companyInsurable));
    EXPECT_TRUE(text.contains(companyLine)) << companyLine.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(rtnBpAmount(companyNssa))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Pay Point Totals %1 ").arg(rtnBpAmount(pptSalary[0][ppt.trimmed()] + pptSalary[1][ppt.trimmed()]))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Employees Paying NSSA 4"))) << text.toStdString();
    // "Print Totals Only": no employee lines, the same company totals.
    const QString totals = printedText(r, true);
    EXPECT_TRUE(totals.contains(QStringLiteral("Only Totals Printed"))) << totals.toStdString();
    EXPECT_FALSE(totals.contains(QStringLiteral("Moyo"))) << totals.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Moyo"))) << text.toStdString();
    EXPECT_TRUE(totals.contains(QStringLiteral("Company Totals")) && totals.contains(rtnBpAmount(companyNssa))) << totals.toStdString();
    // Run again: the same text.
    const nssa::ByPeriodResult again = nssa::runNssaByPeriod(dm().ibquorin, options());
    ASSERT_TRUE(again.ok) << again.failure.toStdString();
    EXPECT_EQ(printedText(again), text);

    // A specific council only: its one employee, the work rows his alone; the council is compared
    // without regard to case.
    nssa::ByPeriodOptions only = options();
    only.chosenCouncil = QString::fromLatin1(kRtnBpSecondCouncil).toLower();
    const nssa::ByPeriodResult one = nssa::runNssaByPeriod(dm().ibquorin, only);
    ASSERT_TRUE(one.ok) << one.failure.toStdString();
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_EQ(one.lines[0].number, QStringLiteral("3"));
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvytdtotals where y10comp = 'ABC'")), 1.0);
}

// "Convert Amts to US$": the local period divided by its rate of 25 (its insurable earnings too),
// the US$ period as it is; the
// pay points' first running total holds their US$ WCIF salary, and a local run sets it back to 0.
TEST_F(PayRunNssaByPeriod, AmountsConvertedToUsd)
{
    const nssa::ByPeriodResult r = nssa::runNssaByPeriod(dm().ibquorin, options(true));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    ASSERT_EQ(r.lines.size(), 4u);
    std::map<QString, long double> pptSalary;
    for (const nssa::ByPeriodLine& l : r.lines) {
        const QString number = l.number.rightJustified(5, QLatin1Char(' '));
        SCOPED_TRACE(number.toStdString());
        const Stored s = stored(number, true);
        EXPECT_EQ(rtnBpCents(l.wcifSalary), rtnBpCents(s.wcifSalary));
        EXPECT_EQ(rtnBpCents(l.employeeNssa), rtnBpCents(s.employee));
        EXPECT_EQ(rtnBpCents(l.employerNssa), rtnBpCents(s.employer));
        EXPECT_EQ(rtnBpCents(l.insurable), rtnBpCents(s.insurable));
        // In US$ the salary is below the local one.
        EXPECT_LT(rtnBpCents(l.wcifSalary), rtnBpCents(stored(number).wcifSalary));
        pptSalary[l.ppt] += l.wcifSalary;
    }
    for (const QString& point : {ppt, QString::fromLatin1(kRtnBpSecondPoint)})
        EXPECT_EQ(rtnBpCents(num(QStringLiteral("select p1btotal1 from qvppt where p1comp = 'ABC' and p1ppt = ?"), {point})),
                  rtnBpCents(pptSalary[point.trimmed()]))
            << point.toStdString();
    EXPECT_TRUE(printedText(r, false, true).contains(QStringLiteral("Amounts in US$")));
    // A local run: no US$ total is left behind.
    ASSERT_TRUE(nssa::runNssaByPeriod(dm().ibquorin, options()).ok);
    EXPECT_EQ(rtnBpCents(num(QStringLiteral("select sum(p1btotal1) from qvppt where p1comp = 'ABC'"))), 0);
    // A local period without its rate stops a US$ run, naming the first employee, and the work
    // rows stay as the local run left them. Each period here was started at its rate: a calendar
    // row without its rate is written here.
    dm().ibquorin.commit();
    const double rows = num(QStringLiteral("select sum(y10a1amt) from qvytdtotals where y10comp = 'ABC'"));
    exec(QStringLiteral("update qvcodates set c3crossrate = 0 where c3comp = 'ABC' and c3year = ? and c3period = 1"), {historyYear});
    const nssa::ByPeriodResult stopped = nssa::runNssaByPeriod(dm().ibquorin, options(true));
    EXPECT_FALSE(stopped.ok);
    EXPECT_TRUE(stopped.failure.contains(QStringLiteral("Employee 1, period 1"))) << stopped.failure.toStdString();
    EXPECT_EQ(rtnBpCents(num(QStringLiteral("select sum(y10a1amt) from qvytdtotals where y10comp = 'ABC'"))), rtnBpCents(rows));
}

// A council without its record (the employee's code as the employee screen saved it, no NEC row)
// is named, its employee listed with no WCIF, not passed over in silence.
TEST_F(PayRunNssaByPeriod, CouncilWithoutItsRecordIsNamed)
{
    exec(QStringLiteral("update qvmaster set m1nec = 'ZZ9' where m1comp = 'ABC' and m1number = '    5'"));
    const nssa::ByPeriodResult r = nssa::runNssaByPeriod(dm().ibquorin, options());
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.missingCouncils, QStringList{QStringLiteral("ZZ9")});
    EXPECT_EQ(r.councils, (std::vector<QString>{council.toUpper(), QString::fromLatin1(kRtnBpSecondCouncil), QStringLiteral("ZZ9")}));
    ASSERT_EQ(r.lines.size(), 4u);
    for (const nssa::ByPeriodLine& l : r.lines)
        if (l.number == QLatin1String("5")) {
            EXPECT_GT(rtnBpCents(l.wcifSalary), 0);
            EXPECT_EQ(rtnBpCents(l.wcif), 0);
        }
}

// A second company's employees of the same numbers, their history, work rows, print rows and pay
// point: the take-on run makes one company, so two companies in one file are written here. They are
// never read, and nothing of theirs is written.
TEST_F(PayRunNssaByPeriod, SecondCompanyWithTheSameNumbersIsNeverReadNorWritten)
{
    const nssa::ByPeriodResult before = nssa::runNssaByPeriod(dm().ibquorin, options());
    ASSERT_TRUE(before.ok) << before.failure.toStdString();
    const QString text = printedText(before);
    exec(QStringLiteral("insert into qvquest (q1comp, q1seq, q1flag52) values ('B01', '0', 'A')"));
    exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1total1) values ('B01', ?, 'Pay point', 99)"), {ppt});
    exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1nec) values ('B01', '    1', ?, 'Zulu', 'Extra', ?)"),
         {ppt, council});
    exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number) values ('B01', ?, '    1')"), {ppt});
    // Two companies in one file: the second company's history row of the same number and period.
    exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1netsal, t1nssai, t1nssae, t1nssac, t1insure) "
                        "values ('B01', '    1', ?, 1, 5000, 5000, 200, 200, 5000)"),
         {historyYear});
    // Two companies in one file: the second company's work row of an earlier run.
    exec(QStringLiteral("insert into qvytdtotals (y10comp, y10number, y10seq, y10a1amt) values ('B01', '   99', 1, 5)"));
    dm().ibquorin.commit();
    const nssa::ByPeriodResult r = nssa::runNssaByPeriod(dm().ibquorin, options());
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(printedText(r), text);
    EXPECT_FALSE(text.contains(QStringLiteral("Zulu")));
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvytdtotals where y10comp = 'B01' and y10number = '   99'")), 1.0);
    EXPECT_EQ(scalar(QStringLiteral("select q1flag52 from qvquest where q1comp = 'B01'")).toString().trimmed(), QStringLiteral("A"));
    EXPECT_EQ(rtnBpCents(num(QStringLiteral("select sum(p1total1) from qvppt where p1comp = 'B01'"))), 9900);
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvpmaster where p5comp = 'B01' and p5fmedaid = 'Y'")), 0.0);
}

// A run that stops leaves the work rows, the ITF16 mark, the print rows and the pay points' totals
// as they were: a US$ period without its rate, a work row the database refuses, a sixth council.
TEST_F(PayRunNssaByPeriod, StoppedRunsLeaveEverythingAsItWas)
{
    ASSERT_TRUE(nssa::runNssaByPeriod(dm().ibquorin, options()).ok);
    dm().ibquorin.commit();
    const auto snapshot = [&] {
        QStringList out;
        for (const char* sql : {"select count(*) || '/' || coalesce(sum(y10a1amt), 0) from qvytdtotals where y10comp = 'ABC'",
                                "select q1flag52 from qvquest where q1comp = 'ABC'",
                                "select count(*) from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y'",
                                "select coalesce(sum(p1total1), 0) || '/' || coalesce(sum(p1count1), 0) from qvppt where p1comp = 'ABC'"})
            out << scalar(QString::fromLatin1(sql)).toString().trimmed();
        return out;
    };
    // The marks and totals of a run before, set apart from the one just run.
    exec(QStringLiteral("update qvquest set q1flag52 = 'A' where q1comp = 'ABC'"));
    dm().ibquorin.commit();
    const QStringList before = snapshot();
    const struct {
        const char* what;
        std::function<void()> spoil, mend;
        const char* message;
    } cases[] = {
        {"rate 0",
         [&] {
             // Each period here was started at its rate: a calendar row without its rate is written here.
             exec(QStringLiteral("update qvcodates set c3crossrate = 0 where c3comp = 'ABC' and c3year = ? and c3period = 2"), {historyYear});
         },
         [&] { exec(QStringLiteral("update qvcodates set c3crossrate = 20 where c3comp = 'ABC' and c3year = ? and c3period = 2"), {historyYear}); },
         "period 2"},
        {"write refused at the second employee",
         [&] {
             exec(QStringLiteral("create exception rtn_bp_refused 'refused'"));
             dm().ibquorin.commit();
             exec(QStringLiteral("create trigger rtn_bp_refuse for qvytdtotals before insert as begin "
                                 "if (new.y10number = '    3') then exception rtn_bp_refused; end"));
             dm().ibquorin.commit();
         },
         [&] {
             exec(QStringLiteral("drop trigger rtn_bp_refuse"));
             dm().ibquorin.commit();
         },
         "refused"},
        {"sixth council",
         [&] {
             // Five more councils as the NEC screen saves them, each employee of one of them as the
             // employee screen saves it, Banda's employment type permanent as Personal Details keeps
             // it: with the company's own council, six.
             exec(QStringLiteral("update qvpersonal set p6etype = 'P' where p6comp = 'ABC' and p6number = '    4'"));
             for (int i = 1; i <= 5; ++i) {
                 const QString code = QStringLiteral("X%1").arg(i);
                 exec(QStringLiteral("update or insert into qvnec (n2nec, n2name, n2wcif) values (?, 'Other', 1) matching (n2nec)"), {code});
                 exec(QStringLiteral("update qvmaster set m1nec = ? where m1comp = 'ABC' and m1number = ?"), {code, QStringLiteral("    %1").arg(i)});
             }
             dm().ibquorin.commit();
         },
         [] {},
         "sixth council"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        k.spoil();
        const nssa::ByPeriodResult r = nssa::runNssaByPeriod(dm().ibquorin, options());
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.failure.contains(QString::fromLatin1(k.message))) << r.failure.toStdString();
        EXPECT_EQ(snapshot(), before);
        k.mend();
    }
}

} // namespace
