// The default pay codes of a new company: deduction codes, company deduction components,
// allowance codes and the code conversions of the split input.
#include "company/takeoncodes.h"

#include "codes/allowcodes.h"
#include "codes/dedncodes.h"
#include "codes/systemcodes.h"
#include "common/context.h"
#include "company/takeonrows.h"

namespace qv {

namespace {

// Writes the default deduction codes, company components, allowance codes and input conversions of
// a new company from four constant tables. Each table has a writer that walks it in order and
// hands every row that applies to a single-row writer; rows bound to Zimbabwe or to farming are
// skipped elsewhere. Texts that depend on the country or the company are null in the tables and
// filled in during the walk. Company, country, farm switch and captions come from the shared
// context, so they must be set before the writers run. The deduction and allowance writers also
// pass row values through context fields, overwriting what those held.
struct DednDef {
    int code;
    const char* desc;
    const char* shortName;
    const char* type;
    const char* clear;
    // Read by both writededns and takeOnDeductionCodes, so the list of codes given to callers
    // matches the codes written. A new country rule has to go into both functions.
    bool zimOnly;
};

// Codes 91 and 92 take the captions of the country; 130 comes before 96.
const DednDef kDedns[] = {
    {1, "Advance", "     Advance", "A", "Y", false},
    {2, "Staff Debtors", "   Staff Drs", "A", "Y", false},
    {3, "Short Time", "  Short Time", "S", "Y", false},
    {4, "Loan Repayment", "  Loan Repay", "A", "Y", false},
    {5, "Extra Pension", " Add Pension", "P", "N", false},
    {6, "Canteen", "     Canteen", "A", "Y", false},
    {7, "Rent", "        Rent", "A", "N", false},
    {8, "School Fees", " School Fees", "A", "Y", false},
    {9, "Sundry Loan", " Sundry Loan", "A", "Y", false},
    {10, "Garnishee", "   Garnishee", "A", "N", false},
    {11, "Maintenance", " Maintenance", "A", "N", false},
    {12, "Trade Union", " Trade Union", "B", "N", false},
    {13, "Cell Phone", "  Cell Phone", "A", "Y", false},
    {14, "Funeral Insurance", " Funeral Ins", "A", "N", false},
    {15, "Doves Funeral", "       Doves", "A", "N", true},
    {16, "Telephone", "   Telephone", "A", "Y", false},
    {17, "Union Surcharge", "Union Surchg", "B", "N", false},
    {18, "Extra Dedn", "  Extra Dedn", "A", "Y", false},
    {20, "Stores", "      Stores", "A", "Y", false},
    {86, "Funeral Insurance", " Funeral Ins", "A", "N", false},
    {87, "Bfwd Balances", "   Bfwd Bals", "A", "Y", false},
    {88, "2nd Pension", " 2nd Pension", "P", "N", false},
    {89, "Negative Pay B/F", " Neg Pay B/F", "A", "Y", false},
    {90, "Pension", "     Pension", "P", "N", false},
    {91, nullptr, nullptr, "P", "N", false},
    {92, nullptr, nullptr, "B", "N", false},
    {93, "Medical Aid", " Medical Aid", "M", "N", false},
    {94, "Union", "       Union", "B", "N", false},
    {130, "Savings", "     Savings", "A", "N", false},
    {96, "Short Time", "  Short Time", "S", "Y", false},
    {97, "Negative Pay ", "Negative Pay", "A", "Y", false},
    {98, "Loan Repayments", "  Loan Repay", "A", "N", false},
    {99, "Rounding Dedn", "Rounding Ded", "A", "Y", false},
    {100, "PAYE", "        PAYE", "A", "Y", false},
    {101, "PAYE Excl Aids", " PAYE - Aids", "A", "Y", true},
    {102, "Aids Levy", "   Aids Levy", "A", "Y", true},
    {199, "Total Dedns", " Total Dedns", "A", "Y", false},
    {200, "Net Pay", "     Net Pay", "A", "Y", false},
    {201, "Net Pay + Ben", "NetPay + Ben", "A", "Y", false},
};

struct AllowDef {
    int code;
    const char* desc;
    const char* shortName;
    const char* type;
    const char* clear;
    const char* reg;
    double rate;
    // Compared with the context's p7flag85, not with the type of operation, so the switch must
    // already be in the context when a15allow runs.
    bool farmOnly;
};

// Code 90 alone has null texts; a15allow puts the context's c2performname in their place. Codes
// must stay unique, because writeallow replaces the row of its code and a second entry would
// overwrite the first. Rates may be negative: code 20 carries -1.
const AllowDef kAllows[] = {
    {0, "Net Salary", "  Net Salary", "T", "Y", "Y", 0, false},
    {1, "Overtime Time & Half", " Time & Half", "O", "Y", "Y", 1.5, false},
    {2, "Double Time", " Double Time", "O", "Y", "Y", 2, false},
    {3, "Commission", "  Commission", "T", "Y", "N", 0, false},
    {4, "Xmas Bonus", "  Xmas Bonus", "X", "Y", "N", 0, false},
    {5, "Production Bonus", "  Prod Bonus", "X", "Y", "N", 0, false},
    {6, "Transport", "   Transport", "T", "N", "Y", 0, false},
    {7, "Leave Pay", "   Leave Pay", "L", "Y", "N", 0, false},
    {8, "Cash-in-lieu Leave", "  CILL Leave", "C", "Y", "N", 0, false},
    {9, "Savings Withdrawal", "Draw Savings", "N", "Y", "N", 0, false},
    {10, "Car Benefit", " Car Benefit", "B", "N", "Y", 0, false},
    {11, "Travel", "      Travel", "T", "Y", "N", 0, false},
    {12, "Backpay", "     Backpay", "P", "N", "N", 0, false},
    {13, "Backpay (Manual)", "     Backpay", "P", "N", "N", 0, false},
    {14, "Housing Allowance", " House allow", "T", "N", "Y", 0, false},
    {15, "Housing Benefit", " Housing Ben", "B", "N", "Y", 0, false},
    {16, "Car Allowance", "   Car Allow", "T", "N", "Y", 0, false},
    {17, "Fuel", "        Fuel", "T", "N", "Y", 0, false},
    {18, "Leave Advance", "Lve Advance", "C", "Y", "N", 1, false},
    {19, "Sick Pay", "    Sick Pay", "O", "Y", "Y", 1, false},
    {20, "Unpaid Basic", "Unpaid Basic", "O", "Y", "Y", -1, false},
    {21, "Lights", "Lights", "D", "N", "Y", 1, true},
    {22, "Incentive", "Incentive", "T", "N", "Y", 0, true},
    {81, "Gratuity", "    Gratuity", "G", "Y", "N", 0, false},
    {82, "Severance", "   Severance", "S", "Y", "N", 0, false},
    {83, "Education (Benefit)", "Education(B)", "B", "Y", "N", 0, false},
    {84, "Telephone (Benefit)", "Telephone(B)", "B", "Y", "Y", 0, false},
    {85, "Electricity (Benefit)", "  ZESA (Ben)", "B", "Y", "Y", 0, false},
    {86, "Cell Phone (Benefit)", "  Cell (Ben)", "B", "Y", "Y", 0, false},
    {87, "Clothing Allowance", "Clothing All", "T", "Y", "N", 0, false},
    {88, "Security (Benefit)", " Security(B)", "B", "Y", "Y", 0, false},
    {89, "Sundry Allowance", "     Sundry", "T", "Y", "N", 0, false},
    {90, nullptr, nullptr, "T", "N", "Y", 0, false},
    {91, "Service Allowance", "     Service", "T", "Y", "Y", 0, false},
    {92, "Bfwd Balances", "    Bfwd Bals", "T", "Y", "N", 0, false},
    {99, "Rounding Allowance", "Rounding All", "T", "Y", "Y", 0, false},
    {198, "Total Benefits", "Tot Benefits", "B", "Y", "N", 0, false},
    {199, "Total Allowances", "Total Allows", "N", "Y", "N", 0, false},
    {200, "Gross Pay", "   Gross Pay", "N", "Y", "N", 0, false},
    {201, "Gross + Benefits", "Gross + Ben", "N", "Y", "N", 0, false},
};

struct DcompDef {
    int code;
    const char* desc;
    const char* shortName;
};

// Code 91 alone has null texts, and writedcomps names it by country. Another null entry would need
// its own branch there, since QString::fromLatin1 turns a null pointer into a null string and the
// component would get no description.
const DcompDef kDcomps[] = {
    {86, "Funeral", "Funeral"},
    {88, "2nd Pension", "2nd Pension"},
    {90, "Pension", "Pension"},
    {91, nullptr, nullptr},
    {92, "NEC", "NEC"},
    {93, "Medical Aid", "Medical Aid"},
    {95, "Bonus Provision", "Bonus Prov"},
    {96, "Leave Allowance", "Leave Allow"},
    {97, "Leave Taken", "Leave Taken"},
    {108, "Manpower Development", "Manpower Dev"},
    {109, "Standards Levy", "Stds Levy"},
    {110, "Workmens Comp (WCIF)", "WCIF"},
    {199, "Company Total", "Comp Total"},
};

// Pairs of incoming code and payroll code. Some differ: an incoming 9 is converted to 15, 15 to 7
// and 20 to 12. The first number is part of the row key, so it may occur only once.
const std::pair<int, int> kConversions[] = {{1, 1}, {2, 2}, {4, 4}, {8, 8}, {9, 15}, {10, 10}, {15, 7}, {20, 12}};

// Anything other than an exact upper-case "Y", an empty flag included, reads as "No".
QString yesNo(const QString& flag) { return flag == QLatin1String("Y") ? QStringLiteral("Yes") : QStringLiteral("No"); }

} // namespace

// Gives the codes without touching the database or the context. The returned reference stays valid
// for the life of the program, because both lists are static.
const std::vector<int>& takeOnDeductionCodes(const QString& country)
{
    static std::vector<int> zim, other;
    // Both lists are built together on the first call, and the non-empty Zimbabwe list marks them
    // as done. With the present table that gives 39 codes for Zimbabwe and 36 for any other
    // country, where 15, 101 and 102 are left out.
    if (zim.empty())
        for (const DednDef& d : kDedns) {
            zim.push_back(d.code);
            if (!d.zimOnly)
                other.push_back(d.code);
        }
    return country == QLatin1String("Zim") ? zim : other;
}

// Hands one deduction code to c33writededn through the context, as that function takes no
// arguments. The company is not a parameter either.
void writededn(int code, const QString& desc, const QString& shortName, const QString& type, const QString& clear)
{
    Context& c = ctx();
    // These five fields must be filled before the call below; one left out would carry the value
    // of the previous deduction code into this row.
    c.dedncode = code;
    c.d1desc = takeon::cut(desc, 20);
    c.d1short = takeon::cut(shortName, 12);
    c.d1type = type;
    c.d1clear = clear;
    c33writededn();
}

// Walks kDedns in table order, so 130 is written before 96, and finishes with the loan code. The
// captions for 91 and 92 must be in the context by then.
void writededns()
{
    Context& c = ctx();
    const bool zim = c.c2country == QLatin1String("Zim");
    for (const DednDef& d : kDedns) {
        if (d.zimOnly && !zim)
            continue;
        QString desc, shortName;
        // The table has null texts for 91 and 92, so these branches must come before the general
        // one.
        if (d.code == 91) {
            desc = c.nssacaption;
            // The table's short names are right-aligned in 12 characters, and the padding does the
            // same here: 7 spaces and a five-letter caption make 12.
            shortName = QString(7, QLatin1Char(' ')) + c.nssacaption;
        } else if (d.code == 92) {
            desc = c.neccaption;
            // Nine spaces suit a three-letter caption: 9 + 3 = 12. A longer caption goes over the
            // width that writededn passes to takeon::cut.
            shortName = QString(9, QLatin1Char(' ')) + c.neccaption;
        } else {
            desc = QString::fromLatin1(d.desc);
            shortName = QString::fromLatin1(d.shortName);
        }
        writededn(d.code, desc, shortName, QString::fromLatin1(d.type), QString::fromLatin1(d.clear));
    }
    c37loan501();
    takeon::settle();
}

// Replaces the whole row, so a description edited earlier under the same code is lost when this
// runs again.
void writedcomp(int code, const QString& desc, const QString& shortName)
{
    const QVariantMap key{{QStringLiteral("D6COMP"), ctx().c2comp}, {QStringLiteral("D6CODE"), code}};
    takeon::replaceRow(QStringLiteral("QVDCOMP"), key,
                       {{QStringLiteral("D6DESC"), takeon::cut(desc, 20)}, {QStringLiteral("D6SHORT"), takeon::cut(shortName, 12)}});
}

void writedcomps()
{
    const QString country = ctx().c2country;
    for (const DcompDef& d : kDcomps) {
        if (d.code == 91) {
            // The name is chosen from the country here and not from the context's nssacaption,
            // which the deduction code 91 uses. Botswana has no branch of its own and gets "NSSA".
            // The same text serves as description and short name.
            const QString name = country == QLatin1String("Zam")   ? QStringLiteral("NAPSA")
                                 : country == QLatin1String("Ken") ? QStringLiteral("NSSF")
                                                                   : QStringLiteral("NSSA");
            writedcomp(d.code, name, name);
        } else {
            writedcomp(d.code, QString::fromLatin1(d.desc), QString::fromLatin1(d.shortName));
        }
    }
}

// Builds the complete allowance row, including the readable texts stored beside the codes. The
// clear flag "Y", for example, goes into A1CLEAR and its "Yes" into A1CDESC.
void writeallow(int code, const QString& desc, const QString& shortName, const QString& type, const QString& clear,
                const QString& reg, double rate)
{
    Context& c = ctx();
    // The type goes into the context before f16allowtdesc is called, and typecaption is read only
    // after it. In another order the row could get the caption of the previous allowance.
    c.a1type = type;
    f16allowtdesc();
    const QVariantMap key{{QStringLiteral("A1COMP"), c.c2comp}, {QStringLiteral("A1ALLOW"), code}};
    takeon::replaceRow(QStringLiteral("QVALLOW"), key,
                       {{QStringLiteral("A1TYPE"), c.a1type},
                        {QStringLiteral("A1REG"), reg},
                        {QStringLiteral("A1RATE"), rate},
                        {QStringLiteral("A1BIGRATE"), rate},
                        {QStringLiteral("A1DESC"), takeon::cut(desc, 20)},
                        {QStringLiteral("A1CLEAR"), clear},
                        {QStringLiteral("A1SHORT"), takeon::cut(shortName, 12)},
                        {QStringLiteral("A1CDESC"), yesNo(clear)},
                        {QStringLiteral("A1RDESC"), yesNo(reg)},
                        {QStringLiteral("A1TDESC"), c.typecaption}});
}

// Writes 40 codes for a farming company and 38 for others, which do not get 21 and 22.
void a15allow()
{
    const Context& c = ctx();
    const bool farm = c.p7flag85 == QLatin1String("Y");
    for (const AllowDef& a : kAllows) {
        if (a.farmOnly && !farm)
            continue;
        // A null text in the table stands for the company's own name for this allowance. The short
        // name takes it without padding, so it is not right-aligned like most of the table's short
        // names.
        const QString desc = a.desc ? QString::fromLatin1(a.desc) : c.c2performname;
        const QString shortName = a.shortName ? QString::fromLatin1(a.shortName) : c.c2performname;
        writeallow(a.code, desc, shortName, QString::fromLatin1(a.type), QString::fromLatin1(a.clear),
                   QString::fromLatin1(a.reg), a.rate);
    }
}

// An existing conversion keeps its C9CODE, so changing kConversions affects only companies that do
// not yet have the row. The "A" in C9ALLDED is part of the key: a row with the same incoming code
// under another value does not count as present.
void writecode(int incoming, int code)
{
    const QVariantMap key{{QStringLiteral("C9COMP"), ctx().c2comp},
                          {QStringLiteral("C9ALLDED"), QStringLiteral("A")},
                          {QStringLiteral("C9PCODE"), incoming}};
    takeon::insertIfMissing(QStringLiteral("QVCODE"), key, {{QStringLiteral("C9CODE"), code}});
}

void writecodes()
{
    for (const auto& [incoming, code] : kConversions)
        writecode(incoming, code);
}

} // namespace qv
