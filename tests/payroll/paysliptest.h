/*
 * Puts the context, payslip lines and deduction lines into a known state in memory, so that
 * payslip records can be tested without a calculation before them, and reads the stored fields
 * back. SetUp gives the codes plain descriptions and currency switches and ends in local currency;
 * a test may then pick another currency mode and add lines with earnLine and dednLine. Both take
 * descriptions or switches from the context at the time of the call, so changes to the context
 * come first. stored, storedText and rows look at the tables afterwards.
 */
#pragma once
// A company (ABC beside XYZ) and an employee 00001 for the payslip records: the employee's
// currency switches, payslip lines and deduction lines are set directly, and the stored payslip
// rows are read back field by field.
#include "payroll/calc/earninglines.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payrun.h"
#include "payrolltest.h"

#include <QSqlQuery>
#include <algorithm>

namespace paytest {

class PayslipTest : public PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        qv::Context& c = qv::ctx();
        // Codes 1 to 422 are filled; index 0 is left alone.
        for (int code = 1; code < 423; ++code) {
            c.allowtypes[size_t(code)] = QStringLiteral("T");
            c.allowusd[size_t(code)] = QStringLiteral("N");
            c.allowdesc[size_t(code)] = QStringLiteral("Allowance %1").arg(code);
            c.dednusd[size_t(code)] = QStringLiteral("N");
            c.dedndesc[size_t(code)] = QStringLiteral("Deduction %1").arg(code);
        }
        c.callmode = QStringLiteral("C");
        c.c2f6 = QStringLiteral("N");
        c.c3finalfds = QStringLiteral("N");
        c.c2pdaysleft = 6;
        c.c2paid = QStringLiteral("M");
        c.m1pmethod = QStringLiteral("B");
        zwgOnly();
    }
    // The three currency helpers write the same set of switches, the false ones too, so a test can
    // go from one mode to another with nothing left over.
    void zwgOnly()
    {
        qv::Context& c = qv::ctx();
        c.p7flag122 = QStringLiteral("N");
        c.zwgonly = true;
        c.bothmode = c.mixmode = c.pcentmode = c.usdmode = false;
        qv::paygen().usdslip = QStringLiteral("N");
    }
    // Paid in both currencies (mode "E") with US$ amounts on the payslip.
    void bothCurrencies()
    {
        qv::Context& c = qv::ctx();
        c.p7flag122 = QStringLiteral("E");
        c.zwgonly = false;
        c.bothmode = c.mixmode = true;
        c.pcentmode = c.usdmode = false;
        qv::paygen().usdslip = QStringLiteral("Y");
    }
    // Differs from bothCurrencies in the mode letter and in setting pcentmode instead of bothmode;
    // mixmode is on in both.
    void percentageSplit()
    {
        qv::Context& c = qv::ctx();
        c.p7flag122 = QStringLiteral("C");
        c.zwgonly = false;
        c.pcentmode = c.mixmode = true;
        c.bothmode = c.usdmode = false;
        qv::paygen().usdslip = QStringLiteral("Y");
    }
    // Payslip line n.
    void earnLine(int n, int code, double amount, double qty = 0, double zwg = 0, double usd = 0, const QString& type = QStringLiteral("T"))
    {
        qv::PayEmployee::EarnLine& l = qv::payemp().earnlines[size_t(n)];
        l.code = code;
        l.amount = amount;
        l.quantity = qty;
        l.zwg = zwg;
        l.usd = usd;
        l.type = type;
        l.desc = qv::ctx().allowdesc[size_t(code)];
        // Cut to 12 characters: "Allowance 5" stays whole, "Allowance 123" becomes "Allowance 12".
        l.shortdesc = l.desc.left(12);
        qv::payemp().printdesc[size_t(n)] = l.desc;
    }
    // Deduction list line n.
    void dednLine(int n, int code, double amount, const QString& desc = QString())
    {
        qv::LinesRegisters& r = qv::linesregs();
        r.dednlines[size_t(n)] = qv::PayslipDednLine{code, amount, desc.isEmpty() ? QStringLiteral("Deduction %1").arg(code) : desc,
                                                     qv::ctx().dednusd[size_t(code)]};
        r.linecounter = std::max(r.linecounter, n + 1);
    }
    // One stored field of the employee's row of a payslip table (prefix "P3", "P4", "P7").
    QVariant stored(const QString& table, const QString& prefix, const QString& field, const QString& number = QStringLiteral("00001"),
                    const QString& comp = QStringLiteral("ABC"))
    {
        QSqlQuery q = qv::dm().ibquorin.exec(
            QStringLiteral("select %1 from %2 where %3COMP = ? and %3NUMBER = ?").arg(field, table, prefix), {comp, number});
        // A missing row gives an invalid QVariant, which reads as 0 or as empty text just like a
        // null field; rows() tells the two apart.
        return q.next() ? q.value(0) : QVariant();
    }
    QString storedText(const QString& table, const QString& prefix, const QString& field)
    {
        return stored(table, prefix, field).toString().trimmed();
    }
    int rows(const QString& table, const QString& prefix, const QString& number = QStringLiteral("00001"),
             const QString& comp = QStringLiteral("ABC"))
    {
        return scalar(QStringLiteral("select count(*) from %1 where %2COMP = ? and %2NUMBER = ?").arg(table, prefix), {comp, number}).toInt();
    }
};

} // namespace paytest
