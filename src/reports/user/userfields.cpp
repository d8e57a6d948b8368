/*
 * Fills the session's catalogue of the fields a user report column can name, from four constant
 * tables of names, fields and widths. h12userfields runs the four fillers in turn; each resets its
 * whole array, copies its table into the entries from 1 upward and builds the numbered list texts.
 * The pay totals need a second step, because their field and source depend on the report type held
 * in userreportdef(), so that type has to be set before the call. A column's code is the index
 * into these arrays, which makes the order of each table part of its meaning.
 */
#include "reports/user/userfields.h"

#include "common/session.h"
#include "reports/user/reportdefs.h"


namespace qv {

namespace {

// One row of the master-file table. The source is stored per row because some of these fields are
// read from QVPERSONAL and not from QVMASTER.
struct MasterEntry {
    const char* name;
    const char* field;
    int source;
    int width;
};

// Master-file fields 1 to 42. Spouse ID, old number and union read the master fields that hold
// them; marital status, kids and the address lines are kept on the personal record.
const MasterEntry kUserFieldMaster[kMasterFields] = {
    {"Account", "m1acnt", kSourceMaster, 55},
    {"Bank Number", "m1bank", kSourceMaster, 40},
    {"Branch Number", "m1branch", kSourceMaster, 40},
    {"Account", "m1acnt", kSourceMaster, 55},
    {"Cost Centre", "m1cost", kSourceMaster, 55},
    {"First Name", "m1first", kSourceMaster, 70},
    {"Id Number", "m1idno", kSourceMaster, 70},
    {"Grade", "m1grade", kSourceMaster, 55},
    {"Job", "m1job", kSourceMaster, 70},
    {"Medical Aid Number", "m1medaidno", kSourceMaster, 70},
    {"NEC", "m1nec", kSourceMaster, 40},
    {"NEC Number", "m1necno", kSourceMaster, 70},
    {"NSSA Number", "m1nssano", kSourceMaster, 70},
    {"Pension Number", "m1pensionno", kSourceMaster, 70},
    {"Salary", "m1salary", kSourceMaster, 60},
    {"Sex", "m1sex", kSourceMaster, 40},
    {"Surname", "m1name", kSourceMaster, 90},
    {"Nick Name", "m1nickname", kSourceMaster, 70},
    {"Cell Number", "p6cell", kSourcePersonal, 70},
    {"Name of Spouse", "p6spouse", kSourcePersonal, 70},
    {"Spouse Id No", "m1spouseidno", kSourceMaster, 70},
    {"Musha", "p6musha", kSourcePersonal, 70},
    {"Next of Kin", "p6kin", kSourcePersonal, 70},
    {"Place of Birth", "p6birthplace", kSourcePersonal, 70},
    {"Kin Cell No", "p6kinphone", kSourcePersonal, 70},
    {"Old Number", "m1oldnumber", kSourceMaster, 70},
    {"Rate", "m1rate", kSourceMaster, 60},
    {"Minimum Wage", "m1minwage", kSourceMaster, 40},
    {"Pay Method", "m1pmethod", kSourceMaster, 40},
    {"Auto Allow 1", "m1housing", kSourceMaster, 40},
    {"Auto Allow 2", "m1transport", kSourceMaster, 40},
    {"Auto Allow 3", "m1auto1", kSourceMaster, 40},
    {"Marital Status", "p6mstat", kSourcePersonal, 40},
    {"Kids", "p6kids", kSourcePersonal, 40},
    {"Address 1", "p6addr1", kSourcePersonal, 70},
    {"Address 2", "p6addr2", kSourcePersonal, 70},
    {"Address 3", "p6addr3", kSourcePersonal, 70},
    {"US$ Salary", "m1nstsal", kSourceMaster, 60},
    {"Short Time", "m1stime", kSourceMaster, 60},
    {"Days", "m1days", kSourceMaster, 60},
    {"Union", "m1unionfl", kSourceMaster, 40},
    {"US$ Account", "m1nstacnt", kSourceMaster, 40},
};

// The name goes into the list text and the heading over the printed column: code 4 is listed as "4
// - Start of Contract Date" but headed "Start Contract".
struct DateEntry {
    const char* name;
    const char* heading;
    const char* field;
    int width;
};

// The row at index 0 is code 1, and a definition refers to a field by that number. A row put in
// between would shift the codes after it, so additions belong at the end, along with a larger
// kDateFields.
const DateEntry kUserFieldDates[kDateFields] = {
    {"Date of Birth", "Birth Date", "d3birth", 55},
    {"Start Date", "Start Date", "d3start", 55},
    {"End Date", "End Date", "d3end", 55},
    {"Start of Contract Date", "Start Contract", "d3contract", 55},
    {"Start Pension Date", "Pension Date", "d3startpension", 55},
    {"Pension Service Date", "Service Date", "d3servicedate", 55},
    {"Age", "Age", "d3age", 40},
    {"Years Worked", "Years Worked", "d3worked", 40},
};

// Uniform fields 1 to 14, the quantities in the uniform table's own fields.
const std::pair<const char*, const char*> kUniform[kUniformFields] = {
    {"Shoe Size", "u1shoes"},     {"Overall Size", "u1overalls"}, {"Hat Size", "u1hat"},     {"Shirt Size", "u1shirt"},
    {"Boots Size", "u1boots"},    {"Gloves Size", "u1gloves"},    {"Coat Size", "u1coat"},   {"Qty Overalls", "u1qover"},
    {"Qty Shoes", "u1qshoes"},    {"Qty Hats", "u1qhat"},         {"Qty Shirts", "u1qshirt"}, {"Qty Boots", "u1qboots"},
    {"Qty Gloves", "u1qgloves"},  {"Qty Coats", "u1qcoat"},
};

// One pay total with its field in QVMTD and its field in QVTRAN; h28mtdfields picks between the
// two. Both are written out because one cannot be derived from the other by swapping the prefix:
// the allowances are m3earnings but t1allows.
struct TotalEntry {
    const char* name;
    const char* upper;   // "" prints an empty upper line
    const char* lower;
    const char* mtd;
    const char* tran;    // "" when the history holds none
};

// Codes 12 (Loan Bal) and 31 (Neg Pay) have no history field, so they have something to read only
// under the report types that use the month-to-date totals.
const TotalEntry kTotals[kPayTotalFields] = {
    {"Basic Salary", "", "Salary", "m3salary", "t1salary"},
    {"Net Salary", "Net", "Salary", "m3netsal", "t1netsal"},
    {"Allowances", "", "Allowances", "m3earnings", "t1allows"},
    {"Gross", "", "Gross", "m3gross", "t1gross"},
    {"Benefits", "", "Benefits", "m3ben", "t1ben"},
    {"Std Dedns", "Standard", "Dedns", "m3dedns", "t1dedns"},
    {"Sundry Dedns", "Sundry", "Dedns", "m3odedns", "t1odedns"},
    {"PAYE", "", "PAYE", "m3paye", "t1paye"},
    {"Shorttime", "Short", "Time", "m3stime", "t1stime"},
    {"Net Pay", "Net", "Pay", "m3net", "t1net"},
    {"Loan Dedn", "Loan", "Dedn", "m3loanamt", "t1loanamt"},
    {"Loan Bal", "Loan", "Balance", "m3loanbal", ""},
    {"Employee NSSA", "Employee", "NSSA", "m3nssae", "t1nssae"},
    {"Company NSSA", "Company", "NSSA", "m3nssac", "t1nssac"},
    {"NSSA Ins", "Ins", "NSSA", "m3nssai", "t1nssai"},
    {"WCIF Amt", "WCIF", "Amount", "m3wcif", "t1wcif"},
    {"WCIF Due", "WCIF", "Due", "m3wcifamt", "t1wcifamt"},
    {"Employee NEC", "Employee", "NEC", "m3nece", "t1nece"},
    {"Company NEC", "Company", "NEC", "m3necc", "t1necc"},
    {"Employee Pension", "Employee", "Pension", "m3pensione", "t1pensione"},
    {"Company Pension", "Company", "Pension", "m3pensionc", "t1pensionc"},
    {"Medical Aid Empl", "Employee", "Medaid", "m3medaide", "t1medaide"},
    {"Medical Aid Comp", "Company", "Medaid", "m3medaidc", "t1medaidc"},
    {"Union", "Union", "Union", "m3union", "t1union"},
    {"Time Worked", "Time", "Time", "m3nettime", "t1nettime"},
    {"Employee Funeral", "Employee", "Funeral", "m3fune", "t1fune"},
    {"Company Funeral", "Company", "Funeral", "m3func", "t1func"},
    {"Rounding Allowance", "Round", "Up", "m3roundall", "t1roundall"},
    {"Rounding Bfwd", "Round", "Bfwd", "m3roundbf", "t1roundbf"},
    {"Total Comp", "Total", "Company", "m3cdedns", "t1cdedns"},
    {"Neg Pay", "Negative", "Pay", "m3negall", ""},
    {"Empl 2nd Pension", "2nd Emp", "Pension", "m3pension2e", "t1pension2e"},
    {"Comp 2nd Pension", "2nd Comp", "Pension", "m3pension2c", "t1pension2c"},
    {"US$ Net Pay", "US$ Net", "US$ Net", "m3nstnet", "t1nstnet"},
    {"US$ PAYE", "US$ PAYE", "US$ PAYE", "m3nstpaye", "t1nstpaye"},
    {"US$ Salary", "US$ Salary", "US$ Salary", "m3nstsal", "t1nstsalary"},
    {"Employee US$ NSSAE", "Employee", "US$ NSSAE", "m3usdnssae", "t1usdnssae"},
    {"Company US$ NSSAC", "Company", "US$ NSSAC", "m3usdnssac", "t1usdnssac"},
};

// Default printed widths by field type 1 to 10 (5, a blank column, has none).
constexpr std::array<int, 11> kTypeWidths = {0, 55, 55, 55, 55, 0, 55, 35, 70, 75, 55};

// An entry with no names yet, reading `source` at `width`.
UserField fresh(int source, int width)
{
    // The texts of a new entry are empty, so assigning it over an old one also clears what an
    // earlier build left there.
    UserField f;
    f.source = source;
    f.width = width;
    return f;
}

// The four arrays differ in size, hence the template. Entry 0 is passed over because codes start
// at 1, and the names have to be set before this runs: master code 15 becomes "15 - Salary".
template <std::size_t N>
void listTexts(std::array<UserField, N>& entries, int count)
{
    for (int n = 1; n <= count; ++n) entries[std::size_t(n)].listText = QString::number(n) + QStringLiteral(" - ") + entries[std::size_t(n)].name;
}

} // namespace

// Hands out a reference to the one catalogue kept with the session, so the fillers and the report
// output work on the same entries and a rebuild is seen by both.
UserFieldCatalogue& userfields() { return currentSession().kept<UserFieldCatalogue>(); }

void h12userfields()
{
    h10masternames();
    h26datenames();
    h25uniformnames();
    h27mtdnames();
}

// Also copies the default widths into the catalogue, which no other filler does. The reset covers
// entry 0 as well; it stays without a name, so a column with code 0 finds an empty entry.
void h10masternames()
{
    UserFieldCatalogue& u = userfields();
    u.typeWidth = kTypeWidths;
    for (UserField& f : u.master) f = fresh(kSourceMaster, kTypeWidths[4]);
    for (int n = 1; n <= kMasterFields; ++n) {
        const MasterEntry& e = kUserFieldMaster[n - 1];
        UserField& f = u.master[std::size_t(n)];
        f.name = QString::fromLatin1(e.name);
        f.field = QString::fromLatin1(e.field);
        f.source = e.source;
        f.width = e.width;
    }
    listTexts(u.master, kMasterFields);
}

void h26datenames()
{
    UserFieldCatalogue& u = userfields();
    // The array has 11 places for 8 fields. Entries 0, 9 and 10 keep what is set here: no name, no
    // field and a width of 55.
    for (UserField& f : u.dates) f = fresh(kSourceDates, 55);
    for (int n = 1; n <= kDateFields; ++n) {
        const DateEntry& e = kUserFieldDates[n - 1];
        UserField& f = u.dates[std::size_t(n)];
        f.name = QString::fromLatin1(e.name);
        f.heading = QString::fromLatin1(e.heading);
        f.field = QString::fromLatin1(e.field);
        f.width = e.width;
    }
    listTexts(u.dates, kDateFields);
}

void h25uniformnames()
{
    UserFieldCatalogue& u = userfields();
    // The uniform table carries no widths of its own, so the 70 given here stays for each entry.
    for (UserField& f : u.uniform) f = fresh(kSourceUniform, 70);
    for (int n = 1; n <= kUniformFields; ++n) {
        UserField& f = u.uniform[std::size_t(n)];
        f.name = QString::fromLatin1(kUniform[n - 1].first);
        f.field = QString::fromLatin1(kUniform[n - 1].second);
    }
    listTexts(u.uniform, kUniformFields);
}

// Sets the names and heading words only; the field and the final source come from h28mtdfields at
// the end.
void h27mtdnames()
{
    UserFieldCatalogue& u = userfields();
    for (UserField& f : u.totals) f = fresh(kSourceMtd, kTypeWidths[9]);
    for (int n = 1; n <= kPayTotalFields; ++n) {
        const TotalEntry& e = kTotals[n - 1];
        UserField& f = u.totals[std::size_t(n)];
        f.name = QString::fromLatin1(e.name);
        f.upper = QString::fromLatin1(e.upper);
        f.lower = QString::fromLatin1(e.lower);
    }
    listTexts(u.totals, kPayTotalFields);
    // Has to follow the loops above: the reset left every field empty, so without this call no pay
    // total would have a field to read.
    h28mtdfields();
}

// Changes only field and source, so names, headings and list texts stand, and it can be run by
// itself when the report type changes. Code 1 reads m3salary from QVMTD under type "M", and
// t1salary from QVTRAN under "P" or "T".
void h28mtdfields()
{
    const QString type = userreportdef().reptype;
    const bool current = type == QLatin1String("M") || type == QLatin1String("S");
    UserFieldCatalogue& u = userfields();
    for (int n = 1; n <= kPayTotalFields; ++n) {
        UserField& f = u.totals[std::size_t(n)];
        // A total without a history field gets an empty name but still kSourceTran as its source,
        // so the field name and not the source tells whether there is something to read.
        f.field = QString::fromLatin1(current ? kTotals[n - 1].mtd : kTotals[n - 1].tran);
        f.source = current ? kSourceMtd : kSourceTran;
    }
}

} // namespace qv
