// The twenty-allowance payslip over what the pay run stored: a company made by the take-on run that
// captures twenty allowances per employee (saved through the Company Flags screen, the payslip kind
// through the Parameter Switches screen), paying in US$ alone or in both currencies; two employees
// with more than ten earnings lines, whom the run gives the twenty-allowance kind, one of the
// bordered kind (in US$ alone with a US$ line, in both currencies with a US$ salary) and one the
// run pays nothing; the period generated. The composite prints each kind in its own part, the
// twenty-allowance part first, every employee once, each of his lines once.
#include "codes/paramswitches.h"
#include "company/companyflags.h"
#include "common/sharedvars.h"
#include "reports/payslips/payslips.h"
#include "reports/pdftext.h"
#include "platform/folders.h"
#include "support/payruncompany.h"

#include "payslippdf.h"
#include "twentyallowances.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <ostream>
#include <tuple>
#include <vector>

using namespace qv;

namespace {

QString qtwAmount(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }

int qtwOccurrences(const QString& text, const QString& word)
{
    return int(text.count(QRegularExpression(QStringLiteral("(^|\\s)") + QRegularExpression::escape(word) + QStringLiteral("(?=\\s|$)"))));
}

const QString kQtwMoyo = QStringLiteral("    1");    // sixteen earnings lines: the twenty-allowance kind
const QString kQtwNcube = QStringLiteral("    2");   // eleven earnings lines: the twenty-allowance kind
const QString kQtwDube = QStringLiteral("    3");    // the bordered kind
const QString kQtwChari = QStringLiteral("    4");   // no salary, no line: the run pays him nothing
constexpr int kQtwTransport = 6;

// Earnings codes of the take-on: taxable allowances and benefits, each paid as typed.
const int kQtwCodes[] = {3, 6, 11, 14, 16, 17, 87, 89, 10, 15, 83, 84, 85, 86, 88, 11};

const QString kQtwTwentyPart = QStringLiteral("Tqvqb20allow");
const QString kQtwBorderedPart = QStringLiteral("Tqvqborderall");
const QString kQtwBothPart = QStringLiteral("Tqvqbnstborder");

struct QtwCase {
    const char* name;
    const char* mode;   // "A" US$ alone, "E" both currencies
    bool twenty;        // Moyo and Ncube, of the twenty-allowance kind
    bool bordered;      // Dube, of the bordered kind
    QStringList parts;
};
void PrintTo(const QtwCase& k, std::ostream* os) { *os << k.name; }

const QtwCase kQtwCases[] = {
    {"UsdTwentyAndBordered", "A", true, true, {kQtwTwentyPart, kQtwBorderedPart}},
    {"UsdTwentyAlone", "A", true, false, {kQtwTwentyPart}},
    {"BothTwentyAndBothCurrencies", "E", true, true, {kQtwTwentyPart, kQtwBothPart}},
    {"BothTwentyAlone", "E", true, false, {kQtwTwentyPart}},
    {"BothCurrenciesAlone", "E", false, true, {kQtwBothPart}},
};

class QtwTwenty : public qvtest::PayRunCompany<::testing::TestWithParam<QtwCase>> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        const QtwCase& k = GetParam();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QString::fromLatin1(k.mode));
        if (HasFatalFailure())
            return;
        qvtest::captureTwentyAllowances(*dialogs);
        if (HasFatalFailure())
            return;

        const bool both = QLatin1String(k.mode) == QLatin1String("E");
        if (k.twenty) {
            staff(kQtwMoyo, "Moyo", 1000, 0);
            staff(kQtwNcube, "Ncube", 700, 0);
            for (int i = 0; i < 16; ++i) addEarning(kQtwMoyo, i + 1, kQtwCodes[i], 10.01 * (i + 1), 0, QStringLiteral("N"));
            for (int i = 0; i < 11; ++i) addEarning(kQtwNcube, i + 1, kQtwCodes[i], 200.03 + i, 0, QStringLiteral("N"));
        }
        if (k.bordered) {
            staff(kQtwDube, "Dube", 900, both ? 200 : 0);
            if (!both) addEarning(kQtwDube, 1, kQtwTransport, 60.4, 0, QStringLiteral("N"));
        }
        staff(kQtwChari, "Chari", 0, 0);
        payHistory(0);
    }

    void staff(const QString& number, const char* surname, double salary, double usd)
    {
        createEmployee(number, ppt, QString(), QStringLiteral("M"), QString::fromLatin1(surname));
        setSalary(number, salary, usd, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
    }

    // The run's payslips of the twenty-allowance layout as the Payslips screen asks for them,
    // every employee. The PDF's pages.
    std::vector<QString> slips() { return qvtest::slipPages(qvtest::currentPayslips(*dialogs, QStringLiteral("T"))); }
    static QString whole(const std::vector<QString>& pages) { return qvtest::slipWhole(pages); }
    static QString kind(const QString& number)
    {
        return scalar(QStringLiteral("select p5pslip from qvpmaster where p5comp = 'ABC' and p5number = ?"), {number}).toString().trimmed();
    }
    static int companyCount(const char* name)
    {
        return scalar(QStringLiteral("select %1 from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?")
                          .arg(QLatin1String(name)),
                      {ctx().c2taxyear, ctx().c2period})
            .toInt();
    }
};

// The run gives an employee with more than ten earnings lines the twenty-allowance kind and lists
// him for that payslip, the others the bordered kind; its counts of each kind choose the parts of
// the composite, the twenty-allowance part first with the twenty-allowance kind alone. The
// company's totals print once in both currencies, whatever the parts, with the period's gross and
// net as the run stored them, and the local currency is ZWG, never the old "Z$". The same text run
// twice.
TEST_P(QtwTwenty, CompositePrintsEachKindInItsPartTheTwentyAllowancePartFirst)
{
    const QtwCase& k = GetParam();
    if (k.twenty) {
        for (const QString& who : {kQtwMoyo, kQtwNcube}) {
            EXPECT_EQ(kind(who), QStringLiteral("T")) << who.toStdString();
            EXPECT_EQ(scalar(QStringLiteral("select t6psliptype from qvtmaster where t6comp = 'ABC' and t6number = ?"), {who}).toString().trimmed(),
                      QStringLiteral("T"))
                << who.toStdString();
        }
    }
    if (k.bordered) EXPECT_EQ(kind(kQtwDube), QStringLiteral("B"));
    const bool both = QLatin1String(k.mode) == QLatin1String("E");
    EXPECT_EQ(companyCount("c7nprint"), k.twenty ? 2 : 0);
    EXPECT_EQ(companyCount("c7bprint"), k.bordered && !both ? 1 : 0);
    EXPECT_EQ(companyCount("c7uprint"), k.bordered && both ? 1 : 0);

    const std::vector<QString> pages = slips();
    const QString text = whole(pages);
    EXPECT_EQ(payslipreq().parts, k.parts) << text.toStdString();
    ASSERT_FALSE(pages.empty());
    if (k.twenty) {
        // The twenty-allowance part comes first and holds the twenty-allowance kind alone.
        EXPECT_TRUE(pages.front().contains(QStringLiteral("SundryDeds"))) << text.toStdString();
        int twentyPages = 0;
        for (const QString& page : pages)
            if (page.contains(QStringLiteral("SundryDeds"))) {
                ++twentyPages;
                EXPECT_EQ(qtwOccurrences(page, QStringLiteral("Dube")), 0) << page.toStdString();
                EXPECT_EQ(qtwOccurrences(page, QStringLiteral("Chari")), 0) << page.toStdString();
            }
        EXPECT_GE(twentyPages, 2) << text.toStdString();   // Moyo and Ncube, a page each
    }
    // The totals pages take the period's rows marked as paying in the local currency: in both
    // currencies the company's row once.
    if (both) {
        EXPECT_EQ(qtwOccurrences(text, QStringLiteral("Company Totals")), 1) << text.toStdString();
        // The company's page prints the period's gross and net as the run stored them on its
        // company row, the sums of its employees' month-to-date rows.
        QString companyPage;
        for (const QString& page : pages)
            if (page.contains(QStringLiteral("Company Totals"))) companyPage = page;
        const double gross = num(QStringLiteral("select c7gross from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                                 {ctx().c2taxyear, ctx().c2period});
        const double net = num(QStringLiteral("select c7net from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                               {ctx().c2taxyear, ctx().c2period});
        EXPECT_EQ(cents(gross), cents(num(QStringLiteral("select sum(m3gross) from qvmtd where m3comp = 'ABC' and m3number <> '99999'"))));
        EXPECT_EQ(cents(net), cents(num(QStringLiteral("select sum(m3net) from qvmtd where m3comp = 'ABC' and m3number <> '99999'"))));
        if (k.twenty) {
            // The twenty-allowance part's totals pages.
            EXPECT_TRUE(companyPage.contains(QStringLiteral("This Run ") + qtwAmount(gross) + QLatin1Char(' ') + qtwAmount(net)))
                << companyPage.toStdString();
        } else {
            // The both-currency part's own totals, its local side.
            EXPECT_TRUE(companyPage.contains(QStringLiteral("Total Gross ") + qtwAmount(gross))) << companyPage.toStdString();
            EXPECT_TRUE(companyPage.contains(QStringLiteral("Total Net ") + qtwAmount(net))) << companyPage.toStdString();
        }
    }
    if (k.bordered && both) EXPECT_TRUE(text.contains(QStringLiteral("YTD ZWG Co M/Aid"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Z$")));
    EXPECT_EQ(whole(slips()), text);
}

// Every employee the run paid is printed once across the parts of the composite, the one it paid
// nothing not at all: the employees of the twenty-allowance kind, who have their twenty-allowance
// payslip, are not printed a second time in the bordered or both-currency part.
TEST_P(QtwTwenty, EveryPaidEmployeeIsPrintedOnceAcrossTheParts)
{
    const QtwCase& k = GetParam();
    ASSERT_EQ(cents(money("qvmtd", "m3", kQtwChari, "m3net")), 0);
    const QString text = whole(slips());
    const auto expected = [&](const QString& who) { return (who == kQtwDube ? k.bordered : k.twenty) ? 1 : 0; };
    for (const auto& [who, name] : {std::pair{kQtwMoyo, "Moyo"}, std::pair{kQtwNcube, "Ncube"}, std::pair{kQtwDube, "Dube"}}) {
        EXPECT_EQ(qtwOccurrences(text, QString::fromLatin1(name)), expected(who)) << name << "\n" << text.toStdString();
        if (expected(who))
            EXPECT_TRUE(text.contains(qtwAmount(money("qvmtd", "m3", who, "m3net")))) << name << "\n" << text.toStdString();
    }
    EXPECT_EQ(qtwOccurrences(text, QStringLiteral("Chari")), 0) << text.toStdString();
}

// The twenty-allowance payslip prints each of the employee's earnings lines once, as the run
// stored it on his allowance record: the lines past the tenth are not printed again from the
// short payslip record (which carries them for the short layouts), nor the sixteenth to the
// twentieth among his deductions. The lines and the rounding add up to his allowances and
// benefits.
TEST_P(QtwTwenty, TwentyAllowancePayslipPrintsEachEarningsLineOnce)
{
    const QtwCase& k = GetParam();
    if (!k.twenty) {
        // No employee has more than ten lines: the run lists nobody for the twenty-allowance payslip.
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvtmaster where t6comp = 'ABC' and t6psliptype = 'T'")).toInt(), 0);
        return;
    }
    const std::vector<QString> pages = slips();
    for (const auto& [who, name, lines] : {std::tuple{kQtwMoyo, "Moyo", 16}, std::tuple{kQtwNcube, "Ncube", 11}}) {
        SCOPED_TRACE(name);
        QString page;
        for (const QString& p : pages)
            if (p.contains(QStringLiteral("SundryDeds")) && qtwOccurrences(p, QString::fromLatin1(name)) > 0) page = p;
        ASSERT_FALSE(page.isEmpty()) << whole(pages).toStdString();
        double sum = 0;
        int stored = 0;
        for (int n = 1; n <= 20; ++n) {
            const double amt = money("qvpayallow", "p3", who, qPrintable(QStringLiteral("p3amt%1").arg(n)));
            if (cents(amt) == 0) continue;
            ++stored;
            sum += amt;
            EXPECT_EQ(qtwOccurrences(page, qtwAmount(amt)), 1) << "line " << n << " " << amt << "\n" << page.toStdString();
        }
        EXPECT_EQ(stored, lines);
        EXPECT_EQ(cents(sum + money("qvmtd", "m3", who, "m3roundall")),
                  cents(money("qvmtd", "m3", who, "m3earnings") + money("qvmtd", "m3", who, "m3ben")));
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, QtwTwenty, ::testing::ValuesIn(kQtwCases), [](const auto& info) { return std::string(info.param.name); });

// ---- the small layouts' group: the bordered kind's lines -----------------------------------------

const QString kQtwBorderedKind = QStringLiteral("    1");   // a US$ salary beside his local pay: the bordered kind
const QString kQtwSmallKind = QStringLiteral("    2");      // local pay alone: the small kind
constexpr int kQtwHousing = 14;
constexpr int kQtwCanteen = 6;

// A company paying in both currencies whose last payslips were small ones; an employee with a
// US$ salary, whom the run gives the bordered kind, and one with local pay alone, of the small
// kind; each with a housing allowance and a canteen deduction. The period generated.
class QtwSmallGroup : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        createEmployee(kQtwBorderedKind, ppt, QString(), QStringLiteral("M"), QStringLiteral("Moyo"));
        setSalary(kQtwBorderedKind, 1000, 300, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        createEmployee(kQtwSmallKind, ppt, QString(), QStringLiteral("M"), QStringLiteral("Ncube"));
        setSalary(kQtwSmallKind, 700, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        addEarning(kQtwBorderedKind, 1, kQtwHousing, 150.25, 0, QStringLiteral("N"));
        addDeduction(kQtwBorderedKind, 1, kQtwCanteen, 20, QStringLiteral("N"));
        addEarning(kQtwSmallKind, 1, kQtwHousing, 90.15, 0, QStringLiteral("N"));
        addDeduction(kQtwSmallKind, 1, kQtwCanteen, 7.5, QStringLiteral("N"));
        // The layout of the last run as the Payslips screen stores it: the run prepares the
        // payslip kind of each employee by it.
        exec(QStringLiteral("update qvparam set p7flag68 = 'Y' where p7comp = 'ABC'"));
        payHistory(0);
    }

    QString slips(const QString& layout) { return qvtest::slipWhole(qvtest::currentPayslips(*dialogs, layout)); }
};

// The mini and analysis payslips print the lines of every employee they select, the one of the
// bordered kind too: his housing allowance and his canteen deduction as the run stored them, once,
// beside those of the small kind's employee.
TEST_F(QtwSmallGroup, MiniAndAnalysisPayslipsPrintTheBorderedKindsLines)
{
    ASSERT_EQ(scalar(QStringLiteral("select p5pslip from qvpmaster where p5comp = 'ABC' and p5number = ?"), {kQtwBorderedKind}).toString().trimmed(),
              QStringLiteral("B"));
    ASSERT_EQ(scalar(QStringLiteral("select p5pslip from qvpmaster where p5comp = 'ABC' and p5number = ?"), {kQtwSmallKind}).toString().trimmed(),
              QStringLiteral("Y"));
    for (const char* letter : {"M", "N"}) {
        SCOPED_TRACE(letter);
        const QString printed = slips(QString::fromLatin1(letter));
        for (const auto& [who, housing, canteen] : {std::tuple{kQtwBorderedKind, 150.25, 20.0}, std::tuple{kQtwSmallKind, 90.15, 7.5}}) {
            SCOPED_TRACE(who.toStdString());
            // The lines of the short payslip record the run wrote for him.
            EXPECT_EQ(cents(money("qvpayline", "p7", who, "p7amt1")), cents(housing));
            int canteenLines = 0;
            for (int n = 1; n <= 10; ++n)
                if (cents(money("qvpayline", "p7", who, qPrintable(QStringLiteral("p7damt%1").arg(n)))) == cents(canteen)) ++canteenLines;
            EXPECT_EQ(canteenLines, 1);
            const QRegularExpression allowance(QStringLiteral("Housing Allo\\w* ") + QRegularExpression::escape(qtwAmount(housing)) + QStringLiteral("(\\s|$)"));
            const QRegularExpression deduction(QStringLiteral("Canteen ") + QRegularExpression::escape(qtwAmount(canteen)) + QStringLiteral("(\\s|$)"));
            EXPECT_EQ(printed.count(allowance), 1) << printed.toStdString();
            EXPECT_EQ(printed.count(deduction), 1) << printed.toStdString();
        }
    }
}

} // namespace
