/*
 * Builds the long titles and output file words of the numbered reports, in one catalogue for
 * period ranges and one for the current period. Fixed tables supply most entries, and the
 * current-period fill then adds those that depend on the context and the request. Both catalogues
 * live in the session's ReportTitles, so a refill changes what later readers in that session see.
 * The title lookups refill the catalogue they need on every call, while the step and find routines
 * use whatever the last current-period fill left behind.
 */
#include "reports/engine/reporttitles.h"

#include "common/context.h"
#include "common/session.h"
#include "reports/engine/reportrequest.h"

namespace qv {

namespace {

// One fixed entry of a catalogue: number, long title, file word (null: the same as the title).
struct TitleEntry {
    // Used directly as the array index in fill, without a check, so it must stay within
    // 1..ReportTitles::kEntries.
    int no;
    const char* name;
    const char* file;
};

// Numbers have gaps, and the same number can mean another report in the current-period table: 60
// is "Archived Deductions" here and "SMS Net Pay Report" there. Titles can repeat too: 26 and 67
// are both "Summarised Earnings", and only the file words "Sumearn" and "Summ Earnings" tell them
// apart.
constexpr TitleEntry kPeriodTitles[] = {
    {1, "PAYE", nullptr},
    {2, "Payroll Summary", "Summary"},
    {3, "Std Deductions", "Std Dedns"},
    {4, "Pension", nullptr},
    {5, "Specific Allowances", "Allow"},
    {6, "Specific Deductions", "Dedns"},
    {7, "Basic Pay", "Basic"},
    {10, "2nd Pension", "Pension2"},
    {11, "Top YTD Allowance Amounts", "Top YTD Allowances"},
    {12, "Top YTD Deductions Amounts", "Top YTD Dedns"},
    {20, "Rounding Allowance", "Roundall"},
    {22, "Zimra YTD Remittance", "ZIMRA PAYE"},
    {23, "NSSA Remittance Advice", "NSSA Remittance"},
    {25, "Funeral Insurance", "Funeral"},
    {26, "Summarised Earnings", "Sumearn"},
    {28, "Earnings + Bonus", "Earn Bonus"},
    {29, "Costs Per Employee", "YTD Costs"},
    {31, "Last 3 PAYE Amounts", "Last 3 PAYE"},
    {32, "Medical Aid by Society", "M/Aid by Society"},
    {37, "NSSA Masterfile Data", "NSSA Master"},
    {41, "NSSA P9", nullptr},
    {42, "Terminations Report", "Terminations"},
    {44, "Comparison Report", "Cf"},
    {45, "Termination Date Check", "Term Check"},
    {46, "Last 3 Allowance Amounts", "Last 3 Allow"},
    {51, "Manpower and Stds Levies", "Man Dev and Stds"},
    {52, "Control Totals", "Control"},
    {53, "Days Worked", nullptr},
    {54, "Arrears Report", "Arrears"},
    {58, "CILL Comparison Report", "CILL cf"},
    {59, "Archived Allowances", "Archive All"},
    {60, "Archived Deductions", "Archive Dedn"},
    {64, "US$ Pension", nullptr},
    {67, "Summarised Earnings", "Summ Earnings"},
    {68, "Leave Report", nullptr},
    {69, "Leave Transactions", "Leave Trans"},
    {93, "Medical Aid Report", "Medaid"},
    {96, "Short Time Report", "Short Time"},
    {101, "Print All Allowances", "All Earnings"},
    {154, "Print Zimra PAYE differences", "Zimra Diffs"},
    {155, "Zimra PAYE Calculations", "Zimra PAYE"},
    {156, "ZWG PAYE Adjustments", "ZWG PAYE Adjust"},
    {157, "US$ PAYE Adjustments", "US$ PAYE Adjust"},
    {158, "Zimra PAYE Split with Adjustments", "Zimra Split"},
};

// Numbers 9, 35, 36, 47, 48, 52 and 55 are left out because h45currentnames composes them after
// the table is copied. A row added here under one of those numbers would be overwritten whenever
// that code sets the entry.
constexpr TitleEntry kCurrentTitles[] = {
    {1, "PAYE", nullptr},
    {2, "Payroll Summary", "Summary"},
    {4, "Pension", nullptr},
    {5, "Specific Allowances", "Allow"},
    {6, "Specific Deductions", "Dedns"},
    {10, "2nd Pension", nullptr},
    {11, "Top Allowances", "Top Allows"},
    {12, "Top Deductions", "Top Dedns"},
    {13, "Net/NSSA/NEC Summary", "Net"},
    {14, "Union Report", "Union"},
    {16, "NEC Construction", "Nec Con"},
    {17, "Medical Aid", "Medaid"},
    {18, "Personnel Summary", "Personnel"},
    {22, "Zimra Remittance Advice", "Zimra"},
    {23, "NSSA Remittance Advice", "NSSA Remittance"},
    {25, "Funeral Insurance", "Funeral"},
    {26, "Summarised Earnings", "Summ Earn"},
    {29, "Total Costs Per Employee", "Staff Costs"},
    {31, "Last 3 PAYE Amounts", "Last 3 PAYE"},
    {32, "Current Employee by Medical Aid", "Empl by Medaid"},
    {38, "Payroll Summary by Cost Centre", "Summ Cost"},
    {40, "Curr Med Aid by Medaid No", "Medaid No"},
    {43, "Curr Medaid by Med Number", "Cimas Recon"},
    {50, "Stores Deductions", "Stores"},
    {54, "Arrears", nullptr},
    {56, "Farm Wage Summary", "Farm Wages"},
    {57, "Payee Report", "Payees"},
    {60, "SMS Net Pay Report", "SMS NetPay"},
    {61, "Leave Report", "Leave"},
    {62, "Excel Reimport File", "Std Dedn"},
    {63, "Gratuity Report", "Gratuity"},
    {64, "US$ Pension", nullptr},
    {65, "Current US$ Medical Aid", "US$ Medaid"},
    {66, "Current Medical Aid by Cost Centre", "Cost Medaid"},
    {67, "Current Earnings Summary", "Summarised Earnings"},
    {69, "Earnings by Employee", "Employee Earnings"},
    {70, "Current NEC Agriculture Report", "NEC Agric"},
    {154, "Zimra PAYE Differences", "Zimra Diffs"},
    {155, "Zimra PAYE Calculations", "Zimra PAYE"},
    {156, "ZWG PAYE Adjustments", "ZWG PAYE Adjust"},
    {157, "US$ PAYE Adjustments", "US$ PAYE Adjust"},
    {158, "Zimra PAYE Split with Adjustments", "Zimra Split"},
    {159, "Overtime by Cost Centre", "Cost Overtime"},
};

// Report 55's services: letter, name (title), file word when it differs.
struct ServiceName {
    char letter;
    const char* name;
    // Only transferServiceFileWord reads this; the report 47 lookup returns the name alone.
    const char* file;
};
// "D" (Standard Bank Classic) and "U" (Innbucks) have no service file name of their own; they are
// named after their menu items so that their files can be told apart.
constexpr ServiceName kServiceNames[] = {
    {'B', "CBZ", nullptr},           {'C', "CABS", nullptr},
    {'D', "Standard Bank", nullptr}, {'E', "EcoCash", nullptr},
    {'F', "AgriBank", nullptr},      {'G', "AgriGold", nullptr},
    {'H', "ZeePay", nullptr},        {'I', "InfiniPay", nullptr},
    {'J', "Stanbic US$", nullptr},   {'K', "Steward US$", nullptr},
    {'M', "MyCash", nullptr},        {'N', "Nedbank", nullptr},
    {'P', "ZB Bank 2025", nullptr},  {'Q', "NMB", nullptr},
    {'R', "Mukuru", nullptr},        {'S', "Stanbic", nullptr},
    {'T', "TxtaCash", nullptr},      {'U', "Innbucks", nullptr},
    {'V', "ZB Bank ZWG Alt", "ZB ZWG Alt"},
    {'W', "ZB Bank US$ Alt", "ZB US$ Alt"},
    {'X', "NMB Alt", nullptr},       {'Y', "EcoCash B", nullptr},
    {'Z', "ZB Bank", nullptr},
};

// Report 47's service names.
constexpr ServiceName kReport47Names[] = {
    {'C', "CABS", nullptr},    {'E', "EcoCash", nullptr},  {'F', "Agribank", nullptr},
    {'G', "AgriGold", nullptr}, {'H', "ZeePay", nullptr},  {'M', "MyCash", nullptr},
    {'S', "Stanbic A", nullptr}, {'T', "TextaCash", nullptr}, {'Z', "ZB Bank", nullptr},
};

// N is deduced from the table, so rows can be added without keeping a count. The result points
// into the constant table and stays valid for the whole run; null means no match.
template <std::size_t N>
const ServiceName* findService(const ServiceName (&table)[N], const QString& letter)
{
    // An empty string or a longer text matches nothing, and this check also keeps at(0) within the
    // string. The comparison below is case sensitive, so "v" does not find "V".
    if (letter.size() != 1)
        return nullptr;
    for (const ServiceName& s : table)
        if (letter.at(0) == QLatin1Char(s.letter))
            return &s;
    return nullptr;
}

// Loads one table into a pair of arrays that share their index. Period entry 2 becomes "Payroll
// Summary" with file word "Summary"; entry 1 has a null file word, so "PAYE" goes into both.
template <std::size_t N>
void fill(std::array<QString, ReportTitles::kEntries + 1>& names, std::array<QString, ReportTitles::kEntries + 1>& files,
          const TitleEntry (&table)[N])
{
    // Clearing first removes entries that an earlier fill set under other conditions, such as 47
    // and 48, which the table does not put back.
    names.fill(QString());
    files.fill(QString());
    for (const TitleEntry& e : table) {
        names[std::size_t(e.no)] = QString::fromUtf8(e.name);
        files[std::size_t(e.no)] = QString::fromUtf8(e.file ? e.file : e.name);
    }
}

// Entry 0 exists in the arrays but is refused here, as is any number above the last entry, so the
// lookups below can index without a further check.
bool inCatalogue(int reportno) { return reportno >= 1 && reportno <= ReportTitles::kEntries; }

} // namespace

ReportTitles& reportTitles() { return currentSession().kept<ReportTitles>(); }

QString transferServiceName(const QString& serviceletter)
{
    const ServiceName* s = findService(kServiceNames, serviceletter);
    return s ? QString::fromUtf8(s->name) : QString();
}

QString transferServiceFileWord(const QString& serviceletter)
{
    const ServiceName* s = findService(kServiceNames, serviceletter);
    return s ? QString::fromUtf8(s->file ? s->file : s->name) : QString();
}

// Uses its own table, because a letter can have a different name here than for report 55 ("S" and
// "T" do), and some letters, such as "J", have a name only there.
QString report47ServiceName(const QString& serviceletter)
{
    const ServiceName* s = findService(kReport47Names, serviceletter);
    return s ? QString::fromUtf8(s->name) : QString();
}

void h35periodnames()
{
    ReportTitles& t = reportTitles();
    fill(t.periodreportnames, t.periodreportfiles, kPeriodTitles);
    // An upper bound for report numbers, not a count of titles: the table has gaps and its last
    // number is 158.
    t.periodreportcount = 160;
}

void h45currentnames()
{
    ReportTitles& t = reportTitles();
    Context& c = ctx();
    const ReportRequest& r = request();
    fill(t.currentreportnames, t.currentreportfiles, kCurrentTitles);
    // h47doublecurrent wraps at this number and h48chgcurrent stops its search there, so a report
    // numbered above 159 needs a higher value to be reached by either.
    t.currentreportcount = 159;

    // These entries copy the caption as it is now; after neccaption changes they stay old until
    // the next fill. Entry 36 uses its full title as the file word, while 35 shortens "by Cost
    // Centre" to "by Cost".
    t.currentreportnames[9] = c.neccaption + QStringLiteral(" Report");
    t.currentreportfiles[9] = c.neccaption;
    t.currentreportnames[35] = c.neccaption + QStringLiteral(" by Cost Centre");
    t.currentreportfiles[35] = c.neccaption + QStringLiteral(" by Cost");
    t.currentreportnames[36] = c.neccaption + QStringLiteral(" by Grade");
    t.currentreportfiles[36] = t.currentreportnames[36];

    // Tests the context's reportno, not a number passed to a lookup. For any other current report
    // entry 47 stays empty after the reset, so reportno must be set before the fill. The same
    // holds for 48.
    if (c.reportno == 47) {
        // A service without a name of its own gets no name part (the currency caption is not a
        // bank name and stays as it is).
        const QString bank = report47ServiceName(r.serviceletter);
        if (!bank.isEmpty())
            c.currcaption = bank;
        // Without a service name the title ends after "for " and the file word is empty.
        t.currentreportnames[47] = QStringLiteral("Bank Transfer for ") + bank;
        t.currentreportfiles[47] = bank;
    }
    if (c.reportno == 48) {
        const bool nontransfer = c.netpaykind == QLatin1String("T");
        t.currentreportnames[48] = nontransfer ? QStringLiteral("Non Transferable Amounts") : QStringLiteral("Current Net Pay");
        t.currentreportfiles[48] = nontransfer ? QStringLiteral("Non Transfers") : QStringLiteral("Net Pay");
    }
    // Set whatever the current report is. The blank at the end belongs to both texts, and
    // h48chgcurrent compares exactly, so a title trimmed by the caller would not match.
    if (r.serviceletter == QLatin1String("A")) {
        t.currentreportnames[52] = QStringLiteral("Beneficiary Report ");
        t.currentreportfiles[52] = QStringLiteral("Beneficiaries ");
    } else {
        t.currentreportnames[52] = QStringLiteral("Report on Net Cell Amounts ");
        t.currentreportfiles[52] = QStringLiteral("Net Cell Amts ");
    }
    // Also set for every report. Title and file word come from separate lookups because they
    // differ for "V" and "W"; a letter without a name adds nothing to the title and gives an empty
    // file word.
    t.currentreportnames[55] = transferServiceName(r.serviceletter) + QStringLiteral(" Bank Transfer File");
    t.currentreportfiles[55] = transferServiceFileWord(r.serviceletter);
}

void h47doublecurrent()
{
    Context& c = ctx();
    const int count = reportTitles().currentreportcount;
    // With a count of 159, 158 goes to 159 and 159 goes back to 1. Numbers without a title are not
    // skipped, so 2 goes to 3. Before the first fill the count is 0 and the result is 1 for any
    // reportno from 0 up.
    c.reportno = c.reportno < count ? c.reportno + 1 : 1;
}

void h48chgcurrent(const QString& title)
{
    const ReportTitles& t = reportTitles();
    int found = 1;
    // The count is a plain field that can be changed, so the second limit keeps the index inside
    // the arrays. Before the first fill the loop does not run and report 1 is chosen.
    for (int no = 1; no <= t.currentreportcount && no <= ReportTitles::kEntries; ++no) {
        // The empty check stops an empty search title from matching the first gap in the
        // numbering; such a search falls back to report 1.
        if (!t.currentreportnames[std::size_t(no)].isEmpty() && t.currentreportnames[std::size_t(no)] == title) {
            found = no;
            break;
        }
    }
    ctx().reportno = found;
}

// Refills only the catalogue it reads. In the current scope this is more than a lookup:
// h45currentnames can replace currcaption while the context's reportno is 47.
QString reportLongTitle(int reportno, const QString& callmode)
{
    if (!inCatalogue(reportno))
        return {};
    // Taking the reference before the fill is sound, since the fill changes the session's object
    // in place.
    const ReportTitles& t = reportTitles();
    if (callmode == QLatin1String("P")) {
        h35periodnames();
        return t.periodreportnames[std::size_t(reportno)];
    }
    h45currentnames();
    return t.currentreportnames[std::size_t(reportno)];
}

// Has the same range check, refill and side effect as reportLongTitle, but returns the file word.
QString reportShortTitle(int reportno, const QString& callmode)
{
    if (!inCatalogue(reportno))
        return {};
    const ReportTitles& t = reportTitles();
    if (callmode == QLatin1String("P")) {
        h35periodnames();
        return t.periodreportfiles[std::size_t(reportno)];
    }
    h45currentnames();
    return t.currentreportfiles[std::size_t(reportno)];
}

QString reportNameCaption(int reportno, const QString& callmode)
{
    if (callmode == QLatin1String("C"))
        return QStringLiteral("Current ") + reportLongTitle(reportno, callmode);
    // Passes "P" rather than callmode, because reportLongTitle treats every letter other than "P"
    // as the current period and would pair "YTD " with the wrong catalogue. A number out of range
    // leaves just the prefix.
    return QStringLiteral("YTD ") + reportLongTitle(reportno, QStringLiteral("P"));
}

} // namespace qv
