// The twenty-allowance payslip of either pay run over what the run stored: a company made by the
// take-on run that captures twenty allowances per employee (saved through the Company Flags screen,
// the payslip kind through the Parameter Switches screen), paying in US$ alone or in the local
// currency alone; two employees with
// more than ten earnings lines, whom both runs give the twenty-allowance kind; the month generated
// by pay generation or by the old pay run. Each of his earnings lines prints once, among his
// allowances, whichever run paid him.
#include "codes/paramswitches.h"
#include "company/companyflags.h"
#include "common/sharedvars.h"
#include "reports/payslips/payslips.h"
#include "reports/pdftext.h"
#include "platform/folders.h"
#include "splitpayruns.h"

#include "payslippdf.h"
#include "twentyallowances.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <ostream>
#include <tuple>
#include <vector>

using namespace qv;

namespace {

QString qtxAmount(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }

int qtxOccurrences(const QString& text, const QString& word)
{
    return int(text.count(QRegularExpression(QStringLiteral("(^|\\s)") + QRegularExpression::escape(word) + QStringLiteral("(?=\\s|$)"))));
}

const QString kQtxMoyo = QStringLiteral("    1");    // sixteen earnings lines
const QString kQtxNcube = QStringLiteral("    2");   // eleven earnings lines

// Earnings codes of the take-on: taxable allowances and benefits, each paid as typed.
const int kQtxCodes[] = {3, 6, 11, 14, 16, 17, 87, 89, 10, 15, 83, 84, 85, 86, 88, 11};

double qtxMoyoLine(int i) { return 10.01 * (i + 1); }
double qtxNcubeLine(int i) { return 200.03 + i; }

struct QtxRun {
    const char* name;
    bool old;           // the old pay run, else pay generation
    const char* mode;   // "A" US$ alone, "N" the local currency alone
};
void PrintTo(const QtxRun& k, std::ostream* os) { *os << k.name; }

const QtxRun kQtxRuns[] = {
    {"PayGenerationUsd", false, "A"},
    {"OldPayRunUsd", true, "A"},
    {"PayGenerationLocal", false, "N"},
    {"OldPayRunLocal", true, "N"},
};

class QtxTwentyRuns : public qvtest::SplitPayRuns<::testing::TestWithParam<QtxRun>> {
protected:
    void SetUp() override
    {
        SplitPayRuns::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QString::fromLatin1(GetParam().mode));
        if (HasFatalFailure())
            return;
        qvtest::captureTwentyAllowances(*dialogs);
        if (HasFatalFailure())
            return;

        staff(kQtxMoyo, "Moyo", 1000);
        staff(kQtxNcube, "Ncube", 700);
        for (int i = 0; i < 16; ++i) addEarning(kQtxMoyo, i + 1, kQtxCodes[i], qtxMoyoLine(i), 0, QStringLiteral("N"));
        for (int i = 0; i < 11; ++i) addEarning(kQtxNcube, i + 1, kQtxCodes[i], qtxNcubeLine(i), 0, QStringLiteral("N"));
        ASSERT_TRUE(generateBy(GetParam().old)) << dialogs->texts().join('|').toStdString();
    }

    void staff(const QString& number, const char* surname, double salary)
    {
        createEmployee(number, ppt, QString(), QStringLiteral("M"), QString::fromLatin1(surname));
        setSalary(number, salary, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
    }

    // The run's payslips of the twenty-allowance layout as the Payslips screen asks for them,
    // every employee. The PDF's pages.
    std::vector<QString> slips() { return qvtest::slipPages(qvtest::currentPayslips(*dialogs, QStringLiteral("T"))); }
    static QString whole(const std::vector<QString>& pages) { return qvtest::slipWhole(pages); }
};

// Whichever run paid the month, the employee with more than ten earnings lines has the
// twenty-allowance kind, the run lists him for that payslip (in either currency) and his
// allowance record holds every one of his lines, each as typed; his twenty-allowance payslip prints each of them once, on the printed row of its own description
// among his allowances (not again from the short payslip record, nor the sixteenth to the
// twentieth among his deductions with their quantities as amounts). The record's lines and the
// rounding add up to his allowances and benefits.
TEST_P(QtxTwentyRuns, EachEarningsLinePrintsOnceAmongTheAllowances)
{
    const std::vector<QString> pages = slips();
    for (const auto& [who, name, lines] : {std::tuple{kQtxMoyo, "Moyo", 16}, std::tuple{kQtxNcube, "Ncube", 11}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(scalar(QStringLiteral("select p5pslip from qvpmaster where p5comp = 'ABC' and p5number = ?"), {who}).toString().trimmed(),
                  QStringLiteral("T"));
        EXPECT_EQ(scalar(QStringLiteral("select t6psliptype from qvtmaster where t6comp = 'ABC' and t6number = ?"), {who}).toString().trimmed(),
                  QStringLiteral("T"));
        QString page;
        for (const QString& p : pages)
            if (p.contains(QStringLiteral("SundryDeds")) && qtxOccurrences(p, QString::fromLatin1(name)) > 0) page = p;
        ASSERT_FALSE(page.isEmpty()) << whole(pages).toStdString();
        // The typed lines, each once on the page, on the row of its stored description.
        std::vector<double> typed;
        for (int i = 0; i < lines; ++i) typed.push_back(who == kQtxMoyo ? qtxMoyoLine(i) : qtxNcubeLine(i));
        for (double amt : typed) {
            EXPECT_EQ(qtxOccurrences(page, qtxAmount(amt)), 1) << amt << "\n" << page.toStdString();
            int n = 1;
            for (; n <= 20; ++n)
                if (cents(money("qvpayallow", "p3", who, qPrintable(QStringLiteral("p3amt%1").arg(n)))) == cents(amt)) break;
            ASSERT_LE(n, 20) << "no allowance line holds " << amt << "\n" << page.toStdString();
            const QString desc = scalar(QStringLiteral("select p3desc%1 from qvpayallow where p3comp = 'ABC' and p3number = ?").arg(n), {who})
                                     .toString()
                                     .trimmed();
            ASSERT_FALSE(desc.isEmpty()) << "line " << n;
            bool onItsRow = false;
            for (const QString& row : page.split(QLatin1Char('\n')))
                if (qtxOccurrences(row, qtxAmount(amt)) == 1 && row.contains(desc)) onItsRow = true;
            EXPECT_TRUE(onItsRow) << "line " << n << " " << desc.toStdString() << " " << amt << "\n" << page.toStdString();
        }
        double sum = 0;
        int stored = 0;
        for (int n = 1; n <= 20; ++n) {
            const double amt = money("qvpayallow", "p3", who, qPrintable(QStringLiteral("p3amt%1").arg(n)));
            if (cents(amt) == 0) continue;
            ++stored;
            sum += amt;
        }
        EXPECT_EQ(stored, lines);
        EXPECT_EQ(cents(sum + money("qvmtd", "m3", who, "m3roundall")),
                  cents(money("qvmtd", "m3", who, "m3earnings") + money("qvmtd", "m3", who, "m3ben")));
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, QtxTwentyRuns, ::testing::ValuesIn(kQtxRuns), [](const auto& info) { return std::string(info.param.name); });

} // namespace
