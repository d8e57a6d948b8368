// The Old Mutual file: records byte for byte against lines made by hand from the record layout
// (amounts in cents, rounded; pension numbers normalised; names cut to 30; a character of code
// page 1252 in one byte) and the refusals naming employee and field. The runs over a company's
// history (a range's sums and its last period's salary, the US$ file gated on the US$ pension
// code, a file that cannot be written leaving none) read what the pay run stored
// (app_payrunfundfiles).
#include "returns/funds/oldmutual.h"

#include "support/fixtures.h"
#include "returns/blanks.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace qv::funds;

using returntest::b;

OldMutualEmployee oldMutualMoyo()
{
    OldMutualEmployee e;
    e.number = "00001";
    e.pensionNo = "12345";
    e.surname = "Moyo";
    e.inits = "R";
    e.first = "Rudo";
    e.birth = "05/03/1980";
    e.start = "01/02/2015";
    e.service = "01/02/2015";
    e.sex = "F";
    e.idno = "63-123456 A78";
    e.branchCode = "410001";
    e.acno = "12345678";
    e.employeePension = 125.50L;
    e.companyPension = 0.29L;
    e.salary = 1234.567L;
    return e;
}

QByteArray oldMutualLine(const QByteArray& pension, const QByteArray& surname, const QByteArray& salary)
{
    return "OM," + pension + "," + "    CO99," + surname + "," + "R    ," + "Rudo" + b(26) + "," + "05031980,01022015,00000000,01022015,"
           + "F,1,M,6500," + "000000000012550," + "000000000000029," + "000000000000000,000000000000000," + salary + "," + salary + ","
           + salary + "," + "63123456A78" + b(9) + "," + "410001," + "12345678" + b(8) + "," + "  42," + "\r\n";
}

TEST(OldMutual, RecordByteForByte)
{
    const qv::returns::FixedRecord r = oldMutualRecord(oldMutualMoyo(), "CO99", "M", "42", 2025);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.bytes, oldMutualLine("12345   ", "Moyo" + b(26), "000000000123457"));
    EXPECT_EQ(r.bytes.size(), 298 + 2);
}

TEST(OldMutual, PensionNumbersAndNames)
{
    EXPECT_EQ(oldMutualPensionNo("12345"), "12345   ");
    EXPECT_EQ(oldMutualPensionNo("  123456"), "00123456");
    EXPECT_EQ(oldMutualPensionNo(""), "00000000");
    EXPECT_EQ(oldMutualPensionNo("ab 12"), "0  12   ");
    OldMutualEmployee e = oldMutualMoyo();
    e.surname = QString::fromUtf8("Ndlovu-Mb\u00e9") + QString(30, 'x');
    const qv::returns::FixedRecord r = oldMutualRecord(e, "CO99", "M", "42", 2025);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.bytes.size(), 300);
    EXPECT_EQ(r.bytes.mid(21, 30), QByteArray("Ndlovu-Mb\xe9") + QByteArray(20, 'x'));
}

TEST(OldMutual, RefusalsNameTheEmployeeAndTheField)
{
    const struct {
        const char* what;
        std::function<void(OldMutualEmployee&, QString&)> change;
        const char* field;
    } cases[] = {
        {"company pension number", [](OldMutualEmployee&, QString& co) { co = "CO999999X"; }, "Company pension number"},
        {"negative", [](OldMutualEmployee& e, QString&) { e.employeePension = -1; }, "Employee pension"},
        {"id number", [](OldMutualEmployee& e, QString&) { e.idno = QString(21, '1'); }, "ID number"},
        {"account", [](OldMutualEmployee& e, QString&) { e.acno = QString(17, '1'); }, "Account number"},
        {"code page", [](OldMutualEmployee& e, QString&) { e.first = QString::fromUtf8("\u0100"); }, "First names"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        OldMutualEmployee e = oldMutualMoyo();
        QString co = "CO99";
        k.change(e, co);
        const qv::returns::FixedRecord r = oldMutualRecord(e, co, "M", "42", 2025);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.error.startsWith("Employee 00001: ")) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QString::fromLatin1(k.field))) << r.error.toStdString();
    }
}

} // namespace
