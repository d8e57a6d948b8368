// The kind of pay run the company switch C2F6 marks: an empty switch is an ordinary run wherever it
// is read, and the company loader reads it, and the separate-bonus switch, that way.
#include "loaderfixture.h"

#include "common/calendar.h"
#include "common/companytest.h"
#include "common/paystate.h"
#include "common/runkind.h"
#include "common/startup.h"

using qv::ctx;

namespace {

TEST(RunKind, AnEmptySwitchIsAnOrdinaryRunAndAnyOtherValueASeparateOne)
{
    struct Case {
        const char* c2f6;
        bool ordinary;
        int code;
    };
    const Case cases[] = {
        {"N", true, 0}, {"", true, 0}, {" ", true, 0}, {" N ", true, 0},
        {"Y", false, 4}, {"3", false, 73}, {"9", false, 79}, {"x", false, 4}, {" 1", false, 71},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string("\"") + k.c2f6 + "\"");
        const QString s = QString::fromLatin1(k.c2f6);
        EXPECT_EQ(qv::isOrdinaryRun(s), k.ordinary);
        EXPECT_EQ(qv::isSeparateAllowanceRun(s), !k.ordinary);
        EXPECT_EQ(qv::separateAllowanceCode(s), k.code);
        ctx().c2f6 = s;
        EXPECT_EQ(qv::ordinaryRunNow(), k.ordinary);
    }
}

class RunKindLoader : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        ctx().c2comp = "ABC";
    }
};

// The company record's run switch and separate-bonus switch as the context holds them after a load:
// an empty (or unset) run switch is "N" with no separate code; an unset separate-bonus switch is "Y"
// (the allowance of a separate run is taxed in that run); a chosen one is kept.
TEST_F(RunKindLoader, TheCompanyLoadReadsAnEmptyRunSwitchAsOrdinaryAndKeepsTheSeparateBonusSwitch)
{
    struct Case {
        QVariant c2f6, c2sepbonus;
        const char *f6, *sepbonus;
        int code;
    };
    const Case cases[] = {
        {QVariant(), QVariant(), "N", "Y", 0},
        {QString(), QString(), "N", "Y", 0},
        {QStringLiteral(" "), QStringLiteral("X"), "N", "X", 0},
        {QStringLiteral("N"), QStringLiteral("N"), "N", "N", 0},
        {QStringLiteral("Y"), QStringLiteral("Y"), "Y", "Y", 4},
        {QStringLiteral("2"), QVariant(), "2", "Y", 72},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.c2f6.toString().toStdString() + "/" + k.c2sepbonus.toString().toStdString());
        sql("update QVCOMPANY set C2F6 = ?, C2SEPBONUS = ? where C2COMP = 'ABC'", {k.c2f6, k.c2sepbonus});
        ASSERT_TRUE(qv::a04rdcompany());
        qv::a004basics();
        EXPECT_EQ(ctx().c2f6, QString::fromLatin1(k.f6));
        EXPECT_EQ(ctx().c2sepbonus, QString::fromLatin1(k.sepbonus));
        EXPECT_EQ(ctx().c2f6value, k.code);
    }
}

class RunKindCalendar : public qvtest::CompanyTest {};

// The period's last-pay-run mark is cleared by a separate allowance run on its own period; a run
// whose switch is empty is an ordinary run and keeps it.
TEST_F(RunKindCalendar, AnEmptyRunSwitchKeepsTheLastPayRunMarkOfThePeriod)
{
    exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3lastpayrun, c3currency, c3crossrate, "
                        "c3finalfds, c3sem) values ('ABC', 2024, 7, '25/07/2024', 'Y', 'U', 14.5, 'N', '2')"));
    qv::Context& c = ctx();
    c.viewperiod = 7;
    const auto stored = [this] {
        return scalar(QStringLiteral("select c3lastpayrun from qvcodates where c3period = 7")).toString().trimmed();
    };
    for (const char* f6 : {"", " ", "N"}) {
        SCOPED_TRACE(std::string("\"") + f6 + "\"");
        c.c2f6 = QString::fromLatin1(f6);
        {
            qv::PeriodRunScope run;
            qv::j70readcodates();
        }
        EXPECT_EQ(c.c3lastpayrun, QStringLiteral("Y"));
        EXPECT_EQ(stored(), QStringLiteral("Y"));
    }
    c.c2f6 = QStringLiteral("Y");
    {
        qv::PeriodRunScope run;
        qv::j70readcodates();
    }
    EXPECT_EQ(c.c3lastpayrun, QStringLiteral("N"));
    EXPECT_EQ(stored(), QStringLiteral("N"));
}

} // namespace
