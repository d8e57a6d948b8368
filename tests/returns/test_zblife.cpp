// The ZB Life record: byte for byte against lines made by hand from the record layout (the amounts
// in hundredths of a cent, names cut to 30, empty dates, a character of code page 1252 in one
// byte), the refusals that name employee and field, and the file's name. The runs over a company's
// pay-run history are tested over the take-on company in app_payrunzblife.
#include "returns/funds/zblife.h"

#include "returns/blanks.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace qv::funds;

using returntest::b;
// Fifteen zeros fill one amount field; the record has two such fields between the company pension
// and the salary.
QByteArray z15() { return "000000000000000"; }

// The tests change one or two fields of a fresh copy, so a new value here also means new expected
// bytes in RecordByteForByte.
ZbLifeEmployee zbLifeMoyo()
{
    ZbLifeEmployee e;
    e.number = "00001";
    e.pensionNo = "P123";
    e.surname = "Moyo";
    e.inits = "R";
    e.first = "Rudo";
    e.birth = "05/03/1980";
    // Single digits and a two-digit year are deliberate: this has to come out as 01022015, while
    // the empty pension start below gives eight zeros.
    e.start = "1/2/15";
    e.pensionStart = "";
    e.service = "01/02/2015";
    e.sex = "F";
    e.idno = "63-123456A78";
    e.branchCode = "4100";
    e.acno = "12345678";
    e.employeePension = 1.50L;
    e.companyPension = 0.29L;
    e.salary = 1234.56L;
    return e;
}

TEST(ZbLife, RecordByteForByte)
{
    const qv::returns::FixedRecord r = zbLifeRecord(zbLifeMoyo(), "CO99", "M");
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // The widths add up to 273 bytes before the line end. The salary fills three amount fields in
    // a row, and the hyphen stays in the ID number.
    const QByteArray expected = "ZB" + b(4) + "P123" + b(4) + "CO99" + "Moyo" + b(26) + "R" + b(4) + "Rudo" + b(26) + "05031980"
                                + "01022015" + "00000000" + "01022015" + "F" + "1" + "M" + "6500" + "000000001500000"
                                + "000000000290000" + z15() + z15() + "000001234560000" + "000001234560000" + "000001234560000"
                                + b(8) + "63-123456A78" + b(2) + "4100" + "12345678" + b(8) + "6427" + "\r\n";
    EXPECT_EQ(r.bytes, expected);
    EXPECT_EQ(r.bytes.size(), 273 + 2);
}

TEST(ZbLife, NamesAreCutToThirtyAndEveryRecordKeepsItsLength)
{
    const struct {
        QString surname;
        QByteArray field;
    } cases[] = {{"Mutasa-Kan ab", "Mutasa-Kan ab" + b(17)},
                 {QString(30, 'S'), QByteArray(30, 'S')},
                 {QString(35, 'T'), QByteArray(30, 'T')},
                 {QString::fromUtf8("Ndlovu-Mb\u00e9"), QByteArray("Ndlovu-Mb\xe9") + b(20)}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.surname.toStdString());
        ZbLifeEmployee e = zbLifeMoyo();
        e.surname = k.surname;
        // One name goes into both fields, so a single expected value checks the cut and the
        // padding of each.
        e.first = k.surname;
        const qv::returns::FixedRecord r = zbLifeRecord(e, "CO99", "M");
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(r.bytes.size(), 275);
        // The surname starts at 18, after 2 + 4 + 8 + 4 bytes; the first names start at 53, after
        // 30 bytes of surname and 5 of initials.
        EXPECT_EQ(r.bytes.mid(18, 30), k.field);
        EXPECT_EQ(r.bytes.mid(53, 30), k.field);
    }
}

TEST(ZbLife, AmountsInHundredthsOfACent)
{
    const struct {
        long double amount;
        // The scale is 1,000,000 to one currency unit, so the last case passes the range of a
        // 32-bit integer. 0.29 has no exact binary form: a conversion that cut instead of rounding
        // could give 289999.
        long long units;
    } cases[] = {{1.50L, 1500000}, {0.29L, 290000}, {0, 0}, {1234.56L, 1234560000}, {0.005L, 5000}, {99999999.99L, 99999999990000}};
    for (const auto& k : cases) EXPECT_EQ(zbLifeUnits(k.amount), k.units) << double(k.amount);
}

TEST(ZbLife, RefusalsNameTheEmployeeAndTheField)
{
    // Names are shortened to fit, but these values are refused. A salary of 1.0e11 scales to 1
    // followed by 17 zeros, 18 digits for a field of 15, and 17 account digits are one more than
    // that field holds.
    const struct {
        const char* what;
        std::function<void(ZbLifeEmployee&)> change;
        const char* field;
    } cases[] = {
        {"negative", [](ZbLifeEmployee& e) { e.companyPension = -0.5L; }, "Company pension"},
        {"too long for 15 digits", [](ZbLifeEmployee& e) { e.salary = 1.0e11L; }, "Salary"},
        {"not a number", [](ZbLifeEmployee& e) { e.employeePension = std::numeric_limits<long double>::infinity(); }, "Employee pension"},
        {"id number", [](ZbLifeEmployee& e) { e.idno = QString(21, '1'); }, "ID number"},
        {"account number", [](ZbLifeEmployee& e) { e.acno = QString(17, '1'); }, "Account number"},
        {"code page", [](ZbLifeEmployee& e) { e.first = QString::fromUtf8("R\u0101do"); }, "First names"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        ZbLifeEmployee e = zbLifeMoyo();
        k.change(e);
        const qv::returns::FixedRecord r = zbLifeRecord(e, "CO99", "M");
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.error.startsWith("Employee 00001: ")) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QString::fromLatin1(k.field))) << r.error.toStdString();
        // A refused record carries no partial bytes that a caller could write out.
        EXPECT_TRUE(r.bytes.isEmpty());
    }
}

TEST(ZbLife, FileName)
{
    // The date is turned round to year, month, day.
    EXPECT_EQ(zbLifeFileName("ABC", "31/03/2025"), "ABCy zblife 20250331");
}

} // namespace
