// A starter's tax credits. A company taken on in December 2026 pays in US$ only; its one employee,
// born in 1960 (over 55 at the end of the year) with a US$ medical aid of 50.00 a month of his
// own, started with it on 1 December, so his December tax is worked on the month alone. He has
// the credits of the month he is paid in, as he has them in January on the same pay:
//   taxable  1,200.00 a month (at 66 he pays no NSSA)
//   tax      1,200.00 x 30 % - 85.00 = 275.00
//   credits  elderly person 75.00, medical aid half of 50.00 = 25.00: 100.00
//   PAYE     (275.00 - 100.00) x 1.03 = 180.25 (283.25 without the credits)
// The month's control totals count him as the run taxed him (on the month alone: "Normal PAYE";
// in January on the year: "FDS Staff"), over age, and with no other job.
#include "returns/zimra/zimratarms.h"
#include "support/payruncompany.h"

#include <QDir>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kStarter = QStringLiteral("00001");

class StarterCredits : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany(QStringLiteral("M"), 2026);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(ctx().c2paydate, QStringLiteral("14/12/2026")) << "taken on in December";
        setCurrencyMode(QStringLiteral("A"));
        if (HasFatalFailure())
            return;
        createEmployee(kStarter, ppt, QStringLiteral("Farai"), QStringLiteral("M"), QStringLiteral("Ncube"));
        setSalary(kStarter, 1200, 0, QStringLiteral("m1pmethod = 'C', m1nssano = 'N123'"));
        // His birth and start dates as Personal Details keeps them.
        exec(QStringLiteral("update qvdates set d3birth = '01/06/1960', d3start = '01/12/2026' where d3comp = 'ABC' and d3number = ?"),
             {kStarter});
        setUsdMedicalAid(kStarter, 50, 50);
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // A figure of his PAYE working of the current period.
    static double paye(const char* field)
    {
        return num(QStringLiteral("select coalesce(%1, 0) from qvpaye where p2comp = 'ABC' and p2number = ? and p2taxyear = ? and p2period = ?")
                       .arg(QLatin1String(field)),
                   {kStarter, ctx().c2taxyear, ctx().c2period});
    }
    static QString fds()
    {
        return scalar(QStringLiteral("select p2fds from qvpaye where p2comp = 'ABC' and p2number = ? and p2taxyear = ? and p2period = ?"),
                      {kStarter, ctx().c2taxyear, ctx().c2period})
            .toString()
            .trimmed();
    }
    // His PAYE working as stored, for a failure to show.
    static std::string working()
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p2taxable, p2payebefore, p2mcredandaids, p2ycredandaids, p2paye, p2nstpaye, "
                                                        "p2zimpaye, p2fds, p2pdaysleft from qvpaye where p2comp = 'ABC' and p2number = ? "
                                                        "and p2taxyear = ? and p2period = ?"),
                                         {kStarter, ctx().c2taxyear, ctx().c2period});
        QStringList out;
        if (q.next())
            for (int i = 0; i < 9; ++i)
                out << q.value(i).toString();
        QSqlQuery m = dm().ibquorin.exec(QStringLiteral("select m3paye, m3nstpaye, m3gross, m3nstgr from qvmtd where m3comp = 'ABC' and m3number = ?"),
                                         {kStarter});
        if (m.next())
            for (int i = 0; i < 4; ++i)
                out << m.value(i).toString();
        QSqlQuery e = dm().ibquorin.exec(QStringLiteral("select m.m1otherjob, m.m1taxind, d.d3start, (select c2taxyear from qvcompany where c2comp = 'ABC') "
                                                        "from qvmaster m join qvdates d on d.d3comp = m.m1comp and d.d3number = m.m1number "
                                                        "where m.m1comp = 'ABC' and m.m1number = ?"),
                                         {kStarter});
        if (e.next())
            for (int i = 0; i < 4; ++i)
                out << e.value(i).toString();
        return out.join(QLatin1Char(' ')).toStdString();
    }

    struct Month {
        long long credits = 0, medicalCredit = 0, paye = 0;
        int aged = 0, otherJob = 0, normal = 0, fds = 0;
    };
    // What the run stored for him and the company's control counts of the current period.
    Month stored()
    {
        Month m;
        m.credits = cents(paye("p2taxcredits"));
        m.medicalCredit = cents(paye("p2medaidcredit"));
        m.paye = cents(paye("p2paye"));
        auto count = [&](const char* column) {
            return int(num(QStringLiteral("select coalesce(sum(%1), 0) from qvcotots where c7comp = 'ABC' and c7ppt = '999' and "
                                          "c7taxyear = ? and c7period = ?")
                               .arg(QLatin1String(column)),
                           {ctx().c2taxyear, ctx().c2period}));
        };
        m.aged = count("c7aged");
        m.otherJob = count("c7otherjob");
        m.normal = count("c7normal");
        m.fds = count("c7fds");
        return m;
    }
};

TEST_F(StarterCredits, TheStartersCreditsInDecemberAreJanuarys)
{
    ASSERT_FALSE(HasFatalFailure());
    generatePeriod();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(fds(), QStringLiteral("N")) << "December's tax is worked on the month alone";
    const Month december = stored();
    EXPECT_EQ(december.credits, 7500);
    EXPECT_EQ(december.medicalCredit, 2500);
    EXPECT_EQ(december.paye, 18025) << working();
    EXPECT_EQ(december.aged, 1);
    EXPECT_EQ(december.otherJob, 0) << "he has no other job";
    EXPECT_EQ(december.normal, 1);
    EXPECT_EQ(december.fds, 0);

    update::resetPayUpdate();
    dialogs->clear();
    ASSERT_EQ(update::startPayUpdate(), update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    startNextTaxYear();
    ASSERT_FALSE(HasFatalFailure());
    generatePeriod();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(fds(), QStringLiteral("Y")) << "January's tax is worked on the year " << working();
    const Month january = stored();
    EXPECT_EQ(january.credits, december.credits);
    EXPECT_EQ(january.medicalCredit, december.medicalCredit);
    EXPECT_EQ(january.paye, december.paye);
    EXPECT_EQ(january.aged, 1);
    EXPECT_EQ(january.otherJob, 0);
    EXPECT_EQ(january.normal, 0);
    EXPECT_EQ(january.fds, 1);
}

// The old pay generation gives the starter his credits of December too, and counts him over age
// and with no other job.
TEST_F(StarterCredits, TheOldRunGivesTheStarterHisCreditsAndCountsHimSo)
{
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(generateByTheOldRun(), oldpay::Outcome::Finished) << dialogs->texts().join('\n').toStdString();
    const Month december = stored();
    EXPECT_GT(december.credits, 0) << "the elderly person's credit";
    EXPECT_GT(december.medicalCredit, 0);
    EXPECT_EQ(december.aged, 1);
    EXPECT_EQ(december.otherJob, 0) << "he has no other job";
}

// Each run counts "Other Job" by the employees' own switch: a tax override taxes the employee on
// the period alone ("Normal PAYE") but gives him no other job. His override as Financial Details
// keeps it ("Temporary Tax Override").
TEST_F(StarterCredits, ATaxOverrideIsNormalPayeAndNoOtherJobInBothRuns)
{
    ASSERT_FALSE(HasFatalFailure());
    exec(QStringLiteral("update qvmaster set m1taxind = 'D' where m1comp = 'ABC' and m1number = ?"), {kStarter});
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "the old pay generation" : "pay generation");
        if (old)
            ASSERT_EQ(generateByTheOldRun(), oldpay::Outcome::Finished) << dialogs->texts().join('\n').toStdString();
        else
            generatePeriod();
        ASSERT_FALSE(HasFatalFailure());
        const Month m = stored();
        EXPECT_EQ(m.normal, 1);
        EXPECT_EQ(m.fds, 0);
        EXPECT_EQ(m.otherJob, 0);
    }
}

// The TaRMS return of 2026 parts the FDS staff, employed before 1 February of the return's own
// year, from the Non-FDS staff employed from that day, whatever year it is: his start date as
// Personal Details keeps it, December paid and closed, the year's return of each kind.
TEST_F(StarterCredits, TheTarmsFdsStaffAreThoseEmployedBeforeTheYearsFebruary)
{
    ASSERT_FALSE(HasFatalFailure());
    payAndClosePeriod();
    ASSERT_FALSE(HasFatalFailure());
    const struct {
        const char* started;
        bool fds;
    } cases[] = {{"15/06/2025", true}, {"31/01/2026", true}, {"01/02/2026", false}, {"01/12/2026", false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.started);
        exec(QStringLiteral("update qvdates set d3start = ? where d3comp = 'ABC' and d3number = ?"), {QString::fromLatin1(k.started), kStarter});
        dm().ibquorin.commit();
        for (const bool fds : {true, false}) {
            zimra::TarmsOptions o;
            o.comp = QStringLiteral("ABC");
            o.year = 2026;
            o.fromPeriod = o.toPeriod = 1;
            o.currentPeriod = -1;   // December is closed: the return reads its history
            o.companyMode = QStringLiteral("A");
            o.viewMode = QStringLiteral("A");
            o.fds = fds;
            o.csvPath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC tarms.csv"));
            QByteArray text;
            const zimra::TarmsResult r = zimra::tarmsText(dm().ibquorin, o, text);
            ASSERT_TRUE(r.ok) << r.failure.toStdString();
            EXPECT_EQ(r.lines, fds == k.fds ? 1 : 0) << (fds ? "FDS" : "Non-FDS") << "\n" << text.constData();
        }
    }
}

} // namespace
