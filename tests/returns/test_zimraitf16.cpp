// The ITF16 records byte for byte (header, employee, trailer), their refusals, the P6 year codes
// and the file name.
#include "returns/zimra/zimraitf16.h"

#include <gtest/gtest.h>

namespace {

using namespace qv::zimra;

// The expected records are built piece by piece from these pads, so a field that changes width
// shifts every byte after it and fails the comparison. Text shorter than its field stands at the
// right, with the blanks in front.
QByteArray blanks(int n) { return QByteArray(n, ' '); }
// An amount field is twelve digits, so zeros12(16) stands for sixteen empty amounts in a row, 192
// bytes.
QByteArray zeros12(int fields)
{
    QByteArray out;
    for (int i = 0; i < fields; ++i)
        out += "000000000000";
    return out;
}

// The base employee that tests copy and change one field at a time. The accented letter shows that
// a name is written as one byte per character, and the negative bonus shows that an amount below
// zero is written as zeros.
Itf16Employee moyo()
{
    Itf16Employee e;
    e.p6Number = 1;
    e.ppt = "001";
    e.number = "00001";
    e.surname = "Moyo";
    e.firstNames = QString::fromUtf8("Zo\u00e9 Rudo");
    e.idNumber = "63123456A78";
    e.birth = "05/03/1980";
    e.end = "31/07/2024";
    e.amounts.salary = 1234.56L;
    e.amounts.bonus = -5.00L;
    e.amounts.paye = 100.25L;
    e.amounts.medexp = 20;
    return e;
}

TEST(ZimraItf16, HeaderForFirstSemester)
{
    Itf16Header h;
    h.year = 2024;
    h.firstSemesterEnd = true;
    h.tinAtChoice = "2000123456";
    h.tinOnScreen = "2000123456";
    h.companyName = "Acme Farming";
    h.runDate = QDate(2024, 8, 2);
    h.currentPeriod = 8;
    h.semesterCode = 4;  // only read in 2008 and 2009
    const Itf16Record r = itf16HeaderRecord(h);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // The name has a field of 30, here 18 blanks and 12 letters. Adding the widths gives the
    // offsets read further down: the date starts at 3, the name at 43 and the semester code at 93.
    // The pieces come to 453 bytes before the line end.
    const QByteArray expected = "HDR" "20240731" "2000123456" "2000123456" + blanks(12) + blanks(18) + "Acme Farming"
                                + blanks(10) + "20240802" "02" "00" "08" "01" "0" "0" + blanks(352) + "\r\n";
    EXPECT_EQ(r.bytes, expected);
    EXPECT_EQ(r.bytes.size(), 453 + 2);

    // The same header is carried on through the test, so each later step keeps the changes made
    // before it. With 2008 the code 4 set above is now written, as "04", and the date becomes the
    // year's last day.
    h.year = 2008;
    h.firstSemesterEnd = false;
    const Itf16Record old = itf16HeaderRecord(h);
    ASSERT_TRUE(old.ok());
    EXPECT_EQ(old.bytes.mid(3, 8), "20081231");
    EXPECT_EQ(old.bytes.mid(93, 2), "04");

    // A long company name is cut, not refused, so the record keeps its 455 bytes. A TIN is treated
    // the other way below, where one character too many refuses the whole record.
    h.companyName = "A Company Name Longer Than Thirty Characters";
    const Itf16Record cut = itf16HeaderRecord(h);
    ASSERT_TRUE(cut.ok());
    EXPECT_EQ(cut.bytes.mid(43, 30), "A Company Name Longer Than Thi");
    EXPECT_EQ(cut.bytes.size(), 455);

    h.tinOnScreen = "20001234567";  // eleven characters
    const Itf16Record refused = itf16HeaderRecord(h);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error.contains("TIN")) << refused.error.toStdString();
    // A refusal carries its reason in the error and leaves no partial bytes that a caller could
    // write out.
    EXPECT_TRUE(refused.bytes.isEmpty());
}

// The previous-semester code of the header's field 10, by the company's tax year and the month of
// its pay date; every other year writes "00".
TEST(ZimraItf16, PreviousSemesterCodeOfTheOldSemesters)
{
    // The months lie on both sides of each change: in 2008 month 3 still gives 4, month 4 gives 2
    // and month 8 gives 1, while in 2009 only the step from month 1 to 2 matters. Month 0 gives 0
    // even in 2009.
    struct Case {
        int year, month, code;
    } cases[] = {{2009, 1, 1}, {2009, 2, 11}, {2009, 12, 11}, {2008, 1, 4}, {2008, 3, 4}, {2008, 4, 2},
                 {2008, 7, 2},  {2008, 8, 1},  {2008, 12, 1}, {2010, 5, 0}, {2024, 1, 0}, {2009, 0, 0}};
    for (const Case& k : cases)
        EXPECT_EQ(previousSemesterCount(k.year, k.month), k.code) << k.year << "/" << k.month;
    Itf16Header h;
    h.year = 2009;
    h.tinAtChoice = h.tinOnScreen = "2000123456";
    h.companyName = "Acme";
    h.runDate = QDate(2009, 3, 2);
    h.currentPeriod = 3;
    // The code is worked out by one function and written by another, so this checks the two
    // together: 11 fills both digits.
    h.semesterCode = previousSemesterCount(2009, 3);
    const Itf16Record r = itf16HeaderRecord(h);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.bytes.mid(93, 2), "11");
}

TEST(ZimraItf16, EmployeeRecord)
{
    const Itf16Record r = itf16TaxRecord(moyo(), 2024);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // There are thirty amounts of twelve digits after the 105 bytes of text and dates, which makes
    // 465. Salary is the first, PAYE the eighteenth and medexp the twenty-ninth. The dates turn
    // from day/month/year to year first, and the blank eight between them is the start date left
    // unset.
    const QByteArray expected = "TAX" + blanks(9) + "1" "001" "00001" + blanks(20) + "Moyo" + blanks(16)
                                + "Zo\xe9 Rudo" + " 63123456A78" "19800305" + blanks(8) + "20240731"
                                + "000000123456" + zeros12(16) + "000000010025" + zeros12(10) + "000000002000"
                                + "000000000000" + "\r\n";
    EXPECT_EQ(r.bytes, expected);
    EXPECT_EQ(r.bytes.size(), 465 + 2);

    // Before 2009 the amounts are whole units.
    const Itf16Record old = itf16TaxRecord(moyo(), 2008);
    ASSERT_TRUE(old.ok());
    // Offset 105 is the salary: 1234.56 rounds up to 1235, where 2024 writes 123456 cents.
    EXPECT_EQ(old.bytes.mid(105, 12), "000000001235");

    // Names are cut to 24; a name of 24 fills its field.
    Itf16Employee e = moyo();
    e.surname = "Abcdefghijklmnopqrstuvwxyz";
    e.firstNames = "Abcdefghijklmnopqrstuvwx";
    const Itf16Record cut = itf16TaxRecord(e, 2024);
    ASSERT_TRUE(cut.ok());
    EXPECT_EQ(cut.bytes.mid(21, 48), "AbcdefghijklmnopqrstuvwxAbcdefghijklmnopqrstuvwx");
    EXPECT_EQ(cut.bytes.size(), 467);
}

TEST(ZimraItf16, EmployeeRecordRefusals)
{
    // Each case spoils one field of an otherwise good employee. The ID has 13 characters for a
    // field of 12, the pay point 4 for 3, and 1e13 needs more than twelve digits once it is in
    // cents. The error must name both the employee and the field.
    struct Case {
        const char* what;
        void (*change)(Itf16Employee&);
        const char* field;
    } cases[] = {
        {"ID too long", [](Itf16Employee& e) { e.idNumber = "631234567A789"; }, "ID number"},
        {"letter outside the code page", [](Itf16Employee& e) { e.surname = QString::fromUtf8("Ko\u0142o"); }, "Surname"},
        {"pay point too long", [](Itf16Employee& e) { e.ppt = "0012"; }, "Pay point"},
        {"amount too wide", [](Itf16Employee& e) { e.amounts.paye = 1e13L; }, "PAYE"},
    };
    for (const auto& c : cases) {
        Itf16Employee e = moyo();
        c.change(e);
        const Itf16Record r = itf16TaxRecord(e, 2024);
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_TRUE(r.bytes.isEmpty()) << c.what;
        EXPECT_TRUE(r.error.contains("Employee 00001")) << c.what << ": " << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(c.field)) << c.what << ": " << r.error.toStdString();
    }
}

TEST(ZimraItf16, TrailerSumsTheFieldsAsWritten)
{
    // The sums are taken over units already rounded and floored for the fields, so -3.00 adds 0 to
    // PAYE and the trailer agrees with the records above it.
    const long long salaries = itf16Units(1234.56L, 2024) + itf16Units(0.50L, 2024);
    const long long paye = itf16Units(100.25L, 2024) + itf16Units(-3.0L, 2024);
    const Itf16Record r = itf16TrailerRecord(2, salaries, paye, 2024);
    ASSERT_TRUE(r.ok());
    // Six digits of count, then two totals of fifteen. For 2024 the salaries come to 123506 cents
    // but are written as 1235 whole units, while PAYE stays in cents at 10025.
    EXPECT_EQ(r.bytes, "TRL000002000000000001235000000000010025\r\n");
    EXPECT_EQ(itf16TrailerRecord(0, 0, 0, 2024).bytes, "TRL000000000000000000000000000000000000\r\n");
    // The 2008 units are whole already, so this salary total is not divided again.
    EXPECT_EQ(itf16TrailerRecord(1, itf16Units(1234.56L, 2008), 0, 2008).bytes.mid(9, 15), "000000000001235");
}

TEST(ZimraItf16, AmountFields)
{
    EXPECT_EQ(itf16Amount(1234.56L, 2024), "000000123456");
    EXPECT_EQ(itf16Amount(-5.00L, 2024), "000000000000");
    EXPECT_EQ(itf16Amount(1234.56L, 2008), "000000001235");
    EXPECT_EQ(itf16Amount(0.006L, 2024), "000000000001");  // cents as the payroll rounds them
    EXPECT_EQ(itf16Amount(0.004L, 2024), "000000000000");
}

TEST(ZimraItf16, YearCodes)
{
    // With two semesters the code is the year followed by 1 to 4, two passes to each semester:
    // semester 2, pass 1 gives 20243. The other years have codes of their own that follow no such
    // sum, so they are listed one by one.
    struct Case {
        int year, semester, pass;
        const char* zwg;
        int code;
    } cases[] = {
        {2024, 1, 1, "Y", 20241}, {2024, 1, 2, "Y", 20242}, {2024, 2, 1, "", 20243}, {2024, 2, 2, "N", 20244},
        {2022, 1, 2, "", 20222},  {2021, 0, 2, "Y", 2021},  {2021, 0, 2, "N", 1921}, {2020, 2, 2, "Y", 1920},
        {2020, 2, 2, "", 1902},   {2019, 2, 2, "Y", 1919},  {2025, 0, 2, "Y", 2025}, {2025, 0, 2, "N", 1901},
    };
    for (const auto& c : cases)
        EXPECT_EQ(p6YearCode(c.year, c.semester, c.pass, c.zwg), c.code) << c.year << "/" << c.semester << "/" << c.pass;
}

TEST(ZimraItf16, FileNames)
{
    // The slash is dropped and the name ends at 24 characters, so "Zim" loses its last letter. An
    // empty pay point or semester 0 leaves its part out of the name altogether.
    EXPECT_EQ(itf16FileName("ABC", "", "Acme Farming (Pvt) Ltd/Zim", 2024, true, 2, "E", 2),
              "ITF16 ABC 2024 Sem 2 Acme Farming (Pvt) LtdZi ZWG");
    EXPECT_EQ(itf16FileName("ABC", "", "Acme", 2024, true, 0, "E", 1), "ITF16 ABC 2024 Acme Both Currencies");
    EXPECT_EQ(itf16FileName("ABC", "002", "Mine\\Shaft fds", 2025, false, 0, "A", 2), "ITF16 ABC 002 2025 MineShaft fds Just US$");
    EXPECT_EQ(itf16FileName("ABC", "", "Acme", 2025, false, 0, "N", 2), "ITF16 ABC 2025 Acme Just ZWG");
}

} // namespace
