// The built-in allowance codes of a company that no one has opened a code screen for: a company made
// by the take-on run, its currencies set through the Currency Flags routine, employees made by their
// own routine, the period paid by pay generation or by the old pay run. Each run loads the
// allowance codes as the code screens do, so the built-in codes (80 and 93 to 111) are stored with
// the US$ marks of the company's currencies, and the control totals name the lines the run writes
// under them.
#include "common/sharedvars.h"
#include "reports/period/controltotals.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "app/splitpayruns.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <iterator>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const int kRunBuiltInCodes[] = {80, 93, 94, 95, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111};
// Kept in US$ whatever the currencies.
const int kRunAlwaysUsdCodes[] = {95, 100, 102};
// Kept in US$ while the company pays in US$, local while it pays in its own currency alone.
const int kRunFollowingUsdCodes[] = {80, 103, 106, 107, 109, 111};

template <size_t N>
bool inRunCodeSet(int code, const int (&set)[N])
{
    return std::find(std::begin(set), std::end(set), code) != std::end(set);
}

// The parameter: the old pay run (true) or pay generation.
class RunBuiltInCodes : public qvtest::SplitPayRuns<::testing::TestWithParam<bool>> {
protected:
    void SetUp() override
    {
        SplitPayRuns::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        for (int code : kRunBuiltInCodes)
            ASSERT_EQ(scalar(QStringLiteral("select count(*) from qvallow where a1comp = 'ABC' and a1allow = ?"), {code}).toInt(), 0)
                << "the take-on writes no built-in allowance code: " << code;
        ctx().pdffolder = QDir(qv::filesFolder()).filePath(QStringLiteral("pdf"));
        QDir().mkpath(ctx().pdffolder);
    }
    void staff(bool usd)
    {
        createEmployee(QStringLiteral("00001"), ppt, QStringLiteral("Zwgpay"));
        setSalary(QStringLiteral("00001"), 20000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        createEmployee(QStringLiteral("00002"), ppt, QStringLiteral("Bothpay"));
        setSalary(QStringLiteral("00002"), 11000, usd ? 700 : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
    }
    // Every built-in code stored, each with the US$ mark of the company's currencies.
    static void expectCodes(bool paysUsd, const char* when)
    {
        for (int code : kRunBuiltInCodes) {
            const QVariant flag = scalar(QStringLiteral("select a1nstflag from qvallow where a1comp = 'ABC' and a1allow = ?"), {code});
            ASSERT_TRUE(flag.isValid()) << when << ": code " << code << " is not stored";
            const bool usd = inRunCodeSet(code, kRunAlwaysUsdCodes) || (paysUsd && inRunCodeSet(code, kRunFollowingUsdCodes));
            EXPECT_EQ(flag.toString().trimmed(), usd ? QStringLiteral("Y") : QStringLiteral("N")) << when << ": code " << code;
        }
    }
    // The control totals of the period: each earnings line of a built-in code begins with its code
    // and its stored name.
    void expectNamedLines(int atLeast)
    {
        ctx().printmode = QStringLiteral("F");
        repvars().pdffile.clear();
        ASSERT_TRUE(d11printcotots()) << dialogs->texts().join('|').toStdString();
        QStringList lines;
        for (int p = 1; p <= qvtest::pdfPageCount(repvars().pdffile); ++p) lines += qvtest::pdfPageLines(repvars().pdffile, p);
        const QString all = lines.join(QLatin1Char('\n'));
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select distinct c.c6acode, a.a1desc from qvcontrol c join qvallow a on a.a1comp = c.c6comp "
                                                        "and a.a1allow = c.c6acode where c.c6comp = 'ABC' and c.c6ppt = '999' and "
                                                        "c.c6period = ? and c.c6acode between 80 and 111"),
                                         {ctx().c2period});
        int named = 0;
        while (q.next()) {
            const QString start = QString::number(q.value(0).toInt()) + QLatin1Char(' ') + q.value(1).toString().trimmed() + QLatin1Char(' ');
            EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(start))).size(), 1)
                << start.toStdString() << "\n" << all.toStdString();
            ++named;
        }
        EXPECT_GE(named, atLeast) << all.toStdString();
    }
};

// Switched to Both Currencies before the first run: the run stores the built-in codes with their
// US$ marks, and the control totals name the US$ salary and the local rounding lines.
TEST_P(RunBuiltInCodes, TheFirstRunStoresTheBuiltInCodesAndTheSheetNamesThem)
{
    setCurrencyMode(QStringLiteral("E"));
    ASSERT_FALSE(HasFatalFailure());
    staff(true);
    ASSERT_TRUE(generateBy(GetParam())) << dialogs->texts().join('|').toStdString();
    expectCodes(true, "both currencies");
    // The period's lines under 100 (the US$ salary) and 101 (the local rounding up), by either run:
    // the total allowances and gross lines take the rounding, so a line of its own lists it.
    ASSERT_GT(scalar(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and c6acode = 100")).toInt(), 0);
    ASSERT_GT(scalar(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and c6acode = 101")).toInt(), 0);
    expectNamedLines(2);
}

// Paid a period in local currency alone, then switched through Currency Flags: the next run books
// the built-in US$ codes in US$ again before it reads them, with no code screen opened between.
TEST_P(RunBuiltInCodes, ASwitchToBothCurrenciesReachesTheCodesAtTheNextRun)
{
    staff(false);
    ASSERT_TRUE(generateBy(GetParam())) << dialogs->texts().join('|').toStdString();
    closeMonth();
    ASSERT_FALSE(HasFatalFailure());
    expectCodes(false, "local currency");
    startNextPeriod();
    ASSERT_FALSE(HasFatalFailure());
    setCurrencyMode(QStringLiteral("E"));
    ASSERT_FALSE(HasFatalFailure());
    setSalary(QStringLiteral("00002"), 11000, 700, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
    ASSERT_TRUE(generateBy(GetParam())) << dialogs->texts().join('|').toStdString();
    expectCodes(true, "both currencies after the switch");
    expectNamedLines(1);
}

INSTANTIATE_TEST_SUITE_P(BothRuns, RunBuiltInCodes, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? std::string("OldRun") : std::string("PayGeneration"); });

} // namespace
