#include "reports/period/earncostlayouts.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "platform/dialogs.h"
#include "reports/common/commonqueries.h"
#include "reports/common/commonrun.h"
#include "common/formatting.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace qv {

using rep::Band;
using rep::BandKind;
using rep::Element;
using rep::LayoutPtr;
using rep::RowSource;

namespace {

using flagtext::Y;
using flagtext::N;
using reportshared::kMoney10;
const QString kEarnCostSheetMoney = QStringLiteral("0.00");

// The month-to-date figures the layouts read.
const char* const kMtd[] = {"m3netsal", "m3earnings", "m3gross", "m3ben", "m3paye", "m3net", "m3dedns", "m3odedns",
                            "m3pensionc", "m3medaidc", "m3nssac", "m3necc", "m3pension2c", "m3func", "m3wcif",
                            "m3wcifamt", "m3mandev", "m3stds", "m3lallowval", "m3otimeamt"};
const char* const kLead[] = {"p5ppt", "p1desc", "p5number", "fullname", "p5name", "p5grade", "m1idno", "m1nettime", "m1cost", "m1nec"};

QStringList earnCostRowFields(const std::vector<const char*>& amounts)
{
    QStringList f;
    for (const char* x : kLead) f << QString::fromLatin1(x);
    for (const char* x : amounts) f << QString::fromLatin1(x);
    return f;
}

using reportshared::num;

// Sums of month-to-date fields, taken away where a name starts with "-".
rep::RowValue sumOf(std::initializer_list<const char*> fields)
{
    std::vector<const char*> list(fields);
    return [list](const RowSource& r) {
        double s = 0;
        for (const char* f : list) s += f[0] == '-' ? -num(r, f + 1) : num(r, f);
        return QVariant(s);
    };
}

// The total cost: salary, allowances, benefits, the company's contributions, funeral, WCIF,
// Mandev, Stds and the leave allowance.
rep::RowValue totalCost()
{
    return sumOf({"m3netsal", "m3earnings", "m3ben", "m3pensionc", "m3medaidc", "m3nssac", "m3necc", "m3pension2c", "m3func",
                  "m3wcif", "m3mandev", "m3stds", "m3lallowval"});
}

// A column of the table: its name, printed captions (two lines), spreadsheet caption, its field
// or computed value, whether it is an amount (summed) and where it shows.
struct EarnCostCol {
    const char* name;
    const char* head1;
    const char* head2;
    const char* sheet;      // "" not in the spreadsheet
    const char* field;      // "" computed
    rep::RowValue calc;
    bool amount = true;
    bool printed = true;
    double width = 0;       // a printed text column's own width (0: the number's or the name's)
    const char* mask = nullptr;   // an amount's own format (null: money)
    bool total = true;            // an amount summed in the pay-point and company totals
};

std::vector<EarnCostCol> sumEarnCols()
{
    return {
        {"number", "", "Number", "Number", "p5number", {}, false},
        {"name", "", "Name", "", "fullname", {}, false},
        {"surname", "", "", "Name", "p5name", {}, false, false},
        {"grade", "", "", "Grade", "p5grade", {}, false, false},
        {"netsal", "Net Basic", "Salary", "Salary", "m3netsal", {}},
        {"earnings", "", "Allowances", "Allowances", "m3earnings", {}},
        {"gross", "", "Gross", "Gross", "m3gross", {}},
        {"grossben", "Gross + ", "Benefits", "", "", sumOf({"m3gross", "m3ben"})},
        {"ben", "", "Benefits", "Benefits", "m3ben", {}},
        {"sheetgrossben", "", "", "Gross + Ben", "", sumOf({"m3gross", "m3ben"}), true, false},
        {"paye", "", "PAYE", "PAYE", "m3paye", {}},
        {"dedns", "", "", "Std Dedns", "m3dedns", {}, true, false},
        {"odedns", "", "", "Sundry Dedns", "m3odedns", {}, true, false},
        {"net", "Net", "Pay", "Net", "m3net", {}},
    };
}

std::vector<EarnCostCol> totalCostCols(bool overtime)
{
    std::vector<EarnCostCol> cols{
        {"number", "", "Number", "Number", "p5number", {}, false},
        {"name", "", "Name", "", "fullname", {}, false},
        {"surname", "", "", "Name", "p5name", {}, false, false},
        {"grade", "", "", "Grade", "p5grade", {}, false, false},
        {"netsal", "Net Basic", "Salary", "Salary", "m3netsal", {}},
    };
    if (overtime) {
        cols.push_back({"otime", "", "Overtime", "", "m3otimeamt", {}});
        cols.push_back({"earnnoot", "Allow", "-ances", "", "", sumOf({"m3earnings", "-m3otimeamt"})});
        cols.push_back({"sheetearnings", "", "", "Allowances", "m3earnings", {}, true, false});
    } else {
        cols.push_back({"earnings", "Allow", "-ances", "Allowances", "m3earnings", {}});
    }
    const std::vector<EarnCostCol> rest{
        {"ben", "Ben", "-efits", "Benefits", "m3ben", {}},
        {"pensionc", "", "Pension", "Pension", "m3pensionc", {}},
        {"medaidc", "Med", " Aid", "Med Aid", "m3medaidc", {}},
        {"nssac", "", "NSSA", "NSSA", "m3nssac", {}},
        {"necc", "", "NEC", "NEC", "m3necc", {}},
        // Shown with the overtime too: the total cost counts it, and a total is the sum of its line.
        {"pension2c", "2nd", "Pension", "2nd Pension", "m3pension2c", {}},
        {"func", "Fun", "-eral", "Funeral", "m3func", {}},
        // The WCIF the company pays (the levy), printed and in the spreadsheet alike: the total cost
        // adds it, and a line's total is the sum of its columns.
        {"wcif", "", "WCIF", "WCIF", "m3wcif", {}},
        {"mandev", "Man", "-dev", "Man", "m3mandev", {}},
        {"stds", "", "Stds", "Stds", "m3stds", {}},
        {"lallow", "Leave", "Allowance", "", "m3lallowval", {}},
        {"total", "Total", "Cost", "Total", "", totalCost()},
    };
    cols.insert(cols.end(), rest.begin(), rest.end());
    return cols;
}

// The history figures the range layout sums per employee (no Mandev or Stds: the history keeps
// neither). The WCIF is the levy the company paid (t1wcif), as the current layout's is: the WCIF
// pay it was worked on (t1wcifamt) is the pay again, no cost of its own.
const char* const kTran[] = {"t1netsal", "t1allows", "t1ben", "t1pensionc", "t1medaidc", "t1nssac", "t1necc", "t1pension2c", "t1func",
                             "t1wcif"};

std::vector<EarnCostCol> rangeCostCols()
{
    return {
        {"number", "", "Number", "Number", "p5number", {}, false},
        {"name", "", "Name", "", "fullname", {}, false},
        {"surname", "", "", "Name", "p5name", {}, false, false},
        {"grade", "", "", "Grade", "p5grade", {}, false, false},
        {"netsal", "Net Basic", "Salary", "Salary", "t1netsal", {}},
        {"allows", "Allow", "-ances", "Allowances", "t1allows", {}},
        {"ben", "Ben", "-efits", "Benefits", "t1ben", {}},
        {"pensionc", "", "Pension", "Pension", "t1pensionc", {}},
        {"medaidc", "Med", " Aid", "Med Aid", "t1medaidc", {}},
        {"nssac", "", "NSSA", "NSSA", "t1nssac", {}},
        {"necc", "", "NEC", "NEC", "t1necc", {}},
        {"pension2c", "2nd", "Pension", "2nd Pension", "t1pension2c", {}},
        {"func", "Fun", "-eral", "Funeral", "t1func", {}},
        {"wcif", "", "WCIF", "WCIF", "t1wcif", {}},
        {"total", "Total", "Cost", "Total", "",
         sumOf({"t1netsal", "t1allows", "t1ben", "t1pensionc", "t1medaidc", "t1nssac", "t1necc", "t1pension2c", "t1func", "t1wcif"})},
    };
}

// The history figures of the payroll by period (one currency).
const char* const kPeriodTran[] = {"t1netsal", "t1allows", "t1gross", "t1ben", "t1paye", "t1dedns", "t1odedns", "t1net"};

std::vector<EarnCostCol> periodCols()
{
    return {
        {"number", "", "Number", "Number", "p5number", {}, false},
        {"name", "", "Name", "", "fullname", {}, false},
        {"surname", "", "", "Name", "p5name", {}, false, false},
        {"grade", "", "", "Grade", "p5grade", {}, false, false},
        {"idno", "", "", "ID No", "m1idno", {}, false, false},
        {"netsal", "", "Salary", "Salary", "t1netsal", {}},
        {"allows", "", "Allowances", "Allowances", "t1allows", {}},
        {"gross", "", "Gross", "Gross", "t1gross", {}},
        {"ben", "", "Benefits", "Benefits", "t1ben", {}},
        {"grossben", "Gross +", "Benefits", "Gr + Ben", "", sumOf({"t1gross", "t1ben"})},
        {"paye", "", "PAYE", "PAYE", "t1paye", {}},
        {"dedns", "Standard", "Dedns", "Std Dedns", "t1dedns", {}},
        {"odedns", "Sundry", "Dedns", "Sundry Dedns", "t1odedns", {}},
        {"net", "Net", "Pay", "Net", "t1net", {}},
        {"netben", "Net +", "Benefits", "Net + Ben", "", sumOf({"t1net", "t1ben"})},
        {"nettime", "", "", "Net Time", "m1nettime", {}, true, false},
    };
}

// The current costs of a company paying both currencies, from the month-to-date rows.
const char* const kCostBoth[] = {"m3gross",  "m3ben",        "m3pensionc",  "m3nssac",     "m3medaidc", "m3necc",
                                 "m3pension2c", "m3func",     "m3lallowval", "m3mandev",    "m3stds",    "m3wcif",
                                 "m3nstgr",  "m3nstben",     "m3usdnssac",  "m3usdnecc",   "m3nstmedaidc", "m3penuc",
                                 "m3lallowusdval", "m3usdmandev", "m3usdstds", "m3usdwcif"};

std::vector<EarnCostCol> costBothCols()
{
    return {
        {"number", "", "Number", "Number", "p5number", {}, false},
        {"name", "", "Name", "", "fullname", {}, false},
        {"surname", "", "", "Name", "p5name", {}, false, false},
        {"grade", "", "", "Grade", "p5grade", {}, false, false},
        {"zgross", "ZWG", "Gross", "ZWG Gross", "m3gross", {}},
        {"zben", "", "Benefits", "Benefits", "m3ben", {}},
        {"zportion", "Company", "Portion", "Comp Portion", "",
         sumOf({"m3pensionc", "m3nssac", "m3medaidc", "m3necc", "m3pension2c", "m3func"})},
        {"zleave", "Leave", "Allow", "Leave Allow", "m3lallowval", {}},
        {"zmandev", "", "Mandev", "ZWG Mandev", "m3mandev", {}},
        {"zstds", "Stds", "Levy", "ZWG Stds", "m3stds", {}},
        {"zwcif", "", "WCIF", "ZWG WCIF", "m3wcif", {}},
        {"ztotal", "Total", "ZWG", "Total ZWG", "",
         sumOf({"m3gross", "m3ben", "m3pensionc", "m3nssac", "m3medaidc", "m3necc", "m3pension2c", "m3func", "m3lallowval", "m3mandev",
                "m3stds", "m3wcif"})},
        {"ugross", "US$", "Gross", "US$ Gross", "m3nstgr", {}},
        {"uben", "", "Benefits", "Benefits", "m3nstben", {}},
        {"uportion", "Company", "Portion", "Comp Portion", "", sumOf({"m3usdnssac", "m3usdnecc", "m3nstmedaidc", "m3penuc"})},
        {"uleave", "Leave", "Allow", "Leave Allow", "m3lallowusdval", {}},
        {"umandev", "", "Mandev", "US$ Mandev", "m3usdmandev", {}},
        {"ustds", "", "Stds", "US$ Stds", "m3usdstds", {}},
        {"uwcif", "", "WCIF", "US$ WCIF", "m3usdwcif", {}},
        {"utotal", "Total", "US$", "Total US$", "",
         sumOf({"m3nstgr", "m3nstben", "m3usdnssac", "m3usdnecc", "m3nstmedaidc", "m3penuc", "m3lallowusdval", "m3usdmandev", "m3usdstds",
                "m3usdwcif"})},
        {"cost", "", "", "Cost", "m1cost", {}, false, false},
        {"nec", "", "", "NEC", "m1nec", {}, false, false},
    };
}

// The US$ costs the walk put on the work rows (report 29 with "Convert Amts to US$").
const char* const kCostUsd[] = {"p5amt1", "p5amt2", "p5amt3", "p5amt5", "p5amt6", "p5amt7", "p5amt16", "p5amt4"};

std::vector<EarnCostCol> costUsdCols()
{
    return {
        {"number", "", "Number", "Number", "p5number", {}, false},
        {"name", "", "Name", "", "fullname", {}, false},
        {"surname", "", "", "Name", "p5name", {}, false, false},
        {"grade", "", "", "Grade", "p5grade", {}, false, false},
        {"gross", "US$", "Gross", "Gross", "p5amt1", {}},
        {"ben", "US$", "Benefits", "Benefits", "p5amt2", {}},
        {"portion", "Company", "Portion", "Portion", "p5amt3", {}},
        {"mandev", "US$", "Mandev", "Man", "p5amt5", {}},
        {"stds", "US$", "Stds", "Stds", "p5amt6", {}},
        {"wcif", "US$", "WCIF", "WCIF", "p5amt7", {}},
        {"leave", "Leave", "Allow", "Leave Allow", "p5amt16", {}},
        {"total", "Total", "US$", "Total", "p5amt4", {}},
    };
}

// The costs the run's walk put on the work rows, in the currency of the run (report 29 with a
// scope other than "C" and "P"): the same work amounts as the US$ costs. The WCIF title's second
// line is the rate (qrlwcif).
std::vector<EarnCostCol> costWorkCols()
{
    return {
        {"number", "", "Number", "Number", "p5number", {}, false},
        {"name", "", "Name", "", "fullname", {}, false},
        {"surname", "", "", "Name", "p5name", {}, false, false},
        {"grade", "", "", "Grade", "p5grade", {}, false, false},
        {"gross", "", "Gross", "Gross", "p5amt1", {}},
        {"ben", "Ben", "-efits", "Benefits", "p5amt2", {}},
        {"portion", "Company", "Portion", "Portion", "p5amt3", {}},
        {"mandev", "Man", "-dev", "Man", "p5amt5", {}},
        {"stds", "", "Stds", "Stds", "p5amt6", {}},
        {"wcif", "WCIF", "", "WCIF", "p5amt7", {}},
        {"leave", "Leave", "Allowance", "Leave Allow", "p5amt16", {}},
        {"total", "Total", "Cost", "Total", "p5amt4", {}},
    };
}

// The changeover year's work amounts: local salary, allowances, gross + benefits, deductions,
// PAYE, net; then the same in US$.
const char* const kPeriod2024[] = {"t1amt1", "t1amt2", "t1amt3", "t1amt4", "t1amt5", "t1amt6",
                                   "t1amt7", "t1amt8", "t1amt9", "t1amt10", "t1amt11", "t1amt12"};

// `which`: "B" both (printed), "A" US$ alone, "N" ZWG alone, "S" the spreadsheet.
std::vector<EarnCostCol> period2024Cols(char which)
{
    std::vector<EarnCostCol> c{
        {"number", "", "Number", "Number", "p5number", {}, false},
        {"name", "", "Name", "", "fullname", {}, false},
        {"surname", "", "", "Name", "p5name", {}, false, false},
        {"grade", "", "", "Grade", "p5grade", {}, false, false},
        {"idno", "", "", "ID No", "m1idno", {}, false, false},
    };
    const bool sheet = which == 'S';
    auto block = [&](bool usd) {
        const char* cur = usd ? "US$" : "ZWG";
        const int k = usd ? 6 : 0;
        auto f = [k](int i) { return kPeriod2024[k + i]; };
        c.push_back({usd ? "usal" : "zsal", cur, "Salary", usd ? "US$ Salary" : "ZWG Salary", f(0), {}});
        c.push_back({usd ? "uallow" : "zallow", cur, "Allowances", "Allowances", f(1), {}});
        c.push_back({usd ? "ugrossben" : "zgrossben", cur, "Gross + Ben", "Gross + Ben", f(2), {}});
        c.push_back({usd ? "upaye" : "zpaye", cur, "PAYE", "PAYE", f(4), {}});
        c.push_back({usd ? "udedns" : "zdedns", cur, "Dedns", "Std Dedns", f(3), {}});
        c.push_back({usd ? "unet" : "znet", cur, "Net", "Net", f(5), {}});
        if (!usd && sheet) c.push_back({"nettime", "", "", "Net Time", "m1nettime", {}, true, false});
    };
    if (which != 'A') block(false);
    if (which != 'N') block(true);
    return c;
}

// The sums of the payroll by period in both currencies: local then US$ salary, allowances, gross,
// benefits, PAYE, standard and sundry deductions and net.
const char* const kPeriodBoth[] = {"zsal", "zallow", "zgross", "zben", "zpaye", "zdedns", "zodedns", "znet",
                                   "usal", "uallow", "ugross", "uben", "upaye", "udedns", "uodedns", "unet"};

// The employee's columns that lead the payroll by period.
std::vector<EarnCostCol> employeeLead()
{
    return {
        {"number", "", "Number", "Number", "p5number", {}, false},
        {"name", "", "Name", "", "fullname", {}, false},
        {"surname", "", "", "Name", "p5name", {}, false, false},
        {"grade", "", "", "Grade", "p5grade", {}, false, false},
        {"idno", "", "", "ID No", "m1idno", {}, false, false},
    };
}

// `lead` and then the currency blocks: `which` "B" both, "A" the US$ block alone, "N" the local
// block alone.
std::vector<EarnCostCol> periodBothCols(bool sheet, std::vector<EarnCostCol> c = employeeLead(), char which = 'B')
{
    // Printed: US$ first, then local; the spreadsheet: local first, then US$.
    const std::vector<EarnCostCol> usd{
        {"usal", "US$", "Salary", "US$ Salary", "usal", {}, true, true},
        {"uallow", "US$", "Allowances", "Allowances", "uallow", {}, true, true},
        {"ugross", "US$", "Gross", "Gross", "ugross", {}, true, true},
        {"upaye", "US$", "PAYE", "PAYE", "upaye", {}, true, true},
        {"udedns", "US$", "Dedns", "", "", sumOf({"udedns", "uodedns"}), true, true},
        {"usheetdedns", "", "", "Std Dedns", "udedns", {}, true, false},
        {"usheetodedns", "", "", "Sundry Dedns", "uodedns", {}, true, false},
        {"unet", "US$", "Net", "Net", "unet", {}, true, true},
    };
    const std::vector<EarnCostCol> local{
        {"zsal", "ZWG", "Salary", "ZWG Salary", "zsal", {}, true, true},
        {"zallow", "ZWG", "Allowances", "Allowances", "zallow", {}, true, true},
        {"zgross", "ZWG", "Gross", "Gross", "zgross", {}, true, true},
        {"zpaye", "ZWG", "PAYE", "PAYE", "zpaye", {}, true, true},
        {"zdedns", "ZWG", "Dedns", "", "", sumOf({"zdedns", "zodedns"}), true, true},
        {"zsheetdedns", "", "", "Std Dedns", "zdedns", {}, true, false},
        {"zsheetodedns", "", "", "Sundry Dedns", "zodedns", {}, true, false},
        {"znet", "ZWG", "Net", "Net", "znet", {}, true, true},
        {"nettime", "", "", "Net Time", "m1nettime", {}, true, false},
    };
    const bool withUsd = which != 'N', withLocal = which != 'A';
    if (sheet) {
        if (withLocal) c.insert(c.end(), local.begin(), local.end());
        if (withUsd) c.insert(c.end(), usd.begin(), usd.end());
    } else {
        if (withUsd) c.insert(c.end(), usd.begin(), usd.end());
        if (withLocal) c.insert(c.end(), local.begin(), local.end());
    }
    return c;
}

// The lead of the pay points by period: tax year, period, staff paid (not summed) and the time
// worked (its caption the company's).
std::vector<EarnCostCol> payPointPeriodCols(bool sheet, char which)
{
    std::vector<EarnCostCol> lead{
        {"year", "", "Year", "Year", "year", {}, false, true, 30},
        {"period", "", "Period", "Period", "period", {}, false, true, 34},
        {"staff", "", "Staff", "Staff", "staff", {}, true, true, 0, "##0", false},
        {"time", "", "", "Time", "t1nettime", {}, true, true},
    };
    std::vector<EarnCostCol> cols = periodBothCols(sheet, std::move(lead), which);
    // The employee's own net time has no place on a pay point's line.
    cols.erase(std::remove_if(cols.begin(), cols.end(), [](const EarnCostCol& k) { return QLatin1String(k.name) == QLatin1String("nettime"); }),
               cols.end());
    return cols;
}

// The reason-for-leaving texts of the terminations listing; any other code reads "Resignation".
QString reasonText(const QString& code)
{
    static const std::pair<const char*, const char*> texts[] = {{"E", "Emigrating"}, {"T", "Transfer"}, {"M", "Retirement"}, {"D", "Death"},
                                                                {"F", "Fired"},      {"B", "Bad Health"}, {"S", "Suspension"}};
    for (const auto& [c, t] : texts)
        if (code.trimmed() == QLatin1String(c)) return QString::fromLatin1(t);
    return QStringLiteral("Resignation");
}

const char* const kTermFields[] = {"p5firstname", "d3start", "d3worked", "d3birth", "d3age", "d3end", "reasontext", "p6reason", "p6reasonb"};

std::vector<EarnCostCol> terminationCols()
{
    return {
        {"number", "", "Number", "Number", "p5number", {}, false},
        {"surname", "", "Surname", "Name", "p5name", {}, false, true, 90},
        {"first", "", "First Name", "First Name", "p5firstname", {}, false, true, 80},
        {"idno", "", "", "ID No", "m1idno", {}, false, false},
        {"start", "Start", "Date", "Start Date", "d3start", {}, false, true, 56},
        {"worked", "Years", "Worked", "Years Worked", "d3worked", {}, false, true, 36},
        {"birth", "Birth", "Date", "Birth Date", "d3birth", {}, false, true, 56},
        {"age", "", "Age", "Age", "d3age", {}, false, true, 26},
        {"end", "End", "Date", "End Date", "d3end", {}, false, true, 56},
        {"reasontext", "", "Reason", "Reason", "reasontext", {}, false, true, 70},
        {"reason", "", "Comment", "Comment", "p6reason", {}, false, true, 130},
        {"reasonb", "Second", "Comment", "Second Comment", "p6reasonb", {}, false, true, 150},
    };
}

void addApproval(Band& summary)
{
    const char* left[] = {"Checked By", "Name ..............................", "Position ..........................",
                          "Signature .........................", "Date ..............................."};
    const char* right[] = {"Approved By", "Name ..............................", "Position ..........................",
                           "Signature .........................", "Date ..............................."};
    for (int i = 0; i < 5; ++i) {
        summary.add(Element::label(QStringLiteral("qra_l%1").arg(i), 0, 40 + 30 * i, QString::fromLatin1(left[i]), 200)).size(8);
        summary.add(Element::label(QStringLiteral("qra_r%1").arg(i), 400, 40 + 30 * i, QString::fromLatin1(right[i]), 200)).size(8);
    }
    summary.add(Element::label(QStringLiteral("qrlend"), 250, 210, QStringLiteral("********** End of Report **********"), 260)).size(8);
}

// The approval block by p7flag58: shown with the end line at 210, else hidden with it at 45.
void earnCostApprovalBlock(rep::Layout& l)
{
    const bool on = ctx().p7flag58 == Y;
    for (Band& b : l.bands)
        for (Element& e : b.elements)
            if (e.name.startsWith(QStringLiteral("qra_"))) e.enabled = on;
    if (Element* end = l.findElement(QStringLiteral("qrlend"))) end->top = on ? 210 : 45;
    if (Band* s = l.findBand(QStringLiteral("sumb"))) s->height = (on ? 210 : 45) + 14;
}

// The printed layout of a column table: page heading, column captions, pay-point groups with
// their totals and count, a line per employee, company totals and count, approval block.
rep::LayoutPtr printedLayout(const QString& title, const std::vector<EarnCostCol>& all, const QString& object = QStringLiteral("QuickRep1"))
{
    std::vector<const EarnCostCol*> cols;
    for (const EarnCostCol& c : all)
        if (c.printed) cols.push_back(&c);
    auto l = std::make_shared<rep::Layout>(object);
    l->title = title;
    l->page.landscape();
    l->bands.reserve(8);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    Band& ph = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 46);
    ph.add(Element::label(QStringLiteral("qrlcomp"), 0, 0, QString(), 280)).bold().size(8);
    ph.add(Element::label(QStringLiteral("qrltitle"), 290, 0, title, 220)).bold().size(8);
    ph.add(Element::label(QStringLiteral("qrldate"), width - 220, 0, QString(), 220)).size(8).right();
    ph.add(Element::label(QStringLiteral("qrlfrom"), 0, 14, QString(), 140)).size(8);
    ph.add(Element::label(QStringLiteral("qrlupdates"), 150, 14, QString(), 130)).size(8);
    ph.add(Element::label(QStringLiteral("qrlversion"), width - 220, 14, QString(), 220)).size(8).right();
    ph.add(Element::label(QStringLiteral("qrlyear"), 290, 14, QString(), 220)).size(8);
    Band& pf = l->addBand(QStringLiteral("pfb"), BandKind::PageFooter, 14);
    pf.add(Element::label(QStringLiteral("qrlprog"), 0, 2, QString(), 120)).size(8);
    Element page = Element::label(QStringLiteral("qrlpage"), width - 100, 2, QStringLiteral("Page "), 100);
    page.kind = rep::ElementKind::PageNumber;
    page.alignment = 1;
    page.font.pointSize = 8;
    pf.add(page);

    Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 24);
    Band& gh = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 16);
    gh.groupField = QStringLiteral("p5ppt");
    gh.add(Element::label(QStringLiteral("qrlppt"), 0, 2, QStringLiteral("Pay Point"), 60)).bold().size(8);
    gh.add(Element::text(QStringLiteral("qrdppt"), 64, 2, QStringLiteral("p5ppt"), 50)).bold().size(8);
    gh.add(Element::text(QStringLiteral("qrdpptdesc"), 120, 2, QStringLiteral("p1desc"), 200)).bold().size(8);
    Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    Band& gf = l->addBand(QStringLiteral("dtbpptf"), BandKind::GroupFooter, 28);
    gf.footerOf = QStringLiteral("dtbppt");
    gf.add(Element::label(QStringLiteral("qrlppttot"), 0, 2, QStringLiteral("Pay Point Totals"), 110)).bold().size(7);
    Element pc = Element::count(QStringLiteral("qrcppt"), 0, 14, 160);
    pc.caption = QStringLiteral("Employees in Pay Point ");
    pc.alignment = 0;
    pc.font.pointSize = 7;
    gf.add(pc);
    Band& s = l->addBand(QStringLiteral("sumb"), BandKind::Summary, 224);
    s.add(Element::label(QStringLiteral("qrlcotot"), 0, 2, QStringLiteral("Company Totals"), 110)).bold().size(7);
    Element cc = Element::count(QStringLiteral("qrccomp"), 0, 14, 160);
    cc.caption = QStringLiteral("Employees in Company ");
    cc.alignment = 0;
    cc.font.pointSize = 7;
    s.add(cc);
    addApproval(s);

    // Number and name, then the amounts sharing the rest of the width.
    int amounts = 0;
    for (const EarnCostCol* c : cols) amounts += c->amount ? 1 : 0;
    const double lead = 154;   // number (36), a gap, the name (110), a gap
    const double w = amounts > 0 ? (width - lead) / amounts : 0;
    double left = 0;
    for (const EarnCostCol* c : cols) {
        const QString name = QString::fromLatin1(c->name);
        const double cw = c->amount ? w : c->width > 0 ? c->width : (name == QLatin1String("number") ? 36 : 110);
        Element h1 = Element::label(QStringLiteral("qrh1_") + name, left, 0, QString::fromLatin1(c->head1), cw);
        Element h2 = Element::label(QStringLiteral("qrh2_") + name, left, 10, QString::fromLatin1(c->head2), cw);
        h1.font.pointSize = h2.font.pointSize = 7;
        if (c->amount) {
            h1.alignment = h2.alignment = 1;
            const QString mask = c->mask ? QString::fromLatin1(c->mask) : kMoney10;
            Element e = Element::number(QStringLiteral("qrd_") + name, left, 0, QString::fromLatin1(c->field), mask, cw);
            e.calc = c->calc;
            e.alignment = 1;
            e.font.pointSize = 7;
            d.add(e);
            for (Band* b : {&gf, &s}) {
                if (!c->total) break;
                Element t = Element::sum((b == &gf ? QStringLiteral("qrg_") : QStringLiteral("qrt_")) + name, left, 2,
                                         QString::fromLatin1(c->field), mask, cw);
                t.calc = c->calc;
                t.alignment = 1;
                t.font.pointSize = 7;
                b->add(t);
            }
        } else {
            d.add(Element::text(QStringLiteral("qrd_") + name, left, 0, QString::fromLatin1(c->field), cw)).size(7);
        }
        ch.add(h1);
        ch.add(h2);
        left += cw + (c->amount ? 0 : 4);
    }
    return l;
}

// The spreadsheet layout: a title line, a caption line, a line per employee, a totals line.
rep::LayoutPtr earnCostSheetLayout(const QString& title, const std::vector<EarnCostCol>& all)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
    l->title = title;
    l->bands.reserve(4);
    const double w = 50;
    Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 28);
    t.add(Element::label(QStringLiteral("qrlprog1"), 0, 0, QString(), w));
    t.add(Element::label(QStringLiteral("qrlcomp1"), w, 0, QString(), w));
    t.add(Element::label(QStringLiteral("qrltitle1"), 2 * w, 0, title, w));
    t.add(Element::label(QStringLiteral("qredate"), 3 * w, 0, QString(), w));
    t.add(Element::label(QStringLiteral("qreversion"), 4 * w, 0, QString(), w));
    Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    Band& s = l->addBand(QStringLiteral("sumb"), BandKind::Summary, 12);
    int i = 0;
    auto column = [&](const QString& name, const QString& head, const QString& field, const rep::RowValue& calc, bool amount,
                      bool total = true) {
        t.add(Element::label(QStringLiteral("qrxh_") + name, i * w, 14, head, w));
        if (amount) {
            Element e = Element::number(QStringLiteral("qrx_") + name, i * w, 0, field, kEarnCostSheetMoney, w);
            e.calc = calc;
            d.add(e);
            if (total) {
                Element sum = Element::sum(QStringLiteral("qrxt_") + name, i * w, 0, field, kEarnCostSheetMoney, w);
                sum.calc = calc;
                s.add(sum);
            }
        } else {
            d.add(Element::text(QStringLiteral("qrx_") + name, i * w, 0, field, w));
        }
        ++i;
    };
    column(QStringLiteral("ppt"), QStringLiteral("Pay Point"), QStringLiteral("p5ppt"), {}, false);
    column(QStringLiteral("desc"), QStringLiteral("Desc"), QStringLiteral("p1desc"), {}, false);
    for (const EarnCostCol& c : all)
        if (*c.sheet) column(QString::fromLatin1(c.name), QString::fromLatin1(c.sheet), QString::fromLatin1(c.field), c.calc, c.amount, c.total);
    s.add(Element::label(QStringLiteral("qrxt_tot"), 0, 0, QStringLiteral("Employees in Company"), w));
    s.add(Element::count(QStringLiteral("qrxt_count"), w, 0, w));
    return l;
}

using reportshared::trimmed;
using reportshared::numberKey;

// The label that names the currency of the amounts: under the title of a printed layout, on the
// title line of a spreadsheet. Its text is the preparer's.
void addCurrencyLabel(rep::Layout& l, const QString& name)
{
    if (Band* t = l.findBand(QStringLiteral("tb")))
        t->add(Element::label(name, 5 * 50, 0, QString(), 50));
    else if (Band* ph = l.findBand(QStringLiteral("phb")))
        ph->add(Element::label(name, 290, 28, QString(), 220)).size(8);
}

void earnCostSetLabel(rep::Layout& l, const QString& name, const QString& caption)
{
    if (Element* e = l.findElement(name)) e->caption = caption;
}

} // namespace

namespace {
QString classOf(EarnCostForm::Kind kind)
{
    switch (kind) {
    case EarnCostForm::Kind::SumEarn: return QStringLiteral("Tqvqbsumearn");
    case EarnCostForm::Kind::TotalCost:
    case EarnCostForm::Kind::CostWork: return QStringLiteral("Tqvqbytotalcost");
    case EarnCostForm::Kind::PayPointPeriods: return QStringLiteral("Tqvqbpott");
    case EarnCostForm::Kind::PeriodSummary:
    case EarnCostForm::Kind::PeriodSummaryBoth:
    case EarnCostForm::Kind::PeriodSummary2024:
    case EarnCostForm::Kind::PeriodSummary2024One: return QStringLiteral("Tqvqdytransummary");
    case EarnCostForm::Kind::Terminations: return QStringLiteral("Tqvqpend");
    case EarnCostForm::Kind::RangeCost:
    case EarnCostForm::Kind::CostBoth:
    case EarnCostForm::Kind::CostUsd: break;
    }
    return QStringLiteral("Tqvqbtotalcost");
}
} // namespace

EarnCostForm::EarnCostForm(Kind kind) : LayoutForm(classOf(kind)), kind_(kind)
{
    if (kind == Kind::Terminations) {
        QuickRep1 = printedLayout(kTerminationsTitle, terminationCols());
        QuickRep2 = earnCostSheetLayout(kTerminationsTitle, terminationCols());
        // No amounts: the totals are the counts alone, and no approval block.
        for (const LayoutPtr& l : {QuickRep1, QuickRep2})
            for (Band& b : l->bands)
                for (Element& e : b.elements)
                    if (e.name.startsWith(QStringLiteral("qra_"))) e.enabled = false;
    } else if (kind == Kind::CostBoth || kind == Kind::CostUsd) {
        const bool usd = kind == Kind::CostUsd;
        const std::vector<EarnCostCol> cols = usd ? costUsdCols() : costBothCols();
        QuickRep1 = printedLayout(usd ? QStringLiteral("Current US$ Costs per Employee") : QStringLiteral("Current Costs per Employee"), cols,
                                  usd ? QStringLiteral("QuickRep5") : QStringLiteral("QuickRep3"));
        QuickRep2 = earnCostSheetLayout(usd ? QStringLiteral("US$ Costs per Employee") : kCostsPerEmployeeTitle, cols);
        QuickRep2->name = usd ? QStringLiteral("QuickRep6") : QStringLiteral("QuickRep4");
        // The rate under the title and the levies' notes.
        Band& ph = QuickRep1->band(QStringLiteral("phb"));
        ph.height = 66;
        ph.add(Element::label(QStringLiteral("qrlcurrency"), 290, 28, QString(), 220)).size(8);
        ph.add(Element::label(QStringLiteral("qrlregular"), 0, 28, QString(), 200)).size(8);
        ph.add(Element::label(QStringLiteral("qrlnote1"), 0, 42,
                              QStringLiteral("Manpower Development Fund (Mandev) is 1% of the total of Gross plus Benefits plus Company "
                                             "Contributions"),
                              520))
            .size(7);
        ph.add(Element::label(QStringLiteral("qrlnote2"), 0, 52, QStringLiteral("Standards Levy is 0.5% of the total of Gross plus Benefits "), 520))
            .size(7);
        QuickRep3 = QuickRep1;
        QuickRep4 = QuickRep2;
    } else if (kind == Kind::PeriodSummary2024 || kind == Kind::PeriodSummary2024One) {
        // The one-currency object prints the currency of the range (the preparer retitles it).
        const char which = kind == Kind::PeriodSummary2024 ? 'B' : ctx().periodmode == QLatin1String("A") ? 'A' : 'N';
        QuickRep1 = printedLayout(kPeriodSummaryTitle, period2024Cols(which), which == 'B' ? QStringLiteral("QuickRep4") : QStringLiteral("QuickRep6"));
        QuickRep2 = earnCostSheetLayout(kPeriodSummaryTitle, period2024Cols('S'));
        QuickRep2->name = QStringLiteral("QuickRep5");
        addCurrencyLabel(*QuickRep1, which == 'B' ? QStringLiteral("qrlusednostra4") : QStringLiteral("qrlusednostra6"));
        addCurrencyLabel(*QuickRep2, QStringLiteral("qreusednostra"));
        QuickRep4 = QuickRep1;
        QuickRep3 = QuickRep2;
    } else if (kind == Kind::PeriodSummaryBoth) {
        QuickRep1 = printedLayout(kPeriodSummaryTitle, periodBothCols(false));
        addCurrencyLabel(*QuickRep1, QStringLiteral("qrlusednostra3"));
        QuickRep3 = earnCostSheetLayout(kPeriodSummaryTitle, periodBothCols(true));
        QuickRep3->name = QStringLiteral("QuickRep3");
        QuickRep2 = QuickRep3;
    } else if (kind == Kind::PeriodSummary) {
        // The printed one-currency layout (its own name QuickRep8) and the spreadsheet.
        QuickRep1 = printedLayout(kPeriodSummaryTitle, periodCols(), QStringLiteral("QuickRep8"));
        QuickRep2 = earnCostSheetLayout(kPeriodSummaryTitle, periodCols());
        addCurrencyLabel(*QuickRep2, QStringLiteral("qreusednostra"));
    } else if (kind == Kind::CostWork) {
        QuickRep1 = printedLayout(kCostsPerEmployeeTitle, costWorkCols(), QStringLiteral("QuickRep4"));
        QuickRep2 = earnCostSheetLayout(kCostsPerEmployeeTitle, costWorkCols());
        if (Element* rate = QuickRep1->findElement(QStringLiteral("qrh2_wcif"))) rate->name = QStringLiteral("qrlwcif");
        addCurrencyLabel(*QuickRep1, QStringLiteral("qrlcurrency"));
        QuickRep4 = QuickRep1;
    } else if (kind == Kind::PayPointPeriods) {
        // Built by the reading, which knows the currencies of the lines.
    } else if (kind == Kind::RangeCost) {
        QuickRep1 = printedLayout(kCostsPerEmployeeTitle, rangeCostCols());
        QuickRep2 = earnCostSheetLayout(kCostsPerEmployeeTitle, rangeCostCols());
    } else if (kind == Kind::SumEarn) {
        const std::vector<EarnCostCol> cols = sumEarnCols();
        QuickRep1 = printedLayout(kSumEarnTitle, cols);
        QuickRep2 = earnCostSheetLayout(kSumEarnTitle, cols);
    } else {
        const bool overtime = repvars().printstaffnopaye == Y;
        QuickRep1 = printedLayout(kCostsPerEmployeeTitle, totalCostCols(overtime));
        QuickRep2 = earnCostSheetLayout(kCostsPerEmployeeTitle, totalCostCols(false));
    }
}

void EarnCostForm::openTerminations()
{
    const Context& c = ctx();
    // The leavers' dates, reasons and comments of the company, each read once.
    QHash<QString, QVariantList> dates, personal;
    QHash<QString, std::pair<QString, QString>> master;   // ID number, reason code
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select d3number, d3start, d3worked, d3birth, d3age, d3end from qvdates where d3comp = ?"),
                                         {c.c2comp});
        while (q.next())
            dates.insert(numberKey(q.value(0)), {trimmed(q.value(1)), q.value(2), trimmed(q.value(3)), q.value(4), trimmed(q.value(5))});
        QSqlQuery p = dm().ibquorin.exec(QStringLiteral("select p6number, p6reason, p6reasonb from qvpersonal where p6comp = ?"), {c.c2comp});
        while (p.next()) personal.insert(numberKey(p.value(0)), {trimmed(p.value(1)), trimmed(p.value(2))});
        QSqlQuery m = dm().ibquorin.exec(QStringLiteral("select m1number, m1idno, m1whyleft from qvmaster where m1comp = ?"), {c.c2comp});
        while (m.next()) master.insert(numberKey(m.value(0)), {trimmed(m.value(1)), trimmed(m.value(2))});
    }
    QStringList fields{QStringLiteral("p5ppt"), QStringLiteral("p1desc"), QStringLiteral("p5number"), QStringLiteral("p5name"),
                       QStringLiteral("m1idno")};
    for (const char* f : kTermFields) fields << QString::fromLatin1(f);
    QHash<QString, std::vector<QVariantList>> people;
    {
        Table& pm = dm().qvpmasterptbl;
        QString sql = QStringLiteral("select p5ppt, p5number, p5name, p5firstname from qvpmaster where p5comp = ?");
        QVariantList binds{c.c2comp};
        if (pm.filtered() && !pm.filter().trimmed().isEmpty()) {
            const SqlCondition cond = parseFilterOn(dm().ibquorin.meta(QStringLiteral("QVPMASTER")), pm.filter());
            if (!cond.sql.isEmpty()) {
                sql += QStringLiteral(" and (") + cond.sql + QLatin1Char(')');
                binds << cond.binds;
            }
        }
        sql += QStringLiteral(" order by p5comp, p5ppt, p5number");
        QSqlQuery q = dm().ibquorin.exec(sql, binds);
        while (q.next()) {
            // His dates, reasons and ID by his stored number ("9" and "    9" are two employees).
            const QString number = trimmed(q.value(1)), key = numberKey(q.value(1));
            const QVariantList d = dates.value(key, QVariantList(5));
            const QVariantList p = personal.value(key, QVariantList(2));
            const auto m = master.value(key);
            people[trimmed(q.value(0))].push_back({QString(), QString(), number, trimmed(q.value(2)), m.first, trimmed(q.value(3)), d[0], d[1],
                                                   d[2], d[3], d[4], reasonText(m.second), p[0], p[1]});
        }
    }
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    Table& ppt = dm().qvppttbl;
    ppt.ensureOpen();
    for (ppt.first(); !ppt.eof(); ppt.next()) {
        if (ppt.field(QStringLiteral("p1comp")).asString() != c.c2comp) continue;
        const QString code = ppt.field(QStringLiteral("p1ppt")).asString().trimmed();
        const QString desc = ppt.field(QStringLiteral("p1desc")).asString().trimmed();
        for (QVariantList r : people.value(code)) {
            r[0] = code;
            r[1] = desc;
            rows->append(r);
        }
    }
    cursors_.clear();
    cursors_.push_back(std::move(rows));
    QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
}

namespace {

// The history columns a row's currency split reads, in this order.
const QString kSplitColumns = QStringLiteral("t1netsal, t1allows, t1gross, t1ben, t1paye, t1dedns, t1odedns, t1net, t1rtpaye, t1rtdedns, "
                                             "t1rtodedns, t1nstsalary, t1nstearn, t1nstgross, t1nstben, t1nstpaye, t1nstdedns, "
                                             "t1nstodedns, t1nstnet");

using CurrencySums = std::array<long double, 16>;

// The split columns with their local ones restated in ZWG in the 2024 periods `zwl` paid in ZWL.
QString splitColumnsInZwg(const std::vector<int>& zwl)
{
    QStringList cols;
    for (const QString& col : kSplitColumns.split(QStringLiteral(", ")))
        cols << (col.startsWith(QLatin1String("t1nst")) ? col : zwgTerm(col, zwl));
    return cols.join(QStringLiteral(", "));
}

// Adds a history row of period `period` (its split columns from column `first` of the query)
// into the local sums (0 to 7: salary, allowances, gross, benefits, PAYE, standard and sundry
// deductions, net) and the US$ sums (8 to 15, the same) by the currency mode of its period: a
// two-currency period's US$ parts and local parts (its local PAYE and deductions), a US$-only
// period's figures as US$, a local period's as local.
void addByCurrency(CurrencySums& a, int period, const QSqlQuery& q, int first)
{
    const Context& c = ctx();
    const QString mode = period >= 0 && period < int(c.periodcurrency.size()) && !c.periodcurrency[size_t(period)].isEmpty()
                             ? c.periodcurrency[size_t(period)]
                             : c.p7flag122;
    auto v = [&q, first](int i) { return (long double)q.value(first + i - 2).toDouble(); };
    auto add = [&a](int k, std::initializer_list<long double> list) {
        for (long double x : list) a[size_t(k++)] += x;
    };
    if (mode == QLatin1String("E") || mode == QLatin1String("C")) {
        // Both currencies paid: the US$ parts, and the local ones with the local PAYE and deductions.
        add(8, {v(13), v(14), v(15), v(16), v(17), v(18), v(19), v(20)});
        add(0, {v(2), v(3), v(4), v(5), v(10), v(11), v(12), v(9)});
    } else if (mode == QLatin1String("A")) {
        add(8, {v(2), v(3), v(4), v(5), v(6), v(7), v(8), v(9)});
    } else {
        add(0, {v(2), v(3), v(4), v(5), v(6), v(7), v(8), v(9)});
    }
}

// The payroll by period in both currencies: each employee's history rows of the range (of the
// viewed actual year for the leavers of report 45) summed by the currency mode of their period.
QHash<QString, QVariantList> periodBothSums()
{
    const Context& c = ctx();
    QString sql = QStringLiteral("select t1number, t1period, ") + kSplitColumns + QStringLiteral(" from qvtran where t1comp = ?");
    QVariantList binds{c.c2comp};
    if (c.reportno == 45) {
        sql += QStringLiteral(" and t1actyear = ?");
        binds << c.viewyear;
    } else {
        sql += QStringLiteral(" and t1year = ? and t1period >= ? and t1period <= ?");
        binds << c.viewyear << c.fromperiod << c.toperiod;
    }
    const QString rows = tranFilterText(c.reportno, QString());
    if (!rows.isEmpty()) sql += QStringLiteral(" and ") + rows;
    QHash<QString, CurrencySums> sums;
    QSqlQuery q = dm().ibquorin.exec(sql, binds);
    while (q.next()) addByCurrency(sums[numberKey(q.value(0))], q.value(1).toInt(), q, 2);
    QHash<QString, QVariantList> out;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        QVariantList l;
        for (long double x : it.value()) l << double(x);
        out.insert(it.key(), l);
    }
    return out;
}

} // namespace

void EarnCostForm::openPayPointPeriods()
{
    const Context& c = ctx();
    // The company's history rows of the range with pay, each under the pay point it was paid at
    // (the employee's own when the row names none), summed per pay point and period by the
    // currency mode of the period.
    struct Line {
        QSet<QString> staff;
        long double time = 0;
        CurrencySums sums{};
    };
    QMap<QString, QMap<int, Line>> lines;
    {
        // The local amounts in ZWG where 2024 periods were paid in ZWL, as the other reports over
        // past periods print them.
        QString sql = QStringLiteral("select t1ppt, m1ppt, t1number, t1period, t1nettime, ")
                      + splitColumnsInZwg(zwlPeriods2024(c.fromperiod, c.toperiod))
                      + QStringLiteral(" from qvtran left join qvmaster on m1comp = t1comp and m1number = t1number "
                                       "where t1comp = ? and t1year = ? and t1period >= ? and t1period <= ?");
        const QString rows = tranFilterText(62, QString());
        if (!rows.isEmpty()) sql += QStringLiteral(" and ") + rows;
        QSqlQuery q = dm().ibquorin.exec(sql, {c.c2comp, c.viewyear, c.fromperiod, c.toperiod});
        while (q.next()) {
            QString ppt = trimmed(q.value(0));
            if (ppt.isEmpty()) ppt = trimmed(q.value(1));
            const int period = q.value(3).toInt();
            Line& l = lines[ppt][period];
            l.staff.insert(reportshared::numberKey(q.value(2)));
            l.time += (long double)q.value(4).toDouble();
            addByCurrency(l.sums, period, q, 5);
        }
    }
    // The currencies the lines hold: both side by side, or the one alone.
    bool local = false, usd = false;
    for (const auto& periods : lines)
        for (const Line& l : periods)
            for (size_t k = 0; k < l.sums.size(); ++k)
                if (l.sums[k] != 0) (k < 8 ? local : usd) = true;
    const char which = local && usd ? 'B' : usd ? 'A' : local ? 'N' : c.periodmode == QLatin1String("A") ? 'A' : 'N';
    QuickRep1 = printedLayout(kPeriodSummaryTitle, payPointPeriodCols(false, which));
    QuickRep2 = earnCostSheetLayout(kPeriodSummaryTitle, payPointPeriodCols(true, which));
    // The time caption over the two title lines ("Days" over "Worked").
    const qsizetype blank = c.timecaption.indexOf(QLatin1Char(' '));
    earnCostSetLabel(*QuickRep1, QStringLiteral("qrh1_time"), blank < 0 ? QString() : c.timecaption.left(blank));
    earnCostSetLabel(*QuickRep1, QStringLiteral("qrh2_time"), blank < 0 ? c.timecaption : c.timecaption.mid(blank + 1));
    earnCostSetLabel(*QuickRep2, QStringLiteral("qrxh_time"), c.timecaption);
    addCurrencyLabel(*QuickRep1, QStringLiteral("qrlusednostra"));
    earnCostSetLabel(*QuickRep1, QStringLiteral("qrlusednostra"),
             which == 'B' ? QStringLiteral("Paid in Both Currencies")
                          : which == 'A' ? QStringLiteral("All Amounts in US$") : QStringLiteral("All Amounts in ZWG"));
    // The lines are periods, not employees: no counts of them, and no approval block.
    for (const LayoutPtr& l : {QuickRep1, QuickRep2})
        for (Band& b : l->bands)
            for (Element& e : b.elements)
                if (e.name.startsWith(QStringLiteral("qra_")) || e.name == QLatin1String("qrcppt") || e.name == QLatin1String("qrccomp")
                    || e.name == QLatin1String("qrxt_tot") || e.name == QLatin1String("qrxt_count"))
                    e.enabled = false;

    QStringList fields{QStringLiteral("p5ppt"), QStringLiteral("p1desc"), QStringLiteral("year"), QStringLiteral("period"),
                       QStringLiteral("staff"), QStringLiteral("t1nettime")};
    for (const char* f : kPeriodBoth) fields << QString::fromLatin1(f);
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    Table& ppt = dm().qvppttbl;
    ppt.ensureOpen();
    for (ppt.first(); !ppt.eof(); ppt.next()) {
        if (ppt.field(QStringLiteral("p1comp")).asString() != c.c2comp) continue;
        const QString code = ppt.field(QStringLiteral("p1ppt")).asString().trimmed();
        const auto found = lines.constFind(code);
        if (found == lines.constEnd()) continue;
        const QString desc = ppt.field(QStringLiteral("p1desc")).asString().trimmed();
        for (auto it = found->cbegin(); it != found->cend(); ++it) {
            QVariantList r{code, desc, c.viewyear, it.key(), int(it->staff.size()), double(it->time)};
            for (long double x : it->sums) r << double(x);
            rows->append(r);
        }
    }
    cursors_.clear();
    cursors_.push_back(std::move(rows));
    QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
}

void EarnCostForm::open()
{
    if (kind_ == Kind::Terminations) {
        openTerminations();
        return;
    }
    if (kind_ == Kind::PayPointPeriods) {
        openPayPointPeriods();
        return;
    }
    const Context& c = ctx();
    const bool workrows = kind_ == Kind::CostUsd || kind_ == Kind::CostWork;
    const bool range = kind_ == Kind::RangeCost || kind_ == Kind::PeriodSummary || kind_ == Kind::PeriodSummaryBoth
                       || kind_ == Kind::PeriodSummary2024 || kind_ == Kind::PeriodSummary2024One;
    std::vector<const char*> fields;
    if (kind_ == Kind::PeriodSummary2024 || kind_ == Kind::PeriodSummary2024One)
        fields.assign(std::begin(kPeriod2024), std::end(kPeriod2024));
    else if (kind_ == Kind::PeriodSummaryBoth)
        fields.assign(std::begin(kPeriodBoth), std::end(kPeriodBoth));
    else if (kind_ == Kind::CostBoth)
        fields.assign(std::begin(kCostBoth), std::end(kCostBoth));
    else if (workrows)
        fields.assign(std::begin(kCostUsd), std::end(kCostUsd));
    else if (kind_ == Kind::RangeCost)
        fields.assign(std::begin(kTran), std::end(kTran));
    else if (kind_ == Kind::PeriodSummary)
        fields.assign(std::begin(kPeriodTran), std::end(kPeriodTran));
    else
        fields.assign(std::begin(kMtd), std::end(kMtd));
    const int amounts = int(fields.size());
    // The figures of the company's employees, read by one statement: the month-to-date rows, or
    // the sums of the history rows of the range that the run's history filter takes (an employee
    // without such a row is not listed).
    QHash<QString, QVariantList> mtd;
    if (kind_ == Kind::PeriodSummaryBoth) {
        mtd = periodBothSums();
    } else if (workrows) {
        // The costs the run's walk put on the work rows of the employees it marked.
        QStringList cols;
        for (const char* f : fields) cols << QString::fromLatin1(f);
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5number, ") + cols.join(QStringLiteral(", "))
                                             + QStringLiteral(" from qvpmaster where p5comp = ? and p5fmedaid = 'Y'"),
                                         {c.c2comp});
        while (q.next()) {
            QVariantList v;
            for (int i = 1; i <= amounts; ++i) v << q.value(i).toDouble();
            mtd.insert(numberKey(q.value(0)), v);
        }
    } else {
        QStringList cols;
        QString sql;
        QVariantList binds{c.c2comp};
        if (range) {
            for (const char* f : fields) cols << QStringLiteral("sum(") + QString::fromLatin1(f) + QLatin1Char(')');
            sql = QStringLiteral("select t1number, ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" from qvtran where t1comp = ?");
            if (c.reportno == 45) {
                // The leavers of earlier years: their history rows paid in the viewed year.
                sql += QStringLiteral(" and t1actyear = ?");
                binds << c.viewyear;
            } else {
                sql += QStringLiteral(" and t1year = ? and t1period >= ? and t1period <= ?");
                binds << c.viewyear << c.fromperiod << c.toperiod;
            }
            // The run's own condition on the history rows (constant text, no values).
            const QString rows = tranFilterText(c.reportno, QString());
            if (!rows.isEmpty()) sql += QStringLiteral(" and ") + rows;
            sql += QStringLiteral(" group by t1number");
        } else {
            for (const char* f : fields) cols << QString::fromLatin1(f);
            sql = QStringLiteral("select m3number, ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" from qvmtd where m3comp = ?");
        }
        QSqlQuery q = dm().ibquorin.exec(sql, binds);
        while (q.next()) {
            QVariantList v;
            for (int i = 1; i <= amounts; ++i) v << q.value(i).toDouble();
            mtd.insert(numberKey(q.value(0)), v);
        }
    }
    // The employees' ID numbers, net time, cost centres and councils.
    struct MasterBits {
        QString idno;
        double nettime = 0;
        QString cost, nec;
    };
    QHash<QString, MasterBits> master;
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1number, m1idno, m1nettime, m1cost, m1nec from qvmaster where m1comp = ?"),
                                         {c.c2comp});
        while (q.next())
            master.insert(numberKey(q.value(0)), {trimmed(q.value(1)), q.value(2).toDouble(), trimmed(q.value(3)), trimmed(q.value(4))});
    }
    // The run's pay points and, under each, the pay-master rows of its filter (the list's filter
    // read as one bound statement of the columns printed, in the list's order).
    QHash<QString, std::vector<QVariantList>> people;
    {
        Table& pm = dm().qvpmasterptbl;
        QString sql = QStringLiteral("select p5ppt, p5number, p5name, p5firstname, p5fullname, p5grade from qvpmaster where p5comp = ?");
        QVariantList binds{c.c2comp};
        if (pm.filtered() && !pm.filter().trimmed().isEmpty()) {
            const SqlCondition cond = parseFilterOn(dm().ibquorin.meta(QStringLiteral("QVPMASTER")), pm.filter());
            if (!cond.sql.isEmpty()) {
                sql += QStringLiteral(" and (") + cond.sql + QLatin1Char(')');
                binds << cond.binds;
            }
        }
        sql += QStringLiteral(" order by p5comp, p5ppt, p5number");
        QSqlQuery q = dm().ibquorin.exec(sql, binds);
        while (q.next()) {
            // His figures by his stored number ("9" and "    9" are two employees); the number
            // printed without its blanks.
            const QString number = trimmed(q.value(1)), key = numberKey(q.value(1));
            const auto found = mtd.constFind(key);
            if ((range || workrows) && found == mtd.constEnd()) continue;
            const QString surname = trimmed(q.value(2));
            QString full = trimmed(q.value(4));
            if (full.isEmpty()) full = (trimmed(q.value(3)) + QLatin1Char(' ') + surname).trimmed();
            const MasterBits m1 = master.value(key);
            QVariantList r{QString(), QString(), number, full, surname, trimmed(q.value(5)), m1.idno, m1.nettime, m1.cost, m1.nec};
            const QVariantList m = found == mtd.constEnd() ? QVariantList() : *found;
            for (int i = 0; i < amounts; ++i) r << (i < m.size() ? m[i] : QVariant(0.0));
            people[trimmed(q.value(0))].push_back(r);
        }
    }
    auto rows = std::make_unique<rep::MemoryRows>(earnCostRowFields(fields));
    Table& ppt = dm().qvppttbl;
    ppt.ensureOpen();
    for (ppt.first(); !ppt.eof(); ppt.next()) {
        if (ppt.field(QStringLiteral("p1comp")).asString() != c.c2comp) continue;
        const QString code = ppt.field(QStringLiteral("p1ppt")).asString().trimmed();
        const QString desc = ppt.field(QStringLiteral("p1desc")).asString().trimmed();
        for (QVariantList r : people.value(code)) {
            r[0] = code;
            r[1] = desc;
            rows->append(r);
        }
    }
    cursors_.clear();
    cursors_.push_back(std::move(rows));
    QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
}

int EarnCostForm::rowCount() const
{
    return cursors_.empty() ? 0 : static_cast<const rep::MemoryRows*>(cursors_.back().get())->count();
}

EarnCostForms& earncostforms() { return currentSession().kept<EarnCostForms>(); }

namespace {

bool prepare(std::unique_ptr<EarnCostForm>& slot)
{
    EarnCostForm* form = slot.get();
    if (!form) return false;
    if (form->QuickRep1) earnCostApprovalBlock(*form->QuickRep1);
    const EarnCostForm::Kind kind = form->kind();
    repvars().headingmode =
        kind == EarnCostForm::Kind::RangeCost || kind == EarnCostForm::Kind::CostBoth || kind == EarnCostForm::Kind::CostUsd ? QStringLiteral("X")
                                                                                                                          : QStringLiteral("N");
    form->open();
    // The leavers' payroll and the pay points by period run no walk that could say there is
    // nobody: they say so here.
    if ((ctx().reportno == 45 || kind == EarnCostForm::Kind::PayPointPeriods) && form->rowCount() == 0) {
        dialogs().message(kNoInformationToPrint);
        slot.reset();
        return false;
    }
    if (ctx().printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep2);
    else
        form->selectPrinted(form->QuickRep1, QStringLiteral("dtbppt"));
    const bool out = n114pdatehds();
    // Held for a composite, the form stays for its caller to free.
    if (ctx().holdoutput != Y) slot.reset();
    return out;
}

} // namespace

bool prepsumearn() { return prepare(earncostforms().qvqbsumearn); }

bool printsumearn()
{
    earncostforms().qvqbsumearn = std::make_unique<EarnCostForm>(EarnCostForm::Kind::SumEarn);
    return prepsumearn();
}

bool preptotalcost()
{
    std::unique_ptr<EarnCostForm>& slot = earncostforms().qvqbytotalcost;
    if (slot && slot->kind() == EarnCostForm::Kind::CostWork) {
        // The WCIF rate of the company's own council, whichever council was read last.
        const Context& c = ctx();
        const double rate = dm().ibquorin.scalar(QStringLiteral("select n2wcif from qvnec where n2nec = ?"), {c.c2nec}).toDouble();
        earnCostSetLabel(*slot->QuickRep1, QStringLiteral("qrlwcif"), formatFloat((long double)rate, QStringLiteral("##0.##")));
        earnCostSetLabel(*slot->QuickRep1, QStringLiteral("qrlcurrency"),
                 commonrun().boxes.boxes.cmbusd == QLatin1String("Yes") ? QStringLiteral("All Amounts in US$") : QString());
    }
    return prepare(slot);
}

bool printtotalcost()
{
    const Context& c = ctx();
    const QString& mode = c.p7flag122;
    if (c.callmode != QLatin1String("C") && c.callmode != QLatin1String("P")) {
        // Any other scope: the costs the run's walk worked out.
        earncostforms().qvqbytotalcost = std::make_unique<EarnCostForm>(EarnCostForm::Kind::CostWork);
        return preptotalcost();
    }
    if (c.callmode == QLatin1String("C") && (mode == QLatin1String("E") || mode == QLatin1String("C"))) {
        // A company paying both currencies: its two-currency costs, or the run's US$ costs.
        const bool usd = commonrun().boxes.boxes.cmbusd == QLatin1String("Yes");
        earncostforms().qvqbtotalcost = std::make_unique<EarnCostForm>(usd ? EarnCostForm::Kind::CostUsd : EarnCostForm::Kind::CostBoth);
        EarnCostForm& form = *earncostforms().qvqbtotalcost;
        const double rate = usd ? c.c3crossrate : c.q1greyrate;
        form.QuickRep1->element(QStringLiteral("qrlcurrency")).caption =
            QStringLiteral("US$ Rate ") + formatFloat((long double)rate, QStringLiteral("##0.##"));
        if (usd)
            form.QuickRep1->element(QStringLiteral("qrlregular")).caption =
                commonrun().boxes.boxes.cmbsalary == QLatin1String("Yes") ? QStringLiteral("Regular Costs") : QStringLiteral("Current Costs");
        return prepare(earncostforms().qvqbtotalcost);
    }
    earncostforms().qvqbytotalcost = std::make_unique<EarnCostForm>(EarnCostForm::Kind::TotalCost);
    return preptotalcost();
}

bool preptransummary()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    std::unique_ptr<EarnCostForm>& slot = earncostforms().qvqdytransummary;
    EarnCostForm* form = slot.get();
    if (!form) return false;
    // Whole amounts when neither cents nor a second currency are kept.
    r.amountmask = c.p7flag15 == N && c.p7flag122 == N ? QStringLiteral("#,###,###,##0") : QStringLiteral("#,###,###,##0.00");
    for (Band& b : form->QuickRep1->bands)
        for (Element& e : b.elements)
            if (e.mask == kMoney10) e.mask = r.amountmask;
    const EarnCostForm::Kind kind = form->kind();
    const QString word = c.periodmode == QLatin1String("A") ? QStringLiteral("US$") : QStringLiteral("ZWG");
    // The currency labels: a printed layout of both currencies, and the changeover year's printed
    // layouts, show the run's currency caption; the one-currency spreadsheets the currency word.
    if (kind == EarnCostForm::Kind::PeriodSummaryBoth)
        earnCostSetLabel(*form->QuickRep1, QStringLiteral("qrlusednostra3"), r.amountscaption);
    if (kind == EarnCostForm::Kind::PeriodSummary2024 || kind == EarnCostForm::Kind::PeriodSummary2024One)
        earnCostSetLabel(*form->QuickRep1,
                 kind == EarnCostForm::Kind::PeriodSummary2024 ? QStringLiteral("qrlusednostra4") : QStringLiteral("qrlusednostra6"),
                 r.amountscaption);
    if (kind != EarnCostForm::Kind::PeriodSummaryBoth) earnCostSetLabel(*form->QuickRep2, QStringLiteral("qreusednostra"), word);
    // Both currencies keep the layout's own title; one currency names it.
    if (kind == EarnCostForm::Kind::PeriodSummaryBoth || kind == EarnCostForm::Kind::PeriodSummary2024) {
        if (c.printmode == QLatin1String("E") && kind == EarnCostForm::Kind::PeriodSummary2024) r.amountscaption = word;
        return prepare(slot);
    }
    r.amountscaption = word;
    form->QuickRep1->title = r.amountscaption + QStringLiteral(" Payroll by Period");
    if (Element* t = form->QuickRep1->findElement(QStringLiteral("qrltitle"))) t->caption = form->QuickRep1->title;
    return prepare(slot);
}

bool printtransummary()
{
    prepcurrentcurrency();
    const QString& mode = ctx().periodmode;
    const bool one = mode == QLatin1String("A") || mode == QLatin1String("N") || mode.isEmpty();
    EarnCostForm::Kind kind = one ? EarnCostForm::Kind::PeriodSummary : EarnCostForm::Kind::PeriodSummaryBoth;
    // The changeover year prints the amounts its conversion restated (report 2's run restates its
    // own range, report 45's the leavers' rows paid in the year).
    if (ctx().viewyear == 2024)
        kind = one ? EarnCostForm::Kind::PeriodSummary2024One : EarnCostForm::Kind::PeriodSummary2024;
    earncostforms().qvqdytransummary = std::make_unique<EarnCostForm>(kind);
    return preptransummary();
}

bool periodSummaryBuilt(int, const QString&) { return true; }

bool printterminations()
{
    earncostforms().qvqpend = std::make_unique<EarnCostForm>(EarnCostForm::Kind::Terminations);
    return prepare(earncostforms().qvqpend);
}

bool printpptperiods()
{
    Context& c = ctx();
    // From the current period: the tax year's periods updated so far, headed as that range; the
    // request comes back as it was.
    struct RequestBack {
        Context& c;
        QString callmode;
        int from, to;
        ~RequestBack()
        {
            c.callmode = callmode;
            c.fromperiod = from;
            c.toperiod = to;
        }
    } back{c, c.callmode, c.fromperiod, c.toperiod};
    if (c.callmode != QLatin1String("P")) {
        c.callmode = QStringLiteral("P");
        c.fromperiod = 1;
        c.toperiod = c.yearupdates;
    }
    earncostforms().qvqbpott = std::make_unique<EarnCostForm>(EarnCostForm::Kind::PayPointPeriods);
    return prepare(earncostforms().qvqbpott);
}

QString terminationReasonText(const QString& code) { return reasonText(code); }

bool prepcostperemp() { return prepare(earncostforms().qvqbtotalcost); }

bool printcostperemp()
{
    earncostforms().qvqbtotalcost = std::make_unique<EarnCostForm>(EarnCostForm::Kind::RangeCost);
    return prepcostperemp();
}

EarnCostChoice earnCostLayout(int reportno, const QString& callmode, const QString& currencymode, const QString& ppttotals,
                              const QString& usdoption, const QString& printmode)
{
    const bool sheet = printmode == QLatin1String("E");
    const bool C = callmode == QLatin1String("C"), P = callmode == QLatin1String("P");
    const bool twoCurrencies = currencymode == QLatin1String("E") || currencymode == QLatin1String("C");
    auto pick = [sheet](const char* layout, const char* printed, const char* spreadsheet, bool built) {
        return EarnCostChoice{QString::fromLatin1(layout), QString::fromLatin1(sheet ? spreadsheet : printed), built};
    };
    if (reportno == 26) {
        if (C) return pick("Tqvqbsumearn", "QuickRep1", "QuickRep2", true);
        if (ppttotals == N) return pick("Tqvqbtotalcost", "QuickRep1", "QuickRep2", true);
        return pick("Tqvqdysumearn", "QuickRep3", "QuickRep4", true);
    }
    if (reportno == 28) {
        if (C) return {};
        return pick("Tqvqdysumbonus", "QuickRep1", "QuickRep2", true);
    }
    if (reportno != 29) return {};
    if (!P && (!C || !twoCurrencies)) {
        // The current period in one currency; any other scope prints the work amounts (QuickRep4).
        if (sheet) return pick("Tqvqbytotalcost", "", "QuickRep2", C);
        return pick("Tqvqbytotalcost", C ? "QuickRep1" : "QuickRep4", "", true);
    }
    if (C) {
        // The two-currency and US$ layouts of the current period.
        if (usdoption == Y) return pick("Tqvqbtotalcost", "QuickRep5", "QuickRep6", true);
        return pick("Tqvqbtotalcost", "QuickRep3", "QuickRep4", true);
    }
    return pick("Tqvqbtotalcost", "QuickRep1", "QuickRep2", true);
}

bool totalCostBuilt(const QString& callmode, const QString& currencymode)
{
    return earnCostLayout(29, callmode, currencymode, N, N, QStringLiteral("P")).built;
}

// ---- the Common Reports run's rules of these reports ----------------------------------------------

namespace {
using reportshared::amt;
using reportshared::row;
using reportshared::select;
} // namespace

void costrule()
{
    Context& c = ctx();
    // Guarded by the preparation, which refuses a rate of 0.
    const long double grey = c.q1greyrate;
    const long double cross = c.c3crossrate;
    const CommonRun& run = commonrun();
    // "Convert Amts to US$": the local parts at the grey-market rate (the leave allowance at the
    // cross rate) with the US$ parts; otherwise the company's currency, the US$ parts at the cross
    // rate. A local and a US$ amount are never added as they stand.
    const bool usd = run.boxes.boxes.cmbusd == QLatin1String("Yes");
    auto both = [&](long double local, long double dollars) {
        return usd ? b10cents(local / grey) + dollars : local + b10cents(dollars * cross);
    };
    if (c.callmode == QLatin1String("C") && run.boxes.boxes.cmbsalary == QLatin1String("Yes")) {
        // Just the regular earnings: salary and the regular allowances.
        const long double salary = usd ? b10cents(amt(Amt::salary) / cross) + amt(Amt::nstsal) : b10cents(amt(Amt::nstsal) * cross) + amt(Amt::salary);
        const std::vector<double> allow = run.listingfigures.value(numberKey(c.m1number));
        row(3) = salary + (allow.empty() ? 0 : allow[0]);
    } else {
        row(3) = both(amt(Amt::gross), amt(Amt::nstgr));
    }
    row(4) = both(amt(Amt::ben), amt(Amt::nstben));
    row(5) = both(amt(Amt::nssac) + amt(Amt::medaidc) + amt(Amt::pensionc) + amt(Amt::pension2c) + amt(Amt::func),
                  amt(Amt::usdnssac) + amt(Amt::nstmedaidc) + amt(Amt::penuc));
    row(7) = b10cents((row(3) + row(4) + row(5)) / 100);
    row(8) = b10cents((row(3) + row(4)) / 200);
    const long double salaries = c.p7flag122 != QLatin1String("A") ? both(amt(Amt::netsal), amt(Amt::nstsal)) : amt(Amt::netsal);
    row(9) = b10cents(salaries * commonrun().compwcifrate / 100);
    row(18) = usd ? b10cents(amt(Amt::lallowval) / cross) + amt(Amt::lallowusdval) : amt(Amt::lallowval) + b10cents(amt(Amt::lallowusdval) * cross);
    row(6) = row(3) + row(4) + row(5) + row(7) + row(8) + row(9) + row(18);
    select();
}

// Report 29 with "Just Regular Costs": each employee's regular allowances of the period (types
// "T", "N", "E" and "U") in the report's currency, read for the company once: with "Convert Amts
// to US$" the local codes converted at the cross rate and the US$ codes as they stand, otherwise
// the US$ codes converted and the local ones as they stand (a code paid in both currencies adds
// nothing). By stored number (numberKey), in listingfigures[0].
QHash<QString, std::vector<double>> regularAllowances(bool usd, long double cross)
{
    const Context& c = ctx();
    QHash<QString, std::vector<double>> out;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select e.e2number, e.e2amt, a.a1type, a.a1nstflag from qvearn e "
                                                    "join qvallow a on a.a1comp = e.e2comp and a.a1allow = e.e2allow where e.e2comp = ?"),
                                     {c.c2comp});
    while (q.next()) {
        const QString type = q.value(2).toString().trimmed(), letter = q.value(3).toString().trimmed();
        if (!reportshared::oneOf(type.isEmpty() ? 0 : type.at(0).toLatin1(), {'T', 'N', 'E', 'U'}))
            continue;
        const long double amount = q.value(1).toDouble();
        long double add = 0;
        if (letter == QLatin1String("B"))
            continue;
        const bool usdcode = letter == Y;
        if (usd)
            add = usdcode ? amount : b10cents(amount / cross);
        else
            add = usdcode ? b10cents(amount * cross) : amount;
        std::vector<double>& f = out[numberKey(q.value(0))];
        f.resize(1, 0.0);
        f[0] += double(add);
    }
    return out;
}

// The costs per employee: the grey-market rate (1 without "Convert Amts to US$") and the cross
// rate must not be 0; the WCIF rate of the company's council.
bool costRatesCheck(const CommonRunBoxes& boxes)
{
    Context& c = ctx();
    CommonRun& run = commonrun();
    if (boxes.boxes.cmbusd != QLatin1String("Yes"))
        c.q1greyrate = 1;
    run.compwcifrate = dm().ibquorin.scalar(QStringLiteral("select n2wcif from qvnec where n2nec = ?"), {c.c2nec}).toDouble();
    if (c.q1greyrate == 0 || c.c3crossrate == 0) {
        run.message = QStringLiteral("The Grey Market Rate and the Cross Rate must not be 0 for the Costs per Employee");
        dialogs().message(run.message);
        return false;
    }
    return true;
}

// Report 2 over a range: the one-currency layout; a range paid in both currencies has its own
// layout, to come, and is said to be so.
bool periodsummaryopen()
{
    const Context& c = ctx();
    if (!periodSummaryBuilt(c.viewyear, c.periodmode)) {
        dialogs().message(notInThisVersionText(c.reportno));
        return false;
    }
    return printtransummary();
}

} // namespace qv
