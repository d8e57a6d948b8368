// The payslip layouts beside the bordered family over what the pay run stored for a company paying
// in the local currency: a company made by the take-on run, an employee with a housing allowance
// and a deduction, one with a deduction, one on his salary alone, one absent and one the run pays
// nothing; the period generated. The mini, small, blank, analysis and cost-centre payslips print
// each employee the run paid once and nobody else, with the figures the run stored; the small
// payslip the small kind alone; the cost-centre payslip the list the run left; the percentage-of-
// net payslip; the twenty-allowance payslip of a company paying in US$ alone with its AIDS levy
// apart or within the PAYE; the Excel payslip sheet byte for byte.
#include "common/sharedvars.h"
#include "employees/financialdetails.h"
#include "payroll/oldpay/oldpaygen.h"
#include "reports/payslips/excelpayslip.h"
#include "reports/payslips/payslips.h"
#include "reports/pdftext.h"
#include "platform/folders.h"
#include "support/payruncompany.h"
#include "taxablecodes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

QString qpxAmount(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }

QString qpxWhole(const QString& pdf)
{
    QString all;
    for (int p = 1; p <= qvtest::pdfPageCount(pdf); ++p) all += qvtest::pdfPageLines(pdf, p).join(QLatin1Char('\n')) + QStringLiteral("\n----\n");
    return all;
}

// A text as stored, without the padding after it.
QString qpxKept(QString s)
{
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}

int qpxOccurrences(const QString& text, const QString& word)
{
    return int(text.count(QRegularExpression(QStringLiteral("\\b") + QRegularExpression::escape(word) + QStringLiteral("\\b"))));
}

// Each name of `names` printed `times` times, a whole word.
void qpxExpectPrinted(const QString& printed, std::initializer_list<const char*> names, int times)
{
    for (const char* who : names) EXPECT_EQ(qpxOccurrences(printed, QString::fromLatin1(who)), times) << who << "\n" << printed.toStdString();
}

// The tables of the period a payslip reads, each with its money columns.
const std::pair<const char*, QStringList> kQpxSecondCompanyRows[] = {
    {"QVPPT", {}},
    {"QVMONEY", {}},
    {"QVMASTER", {QStringLiteral("M1GROSS"), QStringLiteral("M1NET")}},
    {"QVPMASTER", {QStringLiteral("P5GROSS"), QStringLiteral("P5NET")}},
    {"QVMTD", {QStringLiteral("M3NET"), QStringLiteral("M3GROSS"), QStringLiteral("M3PRGROSS"), QStringLiteral("M3PAYE"), QStringLiteral("M3EARNINGS")}},
    {"QVPAYALLOW", {QStringLiteral("P3AMT1"), QStringLiteral("P3AMT2")}},
    {"QVPAYDEDN", {QStringLiteral("P4AMT1"), QStringLiteral("P4AMT2"), QStringLiteral("P4AMT3")}},
    {"QVPAYLINE", {QStringLiteral("P7AMT1"), QStringLiteral("P7DAMT1"), QStringLiteral("P7DAMT2")}},
    {"QVCOTOTS", {QStringLiteral("C7NET"), QStringLiteral("C7GROSS"), QStringLiteral("C7PAYEAMT")}},
};

template <class Base>
class QpxRun : public qvtest::PayRunCompany<Base> {
public:
    // The text of each employee's payslip: from his "Employee No." line to the next one's.
    static QStringList slipSegments(const QString& printed)
    {
        QStringList parts = printed.split(QStringLiteral("Employee No."));
        if (!parts.isEmpty()) parts.removeFirst();
        return parts;
    }

protected:
    using Run = qvtest::PayRunCompany<Base>;
    // The take-on company in payment currency `mode`, `layout` stored as the Payslips screen
    // stores the layout of its last run (the run prepares each employee's payslip kind by it).
    // A failure fails the test.
    void company(const QString& mode, const QString& layout)
    {
        this->takeOnCompany();
        if (::testing::Test::HasFatalFailure())
            return;
        this->setCurrencyMode(mode);
        if (::testing::Test::HasFatalFailure())
            return;
        Run::exec(QStringLiteral("update qvparam set p7flag68 = ? where p7comp = 'ABC'"), {layout});
    }
    void staff(const QString& number, const QString& surname, double salary, double usd = 0,
               const QString& more = QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"))
    {
        this->createEmployee(number, this->ppt, QString(), QStringLiteral("M"), surname);
        Run::setSalary(number, salary, usd, more);
    }

    // The run's payslips of layout `layout` as the Payslips screen asks for them, every employee;
    // `more` sets further options before the run. The PDF's text, its pages closed by "----".
    QString slips(const QString& layout, const std::function<void()>& more = {})
    {
        Context& c = ctx();
        c.printmode = QStringLiteral("F");
        c.pdffolder = QDir(qv::filesFolder()).filePath(QStringLiteral("pdf"));
        QDir().mkpath(c.pdffolder);
        resetPayslipRequest();
        loadStoredPayslipOptions();
        payslipreq().earlychoice = QStringLiteral("A");
        payslipreq().typeletter = layout;
        if (more)
            more();
        this->dialogs->clear();
        if (nothingToPrint) {
            // A run with no one to print says so and writes no payslip.
            EXPECT_FALSE(b67preview());
            EXPECT_TRUE(this->dialogs->texts().contains(QStringLiteral("Nothing to Print"))) << this->dialogs->texts().join(QLatin1Char('|')).toStdString();
            return QString();
        }
        EXPECT_TRUE(b67preview()) << this->dialogs->texts().join(QLatin1Char('|')).toStdString();
        return qpxWhole(payslipreq().pdffile);
    }
    bool nothingToPrint = false;

    // Two companies in one file: the run's rows of the period copied as another company's, with
    // the same employee numbers, names and pay point and its money seven times as large, so that
    // a payslip straying into the other company shows it. A failure fails the test.
    void secondCompany()
    {
        for (const auto& [table, scaled] : kQpxSecondCompanyRows) {
            Run::copyToSecondCompany(table, scaled, 7);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }

    static QString pmaster(const QString& number, const char* name)
    {
        return Run::scalar(QStringLiteral("select %1 from qvpmaster where p5comp = 'ABC' and p5number = ?").arg(QLatin1String(name)), {number})
            .toString()
            .trimmed();
    }
    static double mtd(const QString& number, const char* name) { return Run::money("qvmtd", "m3", number, name); }
    // A field of the company row the run stored for the current period.
    static double companyRow(const char* name)
    {
        return Run::num(QStringLiteral("select %1 from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?")
                            .arg(QLatin1String(name)),
                        {ctx().c2taxyear, ctx().c2period});
    }
    static long long storedSum()
    {
        return Run::cents(Run::num(QStringLiteral("select sum(m3net + m3nstnet + m3gross + m3paye) from qvmtd where m3comp = 'ABC'")));
    }
};

// ---- a company paying in the local currency ------------------------------------------------------

const QString kQpxHoused = QStringLiteral("    1");    // a housing allowance and a deduction
const QString kQpxShopper = QStringLiteral("    2");   // a deduction
const QString kQpxPlain = QStringLiteral("    3");     // his salary alone
const QString kQpxAbsent = QStringLiteral("    4");    // absent this period: the run pays him nothing
const QString kQpxNothing = QStringLiteral("    5");   // no salary, no line: the run pays him nothing
constexpr int kQpxHousing = 14;
constexpr int kQpxCanteen = 6;

struct QpxStaff {
    const QString* number;
    const char* surname;
    double salary;
};
const QpxStaff kQpxLocalStaff[] = {
    {&kQpxHoused, "Moyo", 22000}, {&kQpxShopper, "Dube", 19000}, {&kQpxPlain, "Ncube", 17000},
    {&kQpxAbsent, "Mutasa", 15000}, {&kQpxNothing, "Chari", 0},
};

// The local-currency company; the layout of its last run "Y" (small) or "B" (bordered); the period
// generated. A failure fails the test.
template <class Base>
class QpxLocalRun : public QpxRun<Base> {
protected:
    void makeLocal(const QString& layout)
    {
        this->company(QStringLiteral("N"), layout);
        if (::testing::Test::HasFatalFailure())
            return;
        for (const QpxStaff& s : kQpxLocalStaff) this->staff(*s.number, QString::fromLatin1(s.surname), s.salary);
        this->addEarning(kQpxHoused, 1, kQpxHousing, 1500.25, 0, QStringLiteral("N"));
        this->addDeduction(kQpxHoused, 1, kQpxCanteen, 200, QStringLiteral("N"));
        this->addDeduction(kQpxShopper, 1, kQpxCanteen, 75.5, QStringLiteral("N"));
        // Absent this month, as the employee screen keeps the mark.
        this->exec(QStringLiteral("update qvmaster set m1absent = 'Y' where m1comp = 'ABC' and m1number = ?"), {kQpxAbsent});
        this->payHistory(0);
    }
};

class QpxLocal : public QpxLocalRun<::testing::TestWithParam<const char*>> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        makeLocal(QString::fromLatin1(GetParam()));
        if (HasFatalFailure())
            return;
        secondCompany();
    }
};

// Each layout prints each employee the run paid once and the absent one and the one paid nothing
// not at all, with the gross and the net the run stored for him, and the housing allowance and the
// deduction where the run prepared his lines for the layout's kind (the mini, small and analysis
// layouts those of the small kind, the blank and cost-centre layouts those of the bordered kind);
// the small layout takes the small kind only. The same text run twice; no stored figure changed.
TEST_P(QpxLocal, EachLayoutPrintsEveryPaidEmployeeOnceWithHisStoredFigures)
{
    ASSERT_EQ(ctx().p7flag122, QStringLiteral("N"));
    for (const QString* unpaid : {&kQpxAbsent, &kQpxNothing}) {
        ASSERT_EQ(cents(mtd(*unpaid, "m3net")), 0) << unpaid->toStdString();
        ASSERT_EQ(cents(mtd(*unpaid, "m3gross")), 0) << unpaid->toStdString();
    }
    for (const QString* paid : {&kQpxHoused, &kQpxShopper, &kQpxPlain}) {
        ASSERT_GT(mtd(*paid, "m3net"), 0) << paid->toStdString();
        ASSERT_EQ(pmaster(*paid, "p5pslip"), QString::fromLatin1(GetParam())) << paid->toStdString();
    }
    const long long before = storedSum();
    for (const char* letter : {"M", "Y", "K", "N", "C"}) {
        SCOPED_TRACE(letter);
        const auto more = [letter] {
            if (*letter == 'C') payslipreq().changed = QStringLiteral("Y");   // the list rebuilt
        };
        // The small layout finds no one when the run gave everyone the bordered kind.
        nothingToPrint = *letter == 'Y' && QLatin1String(GetParam()) != QLatin1String("Y");
        const QString printed = slips(QString::fromLatin1(letter), more);
        const bool smallFamily = *letter == 'M' || *letter == 'Y' || *letter == 'N';
        for (const QpxStaff& s : kQpxLocalStaff) {
            const QString surname = QString::fromLatin1(s.surname);
            const bool paid = s.number != &kQpxAbsent && s.number != &kQpxNothing;
            const QString kind = pmaster(*s.number, "p5pslip");
            const bool shown = paid && (*letter != 'Y' || kind == QLatin1String("Y"));
            EXPECT_EQ(qpxOccurrences(printed, surname), shown ? 1 : 0) << s.surname << "\n" << printed.toStdString();
            if (!shown) continue;
            // The caption and the amount, which a wide amount's text may run into.
            const QString net = QRegularExpression::escape(qpxAmount(mtd(*s.number, "m3net")));
            EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("(Net Pay Due|Net Pay|Net RTGS) ?") + net + QStringLiteral("\\b"))))
                << s.surname << "\n" << printed.toStdString();
            const QString gross = QRegularExpression::escape(qpxAmount(mtd(*s.number, "m3gross")));
            EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("Gross ?") + gross + QStringLiteral("\\b")))) << s.surname << "\n" << printed.toStdString();
            const bool linesPrepared = smallFamily == (kind == QLatin1String("Y"));
            if (linesPrepared && s.number == &kQpxHoused) {
                EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("Housing Allo\\w* 1,500\\.25")))) << printed.toStdString();
                EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("Canteen 200\\.00")))) << printed.toStdString();
            }
            if (linesPrepared && s.number == &kQpxShopper)
                EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("Canteen 75\\.50")))) << printed.toStdString();
            // Nothing of the other company's copy of him.
            EXPECT_FALSE(printed.contains(qpxAmount(7 * mtd(*s.number, "m3net")))) << s.surname << "\n" << printed.toStdString();
        }
        if (!printed.isEmpty()) {
            const double companyNet = companyRow("c7net");
            ASSERT_NE(cents(companyNet), 0);
            EXPECT_FALSE(printed.contains(qpxAmount(7 * companyNet))) << printed.toStdString();
        }
        // Run again: the same text, bar the time of the run.
        const QString again = slips(QString::fromLatin1(letter), more);
        const QRegularExpression clock(QStringLiteral("at \\d\\d:\\d\\d"));
        EXPECT_EQ(QString(again).remove(clock).toStdString(), QString(printed).remove(clock).toStdString());
    }
    EXPECT_EQ(storedSum(), before);
}

INSTANTIATE_TEST_SUITE_P(SmallAndBorderedLastRun, QpxLocal, ::testing::Values("Y", "B"));

// The same company, its last payslips small ones; after the period was generated the payslips
// were printed bordered and the pay generation run again for one employee alone, who now has the
// bordered kind.
class QpxMixedKinds : public QpxLocalRun<::testing::Test> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        makeLocal(QStringLiteral("Y"));
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvparam set p7flag68 = 'B' where p7comp = 'ABC'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(startRun(kQpxShopper), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
};

// The small payslip prints the small kind only: not the employee of the bordered kind. Paying in
// the local currency alone it takes every employee of the small kind, those without US$ pay too.
TEST_F(QpxMixedKinds, SmallPayslipTakesTheSmallKindAndTheLocalSide)
{
    ASSERT_EQ(pmaster(kQpxShopper, "p5pslip"), QStringLiteral("B"));
    for (const QString* n : {&kQpxHoused, &kQpxPlain}) {
        ASSERT_EQ(pmaster(*n, "p5pslip"), QStringLiteral("Y")) << n->toStdString();
        ASSERT_EQ(pmaster(*n, "p5anynts"), QStringLiteral("N")) << n->toStdString();
    }
    const QString printed = slips(QStringLiteral("Y"));
    qpxExpectPrinted(printed, {"Dube"}, 0);
    qpxExpectPrinted(printed, {"Moyo", "Ncube"}, 1);
    qpxExpectPrinted(printed, {"Mutasa", "Chari"}, 0);
    EXPECT_TRUE(printed.contains(qpxAmount(mtd(kQpxPlain, "m3net")))) << printed.toStdString();
    // The bordered payslip takes him.
    EXPECT_EQ(qpxOccurrences(slips(QStringLiteral("B")), QStringLiteral("Dube")), 1);
}

// The percentage-of-net payslip takes the place of every layout: its own part, its US$ net caption
// and each employee's own payslip-master texts.
TEST_F(QpxMixedKinds, PercentageOfNetReplacesTheLayoutWithEachEmployeesOwnTexts)
{
    // The two free texts of the pay-master row are the scratch texts of the last report that
    // wrote its work rows there; no pay run writes them. Written here as such a report leaves them.
    exec(QStringLiteral("update qvpmaster set p5field1 = 'Own' || trim(p5number), p5field2 = 'Two' || trim(p5number) "
                        "where p5comp = 'ABC' and p5number in (?, ?)"),
         {kQpxHoused, kQpxShopper});
    // The percentage-of-net payment, which the Currency Flags screen no longer offers (its save
    // clears the switch): the switch as an older release left it in the company context.
    const Context saved = ctx();
    ctx().q1flag41 = QStringLiteral("Y");
    const QString printed = slips(QStringLiteral("B"));
    const QStringList parts = payslipreq().parts;
    ctx() = saved;
    EXPECT_EQ(parts, QStringList{QStringLiteral("Tqvqb20hpe")});
    EXPECT_TRUE(printed.contains(QStringLiteral("US$ Net Pay"))) << printed.toStdString();
    qpxExpectPrinted(printed, {"Moyo", "Dube", "Ncube"}, 1);
    qpxExpectPrinted(printed, {"Mutasa", "Chari"}, 0);
    int moyoPages = 0, dubePages = 0;
    for (const QString& page : slipSegments(printed)) {
        if (qpxOccurrences(page, QStringLiteral("Moyo")) > 0) {
            ++moyoPages;
            EXPECT_TRUE(page.contains(QStringLiteral("Own1"))) << page.toStdString();
            EXPECT_TRUE(page.contains(QStringLiteral("Two1"))) << page.toStdString();
            EXPECT_FALSE(page.contains(QStringLiteral("Own2"))) << page.toStdString();
        }
        if (qpxOccurrences(page, QStringLiteral("Dube")) > 0) {
            ++dubePages;
            EXPECT_TRUE(page.contains(QStringLiteral("Own2"))) << page.toStdString();
            EXPECT_FALSE(page.contains(QStringLiteral("Own1"))) << page.toStdString();
        }
    }
    EXPECT_EQ(moyoPages, 1);
    EXPECT_EQ(dubePages, 1);
}

// ---- the cost-centre payslip over the list the pay generation left ---------------------------------

const QString kQpxSecondCost = QStringLiteral("    2"), kQpxIdleCost = QStringLiteral("    3");
const QString kQpxHere = QStringLiteral("    1"), kQpxFieldOne = QStringLiteral("    2"), kQpxFieldTwo = QStringLiteral("    3"),
              kQpxPaidNothing = QStringLiteral("    4");

// A local-currency company whose last payslips were cost-centre ones, so that the pay generation
// writes the list of the paid employees by cost centre: one employee at the take-on's cost centre,
// two at a second one and one the run pays nothing. A failure fails the test.
template <class Base>
class QpxCostRun : public QpxRun<Base> {
protected:
    void costCentreStaff()
    {
        this->company(QStringLiteral("N"), QStringLiteral("C"));
        if (::testing::Test::HasFatalFailure())
            return;
        // The second cost centre, a code table row as the Cost Centres screen saves it.
        this->exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc) values ('ABC', ?, 'Fieldwork')"), {kQpxSecondCost});
        this->staff(kQpxHere, QStringLiteral("Housed"), 21000);
        this->staff(kQpxFieldOne, QStringLiteral("Fieldone"), 17000);
        this->staff(kQpxFieldTwo, QStringLiteral("Fieldtwo"), 26000);
        this->staff(kQpxPaidNothing, QStringLiteral("Nopay"), 0);
        // Their cost centre as the employee screen keeps it.
        this->exec(QStringLiteral("update qvmaster set m1cost = ? where m1comp = 'ABC' and m1number in (?, ?, ?)"),
                   {kQpxSecondCost, kQpxFieldOne, kQpxFieldTwo, kQpxPaidNothing});
    }
};

// The cost-centre company, the employee at the take-on's cost centre with a housing allowance, and
// a third cost centre nobody works at; the period generated. Then the second of the two at the
// second cost centre marked absent on the employee screen, the list left as the run wrote it.
class QpxCostList : public QpxCostRun<::testing::Test> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        costCentreStaff();
        if (HasFatalFailure())
            return;
        // The third cost centre, a code table row as the Cost Centres screen saves it.
        exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc) values ('ABC', ?, 'Idle Store')"), {kQpxIdleCost});
        // Two companies in one file: another company's cost centres of the same keys, marked.
        for (const QString& k : {cost, kQpxSecondCost, kQpxIdleCost})
            exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc, c1print) values ('XYZ', ?, 'Alien Dept', 'Y')"), {k});
        addEarning(kQpxHere, 1, kQpxHousing, 2000, 0, QStringLiteral("N"));
        payHistory(0);
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvmaster set m1absent = 'Y' where m1comp = 'ABC' and m1number = ?"), {kQpxFieldTwo});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    static int listed(const QString& number)
    {
        return scalar(QStringLiteral("select count(*) from qvcmaster where e3comp = 'ABC' and e3number = ?"), {number}).toInt();
    }
    static QString mark(const QString& comp, const QString& key)
    {
        return scalar(QStringLiteral("select c1print from qvcost where c1comp = ? and c1cost = ?"), {comp, key}).toString().trimmed();
    }
};

// Not rebuilt, the cost-centre payslip prints the list as the run left it: each employee on it
// once (the one marked absent since too), with his stored net and his own payslip-master texts,
// the one paid nothing, who is not on it, not at all; a page of each cost centre of the list
// followed by the company totals; every cost centre's print mark, this company's and another's,
// as it was. Rebuilt, the list leaves out the absent one.
TEST_F(QpxCostList, TheListAsTheRunLeftItWithEachEmployeesOwnTexts)
{
    for (const QString& n : {kQpxHere, kQpxFieldOne, kQpxFieldTwo}) ASSERT_EQ(listed(n), 1) << n.toStdString();
    ASSERT_EQ(listed(kQpxPaidNothing), 0);
    // The two free texts of the pay-master row are the scratch texts of the last report that
    // wrote its work rows there; no pay run writes them. Written here as such a report leaves them.
    exec(QStringLiteral("update qvpmaster set p5field1 = 'Own' || trim(p5number) where p5comp = 'ABC'"));
    const auto marks = [this] {
        QStringList m;
        for (const char* comp : {"ABC", "XYZ"})
            for (const QString& k : {cost, kQpxSecondCost, kQpxIdleCost}) m << mark(QString::fromLatin1(comp), k);
        return m;
    };
    const QStringList marksBefore = marks();
    const QString printed = slips(QStringLiteral("C"));
    for (const QString& n : {kQpxHere, kQpxFieldOne, kQpxFieldTwo}) {
        const QString surname = text("qvmaster", "m1", n, "m1name");
        EXPECT_EQ(qpxOccurrences(printed, surname), 1) << surname.toStdString() << "\n" << printed.toStdString();
        EXPECT_TRUE(printed.contains(qpxAmount(mtd(n, "m3net")))) << surname.toStdString();
    }
    EXPECT_EQ(qpxOccurrences(printed, QStringLiteral("Nopay")), 0);
    // Each employee's payslip holds his own texts, no one else's.
    for (const QString& page : slipSegments(printed))
        for (const QString& n : {kQpxHere, kQpxFieldOne, kQpxFieldTwo}) {
            const QString surname = text("qvmaster", "m1", n, "m1name");
            if (qpxOccurrences(page, surname) == 0) continue;
            for (const QString& o : {kQpxHere, kQpxFieldOne, kQpxFieldTwo})
                EXPECT_EQ(page.contains(QStringLiteral("Own") + o.trimmed()), o == n) << surname.toStdString() << " " << o.toStdString() << "\n" << page.toStdString();
        }
    // The company totals after each cost centre of the list: the net and the levy as stored.
    const double net = companyRow("c7net"), aids = companyRow("c7aidsamt");
    ASSERT_NE(cents(net), 0);
    ASSERT_NE(cents(aids), 0);
    EXPECT_EQ(cents(net), cents(num(QStringLiteral("select sum(m3net) from qvmtd where m3comp = 'ABC' and m3number <> '99999'"))));
    EXPECT_EQ(int(printed.count(QStringLiteral("Total Net ") + qpxAmount(net))), 2) << printed.toStdString();
    EXPECT_EQ(int(printed.count(QStringLiteral("AIDS Levy ") + qpxAmount(aids))), 2) << printed.toStdString();
    EXPECT_EQ(int(printed.count(QStringLiteral("14 Housing Allowance"))), 3) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("Idle Store"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("zzzzzz"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("Alien"))) << printed.toStdString();
    // The print writes no print mark: the pay run's cleared ones of this company, the other
    // company's set ones, all as they were.
    EXPECT_EQ(marks(), marksBefore);
    for (const QString& k : {cost, kQpxSecondCost, kQpxIdleCost}) EXPECT_EQ(mark(QStringLiteral("XYZ"), k), QStringLiteral("Y")) << k.toStdString();

    // Rebuilt: the absent employee left out of the list and the payslips.
    const QString rebuilt = slips(QStringLiteral("C"), [] { payslipreq().changed = QStringLiteral("Y"); });
    EXPECT_EQ(listed(kQpxFieldTwo), 0);
    qpxExpectPrinted(rebuilt, {"Fieldtwo"}, 0);
    qpxExpectPrinted(rebuilt, {"Housed", "Fieldone"}, 1);
    EXPECT_EQ(marks(), marksBefore);
}

// The cost-centre company's month generated by either pay run (the old pay run, or pay generation):
// each writes the list of the cost-centre payslips with each employee it paid under his own cost
// centre, and leaves out the one it paid nothing.
class QpxEachRunsList : public QpxCostRun<::testing::TestWithParam<bool>> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        costCentreStaff();
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        if (GetParam()) {
            installPaySteps();
            resetPayGen();
            oldpay::resetOldRun();
            oldpay::oldrun().fullrun = true;
            dialogs->clear();
            ASSERT_EQ(oldpay::startOldPayGeneration(), oldpay::Outcome::Finished) << dialogs->texts().join('\n').toStdString();
        } else {
            ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
};

TEST_P(QpxEachRunsList, ListsEachPaidEmployeeUnderHisOwnCostCentre)
{
    for (const QString& n : {kQpxHere, kQpxFieldOne, kQpxFieldTwo}) {
        SCOPED_TRACE(n.toStdString());
        ASSERT_GT(cents(mtd(n, "m3net")), 0);
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select e3cost from qvcmaster where e3comp = 'ABC' and e3number = ?"), {n});
        QStringList costs;
        while (q.next()) costs << qpxKept(q.value(0).toString());
        // Keys compared as stored, without the padding after them.
        EXPECT_EQ(costs, QStringList{qpxKept(field("qvmaster", "m1", n, "m1cost").toString())});
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvcmaster where e3comp = 'ABC' and e3number = ?"), {kQpxPaidNothing}).toInt(), 0);
    const QString printed = slips(QStringLiteral("C"));
    qpxExpectPrinted(printed, {"Housed", "Fieldone", "Fieldtwo"}, 1);
    qpxExpectPrinted(printed, {"Nopay"}, 0);
}

INSTANTIATE_TEST_SUITE_P(OldPayRunAndPayGeneration, QpxEachRunsList, ::testing::Bool());

// ---- the twenty-allowance payslip of a company paying in US$ alone ---------------------------------

const QString kQpxManyLines = QStringLiteral("    1"), kQpxOneLine = QStringLiteral("    2");

// A company paying in US$ alone whose last payslips were twenty-allowance ones: an employee with
// eleven allowance lines, whom the run gives the twenty-allowance kind; the period generated.
class QpxTwenty : public QpxRun<::testing::Test> {
protected:
    // With a second employee of one allowance line, whom the run gives the bordered kind.
    virtual bool withBordered() const { return false; }
    void SetUp() override
    {
        PayRunCompany::SetUp();
        company(QStringLiteral("A"), QStringLiteral("T"));
        if (HasFatalFailure())
            return;
        // Twenty allowances captured per employee, as the Company Flags screen saves the switch.
        exec(QStringLiteral("update qvparam set p7flag52 = 'Y' where p7comp = 'ABC'"));
        staff(kQpxManyLines, QStringLiteral("Manylines"), 2500);
        // Eleven taxable codes: the take-on's and new ones.
        const std::vector<int> codes = qvtest::taxableAllowanceCodes(11);
        ASSERT_EQ(codes.size(), 11u);
        int seq = 1;
        for (int code : codes) {
            addEarning(kQpxManyLines, seq, code, 10.0 * seq, 0, QStringLiteral("N"));
            ++seq;
        }
        if (withBordered()) {
            staff(kQpxOneLine, QStringLiteral("Oneline"), 1500);
            addEarning(kQpxOneLine, 1, codes.front(), 50, 0, QStringLiteral("N"));
        }
        payHistory(0);
    }
};

// The twenty-allowance payslip prints the PAYE without the AIDS levy and the levy on its own line
// when the company keeps the levy apart, the whole PAYE and no levy line otherwise: the figures the
// run stored.
TEST_F(QpxTwenty, AidsLevyApartOrWithinThePayeByTheCompanysSwitch)
{
    ASSERT_EQ(pmaster(kQpxManyLines, "p5pslip"), QStringLiteral("T"));
    const double paye = mtd(kQpxManyLines, "m3paye"), aids = mtd(kQpxManyLines, "m3aids");
    ASSERT_GT(cents(aids), 0);
    ASSERT_GT(cents(paye), cents(aids));
    for (const char* sep : {"Y", "N"}) {
        SCOPED_TRACE(sep);
        // The switch as the Company Flags screen saves it.
        exec(QStringLiteral("update qvcompany set c2sepaids = ? where c2comp = 'ABC'"), {QString::fromLatin1(sep)});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(ctx().c2sepaids.trimmed(), QString::fromLatin1(sep));
        const QString printed = slips(QStringLiteral("T"));
        EXPECT_EQ(qpxOccurrences(printed, QStringLiteral("Manylines")), 1) << printed.toStdString();
        if (*sep == 'Y') {
            EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("PAYE\\s+") + QRegularExpression::escape(qpxAmount(paye - aids)))))
                << printed.toStdString();
            EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("AIDS Levy\\s+") + QRegularExpression::escape(qpxAmount(aids)))))
                << printed.toStdString();
        } else {
            EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("PAYE\\s+") + QRegularExpression::escape(qpxAmount(paye)))))
                << printed.toStdString();
            EXPECT_FALSE(printed.contains(QStringLiteral("AIDS Levy"))) << printed.toStdString();
        }
    }
}

// The twenty-allowance run alone (no one of the bordered kind): its version label as the
// version caption stands, not the short label of a composite's member; the company label hidden
// under the company's pay-point heading switch; the run leaves the company's switch as it was and
// the bordered payslip prints its headings as before.
TEST_F(QpxTwenty, ARunAloneKeepsItsVersionLabelAndTheCompanysHeadingSwitch)
{
    ASSERT_EQ(cents(companyRow("c7nprint")), 100);
    ASSERT_EQ(cents(companyRow("c7bprint")), 0);
    const Context saved = ctx();
    const QString shortLabel = QStringLiteral("Ver ") + ctx().releaseno;
    ASSERT_FALSE(ctx().versioncaption.trimmed().isEmpty());
    QString printed = slips(QStringLiteral("T"));
    EXPECT_EQ(payslipreq().parts, QStringList{QStringLiteral("Tqvqb20allow")});
    EXPECT_TRUE(printed.simplified().contains(ctx().versioncaption.simplified())) << printed.toStdString();
    EXPECT_FALSE(printed.contains(shortLabel)) << printed.toStdString();
    // The company label under the switch.
    int labels[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        ctx() = saved;
        ctx().p7flag84 = k == 0 ? QStringLiteral("N") : QStringLiteral("Y");
        labels[k] = int(slips(QStringLiteral("T")).count(QStringLiteral("Acme Trading")));
    }
    EXPECT_GT(labels[0], 0);
    EXPECT_LT(labels[1], labels[0]);
    // The company's switch after the run, and the bordered payslip's headings.
    ctx() = saved;
    ctx().p7flag84 = QStringLiteral("Y");
    const QString before = slips(QStringLiteral("B"));
    slips(QStringLiteral("T"));
    EXPECT_EQ(ctx().p7flag84, QStringLiteral("Y"));
    const QString after = slips(QStringLiteral("B"));
    EXPECT_EQ(after.count(QStringLiteral("Acme Trading")), before.count(QStringLiteral("Acme Trading"))) << after.toStdString();
    EXPECT_EQ(after.count(QStringLiteral("Pay Point")), before.count(QStringLiteral("Pay Point"))) << after.toStdString();
    ctx().p7flag84 = QStringLiteral("N");
    EXPECT_GT(slips(QStringLiteral("B")).count(QStringLiteral("Acme Trading")), before.count(QStringLiteral("Acme Trading")));
    ctx() = saved;
}

// Beside an employee of the bordered kind the twenty-allowance run is a composite: its
// twenty-allowance part then bears the short version label of a composite's member.
class QpxTwentyComposite : public QpxTwenty {
protected:
    bool withBordered() const override { return true; }
};

TEST_F(QpxTwentyComposite, AMemberOfACompositeBearsTheShortVersionLabel)
{
    ASSERT_EQ(pmaster(kQpxOneLine, "p5pslip"), QStringLiteral("B"));
    ASSERT_EQ(cents(companyRow("c7bprint")), 100);
    const QString printed = slips(QStringLiteral("T"));
    EXPECT_EQ(payslipreq().parts, (QStringList{QStringLiteral("Tqvqb20allow"), QStringLiteral("Tqvqborderall")}));
    EXPECT_TRUE(printed.contains(QStringLiteral("Ver ") + ctx().releaseno)) << printed.toStdString();
    qpxExpectPrinted(printed, {"Manylines", "Oneline"}, 1);
}

// ---- the Excel payslip ---------------------------------------------------------------------------

const QString kQpxTransfer = QStringLiteral("    1");   // paid by bank transfer, a housing allowance and a deduction
const QString kQpxCash = QStringLiteral("    2");       // paid in cash, a deduction

bool qpxNonzero(double v) { return std::fabs(v) >= 0.005; }
QString qpxPlain(double v) { return QString::number(v, 'f', 2); }
// At most `places` decimals, no trailing zeros.
QString qpxShort(double v, int places, bool grouped)
{
    QString t = grouped ? QLocale(QLocale::English).toString(v, 'f', places) : QString::number(v, 'f', places);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    return t;
}

// A local-currency company whose last payslips were bordered ones: one employee paid by transfer
// to his account at a bank branch, with his NSSA number, a housing allowance and a deduction; one
// paid in cash with a deduction; both clerks. The period generated.
class QpxExcel : public QpxRun<::testing::Test> {
protected:
    static inline int bank = 0, branch = 0;
    static inline QString bankName;
    void SetUp() override
    {
        PayRunCompany::SetUp();
        company(QStringLiteral("N"), QStringLiteral("B"));
        if (HasFatalFailure())
            return;
        // A bank of the take-on and a branch of it as the Banks screen saves one.
        bank = scalar(QStringLiteral("select min(b3bank) from qvbnk where b3comp = 'ABC'")).toInt();
        ASSERT_GT(bank, 0);
        bankName = qpxKept(scalar(QStringLiteral("select b3name from qvbnk where b3comp = 'ABC' and b3bank = ?"), {bank}).toString());
        branch = scalar(QStringLiteral("select max(b1branch) from qvbranch where b1comp = 'ABC' and b1bank = ?"), {bank}).toInt() + 1;
        exec(QStringLiteral("insert into qvbranch (b1comp, b1bank, b1branch, b1name) values ('ABC', ?, ?, 'Avondale')"), {bank, branch});
        staff(kQpxTransfer, QStringLiteral("Moyo"), 22000, 0,
              QStringLiteral("m1pmethod = 'B', m1bank = %1, m1branch = %2, m1acnt = '12345-01', m1acno = '12345', m1acnoxtra = '-01', "
                             "m1nssano = 'N123', m1job = 'Clerk'")
                  .arg(bank)
                  .arg(branch));
        addEarning(kQpxTransfer, 1, kQpxHousing, 1500.25, 0, QStringLiteral("N"));
        addDeduction(kQpxTransfer, 1, kQpxCanteen, 200, QStringLiteral("N"));
        staff(kQpxCash, QStringLiteral("Dube"), 19000, 0, QStringLiteral("m1pmethod = 'C', m1job = 'Clerk'"));
        addDeduction(kQpxCash, 1, kQpxCanteen, 75.5, QStringLiteral("N"));
        generateForSheet();
    }

    // The period generated, the other company's copy of its rows made, and the sheet's folder.
    // A failure fails the test.
    void generateForSheet()
    {
        payHistory(0);
        if (HasFatalFailure())
            return;
        secondCompany();
        if (HasFatalFailure())
            return;
        Context& c = ctx();
        c.csvfolder = QDir(qv::filesFolder()).filePath(QStringLiteral("csv"));
        QDir().mkpath(c.csvfolder);
        c.outfileext = QStringLiteral("csv");
    }

    // The Excel payslip of the picked employees as the Payslips screen writes it, the file's bytes.
    QByteArray written(const ExcelSlipOptions& o, const QStringList& picked)
    {
        resetPayslipRequest();
        loadStoredPayslipOptions();
        PayslipRequest& r = payslipreq();
        r.earlychoice = QStringLiteral("A");
        r.typeletter = QStringLiteral("B");
        r.specificstaff = QStringLiteral("Y");
        for (int i = 0; i < picked.size(); ++i) r.picked[size_t(i + 1)] = picked[i];
        pslipfilename();
        dialogs->clear();
        EXPECT_TRUE(writeExcelPayslip(o)) << dialogs->texts().join(QLatin1Char('|')).toStdString();
        QFile f(vars().outfilepath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }

    // The block the layout writes for the employee, worked out from what the run stored for him
    // and the texts the layout prints: the heading lines, the pay lines of his allowance and
    // deduction slots, the standard deductions and the summary, closed by the dashed line.
    static QByteArray expectedBlock(const QString& number, const ExcelSlipOptions& o)
    {
        const Context& c = ctx();
        // Texts as stored, without the padding after them.
        auto m1 = [&](const char* f) { return qpxKept(field("qvmaster", "m1", number, f).toString()); };
        auto m1n = [&](const char* f) { return money("qvmaster", "m1", number, f); };
        auto m3 = [&](const char* f) { return money("qvmtd", "m3", number, f); };
        auto p3 = [&](const QString& f) { return field("qvpayallow", "p3", number, f.toLatin1().constData()); };
        auto p4 = [&](const QString& f) { return field("qvpaydedn", "p4", number, f.toLatin1().constData()); };
        auto cell = [](const QString& v) { return QLatin1Char('"') + v + QLatin1Char('"'); };
        const QString blank = QStringLiteral(" ");
        auto when = [&](bool on, const QString& v) { return on ? v : blank; };
        QList<QStringList> lines;
        const QString ppt = m1("m1ppt"), costKey = m1("m1cost");
        const QString pptDesc = qpxKept(scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {field("qvmaster", "m1", number, "m1ppt")}).toString());
        const QString costDesc = qpxKept(scalar(QStringLiteral("select c1desc from qvcost where c1comp = 'ABC' and c1cost = ?"), {field("qvmaster", "m1", number, "m1cost")}).toString());
        lines << QStringList{o.cost ? QStringLiteral("Cost Centre") : QString(), costKey, o.cost ? costDesc : QString(), QStringLiteral("Toskane"), c.c2name,
                             QStringLiteral("Employee No."), m1("m1number"), QStringLiteral("Id No"), m1("m1idno"),
                             QStringLiteral("Pay Date"), c.c2paydate};
        lines << QStringList{QStringLiteral("Pay Point"), ppt, pptDesc, c.versioncaption, QStringLiteral("Job Title"), m1("m1job"), QString(), m1("m1first"),
                             QString(), m1("m1name"), QString()};
        // No medical aid and no loan.
        lines << QStringList{blank, blank, blank, blank, blank, blank, blank, blank, blank, blank, QString()};
        const QString nssa = m1("m1nssano");
        const double lvedue = money("qvmoney", "m2", number, "m2lvedue");
        const bool lvd = c.q1flag13 == QLatin1String("Y");
        lines << QStringList{when(!nssa.isEmpty(), QStringLiteral("NSSA No")), when(!nssa.isEmpty(), nssa), lvd ? QStringLiteral("Leave Due") : QString(),
                             lvd ? qpxShort(lvedue, 2, false) : QString(), blank, QString(), blank,
                             qpxKept(field("qvpmaster", "p5", number, "p5field1").toString()), qpxKept(field("qvpmaster", "p5", number, "p5field2").toString()), QString(), QString()};
        const QString paidBy = qpxKept(p3(QStringLiteral("p3paymethod")).toString());
        const bool transfer = paidBy == QLatin1String("Transfer");
        lines << QStringList{QStringLiteral("Paid By"), paidBy, when(transfer, QStringLiteral("Bank")), when(transfer, bankName),
                             when(transfer, QStringLiteral("Branch")), when(transfer, QStringLiteral("Avondale")), when(transfer, QStringLiteral("Acnt")),
                             when(transfer, m1("m1acno") + m1("m1acnoxtra")), QString(), QString(), QString()};
        lines << QStringList{blank, QStringLiteral("Allowances"), QStringLiteral("Qty"), QStringLiteral("Amount"), QString(), QStringLiteral("Sundry Deductions"),
                             QString(), QStringLiteral("Std Deductions"), QString(), QStringLiteral("Summary"), QString()};
        // The pay lines: the allowance slot k on line k, the deduction slot k on line k - 1.
        const bool ordinary = c.c2f6.trimmed().isEmpty() || c.c2f6.trimmed() == QLatin1String("N");
        const bool wages = c.c2sw.trimmed() == QLatin1String("W");
        auto allowance = [&](int k) {
            const QString nk = QString::number(k);
            const int code = p3(QStringLiteral("p3all") + nk).toInt();
            const double qty = p3(QStringLiteral("p3qty") + nk).toDouble(), amt = p3(QStringLiteral("p3amt") + nk).toDouble();
            return QStringList{code != 0 ? QString::number(code) : QString(), qpxKept(p3(QStringLiteral("p3desc") + nk).toString()),
                               when(qpxNonzero(qty), qpxShort(qty, 3, true)), when(qpxNonzero(amt), qpxAmount(amt))};
        };
        auto deduction = [&](int k) {
            const QString nk = QString::number(k);
            const int code = p4(QStringLiteral("p4ded") + nk).toInt();
            const double amt = p4(QStringLiteral("p4amt") + nk).toDouble();
            return QStringList{code != 0 ? QString::number(code) : QString(), qpxKept(p4(QStringLiteral("p4desc") + nk).toString()),
                               when(qpxNonzero(amt), qpxPlain(amt))};
        };
        struct Std {
            const char* caption;
            const char* name;
            bool wide;
        };
        const Std stds[] = {{"PAYE", "m3paye", false},     {"Funeral", "m3fune", false},       {"NSSA", "m3nssae", false},
                            {"Pension", "m3pensione", false}, {"NEC", "m3nece", false},       {"Medical Aid", "m3medaide", false},
                            {"Union", "m3union", true},     {"2nd Pension", "m3pension2e", true}, {"Savings", "m3savings", false},
                            {"Neg Pay B/F", "m3negbf", false}};
        auto std_ = [&](int l) {
            const double v = m3(stds[l].name);
            if (!qpxNonzero(v)) return QStringList{blank, blank};
            EXPECT_TRUE(l == 0 || l == 2 || l == 7) << "a standard deduction this block does not print: " << stds[l].name;
            return QStringList{QString::fromLatin1(stds[l].caption), stds[l].wide ? qpxAmount(v) : qpxPlain(v)};
        };
        const double stime = m3("m3stime");
        const bool storedTotal = ordinary && c.p7flag62 == QLatin1String("Y");
        const QStringList summary[] = {
            {QStringLiteral("Income"), QString()},
            {QStringLiteral("Salary"), qpxAmount(m3("m3salary"))},
            {QStringLiteral("Allowances"), qpxAmount(m3("m3earnings"))},
            {QStringLiteral("Gross"), qpxAmount(m3("m3gross"))},
            {when(qpxNonzero(m3("m3ben")), QStringLiteral("Benefits")), qpxAmount(m3("m3ben"))},
            {QStringLiteral("Deductions"), QString()},
            {when(qpxNonzero(stime), c.p7stimename.trimmed()), when(qpxNonzero(stime), qpxAmount(stime))},
            {QStringLiteral("Std Dedns"), qpxAmount(m3("m3dedns"))},
            {QStringLiteral("Sundry Dedns"), qpxAmount(m3("m3odedns"))},
            {QStringLiteral("PAYE"), qpxAmount(m3("m3paye"))},
            {QStringLiteral("Tot Dedns"), storedTotal ? qpxAmount(m3("m3totdedns")) : qpxPlain(m3("m3totdedns") + stime)},
            {c.c2timehd.trimmed() == QLatin1String("D") ? QStringLiteral("Net Days") : QStringLiteral("Net Hours"), qpxPlain(m1n("m1nettime"))},
            {QStringLiteral("Net Pay"), qpxAmount(m3("m3net"))},
        };
        const QString salaryCaption = !ordinary ? QStringLiteral("Basic Sal") : !wages ? QStringLiteral("Basic Salary")
                                      : c.c2timehd.trimmed() == QLatin1String("D") ? QStringLiteral("Days") : QStringLiteral("Hours");
        lines << (QStringList{ordinary && wages ? qpxShort(m1n("m1days"), 3, true) : blank, salaryCaption, ordinary && wages ? qpxPlain(m3("m3rate")) : blank,
                              ordinary ? qpxAmount(m3("m3salary")) : blank}
                  + deduction(1) + std_(0) + summary[0]);
        for (int l = 1; l <= 9; ++l) lines << (allowance(l) + deduction(l + 1) + std_(l) + summary[l]);
        const double roundbf = m3("m3roundbf"), negall = m3("m3negall"), roundall = m3("m3roundall");
        lines << (allowance(10) + QStringList{QString(), when(qpxNonzero(roundbf), QStringLiteral("Rounding Dedn")), when(qpxNonzero(roundbf), qpxAmount(roundbf)),
                                              when(qpxNonzero(negall), QStringLiteral("Negative Pay")), when(qpxNonzero(negall), qpxPlain(negall))} + summary[10]);
        lines << (QStringList{QString(), when(qpxNonzero(roundall), QStringLiteral("Rounding Allow")), QString(), when(qpxNonzero(roundall), qpxPlain(roundall)),
                              QString(), QStringLiteral("Total Sundry"), qpxAmount(m3("m3odedns")), QStringLiteral("Tot Std"), qpxAmount(m3("m3dedns") + m3("m3paye"))}
                  + summary[11]);
        const bool stamt = qpxNonzero(m1n("m1stamt"));
        lines << (QStringList{QString(), QStringLiteral("Gross Pay"), QString(), qpxAmount(m3("m3gross")), when(stamt, c.p7stimename.trimmed()),
                              when(qpxNonzero(m1n("m1stime")), qpxShort(m1n("m1stime"), 2, false)),
                              when(qpxNonzero(m1n("m1stime")), c.c2stimehd.trimmed() == QLatin1String("D") ? QStringLiteral("Days") : QStringLiteral("Hrs")),
                              when(qpxNonzero(m3("m3cmedexp")), QStringLiteral("Curr Med Exp")), when(qpxNonzero(m3("m3cmedexp")), qpxPlain(m3("m3cmedexp")))}
                  + summary[12]);
        lines << QStringList{QString(), when(qpxNonzero(m3("m3ben")), QStringLiteral("Benefits")), QString(), when(qpxNonzero(m3("m3ben")), qpxAmount(m3("m3ben"))),
                             QString(), QString(), QString(), when(qpxNonzero(m3("m3ymedexp")), QStringLiteral("YTD Med Exp")),
                             when(qpxNonzero(m3("m3ymedexp")), qpxAmount(m3("m3ymedexp"))), QString(), QString()};
        QStringList last{o.comment.isEmpty() ? QString(50, QLatin1Char('-')) : o.comment};
        for (int i = 0; i < 10; ++i) last << QString();
        lines << last;
        QByteArray out;
        for (const QStringList& l : lines) {
            QStringList cells;
            for (const QString& v : l) cells << cell(v);
            out += cells.join(QLatin1Char(',')).toLatin1() + "\r\n";
        }
        return out;
    }
};

// Two picked employees: the sheet byte for byte, one block each in the order picked, each holding
// his own heading, his bank lines when paid by transfer, his allowance and deduction lines, his
// standard deductions and his summary as the run stored them, closed by the dashed line.
TEST_F(QpxExcel, TwoEmployeesByteForByte)
{
    // The premises: the run paid both, the transfer and the cash payment as the run wrote them.
    for (const QString& n : {kQpxTransfer, kQpxCash}) {
        ASSERT_GT(cents(mtd(n, "m3net")), 0) << n.toStdString();
        ASSERT_EQ(cents(mtd(n, "m3gross")), cents(mtd(n, "m3prgross"))) << n.toStdString();
    }
    ASSERT_EQ(text("qvpayallow", "p3", kQpxTransfer, "p3paymethod"), QStringLiteral("Transfer"));
    ASSERT_EQ(text("qvpayallow", "p3", kQpxCash, "p3paymethod"), QStringLiteral("Cash"));
    ASSERT_EQ(cents(money("qvpayallow", "p3", kQpxTransfer, "p3amt1")), 150025);
    ExcelSlipOptions plain;
    plain.cost = false;
    const QByteArray expected = expectedBlock(kQpxTransfer, plain) + expectedBlock(kQpxCash, plain);
    const QByteArray got = written(plain, {kQpxTransfer, kQpxCash});
    EXPECT_EQ(QString::fromLatin1(got).toStdString(), QString::fromLatin1(expected).toStdString());
    EXPECT_EQ(got, expected);
    // Written twice, the same bytes.
    EXPECT_EQ(written(plain, {kQpxTransfer, kQpxCash}), got);
}

// Asked with the cost centre and a comment: the first line names the cost centre and the comment
// stands in place of the dashed line, the rest as before.
TEST_F(QpxExcel, CommentAndCostCentreByteForByte)
{
    ExcelSlipOptions costed;
    costed.cost = true;
    costed.comment = QStringLiteral("Happy holidays");
    const QByteArray got = written(costed, {kQpxTransfer});
    EXPECT_EQ(QString::fromLatin1(got).toStdString(), QString::fromLatin1(expectedBlock(kQpxTransfer, costed)).toStdString());
    EXPECT_TRUE(got.startsWith("\"Cost Centre\","));
    EXPECT_FALSE(got.contains(QByteArray(50, '-')));
}

// A separate allowance run: the salary caption of the bonus run with no rate and no salary, and the
// total deductions with the short time in their own mask, whatever the switch that keeps the run's
// stored total in an ordinary run.
const QString kQpxAwarded = QStringLiteral("    1");
constexpr int kQpxAward = 71;

class QpxExcelBonus : public QpxExcel {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        company(QStringLiteral("N"), QStringLiteral("B"));
        if (HasFatalFailure())
            return;
        // The award's allowance code as the allowance codes screen saves it.
        exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1reg, a1clear, a1rate) "
                            "values ('ABC', ?, 'Performance Award', 'Award', 'T', 'N', 'Y', 0)"),
             {kQpxAward});
        staff(kQpxAwarded, QStringLiteral("Awarded"), 30000, 0, QStringLiteral("m1pmethod = 'C', m1job = 'Clerk'"));
        addEarning(kQpxAwarded, 1, kQpxAward, 40000, 0, QStringLiteral("N"));
        // The period's run a separate run of the award alone, taxed in the run, as System Settings
        // keeps the run switch and the separate-bonus switch.
        exec(QStringLiteral("update qvcompany set c2f6 = '1', c2sepbonus = 'Y' where c2comp = 'ABC'"));
        generateForSheet();
    }
};

TEST_F(QpxExcelBonus, ASeparateRunsSheetHasNoSalaryAndItsOwnTotalDeductions)
{
    ASSERT_EQ(ctx().c2f6value, kQpxAward);
    ASSERT_EQ(cents(mtd(kQpxAwarded, "m3salary")), 0);
    // Above a thousand, so that the total's own mask shows against the stored total's.
    ASSERT_GT(mtd(kQpxAwarded, "m3totdedns"), 1000);
    ExcelSlipOptions plain;
    plain.cost = false;
    for (const char* flag : {"N", "Y"}) {
        SCOPED_TRACE(flag);
        ctx().p7flag62 = QString::fromLatin1(flag);
        const QByteArray got = written(plain, {kQpxAwarded});
        EXPECT_EQ(QString::fromLatin1(got).toStdString(), QString::fromLatin1(expectedBlock(kQpxAwarded, plain)).toStdString());
        EXPECT_TRUE(got.contains("\r\n\" \",\"Basic Sal\",\" \",\" \",")) << got.toStdString();
        EXPECT_TRUE(got.contains("\"Tot Dedns\",\"" + qpxPlain(mtd(kQpxAwarded, "m3totdedns") + mtd(kQpxAwarded, "m3stime")).toLatin1() + "\""))
            << got.toStdString();
    }
}

// Nobody picked the run knows: the file is still written, empty.
TEST_F(QpxExcel, APickOfNoEmployeeWritesTheFileEmpty)
{
    ExcelSlipOptions plain;
    EXPECT_EQ(written(plain, {QStringLiteral("   98")}), QByteArray());
    EXPECT_TRUE(QFileInfo::exists(vars().outfilepath));
}

} // namespace
