// Built-in report codes written into the code tables, and the annual tax credit.
#include "common/context.h"
#include "common/reportcodes.h"
#include "common/sharedvars.h"
#include "support/company.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace {

using qv::ctx;
using qv::vars;

// Checks the routines that write fixed report codes into the deduction and allowance tables, and
// the functions that work out yearly tax credits. SetUp clears the context and the shared
// variables, which are global and outlive a test, and then sets company ABC, under which the codes
// are written. The table tests call their routine twice to show that a repeat leaves the same
// rows. The credit tests do without the fixture: annualTaxCredit gets its input as arguments,
// while c19credits also reads the context and leaves its results in vars() and ctx(), so that test
// does its own reset.
class ReportCodes : public ::testing::Test {
protected:
    void SetUp() override
    {
        qv::resetContext();
        qv::resetSharedVars();
        ctx().c2comp = QStringLiteral("ABC");
    }
    int count(const QString& sql) { return company.db().scalar(sql).toInt(); }
    QVariant value(const QString& sql) { return company.db().scalar(sql); }
    qvtest::TempCompany company;
    qvtest::ScriptedDialogsGuard dialogs;
};

TEST_F(ReportCodes, MedicalExpenseAndWcifDeductionCodes)
{
    auto& db = company.db();
    // Code 420 exists already with another text, type P and 5 percent. It has to be overwritten in
    // place: skipping it would keep the old values, and a plain insert would make an eighth row.
    db.exec(QStringLiteral("INSERT INTO QVDEDN (D1COMP, D1DEDN, D1DESC, D1TYPE, D1NSTFLAG, D1PERCENT) VALUES ('ABC', 420, 'Old text', 'P', 'Y', 5)"));
    // The same code under another company must survive, so the writes have to match on company as
    // well as code.
    db.exec(QStringLiteral("INSERT INTO QVDEDN (D1COMP, D1DEDN, D1DESC) VALUES ('XYZ', 418, 'Other company')"));
    qv::c17writemexp(company.dm());
    qv::c17writemexp(company.dm());   // again: the same rows
    EXPECT_EQ(count("SELECT COUNT(*) FROM QVDEDN WHERE D1COMP = 'ABC'"), 7);
    // The count of 7 includes code 420, whose type had to change from P to A.
    EXPECT_EQ(count("SELECT COUNT(*) FROM QVDEDN WHERE D1COMP = 'ABC' AND D1TYPE = 'A' AND D1CLEAR = 'Y' AND D1CDESC = 'Yes' AND D1TDESC = 'After Tax'"), 7);
    struct Row {
        int code;
        const char* desc;
        const char* shortName;
        const char* usd;
    } rows[] = {
        {418, "Medaid Dependents", "Medaid Dep", "N"}, {420, "Medical Expenses", "Med Expense", "Y"},
        {421, "Overall Net", "Real Net", "N"}, {422, "Original WCIF", "Orig WCIF", "N"},
        {423, "Original US$ WCIF", "Orig US$WCIF", "Y"}, {424, "Extra WCIF", "Extra WCIF", "N"},
        {425, "Extra US$ WCIF", "Xtra US$WCIF", "Y"},
    };
    for (const auto& r : rows) {
        const QString where = QStringLiteral(" FROM QVDEDN WHERE D1COMP = 'ABC' AND D1DEDN = %1").arg(r.code);
        EXPECT_EQ(value("SELECT TRIM(D1DESC)" + where).toString(), r.desc) << r.code;
        EXPECT_EQ(value("SELECT TRIM(D1SHORT)" + where).toString(), r.shortName) << r.code;
        EXPECT_EQ(value("SELECT TRIM(D1NSTFLAG)" + where).toString(), r.usd) << r.code;
        // For code 420 this proves that the old 5 percent was cleared; the other codes never had a
        // percentage.
        EXPECT_EQ(value("SELECT D1PERCENT" + where).toDouble(), 0.0) << r.code;
    }
    EXPECT_EQ(value("SELECT TRIM(D1DESC) FROM QVDEDN WHERE D1COMP = 'XYZ' AND D1DEDN = 418").toString(), "Other company");
}

TEST_F(ReportCodes, TaxCreditAllowanceCodes)
{
    qv::c18taxcredit(company.dm());
    qv::c18taxcredit(company.dm());
    // Two calls with four codes each still leave 4 rows, not 8.
    EXPECT_EQ(count("SELECT COUNT(*) FROM QVALLOW WHERE A1COMP = 'ABC'"), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QVALLOW WHERE A1COMP = 'ABC' AND A1TYPE = 'N' AND A1REG = 'N' AND A1RATE = 0 AND A1BIGRATE = 0"
                    " AND A1CLEAR = 'Y' AND A1CDESC = 'Yes' AND A1RDESC = 'No' AND A1TDESC = 'Non Taxable'"),
              4);
    EXPECT_EQ(value("SELECT TRIM(A1DESC) FROM QVALLOW WHERE A1ALLOW = 422").toString(), "Total Gross + Ben");
    EXPECT_EQ(value("SELECT TRIM(A1SHORT) FROM QVALLOW WHERE A1ALLOW = 421").toString(), "Real Gross");
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(ReportCodes, AFailedAllowancePostIsReportedAndTheOthersAreWritten)
{
    auto& db = company.db();
    // The exception has to exist before the trigger that names it. The trigger refuses code 421
    // alone, so one insert fails while the others go through.
    db.exec(QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused'"));
    db.exec(QStringLiteral("CREATE TRIGGER T_REFUSE FOR QVALLOW BEFORE INSERT AS BEGIN IF (NEW.A1ALLOW = 421) THEN EXCEPTION E_REFUSED; END"));
    // Committed before the call so that the trigger is in force when the codes are posted.
    db.commit();
    qv::c18taxcredit(company.dm());
    EXPECT_EQ(dialogs->texts(), QStringList{"Allow Table Posting error - Allowance 421"});
    // 4 codes less the refused one leave 3, so a failed post is reported but neither ends the run
    // nor undoes the other rows.
    EXPECT_EQ(count("SELECT COUNT(*) FROM QVALLOW WHERE A1COMP = 'ABC'"), 3);
}

TEST(TaxCredits, AnnualCreditByYear)
{
    const qv::PeriodCounts none;
    // This and the next set differ only in the second field, which alone moves the credit from 300
    // to 1500 for 2020 and from 300 to 12000 for 2021.
    qv::PeriodCounts byCount{true, QStringLiteral("N"), 4, 2};
    qv::PeriodCounts byKind{true, QStringLiteral("Y"), 4, 2};
    // The mode decides for 2020 and 2021: A gives 375 even though flag122 is N. For 2019 it is
    // flag122 that matters, 375 with A against 3000 with N in semester 2. The 123 passed in the
    // call below comes back only for 2009, so it is the figure used when a year has no rule of its
    // own.
    struct Case {
        int year, semester;
        const char* flag122;
        const char* mode;
        const qv::PeriodCounts* counts;
        double credit;
    } cases[] = {
        {2019, 1, "A", "N", &none, 525},     {2019, 2, "A", "N", &none, 375},    {2019, 2, "N", "N", &none, 3000},
        {2020, 1, "N", "A", &none, 375},     {2020, 1, "N", "N", &byCount, 300}, {2020, 1, "N", "N", &byKind, 1500},
        {2020, 1, "N", "N", &none, 5250},    {2020, 2, "N", "N", &none, 3750},   {2021, 1, "N", "A", &none, 375},
        {2021, 1, "N", "N", &byCount, 300},  {2021, 1, "N", "N", &byKind, 12000}, {2021, 2, "N", "N", &none, 72000},
        {2025, 1, "N", "N", &none, 900},     {2010, 1, "N", "N", &none, 900},    {2009, 1, "N", "N", &none, 123},
    };
    // The result is converted to double so that it can be compared with the plain numbers of the
    // table.
    for (const auto& c : cases)
        EXPECT_EQ(double(qv::annualTaxCredit(c.year, c.semester, c.flag122, c.mode, *c.counts, 123)), c.credit) << c.year << "/" << c.semester;
}

TEST(TaxCredits, PersonalCreditsOfTheEmployee)
{
    qv::resetContext();
    qv::resetSharedVars();
    ctx().viewyear = 2025;
    // The age is taken at the end of the viewed year, 2025 - 1969 = 56, which earns the elderly
    // credit. At 55, in the second part, there is none, so the limit lies between the two.
    ctx().d3birth = QStringLiteral("15/06/1969");   // 56 at the end of 2025
    qv::c19credits(QStringLiteral("Y"), QStringLiteral("N"));
    EXPECT_EQ(double(vars().annualcredit), 900.0);
    EXPECT_EQ(ctx().rowamount, 17.31);   // 900 / 52 = 17.3077
    EXPECT_EQ(double(vars().blindcredit), 900.0);
    EXPECT_EQ(double(vars().disabledcredit), 0.0);
    EXPECT_EQ(double(vars().eldercredit), 900.0);

    ctx().d3birth = QStringLiteral("01/01/1970");   // 55
    // The two switches are swapped, which also shows that each call sets the credits afresh:
    // blindcredit was 900 after the first call and has to return to 0.
    qv::c19credits(QStringLiteral("N"), QStringLiteral("Y"));
    EXPECT_EQ(double(vars().blindcredit), 0.0);
    EXPECT_EQ(double(vars().disabledcredit), 900.0);
    EXPECT_EQ(double(vars().eldercredit), 0.0);

    ctx().d3birth.clear();   // no birth date: no elderly credit, no failure
    qv::c19credits(QStringLiteral("N"), QStringLiteral("N"));
    EXPECT_EQ(double(vars().eldercredit), 0.0);
}

} // namespace
