// The P6 certificates over the P6 rows the ITF16 run writes from what the pay run stored: a company
// made by the take-on run paying the local currency, two pay points, employees through their own
// routine (one of them O'Neil with a typographic apostrophe, the other paid a Christmas bonus),
// two periods paid by pay generation and closed by the pay update and a third generated, the
// year-to-date totals and the ITF16 run over the closed periods. A page per P6 row of the return
// (this company, its year code, the pay point and employee ranges) with his figures as the row
// holds them, then the totals page with their sums; the pay points' marks follow the rows.
#include "returns/zimra/zimrap6.h"
#include "common/formatting.h"
#include "reports/engine/reportrender.h"
#include "p6company.h"

#include <QDir>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::zimra;

namespace {

class Rt2P6Run : public P6ReturnCompany {
protected:
    QString second = QStringLiteral("  2");
    const QString oneil = QStringLiteral("    1"), banda = QStringLiteral("    2");
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnP6Company();
        if (HasFatalFailure())
            return;
        // The company's postal address as Company Details keeps it.
        exec(QStringLiteral("update qvcompany set c2addr1 = 'P O Box 1' where c2comp = 'ABC'"));
        // A second pay point as the Pay Points screen saves one (a code table row).
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1bank, p1branch, p1autocill) "
                            "select p1comp, ?, 'Mine', p1bank, p1branch, p1autocill from qvppt where p1comp = 'ABC' and p1ppt = ?"),
             {second, ppt});
        createEmployee(oneil, ppt, QStringLiteral("Rudo"), QStringLiteral("F"), QString::fromUtf8("O\u2019Neil"));
        setSalary(oneil, 20000, 0, QStringLiteral("m1pmethod = 'C', m1job = 'Clerk'"));
        createEmployee(banda, second, QStringLiteral("Tendai"), QStringLiteral("M"), QStringLiteral("Banda"));
        setSalary(banda, 15000, 0, QStringLiteral("m1pmethod = 'C', m1job = 'Miner'"));
        // A Christmas bonus (the take-on's code 4) each period for Banda.
        addEarning(banda, 1, 4, 500, 0, QStringLiteral("N"));
        exec(QStringLiteral("update qvmaster set m1idno = '63-123456A78' where m1comp = 'ABC' and m1number = ?"), {oneil});
        payHistory(2);
        if (HasFatalFailure())
            return;
        runP6Return(2);
        if (HasFatalFailure())
            return;
        copyReturnToYearBefore(QStringLiteral("Other Return"));
        // A second company's row under the same number and code: two companies in one file,
        // which no run makes (the take-on gives each company a database file of its own).
        exec(QStringLiteral("insert into qvp6 (p8comp, p8ppt, p8number, p8year, p8p6no, p8salary, p8paye, p8name) "
                            "values ('XYZ', ?, ?, ?, 1, 7777, 777, 'Other Company')"),
             {ppt, oneil, yearCode});
        dm().ibquorin.commit();
    }
    P6Options options() const
    {
        P6Options o;
        o.comp = QStringLiteral("ABC");
        o.year = historyYear;
        o.yearCode = yearCode;
        o.runDate = QStringLiteral("15/12/2026");
        o.runTime = QStringLiteral("10:00");
        return o;
    }
    double row(const QString& number, const char* column)
    {
        return num(QStringLiteral("select %1 from qvp6 where p8comp = 'ABC' and p8number = ? and p8year = ?").arg(QLatin1String(column)),
                   {number, yearCode});
    }
    static QString amount(double v) { return formatFloat(v, QStringLiteral("##,###,###,##0.00")); }
};

// A page per row of the return in pay point then number order, each with the employer, the
// employee's particulars and his figures as his row holds them (his pay of the closed periods);
// the totals page the sums of the rows. The other return's and the other company's rows never.
TEST_F(Rt2P6Run, APagePerRowThenTheTotals)
{
    ASSERT_FALSE(HasFatalFailure());
    const P6Result r = buildP6Certificates(dm().ibquorin, options());
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.certificates, 2);
    ASSERT_EQ(r.document.pages.size(), 3u);
    double salaries = 0, paye = 0, bonuses = 0;
    ASSERT_GT(row(banda, "p8bonus"), 0) << "Banda's bonus on his row";
    EXPECT_EQ(cents(row(oneil, "p8bonus")), 0);
    for (const auto& [page, number] : {std::pair{0, oneil}, std::pair{1, banda}}) {
        SCOPED_TRACE(number.toStdString());
        const QStringList lines = rep::pageLines(r.document, page);
        const double salary = row(number, "p8salary"), tax = row(number, "p8paye");
        ASSERT_GT(salary, 0);
        // The pay of the closed periods is on his row.
        EXPECT_EQ(cents(salary), cents(num(QStringLiteral("select sum(t1salary) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ?"),
                                           {number, historyYear})));
        // The pay point and number as stored, the line's leading blanks not shown.
        const QString point = text("qvmaster", "m1", number, "m1ppt");
        for (const QString& l : {QStringLiteral("Employer's Name   Acme Trading"), QStringLiteral("Employer's TIN Number 2000123456"),
                                 QStringLiteral("Employee Number %1/%2").arg(point, number),
                                 QStringLiteral("Job Title ") + text("qvmaster", "m1", number, "m1job"),
                                 QStringLiteral("Salaries,Wages,Overtime ") + amount(salary), QStringLiteral("P.A.Y.E. ") + amount(tax),
                                 QStringLiteral("Bonus Including Non-taxed ") + amount(row(number, "p8bonus"))})
            EXPECT_TRUE(lines.contains(l)) << l.toStdString() << "\n" << lines.join('\n').toStdString();
        EXPECT_FALSE(lines.join('\n').contains(QLatin1String("Other Return")) || lines.join('\n').contains(QLatin1String("Other Company")))
            << lines.join('\n').toStdString();
        salaries += salary;
        paye += tax;
        bonuses += row(number, "p8bonus");
    }
    const QStringList first = rep::pageLines(r.document, 0);
    EXPECT_TRUE(first.contains(QString::fromUtf8("Employee's Name O\u2019Neil"))) << first.join('\n').toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("I.D. Number 63-123456A78"))) << first.join('\n').toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Earnings and Deductions for the Year Ended 31st December %1").arg(historyYear)))
        << first.join('\n').toStdString();
    const QStringList totals = rep::pageLines(r.document, 2);
    for (const QString& l : {QStringLiteral("P6 Totals"), QStringLiteral("Employer's BP Number 200012"), QStringLiteral("Employer's Address P O Box 1"),
                             QStringLiteral("Salaries,Wages,Overtime ") + amount(salaries), QStringLiteral("P.A.Y.E. ") + amount(paye),
                             QStringLiteral("Bonus Including Non-taxed ") + amount(bonuses)})
        EXPECT_TRUE(totals.contains(l)) << l.toStdString() << "\n" << totals.join('\n').toStdString();
    EXPECT_FALSE(totals.join('\n').contains(amount(7777))) << totals.join('\n').toStdString();
}

// A pay point's certificates alone, under its own name as the employer; an employee range that
// holds no row of the pay point gives the totals page alone.
TEST_F(Rt2P6Run, RangesAndTheEmployerOfAPayPoint)
{
    ASSERT_FALSE(HasFatalFailure());
    P6Options o = options();
    o.fromPpt = o.toPpt = second;
    o.payPointAsEmployer = true;
    const P6Result r = buildP6Certificates(dm().ibquorin, o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.certificates, 1);
    const QStringList lines = rep::pageLines(r.document, 0);
    EXPECT_TRUE(lines.contains(QStringLiteral("Employer's Name   Mine"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Salaries,Wages,Overtime ") + amount(row(banda, "p8salary")))) << lines.join('\n').toStdString();
    o.fromPpt = o.toPpt = ppt;
    o.fromEmployee = o.toEmployee = banda;
    const P6Result none = buildP6Certificates(dm().ibquorin, o);
    EXPECT_EQ(none.certificates, 0);
    EXPECT_EQ(none.document.pages.size(), 1u);
}

// The pay points' marks: "Y" for a pay point with P6 rows, "N" without; a blank BP number takes
// the company's client number, a set one stays; the other company's pay points are left alone.
TEST_F(Rt2P6Run, PayPointMarks)
{
    ASSERT_FALSE(HasFatalFailure());
    // A third pay point without employees, its BP number and mark as the Pay Points screen saves them.
    exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1bpno, p1print) values ('ABC', '  3', 'Farm', ' 777 ', 'Y')"));
    exec(QStringLiteral("update qvppt set p1bpno = '   ' where p1comp = 'ABC' and p1ppt = ?"), {second});
    // The other company's pay point: two companies in one file.
    exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1print) values ('XYZ', ?, 'Other', 'Y')"), {second});
    markP6PayPoints(dm().ibquorin, QStringLiteral("ABC"));
    auto mark = [&](const char* comp, const QString& point) {
        return scalar(QStringLiteral("select p1print || '|' || trim(coalesce(p1bpno, '')) from qvppt where p1comp = ? and p1ppt = ?"),
                      {QString::fromLatin1(comp), point})
            .toString();
    };
    EXPECT_EQ(mark("ABC", second), QStringLiteral("Y|200012"));
    EXPECT_EQ(mark("ABC", QStringLiteral("  3")), QStringLiteral("N|777"));
    EXPECT_TRUE(mark("ABC", ppt).startsWith(QStringLiteral("Y|"))) << mark("ABC", ppt).toStdString();
    EXPECT_EQ(mark("XYZ", second), QStringLiteral("Y|"));
}

} // namespace
