// The pension administrator's file: lines byte for byte against lines made by hand from the
// layout (contributions in cents, the salary in whole units, a negative amount with its sign, the
// pension number, initials, cost centre and pay point edited) and the refusals naming employee
// and field. The runs over a company's history (the range's rows of the viewed year, the current
// period's contributions before its pay update, the trailer's totals and count, the spreadsheet
// and its marks, a file that cannot be written) read what the pay run stored
// (app_payrunfundfiles).
#include "returns/funds/pensionadmin.h"

#include "support/fixtures.h"
#include "returns/blanks.h"

#include <gtest/gtest.h>

namespace {

using namespace qv::funds;

using returntest::b;

PensionAdminEmployee pensionAdminMoyo()
{
    PensionAdminEmployee e;
    e.number = "00001";
    e.pensionNo = "1234";
    e.surname = "Moyo";
    e.inits = "AB";
    e.cost = "FARM";
    e.ppt = "  1";
    e.sex = "F";
    e.idno = "63123456A78";
    e.birth = "5/3/1980";
    e.start = "01/02/2015";
    e.service = "01/02/2015";
    e.end = "31/12/2010";
    e.mstat = "M";
    e.etype = "";
    e.deps = 0;
    e.employeeCents = 12550;
    e.companyCents = 29;
    e.salary = 1234.56L;
    return e;
}

QByteArray moyoLine(const QByteArray& employee, const QByteArray& company, const QByteArray& salary)
{
    return "00001234" + QByteArray("CO99") + "Moyo" + b(26) + "AB" + b(3) + "05031980" + "01022015" + "00000000" + "01022015" + "00000000"
           + "00" + "F" + " " + "N" + "M" + "6500" + "FARM" + b(4) + "000001" + "00" + "Y" + "P" + "E " + employee + company
           + "00000000000000" + employee + company + salary + "000000000000" + "0000" + "63123456A78" + "0" + b(7) + "\r\n";
}

TEST(PensionAdmin, LineByteForByte)
{
    const qv::returns::FixedRecord r = pensionAdminLine(pensionAdminMoyo(), "CO99", "M");
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.bytes.toStdString(), moyoLine("00000000012550", "00000000000029", "00000000001235").toStdString());
    EXPECT_EQ(r.bytes.size(), 221 + 4 + 11 + 2);
}

TEST(PensionAdmin, EditedFields)
{
    EXPECT_EQ(pensionAdminPensionNo("1234"), "00001234");
    EXPECT_EQ(pensionAdminPensionNo("  123456"), "00123456");
    EXPECT_EQ(pensionAdminPensionNo(""), "00000000");
    EXPECT_EQ(pensionAdminPensionNo("12 34"), "00001234");
    EXPECT_EQ(pensionAdminPensionNo("123456789"), "12345678");
    bool ok = false;
    EXPECT_EQ(pensionAdminDate("5/3/1980", &ok), "05031980");
    EXPECT_TRUE(ok);
    EXPECT_EQ(pensionAdminDate("", &ok), "00000000");
    EXPECT_TRUE(ok);
    pensionAdminDate("soon", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(pensionAdminAmount(1234.56L, 14), "00000000001235");
    EXPECT_EQ(pensionAdminAmount(-250, 14), "-00000000000250");
    EXPECT_EQ(pensionAdminAmount(1.0e14L, 14), "");

    // Empty initials and blanks give five blanks; no ID number twenty blanks; a pension end date
    // other than the "no end" one is written; a negative sum makes the line one longer.
    PensionAdminEmployee e = pensionAdminMoyo();
    e.inits = "";
    e.idno = "";
    e.end = "30/6/2025";
    e.deps = 2;
    e.mstat = "S";
    e.etype = "C";
    e.employeeCents = -250;
    const qv::returns::FixedRecord r = pensionAdminLine(e, "CO99", "M");
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.bytes.size(), 221 + 4 + 20 + 1 + 1 + 2);
    EXPECT_EQ(r.bytes.mid(42, 5), b(5));
    EXPECT_EQ(r.bytes.mid(79, 8), "30062025");
    EXPECT_EQ(r.bytes.mid(89, 4), "F YM");
    EXPECT_EQ(r.bytes.mid(113, 2), "NC");
    EXPECT_EQ(r.bytes.mid(117, 15), "-00000000000250");
    EXPECT_EQ(r.bytes.right(30), b(20) + "0" + b(7) + "\r\n");
}

TEST(PensionAdmin, RefusalsNameTheEmployeeAndTheField)
{
    const struct {
        const char* what;
        void (*change)(PensionAdminEmployee&);
        const char* field;
    } cases[] = {
        {"code page", [](PensionAdminEmployee& e) { e.surname = QString::fromUtf8("\u0100bc"); }, "Surname"},
        {"date", [](PensionAdminEmployee& e) { e.birth = "31/02"; }, "Date of birth"},
        {"too high", [](PensionAdminEmployee& e) { e.salary = 1.0e15L; }, "Salary"},
        {"cost centre", [](PensionAdminEmployee& e) { e.cost = "FARMING"; }, "Cost centre"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        PensionAdminEmployee e = pensionAdminMoyo();
        k.change(e);
        const qv::returns::FixedRecord r = pensionAdminLine(e, "CO99", "M");
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.error.startsWith("Employee 00001: ")) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QString::fromLatin1(k.field))) << r.error.toStdString();
    }
    // A name longer than 30 is cut, and a character of code page 1252 takes one byte.
    PensionAdminEmployee e = pensionAdminMoyo();
    e.surname = QString::fromUtf8("Ndlovu-Mb\u00e9") + QString(30, 'x');
    const qv::returns::FixedRecord r = pensionAdminLine(e, "CO99", "M");
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.bytes.mid(12, 30), QByteArray("Ndlovu-Mb\xe9") + QByteArray(20, 'x'));
}

} // namespace
