/*
 * Fills the session's numbered lists of reports and exports from fixed tables, and moves
 * ctx().reportno through them by stepping to the next entry or by finding a chosen text. A list
 * must be filled before it is stepped through or searched, since both depend on the count that the
 * fill leaves. Numbers start at 1 and serve directly as array indexes, leaving slot 0 unused, and
 * the same reportno serves the different lists, so its meaning depends on the list in use.
 */
#include "reports/user/reportcatalogues.h"

#include "common/context.h"
#include "common/session.h"

namespace qv {

namespace {

// The entry's number is its position in the table plus one, so inserting a line in the middle
// renumbers everything behind it, including the numbers in kFewExports.
struct Export {
    const char* name;
    const char* scope;
    const char* range;
    const char* file;
};

// The full list of standard spreadsheet exports, entries 1 to 24.
const Export kExports[] = {
    {"Std Excel Input File", "C", "N", "Input"},
    {"Masterfile Details", "C", "N", "Master"},
    {"Current Earnings", "C", "N", "Earn"},
    {"Current Deductions", "C", "N", "Less"},
    {"Bank Account Details", "C", "N", "Acnts"},
    {"Month by Month PAYE", "Y", "N", "Month by Month PAYE"},
    {"Month by Month NSSA", "Y", "N", "Month by Month NSSA"},
    {"Month by Month Gross", "Y", "N", "Month by Month Gross"},
    {"Gratuity Details", "C", "N", "Gratuity"},
    {"Loans", "Y", "N", "Loans"},
    {"Loan Transactions", "Y", "Y", "Lntran"},
    {"Absent Flag", "C", "N", "Absent"},
    {"Old / New Numbers", "Y", "N", "Old New Nos"},
    {"Other Job", "Y", "N", "Other Job"},
    {"Loan Journals", "Y", "Y", "Loan Jnl"},
    {"Pension Number", "Y", "N", "Pen No"},
    {"Check for Duplicate Pay Points", "Y", "N", "Duplicate Ppts"},
    {"Curr RTGS PAYE", "C", "N", "RTGS Curr PAYE"},
    {"Curr Nostro PAYE", "C", "N", "US$ Curr PAYE"},
    {"Leave Allowance", "Y", "Y", "LveAllow"},
    {"Blank Period", "Y", "Y", "Input"},
    {"US$ Bank Accounts", "C", "N", "US$ Acnts "},
    {"Blank US$ Medical Aid", "C", "N", "US$ Medaid "},
    {"Blank Medical Aid", "C", "N", "Blank Medaid "},
};
// Taken from the table itself, so a new entry is counted without further change; the catalogue
// arrays must still have a slot for it.
constexpr int kExportCount = int(sizeof(kExports) / sizeof(kExports[0]));
// The short list: entries 1, 18 and 19 of the full one.
constexpr int kFewExports[] = {1, 18, 19};

// The order gives the numbers: "Funeral" becomes 1 and "PAYE" 10.
const char* const kStdKinds[] = {"Funeral", "2ndPension", "Pension", "NSSA", "NEC",
                                 "MedicalAid", "Union", "Savings", "ShortTime", "PAYE"};

// Carries its own number because these lists have gaps, so entries can be added without moving
// others.
struct Named {
    int no;
    const char* name;
    const char* file;
};

// Standard deduction reports 1 to 157; 86 to 100 are the codes of the deductions they report.
// 152, a fund's own pension report, has no name here.
const Named kStdReports[] = {
    {2, "Payroll Summary", "Summary"},
    {5, "YTD Specific Allowance", "Specific Allow"},
    {9, "Construction Union", "Union Con"},
    {10, "Alternative Pay Summary", "Alt Summary"},
    {13, "NEC Construction", "NEC Con"},
    {59, "Composite Report", "Composite"},
    {68, "Zimra Return", "Zimra Return"},
    {83, "US$ Medical Aid", "US$ Medaid"},
    {86, "Funeral", "Funeral"},
    {88, "2nd Pension", "Pension2"},
    {90, "Pension", "Pension"},
    {91, "NSSA P4", "NSSA p4"},
    {92, "NEC", "NEC"},
    {93, "Medical Aid", "Medaid"},
    {94, "Union", "Union"},
    {96, "Short Time", "Shorttime"},
    {100, "PAYE", "PAYE"},
    {101, "Export PAYE Calculations", "PAYE Calc"},
    {151, "NSSA Shortfalls", "NSSA Short"},
    {153, "Loan Report", "Loans"},
    {154, "Zimra PAYE Differences", "Zimra Diffs"},
    {155, "Zimra PAYE Calculations", "Zimra PAYE"},
    {156, "ZWG PAYE Adjustments", "ZWG PAYE Adjust"},
    {157, "US$ PAYE Adjustments", "US$ PAYE Adjust"},
};

// Year-to-date return exports 1 to 16; 3, a client's own export, has no name here, so it is
// skipped like the empty numbers.
const Named kYtdExports[] = {
    {2, "Complete YTD Totals", "YTD Totals"},
    {6, "Workmens Comp", "wcif"},
    {8, "FDS Excel", "fds"},
    {9, "Read FDS Disc", ""},
    {10, "ZIMRA TaRMS Export", "TaRMS"},
    {11, "ZIMRA Employee Upload", "Zimra Upload"},
    {12, "ZIMRA Tin Numbers", "Zimra Tin Nos"},
    {13, "Import Tin Nos", "Import Tin Nos"},
    {14, "Template for Tin Number ", "Tin No Template"},
    {15, "Import Zimra PAYE", "Import Zimra PAYE"},
    {16, "Import Zimra Earnings", "Import Zimra Earnings"},
};

// Master-file report titles by option number; there is no option 10.
const char* const kMoneyReports[] = {
    "Names", "Numbers", "Bank Acnt", "Dates", "Family", "Master", "NEC Register", "Alpha Master", "Minimum", "",
    "Bank Acnt Nos", "By Cost", "Man Register", "NSSA Register", "Grade Master", "ID No", "Uniform",
    "Personal Numbers", "Dates", "Med Schemes", "Contract Dates", "Gender", "Acnt Nos", "Uniform by Cost Centre",
    "First Name Master", "Anniversary", "Medical Aid Staff", "Email Addresses", "Tin No", "Basic Masterfile",
};

QString latin(const char* s) { return QString::fromLatin1(s); }

// Resets every slot, not just those up to the count, so that changing from the full list to the
// short one leaves no old names behind.
void resetExports(ReportCatalogues& c)
{
    c.stdexportnames.fill(QString());
    c.stdexportscope.fill(QStringLiteral("C"));
    c.stdexportrange.fill(QStringLiteral("N"));
    c.stdexportfiles.fill(QStringLiteral("master"));
}

// The number is used as an index without a check, so it must lie within the catalogue arrays.
void setExport(ReportCatalogues& c, int no, const Export& e)
{
    const auto i = std::size_t(no);
    c.stdexportnames[i] = latin(e.name);
    c.stdexportscope[i] = latin(e.scope);
    c.stdexportrange[i] = latin(e.range);
    c.stdexportfiles[i] = latin(e.file);
}

// Looks for the exact text, case included, and gives the lowest number that has it, so of two
// equal names the second can't be reached. Text that isn't found gives 1. The test against N keeps
// a count larger than the array from reading past its end.
template <std::size_t N>
int firstMatch(const std::array<QString, N>& names, int count, const QString& text, bool skipEmpty)
{
    for (int no = 1; no <= count && no < int(N); ++no) {
        const QString& name = names[std::size_t(no)];
        if (skipEmpty && name.isEmpty()) continue;
        if (name == text) return no;
    }
    return 1;
}

} // namespace

ReportCatalogues& reportCatalogues() { return currentSession().kept<ReportCatalogues>(); }

void h30reportnames()
{
    ReportCatalogues& c = reportCatalogues();
    resetExports(c);
    // The table counts from 0 and the catalogue from 1, hence the shift: number 18 is
    // kExports[17].
    for (int no = 1; no <= kExportCount; ++no) setExport(c, no, kExports[no - 1]);
    c.stdexportcount = kExportCount;
}

void h31fewnames()
{
    ReportCatalogues& c = reportCatalogues();
    resetExports(c);
    int no = 0;
    // The chosen entries are numbered afresh: 1, 18 and 19 of the full list become 1, 2 and 3. A
    // reportno picked from one list therefore points to another export once the other list is
    // loaded.
    for (int full : kFewExports) setExport(c, ++no, kExports[full - 1]);
    c.stdexportcount = no;
}

void h32doublestds()
{
    int& no = ctx().reportno;
    // Goes round at the end: with the full list 24 is followed by 1, with the short one 3 is. An
    // empty catalogue gives 1.
    no = no < reportCatalogues().stdexportcount ? no + 1 : 1;
}

void h33changestds(const QString& text)
{
    const ReportCatalogues& c = reportCatalogues();
    // Empty names aren't skipped here, because the export lists have no gaps between 1 and their
    // count.
    ctx().reportno = firstMatch(c.stdexportnames, c.stdexportcount, text, false);
}

void h34currstddedns()
{
    ReportCatalogues& c = reportCatalogues();
    c.currstdnames.fill(QString());
    int no = 0;
    for (const char* name : kStdKinds) c.currstdnames[std::size_t(++no)] = latin(name);
    c.currstdcount = no;
}

// Needs h34currstddedns to have run, as it copies only up to that count. Both lists receive the
// same names in the same order, so position 0 in either is number 1.
void h193stddedns(QStringList& items)
{
    ReportCatalogues& c = reportCatalogues();
    items.clear();
    c.currstdpicks.clear();
    for (int no = 1; no <= c.currstdcount; ++no) {
        items << c.currstdnames[std::size_t(no)];
        c.currstdpicks << c.currstdnames[std::size_t(no)];
    }
}

void h36stdnames()
{
    ReportCatalogues& c = reportCatalogues();
    c.stddednreportnames.fill(QString());
    // Numbers without an entry keep this file name and an empty title, so an empty title is what
    // marks a gap.
    c.stddednreportfiles.fill(QStringLiteral("Quorin"));
    for (const Named& e : kStdReports) {
        c.stddednreportnames[std::size_t(e.no)] = latin(e.name);
        c.stddednreportfiles[std::size_t(e.no)] = latin(e.file);
    }
    // This is the highest number in use, not how many reports are named; an entry added above 157
    // needs it raised, and room in the arrays.
    c.stddednreportcount = 157;
}

void h40ytdnames()
{
    ReportCatalogues& c = reportCatalogues();
    c.ytdreportnames.fill(QString());
    c.ytdreportfiles.fill(QString());
    for (const Named& e : kYtdExports) {
        c.ytdreportnames[std::size_t(e.no)] = latin(e.name);
        c.ytdreportfiles[std::size_t(e.no)] = latin(e.file);
    }
    // The highest number again, gaps included; h42doubleytds relies on this to step over the empty
    // ones and still reach 16.
    c.ytdreportcount = 16;
}

void h42doubleytds()
{
    const ReportCatalogues& c = reportCatalogues();
    int& no = ctx().reportno;
    // One step is taken first, so that a named entry moves on and isn't found again at once. From
    // 2 this gives 3, and the loop below passes 3, 4 and 5 to stop at 6; from 16 it goes round to
    // 1, which is empty, and stops at 2.
    no = no < c.ytdreportcount ? no + 1 : 1;
    // Past the empty entries; a catalogue with none named stays on 1.
    for (int tries = 0; tries < c.ytdreportcount && (no < 1 || no > ReportCatalogues::kShort || c.ytdreportnames[std::size_t(no)].isEmpty()); ++tries)
        no = no < c.ytdreportcount ? no + 1 : 1;
}

void h43changeytds(const QString& text)
{
    const ReportCatalogues& c = reportCatalogues();
    // Gaps are skipped, so an empty text can't match an unnamed number and falls back to 1.
    ctx().reportno = firstMatch(c.ytdreportnames, c.ytdreportcount, text, true);
}

void h70moneyreports()
{
    ReportCatalogues& c = reportCatalogues();
    c.moneyreportnames.fill(QString());
    int no = 0;
    // The table's empty tenth title holds the place of the missing option, so "Bank Acnt Nos"
    // keeps number 11. "Dates" stands at both 4 and 19, so a title alone doesn't tell which option
    // is meant. No count is stored for this list.
    for (const char* name : kMoneyReports) c.moneyreportnames[std::size_t(++no)] = latin(name);
}

} // namespace qv
