// A company of a tax year after the last built-in PAYE tables works with the last built-in year's
// tables: a January salary of 2027 is taxed as the same January salary of 2026, to the cent, and
// the run says once which year's tables it uses. A company of 2026 hears nothing of it.
#include "support/payruncompany.h"

#include "codes/taxyears.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kUsdEmployee = QStringLiteral("00001");

class CarriedTaxTables : public qvtest::PayRunCompany<::testing::TestWithParam<int>> {
protected:
    // The take-on run's company of the tax year, paid monthly, opened in January of that year.
    void takeOnJanuaryCompany(int taxYear)
    {
        TakeOnChoices base;
        base.code = QStringLiteral("ABC");
        base.paid = QStringLiteral("M");
        base.taxYear = taxYear;
        base.name = QStringLiteral("Acme Trading");
        base.password = QStringLiteral("Se cret");
        const QDate today(taxYear, 1, 14);
        TakeOnChoices ch = setdefaults(base, takeOnPayDate(taxYear, base.paid, today));
        ch.paid = base.paid;
        ASSERT_TRUE(takeonrun(ch, today)) << dialogs->texts().join('|').toStdString();
        ctx().c2comp = QStringLiteral("ABC");
        ASSERT_TRUE(a003startup()) << dialogs->texts().join('|').toStdString();
        ppt = scalar(QStringLiteral("select min(p1ppt) from qvppt where p1comp = 'ABC' and p1ppt <> '999'")).toString();
        cost = scalar(QStringLiteral("select min(c1cost) from qvcost where c1comp = 'ABC'")).toString();
        exec(QStringLiteral("update qvcodates set c3crossrate = 25 where c3comp = 'ABC'"));
        exec(QStringLiteral("update qvparam set p7flag122 = 'E' where p7comp = 'ABC'"));
        exec(QStringLiteral("update qvquest set q1flag25 = 'Y'"));
        createEmployee(kUsdEmployee, ppt);
        setSalary(kUsdEmployee, 0, 800, QStringLiteral("m1pslip = 'M', m1pmethod = 'C', m1nstpmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    struct Paye {
        long long taxable, bandTax, aids, periodPaye;
    };
    Paye payeOf(const QString& number)
    {
        return {cents(money("QVPAYE", "P2", number, "P2TAXABLE")), cents(money("QVPAYE", "P2", number, "P2PAYEBEFORE")),
                cents(money("QVPAYE", "P2", number, "P2NAIDS")), cents(money("QVPAYE", "P2", number, "P2NSTPAYE"))};
    }
};

TEST_P(CarriedTaxTables, AJanuarySalaryIsTaxedByThe2026Table)
{
    const int year = GetParam();
    takeOnJanuaryCompany(year);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(ctx().c2taxyear, year);
    ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();

    // US$ 800.00 a month, the US$ NSSA of 31.50 off it (17,500 / 25 x 4.5 %): 768.50 a month,
    // 9,222.00 for the year. The 2026 US$ monthly bands x 12: 1,200 at 0 %, to 3,600 at 20 %, to
    // 12,000 at 25 %: 2,400 x 20 % + 5,622 x 25 % = 480.00 + 1,405.50 = 1,885.50; AIDS levy 3 % =
    // 56.56; the year's 1,942.06 / 12 = 161.84 for January.
    ASSERT_EQ(scalar(QStringLiteral("select count(*) from qvpaye where p2comp = 'ABC' and p2number = ?"), {kUsdEmployee}).toInt(), 1)
        << dialogs->texts().join('\n').toStdString();
    const Paye p = payeOf(kUsdEmployee);
    EXPECT_EQ(p.taxable, 922200);
    EXPECT_EQ(p.bandTax, 188550);
    EXPECT_EQ(p.aids, 5656);
    EXPECT_EQ(p.periodPaye, 16184);

    const int notes = int(dialogs->texts().count(carriedForwardNote(year)));
    if (year > 2026) {
        EXPECT_EQ(notes, 1) << dialogs->texts().join('\n').toStdString();
        EXPECT_TRUE(carriedForwardNote(year).contains(QStringLiteral("the 2026 tables")));
    } else {
        EXPECT_EQ(notes, 0);
        for (const QString& t : dialogs->texts())
            EXPECT_FALSE(t.contains(QStringLiteral("carried forward"))) << t.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Years, CarriedTaxTables, ::testing::Values(2026, 2027, 2030));

} // namespace
