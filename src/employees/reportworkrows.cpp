// Report work rows in the pay-master table.
#include "employees/reportworkrows.h"

#include "codes/pptreporttotals.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/sharedvars.h"
#include "common/sqlhelpers.h"
#include "db/qvdtmscr.h"
#include "employees/employeenames.h"
#include "platform/dialogs.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace qv {

namespace {

const QString kY = QStringLiteral("Y");
const QString kN = QStringLiteral("N");
constexpr int kAmountColumns = 20;   // P5AMT1 .. P5AMT20

bool oneOf(int r, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), r) != list.end(); }

// vars().repamt1 .. repamt20 by number (entry 0 unused).
std::array<long double*, 21> repamts()
{
    SharedVars& v = vars();
    return {nullptr,     &v.repamt1,  &v.repamt2,  &v.repamt3,  &v.repamt4,  &v.repamt5,  &v.repamt6,
            &v.repamt7,  &v.repamt8,  &v.repamt9,  &v.repamt10, &v.repamt11, &v.repamt12, &v.repamt13,
            &v.repamt14, &v.repamt15, &v.repamt16, &v.repamt17, &v.repamt18, &v.repamt19, &v.repamt20};
}

std::array<double*, 13> repcols()
{
    Context& c = ctx();
    return {nullptr,    &c.repcol1, &c.repcol2, &c.repcol3,  &c.repcol4,  &c.repcol5, &c.repcol6,
            &c.repcol7, &c.repcol8, &c.repcol9, &c.repcol10, &c.repcol11, &c.repcol12};
}

void setAmt(Table& t, int column, long double value)
{
    if (column < 1 || column > kAmountColumns)
        return;
    t.field(QStringLiteral("p5amt") + QString::number(column)).setFloat(double(value));
}

void setText(Table& t, int column, const QString& value)
{
    t.field(QStringLiteral("p5field") + QString::number(column)).setString(value);
}

void cut(QString& field, int width)
{
    const QString before = field;
    a79smallname(before, field, width);
}

// Step 1: the work values rounded in place.
void roundWorkValues(int r)
{
    Context& c = ctx();
    SharedVars& v = vars();
    const bool threeDecimals = r == 61 || r == 68;
    for (double* col : repcols())
        if (col)
            *col = double(b10cents(*col));
    c.repbtotal1 = double(b10cents(c.repbtotal1));
    v.repamt1 = b10cents(v.repamt1);
    v.repamt3 = b10cents(v.repamt3);
    c.repbtotal2 = double(r == 51 ? b09fourdec(c.repbtotal2) : threeDecimals ? b11threedec(c.repbtotal2) : b10cents(c.repbtotal2));
    v.repamt2 = threeDecimals ? b11threedec(v.repamt2) : b10cents(v.repamt2);
    v.repamt4 = threeDecimals ? b11threedec(v.repamt4) : b10cents(v.repamt4);
    v.repamt8 = b11threedec(v.repamt8);
    v.repamt10 = b11threedec(v.repamt10);
    v.repamt9 = r == 51 ? b09fourdec(v.repamt9) : b10cents(v.repamt9);
}

// Step 6: the columns of the report, applied over the common ones (a column set later wins).
void reportColumns(Table& t)
{
    Context& c = ctx();
    SharedVars& v = vars();
    const auto amt = repamts();
    const int r = c.reportno;
    const bool past = c.callmode == QLatin1String("P");

    if (r == 3 || r == 4)
        setText(t, 1, c.reptext1);
    if (oneOf(r, {51, 29, 31, 154, 158, 159})) {
        for (int i = 1; i <= 7; ++i)
            setAmt(t, i, *amt[size_t(i)]);
        if (r == 31)
            setAmt(t, 8, v.repamt8);
        if (oneOf(r, {29, 51, 154, 158, 159})) {
            for (int i = 8; i <= 13; ++i)
                setAmt(t, i, *amt[size_t(i)]);
            setAmt(t, 16, v.repamt16);
        }
        if (r == 51) {
            setAmt(t, 14, v.repamt14);
            setAmt(t, 15, v.repamt15);
        }
    } else if (r == 11 || r == 12) {
        // The first repvaluecount - 4 values, never past the last amount column nor the list.
        const int n = std::min({c.repvaluecount - 4, kAmountColumns, int(c.repvalues.size())});
        for (int i = 1; i <= n; ++i)
            setAmt(t, i, c.repvalues.at(i - 1));
    } else if (r == 191 || (past && oneOf(r, {2, 90, 91, 92}))) {
        for (int i = 1; i <= 7; ++i)
            setAmt(t, i, *amt[size_t(i + 2)]);
        if (r == 2) {
            for (int i = 8; i <= 15; ++i)
                setAmt(t, i, *amt[size_t(i)]);
            setText(t, 1, c.reptext1);
            setText(t, 2, c.reptext2);
        }
    }
    if (past && r == 19) {
        v.repamt5 = b10cents(v.repamt5);
        v.repamt6 = b10cents(v.repamt6);
        setAmt(t, 3, v.repamt5);
        setAmt(t, 4, v.repamt6);
        v.repsum3 = v.repamt1 - v.repamt5;
        if (v.repsum3 > 0.1L || v.repsum3 < -0.1L)
            setAmt(t, 5, v.repsum3);
        setAmt(t, 7, v.repamt7);
        setAmt(t, 8, v.repamt8);
        setAmt(t, 9, v.repamt9);
        v.repamt10 = b10cents(v.repamt10);
        setAmt(t, 10, v.repamt10);
    }
    if (r == 26)
        setText(t, 1, QString::number(c.month1));
    if (r == 37) {
        setText(t, 1, c.mstatname);
        setText(t, 2, c.sexname);
        setText(t, 3, c.empcountryname);
        setText(t, 4, c.p6flag1 == kN ? QStringLiteral("No") : QStringLiteral("Yes"));
        setText(t, 5, c.etypename);
    }
    if (r == 41) {
        setText(t, 1, c.mstatname);
        v.repamt5 = b10cents(v.repsum0);
        setAmt(t, 3, v.repamt5);
    }
    if (r == 42)
        setText(t, 1, c.reasontext);
    if (r == 47) {
        if (c.payfilekind == QLatin1String("S"))
            setText(t, 1, c.branchsortcode);
        else if (c.payfilekind == QLatin1String("Z"))
            setText(t, 1, c.idkey);
        else if (c.payfilekind == QLatin1String("T"))
            c.reptext3 = QString::number(double(v.repamt1 * 100), 'g', 15);
        setText(t, 2, c.reptext2);
        setText(t, 3, c.reptext3);
        setText(t, 4, c.reptext4);
    }
    if (r == 48)
        setText(t, 1, c.m1whyleft);
    if (r == 61 || r == 68) {
        setAmt(t, 11, v.repamt11);
        setAmt(t, 12, c.repalt12);
        for (int i = 13; i <= 20; ++i)
            setAmt(t, i, *amt[size_t(i)]);
    }
    if (past && oneOf(r, {41, 44, 58})) {
        std::array<long double*, 7> sums{&v.repsum1, nullptr, &v.repsum3, &v.repsum4, &v.repsum5, &v.repsum6, &v.repsum7};
        for (size_t i = 0; i < sums.size(); ++i) {
            if (sums[i]) {
                *sums[i] = b10cents(*sums[i]);
                setAmt(t, int(i) + 3, *sums[i]);
            } else {
                sqlvars().repsum2 = double(b10cents(sqlvars().repsum2));
                setAmt(t, int(i) + 3, sqlvars().repsum2);
            }
        }
        if (r == 44)
            setAmt(t, 10, v.repamt5);
    }
    if (past && r == 53) {
        t.field("p6btotal1").setFloat(c.repcol1);
        t.field("p6btotal2").setFloat(c.repcol2);
        const auto cols = repcols();
        for (int i = 1; i <= 10; ++i)
            setAmt(t, i, *cols[size_t(i + 2)]);
    }
    if (r == 60)
        setText(t, 1, c.payeecell);
    if (r == 91) {
        setText(t, 1, c.reptext1);
        setText(t, 2, c.reptext2);
        setText(t, 3, c.reptext3);
        setText(t, 4, c.reptext4);
        setText(t, 5, c.reptext5);
        setText(t, 6, c.m1nssano);
    }
}

} // namespace

bool e02fmedaid()
{
    Context& c = ctx();
    SharedVars& v = vars();
    roundWorkValues(c.reportno);

    c.pptslot = 0;
    if (c.willprint == kY || c.repcounted == kY)
        e03pptflag();

    cut(c.m1name, 25);
    cut(c.m1first, 20);
    cut(c.idkey, 20);
    cut(c.reptext1, 20);
    cut(c.reptext2, 20);

    Table& t = dm().qvpmastertbl.ensureOpen();
    bool ok = false;
    try {
        if (t.locate(QStringLiteral("p5comp;p5ppt;p5number"), {c.c2comp, c.c7ppt, c.m1number})) {
            t.edit();
        } else {
            t.insert();
            t.field("p5comp").setString(c.c2comp);
            t.field("p5ppt").setString(c.c7ppt);
            t.field("p5number").setString(c.m1number);
            t.field("p5name").setString(c.m1name);
            t.field("p5firstname").setString(c.m1first);
        }
        t.field("p5fmedaid").setString(c.willprint);
        t.field("p6btotal1").setFloat(c.repbtotal1);
        t.field("p6btotal2").setFloat(c.repbtotal2);
        t.field("p6print").setString(c.repprint);
        t.field("p6total1").setFloat(double(v.repamt1));
        t.field("p6total2").setFloat(double(v.repamt2));
        setAmt(t, 1, v.repamt3);
        setAmt(t, 2, v.repamt4);
        setAmt(t, 3, v.repamt5);
        if (c.reportno == 156 || c.reportno == 157) {
            setAmt(t, 4, v.repamt6);
            setAmt(t, 5, v.repamt7);
        }
        setAmt(t, 8, v.repamt8);
        setAmt(t, 9, v.repamt9);
        setAmt(t, 10, v.repamt10);
        reportColumns(t);
        t.post();
        ok = true;
    } catch (const DbError&) {
        if (t.state() == TableState::Edit || t.state() == TableState::Insert)
            t.cancel();
    }
    c.repbtotal1 = 0;
    c.repbtotal2 = 0;
    c.repprint = kN;
    c.willprint = kN;
    if (!ok)
        dialogs().message(kPostingErrorEmployee + c.m1number + QStringLiteral(" Pay Point ") + c.c7ppt);
    return ok;
}

bool f20pmaster()
{
    ctx().c7ppt = ctx().m1ppt;
    return e02fmedaid();
}

} // namespace qv
