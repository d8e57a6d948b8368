// The payslip layouts beside the bordered family over what the pay run stored for a company paying
// in US$ alone and for one paying in both currencies: a company made by the take-on run whose last
// payslips were small ones, an employee with a housing allowance and a deduction, one with a
// deduction, one on his salary alone (in both currencies, no US$ salary) and one the run pays
// nothing; the period generated. The mini, small, blank, analysis and cost-centre payslips print
// each employee the run paid once, nobody else, with the figures the run stored.
#include "common/sharedvars.h"
#include "reports/payslips/payslips.h"
#include "reports/pdftext.h"
#include "platform/folders.h"
#include "support/payruncompany.h"
#include "payslippdf.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

int qsmOccurrences(const QString& text, const QString& word)
{
    return int(text.count(QRegularExpression(QStringLiteral("\\b") + QRegularExpression::escape(word) + QStringLiteral("\\b"))));
}

const QString kQsmHoused = QStringLiteral("    1");    // a housing allowance and a deduction
const QString kQsmShopper = QStringLiteral("    2");   // a deduction
const QString kQsmPlain = QStringLiteral("    3");     // his salary alone, and no US$ salary
const QString kQsmNothing = QStringLiteral("    4");   // no salary, no line: the run pays him nothing
const QString kQsmUsdLine = QStringLiteral("    5");   // no US$ salary, a US$ allowance
constexpr int kQsmHousing = 14;
constexpr int kQsmShop = 6;
constexpr int kQsmTransport = 6;   // an allowance code the company pays in US$

struct QsmStaff {
    const QString* number;
    const char* surname;
    double salary, usd;
};
const QsmStaff kQsmStaff[] = {
    {&kQsmHoused, "Moyo", 1000, 300},
    {&kQsmShopper, "Dube", 900, 200},
    {&kQsmPlain, "Ncube", 700, 0},
    {&kQsmNothing, "Chari", 0, 0},
    {&kQsmUsdLine, "Sibanda", 800, 0},
};

// The payment currency of the company: "A" US$ alone, "E" both currencies.
class QsmModes : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QString::fromLatin1(GetParam()));
        if (HasFatalFailure())
            return;
        const bool both = QLatin1String(GetParam()) == QLatin1String("E");
        for (const QsmStaff& s : kQsmStaff) {
            createEmployee(*s.number, ppt, QString(), QStringLiteral("M"), QString::fromLatin1(s.surname));
            setSalary(*s.number, s.salary, both ? s.usd : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        }
        addEarning(kQsmHoused, 1, kQsmHousing, 150.25, 0, QStringLiteral("N"));
        addDeduction(kQsmHoused, 1, kQsmShop, 20, QStringLiteral("N"));
        addDeduction(kQsmShopper, 1, kQsmShop, 7.5, QStringLiteral("N"));
        // The code's US$ mark as the allowance codes screen keeps it.
        exec(QStringLiteral("update qvallow set a1nstflag = 'Y' where a1comp = 'ABC' and a1allow = ?"), {kQsmTransport});
        addEarning(kQsmUsdLine, 1, kQsmTransport, 40, 0, QStringLiteral("Y"));
        // The layout of the last run as the Payslips screen stores it: the run prepares the
        // payslip kind of each employee by it.
        exec(QStringLiteral("update qvparam set p7flag68 = 'Y' where p7comp = 'ABC'"));
        payHistory(0);
    }

    // The run's payslips of layout `layout` as the Payslips screen asks for them, every employee;
    // `more` sets further options before the run. The PDF's text.
    QString slips(const QString& layout, const std::function<void()>& more = {})
    {
        return qvtest::slipWhole(qvtest::currentPayslips(*dialogs, layout, more));
    }
};

// Each layout prints each employee the run paid once and the one it paid nothing not at all, with
// the gross and the net the run stored for him (in both currencies the analysis his US$ net too),
// and the housing allowance and the deduction where the run prepared his lines for the layout's
// kind: the mini, small and analysis layouts those of the small kind, the blank and cost-centre
// layouts those of the bordered kind. The small layout takes the small kind only and, in both
// currencies, only the employees with US$ pay: an employee with a US$ salary is of the bordered
// kind, one with local pay alone is not on the US$ side.
TEST_P(QsmModes, EachLayoutPrintsEveryPaidEmployeeOnceWithHisStoredFigures)
{
    const bool both = QLatin1String(GetParam()) == QLatin1String("E");
    ASSERT_EQ(ctx().p7flag122, QString::fromLatin1(GetParam()));
    ASSERT_EQ(cents(money("qvmtd", "m3", kQsmNothing, "m3net")), 0);
    auto pmaster = [](const QString& number, const char* name) {
        return scalar(QStringLiteral("select %1 from qvpmaster where p5comp = 'ABC' and p5number = ?").arg(QLatin1String(name)), {number})
            .toString()
            .trimmed();
    };
    // The kinds and the US$ side the run prepared.
    for (const QsmStaff& s : kQsmStaff) {
        if (s.number == &kQsmNothing) continue;
        SCOPED_TRACE(s.surname);
        ASSERT_EQ(pmaster(*s.number, "p5pslip"), both && s.usd > 0 ? QStringLiteral("B") : QStringLiteral("Y"));
        ASSERT_EQ(pmaster(*s.number, "p5anynts"), !both || s.number == &kQsmUsdLine || s.usd > 0 ? QStringLiteral("Y") : QStringLiteral("N"));
    }
    const long long storedBefore = cents(num(QStringLiteral("select sum(m3net + m3nstnet + m3gross) from qvmtd where m3comp = 'ABC'")));
    for (const char* letter : {"M", "Y", "K", "N", "C"}) {
        SCOPED_TRACE(letter);
        const QString printed = slips(QString::fromLatin1(letter), [letter] {
            if (*letter == 'C') payslipreq().changed = QStringLiteral("Y");   // the list rebuilt
        });
        const bool smallFamily = *letter == 'M' || *letter == 'Y' || *letter == 'N';
        for (const QsmStaff& s : kQsmStaff) {
            const QString surname = QString::fromLatin1(s.surname);
            const QString kind = pmaster(*s.number, "p5pslip");
            const bool paid = s.number != &kQsmNothing;
            const bool shown = paid && (*letter != 'Y' || (kind == QLatin1String("Y") && pmaster(*s.number, "p5anynts") == QLatin1String("Y")));
            EXPECT_EQ(qsmOccurrences(printed, surname), shown ? 1 : 0) << s.surname << "\n" << printed.toStdString();
            if (!shown) continue;
            EXPECT_TRUE(printed.contains(QStringLiteral("Net Pay Due ") + qvtest::printedAmount(money("qvmtd", "m3", *s.number, "m3net"))) ||
                        printed.contains(QStringLiteral("Net Pay ") + qvtest::printedAmount(money("qvmtd", "m3", *s.number, "m3net"))) ||
                        printed.contains(QStringLiteral("Net RTGS ") + qvtest::printedAmount(money("qvmtd", "m3", *s.number, "m3net"))))
                << s.surname << "\n" << printed.toStdString();
            EXPECT_TRUE(printed.contains(QStringLiteral("Gross ") + qvtest::printedAmount(money("qvmtd", "m3", *s.number, "m3gross"))))
                << s.surname << "\n" << printed.toStdString();
            if (both && *letter == 'N' && s.usd > 0) {
                EXPECT_TRUE(printed.contains(QStringLiteral("Net Nostra ") + qvtest::printedAmount(money("qvmtd", "m3", *s.number, "m3nstnet"))))
                    << s.surname << "\n" << printed.toStdString();
            }
            const bool linesPrepared = smallFamily == (kind == QLatin1String("Y"));
            if (s.number == &kQsmHoused && linesPrepared) {
                EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("Housing Allo\\w* 150\\.25")))) << printed.toStdString();
                EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("Canteen 20\\.00")))) << printed.toStdString();
            }
        }
        // Run again: the same text, bar the time of the run.
        const QString again = slips(QString::fromLatin1(letter), [letter] {
            if (*letter == 'C') payslipreq().changed = QStringLiteral("Y");
        });
        const QRegularExpression clock(QStringLiteral("at \\d\\d:\\d\\d"));
        EXPECT_EQ(QString(again).remove(clock).toStdString(), QString(printed).remove(clock).toStdString());
    }
    // The payslips change no stored figure.
    EXPECT_EQ(cents(num(QStringLiteral("select sum(m3net + m3nstnet + m3gross) from qvmtd where m3comp = 'ABC'"))), storedBefore);
}

// One employee picked: each layout prints him once with his stored net, nobody else and no payroll
// totals.
TEST_P(QsmModes, APickedEmployeePrintsAloneWithoutTotals)
{
    const bool both = QLatin1String(GetParam()) == QLatin1String("E");
    // In both currencies the small layout takes the small kind on the US$ side only: the employee
    // with the US$ allowance; otherwise one with a deduction line.
    for (const char* letter : {"M", "Y", "K", "N"}) {
        SCOPED_TRACE(letter);
        const QString picked = *letter == 'Y' && both ? kQsmUsdLine : kQsmShopper;
        const QString printed = slips(QString::fromLatin1(letter), [&picked] {
            payslipreq().specificstaff = QStringLiteral("Y");
            payslipreq().picked[1] = picked;
        });
        EXPECT_EQ(payslipreq().printed, 1) << printed.toStdString();
        for (const QsmStaff& s : kQsmStaff)
            EXPECT_EQ(qsmOccurrences(printed, QString::fromLatin1(s.surname)), *s.number == picked ? 1 : 0) << s.surname << "\n" << printed.toStdString();
        EXPECT_TRUE(printed.contains(qvtest::printedAmount(money("qvmtd", "m3", picked, "m3net")))) << printed.toStdString();
        EXPECT_FALSE(printed.contains(QStringLiteral("Payroll Totals"))) << printed.toStdString();
        EXPECT_FALSE(printed.contains(QStringLiteral("Employees Printed"))) << printed.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(UsdAloneAndBothCurrencies, QsmModes, ::testing::Values("A", "E"));

} // namespace
