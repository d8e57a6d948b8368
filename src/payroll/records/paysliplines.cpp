/*
 * Builds the QVPAYLINE row of the current employee in one of three layouts, from the earnings and
 * deduction lines the earlier steps left in payemp() and linesregs(). Each writer collects column
 * and value pairs and hands them to one posting helper, which goes through writeemployeerow. All
 * three share the same row and reuse the same columns for different contents, so the layout that
 * prints it must match the writer that filled it. Columns a writer does not list keep their value
 * when the row already exists.
 */
#include "payroll/records/paysliplines.h"

#include "common/context.h"
#include "common/text.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "payroll/calc/earninglines.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/records/payslipdedn.h"
#include "payroll/records/payslipfields.h"

#include <array>

namespace qv {

namespace {

using payhelp::is;

QString shortOf(const PayEmployee::EarnLine& l) { return l.shortdesc.left(12); }

// A DbError ends here as a noted failure against the employee, so the writers return normally even
// when no row was stored; other exceptions pass through.
void post(const RowFields& f)
{
    const Context& c = ctx();
    try {
        writeemployeerow(QStringLiteral("QVPAYLINE"), QStringLiteral("P7"), f, &dm().qvpaylinetbl);
    } catch (const DbError& err) {
        noteRunFailure(c.m1number, kPaylineError + c.m1number + QStringLiteral(": ") + QString::fromUtf8(err.what()));
    }
}

QString n(int i) { return QString::number(i); }

} // namespace

void writepayline()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    const LinesRegisters& r = linesregs();

    // the deduction lines as printed (right-justified for the payslip setting "N")
    std::array<QString, 21> ddesc{};
    // Sized 21 so that the index is the printed line number; element 0 stays unused.
    std::array<double, 21> damt{};
    for (int i = 1; i <= 20; ++i) {
        QString d = r.dednlines[size_t(i)].desc;
        // This tests the setting p7flag68, while the branches below test payslipkind; both can be
        // "N", independently of each other.
        if (is(c.p7flag68, "N")) d = a22rightjustify(d.trimmed(), 12);
        ddesc[size_t(i)] = d.left(12);
        damt[size_t(i)] = r.dednlines[size_t(i)].amount;
    }

    RowFields f;
    for (int i = 1; i <= 5; ++i) {
        const PayEmployee::EarnLine& l = e.earnlines[size_t(i)];
        f.emplace_back(QStringLiteral("P7QTY") + n(i), l.quantity);
        f.emplace_back(QStringLiteral("P7AMT") + n(i), l.amount);
        f.emplace_back(QStringLiteral("P7ADESC") + n(i), shortOf(l));
    }
    const PayEmployee::EarnLine& six = e.earnlines[6];
    double total = e.zwgsundryallow;
    for (int i = 6; i <= 10; ++i) total += e.earnlines[size_t(i)].amount;
    f.emplace_back(QStringLiteral("P7AMT6"), total);
    f.emplace_back(QStringLiteral("P7ADESC6"), total != six.amount ? kSundry : shortOf(six));
    f.emplace_back(QStringLiteral("P7QTY6"), six.quantity);

    const QString kind = r.payslipkind;
    const double overflow = r.dednoverflow;
    // "Paid By" and the bank of every layout that prints these lines, the payroll analysis among
    // them.
    f.emplace_back(QStringLiteral("P7PAYMETHOD"), e.zwgpaytext.left(8));
    if (is(kind, "N")) {
        f.emplace_back(QStringLiteral("P7DAMT6"), damt[6]);
        f.emplace_back(QStringLiteral("P7DDESC6"), ddesc[6]);
        f.emplace_back(QStringLiteral("P7DAMT7"), damt[7]);
        f.emplace_back(QStringLiteral("P7DDESC7"), ddesc[7]);
        f.emplace_back(QStringLiteral("P7DAMT11"), overflow);
    } else if (e.m2negall < 0) {
        f.emplace_back(QStringLiteral("P7DAMT7"), e.m2negall);
        f.emplace_back(QStringLiteral("P7DDESC7"), kNegativePay);
        f.emplace_back(QStringLiteral("P7DAMT6"), damt[6] + overflow);
        f.emplace_back(QStringLiteral("P7DDESC6"), overflow == 0 ? ddesc[6] : kOtherDedns);
    } else {
        f.emplace_back(QStringLiteral("P7DAMT6"), damt[6]);
        f.emplace_back(QStringLiteral("P7DDESC6"), ddesc[6]);
        f.emplace_back(QStringLiteral("P7DAMT7"), damt[7] + overflow);
        f.emplace_back(QStringLiteral("P7DDESC7"), overflow == 0 ? ddesc[7] : kOtherDedns);
    }
    // Slots 6 and 7 are left out because the branches above have already added them; a column
    // listed twice would be named twice in one statement.
    if (!is(kind, "N"))
        for (int i : {1, 2, 3, 4, 5, 8, 9, 10}) {
            f.emplace_back(QStringLiteral("P7DAMT") + n(i), damt[size_t(i)]);
            f.emplace_back(QStringLiteral("P7DDESC") + n(i), ddesc[size_t(i)]);
        }

    const PayReceiver rc = payreceiver();
    // Tests the employee's stored method, which makepayment puts back after working out the "Paid
    // By" text from the settled one.
    const bool transfer = is(c.m1pmethod, "B") || is(c.m1pmethod, "Z");
    if (rc.found) {
        if (transfer) {
            f.emplace_back(QStringLiteral("P7BANK"), rc.bank);
            f.emplace_back(QStringLiteral("P7BRANCH"), rc.branch);
            f.emplace_back(QStringLiteral("P7ACNT"), rc.account.left(20));
        }
    } else {
        if (c.m1bank > 0) f.emplace_back(QStringLiteral("P7ACNT"), c.m1acnt.left(20));
        if (transfer) {
            f.emplace_back(QStringLiteral("P7BANK"), c.m1bank);
            f.emplace_back(QStringLiteral("P7BRANCH"), c.m1branch);
        }
    }
    post(f);
}

void writepaylinewide()
{
    const PayEmployee& e = payemp();
    RowFields f;
    for (int i = 1; i <= 5; ++i) {
        const PayEmployee::EarnLine& l = e.earnlines[size_t(10 + i)];
        f.emplace_back(QStringLiteral("P7QTY") + n(i), l.quantity);
        f.emplace_back(QStringLiteral("P7AMT") + n(i), l.amount);
        f.emplace_back(QStringLiteral("P7ADESC") + n(i), shortOf(l));
        const PayEmployee::EarnLine& m = e.earnlines[size_t(15 + i)];
        f.emplace_back(QStringLiteral("P7DAMT") + n(i), m.quantity);
        f.emplace_back(QStringLiteral("P7DAMT") + n(5 + i), m.amount);
        f.emplace_back(QStringLiteral("P7DDESC") + n(i), shortOf(m));
    }
    post(f);
}

void writepaylinededn()
{
    const LinesRegisters& r = linesregs();
    RowFields f;
    for (int i = 1; i <= 3; ++i) {
        const PaydednRecord& d = paydednrecord(10 + i);
        f.emplace_back(QStringLiteral("P7AMT") + n(i), d.amount);
        // The quantity column carries the deduction code here, not a quantity.
        f.emplace_back(QStringLiteral("P7QTY") + n(i), d.code);
        f.emplace_back(QStringLiteral("P7ADESC") + n(i), d.desc.left(12));
    }
    if (r.dednoverflow > 0) {
        f.emplace_back(QStringLiteral("P7AMT4"), r.dednoverflow);
        f.emplace_back(QStringLiteral("P7ADESC4"), kSundryDedns);
    }
    post(f);
}

} // namespace qv
