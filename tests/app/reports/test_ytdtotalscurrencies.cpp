// The company's year-to-date totals enquiry over a history the runs made in each payment currency
// (local only, US$ only, both currencies, a share of the gross in US$): a company made by the
// take-on run, two employees through their own routine, two periods paid by pay generation and
// closed by the pay update, the third generated. The summary is in the currency of its gross and
// is the sum of the history's rows in that currency, gross less deductions is the history's nets,
// and the US$ PAYE of a year of two currencies stands in its own box, never off the local pay.
#include "periods/takeon.h"
#include "screens/reports/qvytdcompscr.h"
#include "screens/reports/qvytdscr.h"
#include "splitpayruns.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

class YtdTotalsCurrencies : public qvtest::SplitPayRuns<::testing::TestWithParam<const char*>> {
protected:
    QString mode() const { return QString::fromLatin1(GetParam()); }
    bool twoCurrencies() const { return mode() == QLatin1String("E") || mode() == QLatin1String("C"); }

    void SetUp() override
    {
        SplitPayRuns::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        if (mode() == QLatin1String("C"))
            percentOfGross(QStringLiteral("40"));
        else
            setCurrencyMode(mode());
        if (HasFatalFailure())
            return;
        // A share of the gross takes the salary as the whole pay in US$ terms.
        const bool share = mode() == QLatin1String("C");
        const struct {
            const char* number;
            double salary, usd;
        } staff[] = {{"00010", share ? 1000.0 : 20000.0, mode() == QLatin1String("E") ? 400.0 : 0.0}, {"00011", share ? 900.0 : 11000.0, 0.0}};
        for (const auto& s : staff) {
            const QString n = QString::fromLatin1(s.number);
            createEmployee(n, ppt);
            setSalary(n, s.salary, s.usd, QStringLiteral("m1pmethod = 'C'"));
        }
        addEarning(QStringLiteral("00010"), 1, 14, mode() == QLatin1String("C") ? 50 : 2500, 0, QStringLiteral("N"));
        payHistory(2);
    }

    // The sum over the year's history of this company of `expr` (columns of QVTRAN).
    double history(const char* expr) const
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1year = ?").arg(QLatin1String(expr)),
                   {historyYear});
    }
    static QString amountText(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }
};

TEST_P(YtdTotalsCurrencies, TheSummaryIsTheHistorysInTheCurrencyOfItsGross)
{
    if (HasFatalFailure())
        return;
    // The history keeps each period's pay in the currency of its gross in its own columns (for a
    // company paying US$ only those are US$) and a second currency's PAYE in the US$ columns.
    const double netsal = history("t1salary - t1stamt"), gross = netsal + history("t1allows");
    const double paye = history("t1paye"), dedns = history("t1dedns + t1odedns") + paye, net = history("t1net");
    const double usdPaye = history("coalesce(t1nstpaye, 0)");
    ASSERT_GT(paye, 0);
    ASSERT_EQ(cents(gross - dedns), cents(net)) << "the history's nets";
    if (twoCurrencies())
        ASSERT_GT(usdPaye, 0) << "a US$ PAYE beside the local pay";
    else
        ASSERT_EQ(cents(usdPaye), 0);

    QStringList boxes;
    bool usdShown = false;
    QString usdBox;
    {
        qv::Tqvytdcomp screen;
        screen.show();
        QApplication::processEvents();
        for (const char* n : {"edtnetsal", "edtgross", "edtdedns", "edtodedns", "edtpaye", "edttotdedns", "edtnet", "edtnssae", "edtnssac"})
            boxes << screen.findChild<QLineEdit*>(QLatin1String(n))->text();
        auto* usd = screen.findChild<QLineEdit*>(QStringLiteral("edtnstpaye"));
        usdShown = usd && usd->isVisible();
        usdBox = usd ? usd->text() : QStringLiteral("no US$ PAYE box");
    }
    EXPECT_EQ(boxes, (QStringList{amountText(netsal), amountText(gross), amountText(history("t1dedns")), amountText(history("t1odedns")),
                                  amountText(paye), amountText(dedns), amountText(net), amountText(history("t1nssae")),
                                  amountText(history("t1nssac"))}))
        << "net basic salary, gross, standard and other deductions, PAYE, total deductions, net, NSSA of the employee and the company";
    EXPECT_EQ(usdShown, twoCurrencies());
    EXPECT_EQ(usdBox, twoCurrencies() ? amountText(usdPaye) : QString());
}

// The employee's summary reads his year totals, which the take-on of his history writes in local
// money (no run writes his US$ PAYE there): in every payment currency it is his take-on's, gross
// less deductions is the take-on's net, and the US$ PAYE box stands for a year of two currencies.
TEST_P(YtdTotalsCurrencies, TheEmployeesSummaryIsHisTakeOnsInItsOwnCurrency)
{
    if (HasFatalFailure())
        return;
    qv::takeon::SingleFigures f;
    f.salary = 1000;
    f.allows = 200;
    f.benefit = 50;
    f.paye = 40;
    f.nssae = 30;
    f.odedns = 20;
    ASSERT_EQ(qv::takeon::saveTakeOn(qv::takeon::singleTakeOn(QStringLiteral("00010"), historyYear, f)), QString());
    qv::dm().ibquorin.commit();
    const auto field = [&](const char* col) {
        return num(QStringLiteral("select coalesce(%1, 0) from qvytdmoney where y3comp = 'ABC' and y3number = '00010' and y3year = ?")
                       .arg(QLatin1String(col)),
                   {historyYear});
    };
    ASSERT_EQ(cents(field("y3salary")), 100000) << "the take-on's money totals";
    const double gross = field("y3salary") - field("y3stamt") + field("y3allows");
    const double dedns = field("y3dedns") + field("y3odedns") + field("y3paye");
    ASSERT_EQ(cents(gross - dedns), cents(field("y3net"))) << "the take-on's net";
    QStringList boxes;
    bool usdShown = false;
    QString usdBox;
    {
        qv::Tqvytd screen;
        screen.show();
        QApplication::processEvents();
        ASSERT_TRUE(screen.showEmployee(QStringLiteral("00010")));
        for (const char* n : {"edtpaye", "edttotdedns", "edtnet"})
            boxes << screen.findChild<QLineEdit*>(QLatin1String(n))->text();
        auto* usd = screen.findChild<QLineEdit*>(QStringLiteral("edtnstpaye"));
        usdShown = usd && usd->isVisible();
        usdBox = usd ? usd->text() : QStringLiteral("no US$ PAYE box");
    }
    // The net drops cents of a whole amount.
    QString net = amountText(field("y3net"));
    if (net.endsWith(QLatin1String(".00")))
        net.chop(3);
    EXPECT_EQ(boxes, (QStringList{amountText(field("y3paye")), amountText(dedns), net}));
    EXPECT_EQ(usdShown, twoCurrencies());
    EXPECT_EQ(usdBox, twoCurrencies() ? QStringLiteral("0.00") : QString());
}

INSTANTIATE_TEST_SUITE_P(Modes, YtdTotalsCurrencies, ::testing::Values("N", "A", "E", "C"));

} // namespace
