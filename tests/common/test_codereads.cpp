// Reads of allowance and deduction codes, the per-code tables, the tax pay frequency of pay points
// with their own frequency, and the routines that use them, on a company database.
#include "common/codereads.h"
#include "common/companytest.h"
#include "common/cototals.h"
#include "common/periodsleft.h"

namespace {

using namespace qv;
using qvtest::CompanyTest;

// The routines under test take their keys from the context and leave their answers there, so a
// test inserts rows, sets the context, calls and compares. The helpers default to company ABC; a
// row for XYZ checks that a read stays within its own company.
class CodeReads : public CompanyTest {
protected:
    // The usd argument is stored as a1nstflag and comes back as codeflag or allowusd; rate is
    // stored as a1bigrate and comes back as a1rate or allowrate.
    void allow(int code, const char* type, const char* usd, double rate = 0, const char* comp = "ABC",
               const char* desc = "Allowance")
    {
        exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1nstflag, a1bigrate) "
                            "values (?, ?, ?, ?, ?, ?, ?)"),
             {QString::fromLatin1(comp), code, QString::fromLatin1(desc), QStringLiteral("Short"),
              QString::fromLatin1(type), QString::fromLatin1(usd), rate});
    }
    // The description carries the code, so code 41 reads back as "Deduction 41" and a wrong row
    // would show.
    void dedn(int code, const char* type, const char* usd, double percent, const char* comp = "ABC")
    {
        exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1short, d1type, d1nstflag, d1percent) "
                            "values (?, ?, ?, ?, ?, ?, ?)"),
             {QString::fromLatin1(comp), code, QStringLiteral("Deduction ") + QString::number(code),
              QStringLiteral("Ded"), QString::fromLatin1(type), QString::fromLatin1(usd), percent});
    }
    // freq is a QVariant so that a null can be stored for a pay point without a frequency of its
    // own.
    void ppt(const char* code, const QVariant& freq, const char* comp = "ABC")
    {
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1paidhere) values (?, ?, ?)"),
             {QString::fromLatin1(comp), QString::fromLatin1(code), freq});
    }
};

TEST_F(CodeReads, OneAllowanceCodeOfTheCompany)
{
    allow(15, "D", "Y", 7.5);
    allow(13, "X", "Y", 9, "ABC", "Bonus");
    allow(14, "T", "Y", 1, "XYZ", "Other company");
    Context& c = ctx();
    c.p7flag122 = QStringLiteral("C");
    c.periodmode = QStringLiteral("C");

    c.allowcode = 15;   // code 12 is always back pay
    e88readallow();
    EXPECT_EQ(c.foundflag, "Y");
    EXPECT_EQ(c.a1desc, "Allowance");
    EXPECT_EQ(c.a1short, "Short");
    EXPECT_EQ(c.allowtype, "D");
    EXPECT_EQ(c.codeflag, "Y");
    EXPECT_DOUBLE_EQ(c.a1rate, 7.5);

    // The row stores rate 9, but type X makes the read return 0. This also shows that the 7.5 of
    // the previous read is not left behind.
    c.allowcode = 13;   // a bonus carries no rate
    e88readallow();
    EXPECT_EQ(c.allowtype, "X");
    EXPECT_DOUBLE_EQ(c.a1rate, 0);

    // A miss must clear the description as well as set foundflag to N, or "Bonus" from the
    // previous read would pass for the description of code 14.
    c.allowcode = 14;   // another company's code is not found
    e88readallow();
    EXPECT_EQ(c.foundflag, "N");
    EXPECT_EQ(c.a1desc, "");
}

// Allowances and deductions follow the same rule, so one expected column serves both. Each read
// writes the same codeflag, which is why it is checked before the next call overwrites it.
TEST_F(CodeReads, UsdFlagFollowsTheCurrencyModes)
{
    struct Case {
        const char *stored, *periodmode, *p7flag122, *expected;
    };
    // When both modes are A the answer is Y even for a stored N, and when both are N it is N even
    // for a stored Y. Other pairs here return the stored flag, with an empty one read as N. One A
    // alone does not force anything, as the last row shows.
    const Case cases[] = {
        {"N", "A", "A", "Y"},  // US$ only in the period and the company
        {"Y", "N", "N", "N"},  // local currency only
        {"", "C", "C", "N"},   // no flag stored
        {"B", "C", "E", "B"},  // as stored
        {"Y", "A", "C", "Y"},
    };
    allow(20, "T", "N");
    dedn(30, "S", "N", 2.5);
    Context& c = ctx();
    c.allowcode = 20;
    c.dedncode = 30;
    for (const Case& k : cases) {
        exec(QStringLiteral("update qvallow set a1nstflag = ?"), {QString::fromLatin1(k.stored)});
        exec(QStringLiteral("update qvdedn set d1nstflag = ?"), {QString::fromLatin1(k.stored)});
        // The flags were changed by direct SQL, so both tables are closed to make the next read
        // start from the updated rows and not from rows already fetched.
        dm().qvallowtbl.close();
        dm().qvdedntbl.close();
        c.periodmode = QString::fromLatin1(k.periodmode);
        c.p7flag122 = QString::fromLatin1(k.p7flag122);
        e88readallow();
        EXPECT_EQ(c.codeflag, k.expected) << "allowance " << k.stored << k.periodmode << k.p7flag122;
        f62read1dedn();
        EXPECT_EQ(c.codeflag, k.expected) << "deduction " << k.stored << k.periodmode << k.p7flag122;
    }
}

// Works like the allowance read, with dedncode as the key and the d1 fields as the answer. Code 42
// exists only for XYZ, so it is not found and the description of code 41 is cleared.
TEST_F(CodeReads, OneDeductionCode)
{
    dedn(41, "S", "N", 2.5);
    dedn(42, "A", "N", 1, "XYZ");
    Context& c = ctx();
    c.dedncode = 41;
    f62read1dedn();
    EXPECT_EQ(c.foundflag, "Y");
    EXPECT_EQ(c.d1desc, "Deduction 41");
    EXPECT_EQ(c.d1short, "Ded");
    EXPECT_EQ(c.d1type, "S");
    EXPECT_DOUBLE_EQ(c.d1percent, 2.5);
    c.dedncode = 42;
    f62read1dedn();
    EXPECT_EQ(c.foundflag, "N");
    EXPECT_EQ(c.d1desc, "");
}

// f50readallow fills arrays indexed by the allowance code itself. A code that is not loaded keeps
// the defaults: type T, flag N and an empty description. Several rows are stored with values that
// differ from those expected back, because the load overrides them by type or by code.
TEST_F(CodeReads, AllowanceTablesHoldTheOrdinaryCodesOfTheCompany)
{
    allow(5, "O", "Y", 2);
    allow(30, "X", "Y", 4);
    // Stored as taxable and local, code 95 must still come back as type N and flag Y: the code
    // number wins over the row.
    allow(95, "T", "N");
    allow(104, "T", "Y");      // outside the ordinary codes
    allow(105, "T", "Y");
    allow(250, "D", "Y", 3);
    // Stored as type X, so finding the default T at index 40 proves that the row of XYZ was not
    // loaded.
    allow(40, "X", "Y", 1, "XYZ");
    allow(90, "T", "N");
    Context& c = ctx();
    c.p7flag122 = QStringLiteral("C");
    c.periodmode = QStringLiteral("C");
    // This name replaces the stored short name "Short" of code 90.
    c.c2performname = QStringLiteral("Perform");
    f50readallow();
    EXPECT_EQ(c.allowtypes[5], "O");
    EXPECT_EQ(c.allowusd[5], "Y");
    EXPECT_DOUBLE_EQ(c.allowrate[5], 2);
    EXPECT_EQ(c.allowtypes[30], "X");
    EXPECT_DOUBLE_EQ(c.allowrate[30], 0);      // a bonus carries no rate
    EXPECT_EQ(c.allowtypes[95], "N");          // always non-taxable
    EXPECT_EQ(c.allowusd[95], "Y");
    EXPECT_EQ(c.allowtypes[104], "T");         // not loaded: the defaults
    EXPECT_EQ(c.allowusd[104], "N");
    EXPECT_EQ(c.allowdesc[104], "");
    EXPECT_EQ(c.allowtypes[250], "D");
    EXPECT_DOUBLE_EQ(c.allowrate[250], 3);
    EXPECT_EQ(c.allowtypes[40], "T");          // another company's code
    EXPECT_EQ(c.allowdesc[40], "");
    EXPECT_EQ(c.allowshort[90], "Perform");
    EXPECT_EQ(c.allowtypes[1], "T");           // no row, default
    EXPECT_EQ(c.grossbencaption, "Gross Pay + Ben");
    EXPECT_EQ(c.totalallowcaption, "Total Allowances");
    EXPECT_EQ(c.allowtablescomp, "ABC");
}

// A company that keeps no row for the US$ salary, the US$ rounding and the US$ rounddown (a
// company taken on keeps none) still has them as US$ codes; other codes without a row stay local.
TEST_F(CodeReads, TheBuiltInUsdCodesAreUsdWithoutARow)
{
    Context& c = ctx();
    // No allowance rows exist here, so the flags are pure defaults. The modes do not alter them:
    // code 95 stays Y under N, and code 1 stays N under A, although a stored code read under A by
    // e88readallow becomes Y.
    for (const char* mode : {"E", "A", "N"}) {
        c.p7flag122 = c.periodmode = QString::fromLatin1(mode);
        f50readallow();
        for (int code : {95, 100, 102})
            EXPECT_EQ(c.allowusd[size_t(code)], "Y") << mode << " " << code;
        for (int code : {1, 101, 103})
            EXPECT_EQ(c.allowusd[size_t(code)], "N") << mode << " " << code;
    }
}

TEST_F(CodeReads, TaxFrequencyOfPayPointsWithTheirOwn)
{
    ppt("001", QStringLiteral("W"));
    ppt("002", QStringLiteral("M"));
    ppt("003", QVariant());
    ppt("004", QStringLiteral("F"), "XYZ");
    Context& c = ctx();
    c.c2paid = QStringLiteral("M");

    struct Case {
        const char *q1flag80, *m1ppt, *taxpaid, *found;
    };
    // A pay point's frequency replaces the company's only if the switch is Y, the pay point
    // belongs to the company, and its frequency is filled and differs from c2paid. ownfreqfound is
    // Y only in that case, otherwise taxpaid is the company's M.
    const Case cases[] = {
        {"N", "001", "M", "N"},   // switch off: the company's frequency
        {"Y", "001", "W", "Y"},
        {"Y", "002", "M", "N"},   // same as the company's
        {"Y", "003", "M", "N"},   // none of its own
        {"Y", "004", "M", "N"},   // another company's pay point
    };
    for (const Case& k : cases) {
        c.q1flag80 = QString::fromLatin1(k.q1flag80);
        c.m1ppt = QString::fromLatin1(k.m1ppt);
        e183whenpaid();
        EXPECT_EQ(c.taxpaid, k.taxpaid) << k.q1flag80 << " " << k.m1ppt;
        EXPECT_EQ(c.ownfreqfound, k.found) << k.q1flag80 << " " << k.m1ppt;
    }
    // Of the pay points of ABC, only 001 differs from the company: 002 is also M and 003 is null.
    EXPECT_EQ(c.ownfreqcount, 1);

    // The periods-left routine takes the employee's frequency through it.
    c.q1flag80 = QStringLiteral("Y");
    // The last case left taxpaid at M, so the W expected below can only come from a60pdaysleft
    // working out the frequency again for pay point 001.
    c.m1ppt = QStringLiteral("001");
    c.companypaydate = QStringLiteral("25/03/2024");
    c.c2paydate = c.companypaydate;
    a60pdaysleft();
    EXPECT_EQ(c.taxpaid, "W");
}

// One control row carries both an allowance code and a deduction code. kindletter decides which of
// them e105readcontrol copies to the context and looks up.
TEST_F(CodeReads, ControlTotalRowsReadTheirCodes)
{
    allow(7, "T", "N", 0, "ABC", "Housing");
    dedn(9, "A", "N", 0);
    exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6dcode, c6anum, "
                        "c6dnum) values ('ABC', '999', 2024, 1, 7, 7, 9, 1, 1)"));
    Context& c = ctx();
    Table& t = dm().qvcontroltbl;
    // e105readcontrol works on the current row of the table, so the filter is taken off and the
    // table is opened and placed on its only row first.
    t.setFiltered(false);
    t.ensureOpen();
    t.first();
    c.kindletter = QStringLiteral("A");
    e105readcontrol();
    EXPECT_EQ(c.allowcode, 7);
    EXPECT_EQ(c.foundflag, "Y");
    EXPECT_EQ(c.a1desc, "Housing");
    c.kindletter = QStringLiteral("D");
    e105readcontrol();
    EXPECT_EQ(c.dedncode, 9);
    EXPECT_EQ(c.d1desc, "Deduction 9");

    e118firstcallow();
    EXPECT_EQ(c.allowcode, 7);
    EXPECT_EQ(c.a1desc, "Housing");
    // The text is already there from the D read above; clearing it makes the check prove that
    // e119firstcdedn reads the description itself.
    c.d1desc.clear();
    e119firstcdedn();
    EXPECT_EQ(c.dedncode, 9);
    EXPECT_EQ(c.d1desc, "Deduction 9");
}

} // namespace
