/*
 * Turns constant text tables into help panels and can lay one out for printing. A panel function
 * picks its table, gathers values for the placeholders where the table has them, and passes both
 * to one builder, which stores the finished panel in the session and also returns it. The session
 * holds one panel, so the last build wins: code that wants the year-end checks from the kept
 * content must build them after other panels.
 */
#include "reports/masterfile/helppanels.h"

#include "common/context.h"
#include "common/periodsleft.h"
#include "common/session.h"
#include "platform/folders.h"

#include <QDir>

namespace qv {

namespace {

// One position of a panel: its heading and its line (either may be empty). In a line, "{year}"
// stands for the tax year, "{comp}" for the company code, "{decfolder}" for the company's
// December update folder of the tax year, "{rate}" for the loan's rate and "{periods}" for the
// normal pay periods of the year.
struct HelpEntry {
    // Counts from 1; the builder stores the entry at index position - 1.
    int position;
    const char* heading;
    const char* line;
};

// The initializer_list does not own its entries, it refers to an array that lives as long as the
// table it was written in. That holds for these namespace-scope constants; a PanelDef put together
// from a temporary list would be left pointing at nothing.
struct PanelDef {
    const char* title;
    int positions, width, top, left;
    std::initializer_list<HelpEntry> entries;
};

// Has no placeholders, so it is built without values; one added here would be shown as typed.
const PanelDef kFinancial{
    "Set Up Bank Account Details", 9, 710, 4, 520,
    {{1, "Company Parameters Screen", "Choose whether payments go to a Cell Phone Number or to an Account Number"},
     {2, "", "Set the Minimum Limit below which Net Pay is not transferred"},
     {3, "", "Set the Joint Accounts flag when an Employee may be paid into someone else's Account"},
     {4, "", "Joint Accounts pay an Employee's Net Pay into the Account of another person"},
     {5, "Financial Details Screen", "Choose the Payment Method of each Employee"},
     {6, "Joint Accounts", "Net Pay may go to this Employee, to another Employee or to a Non Employee"},
     {7, "", "A Non Employee needs a valid ID Number"},
     {8, "", "and a valid Account Number or Cell Phone Number"},
     {9, "", "Pay Generation resets the Payment Method to Cash when there is no Account Number"}}};

// There is no entry for position 10, which therefore stays blank and parts the balance checks from
// the transaction checks. The positions still count to 21.
const PanelDef kChecks{
    "Initial Checks", 21, 900, 4, 520,
    {{1, "Backup after Pay Update", "Folder should read {decfolder}"},
     {2, "Program Version", "Download the latest Program Version from the maker before the Year End"},
     {3, "Compare File Balances", "The three columns of totals should balance:"},
     {4, "", "Monthly Transactions"},
     {5, "", "Individual Allowances and Deductions per Period"},
     {6, "", "Control Totals"},
     {7, "", "The middle column feeds the YTD Totals, the ITF16 and the P6s"},
     {8, "", "Report any imbalance to the maker"},
     {9, "", "before any Year End Return is made"},
     {11, "Transaction Enquiry", "Check that there is a Summarised Transaction for every Pay Period of {year}"},
     {12, "", "A missing Period must be recaptured (see Recapture Missing Period)"},
     {13, "Other Employment", "Employees with other Employers must submit a P1 Return for {year}"},
     {14, "", "Print the Employee Dates Report and check the Other Job flag"},
     {15, "Other Employment Flag", "The flag is set on the Financial Details Screen"},
     {16, "", "and shown in the Employee Dates Report"},
     {17, "", "Each month's earnings are then taxed on their own"},
     {18, "", "and the YTD Totals are kept out of the PAYE"},
     {19, "", "It stays No for staff who worked only for this company all year"},
     {20, "", "Correct the flag before the Final FDS Run"},
     {21, "", "and back up again after any correction"}}};

const PanelDef kFinalFds{
    "Final FDS Run", 8, 900, 4, 520,
    {{1, "Reason", "The run checks the final PAYE of the tax year for employees who worked only for this company"},
     {2, "Year End / Final FDS Run", "Set the Final FDS flag in Start of Pay"},
     {3, "", "Run Pay Generation and check the PAYE Calculation Screen"},
     {4, "", "Print the Payroll Summary"},
     {5, "", "Decide whether a Bank Transfer run is needed for the few amounts owing"},
     {6, "", "Run the Pay Update"},
     {7, "", "Keep the printouts with the year's records"},
     {8, "Backup", "Backup to a named folder and to a separate Flash Drive"}}};

// Position 3 holds two placeholders, so this table must be built with the company's values.
const PanelDef kReturns{
    "Annual Returns", 10, 900, 4, 520,
    {{1, "Compulsory", "These returns are due at the end of every tax year"},
     {2, "ITF16 (FDS Disc).", "The ITF16 file holds one record per employee for the year"},
     {3, "", "ITF16 file - {comp} {year} written to CSV subfolder"},
     {4, "", "It can also be written as an Excel file"},
     {5, "", "Submit it with the year's PAYE return"},
     {6, "P6", "Print P6 certificates for every employee"},
     {7, "", "They are not needed for low paid workers"},
     {8, "NSSA", "Export the NSSA YTD P4 in Excel and keep a PDF copy"},
     {9, "", "Submit both to NSSA"},
     {10, "WCIF", "The WCIF return is under Year End / YTD Reports"}}};

// The steps multiply by the rate as a whole number and divide by 100 last: a balance of 1200 at 10
// with 12 periods gives 12000, then 1000, then an interest of 10.
const PanelDef kLoanInterest{
    "Calculation of Interest on Outstanding Loans", 8, 350, 24, 520,
    {{1, "", "Take the Outstanding Balance before the current Deduction"},
     {2, "", "Multiply the O/S Bal by {rate}% giving Amt1"},
     {3, "", "Divide Amt1 by {periods} Normal Periods giving Amt2"},
     {4, "", "Divide Amt2 by 100 giving the Interest of the Period"},
     {5, "", "The Interest is posted as a Loan Transaction"},
     {6, "", "which raises the Outstanding Balance"},
     {7, "", "An opposite Loan Deduction is taken"},
     {8, "", "from Net Pay"}}};

HelpPanel build(const PanelDef& def, const QHash<QString, QString>& values = {})
{
    HelpPanel p;   // every build starts with all 30 headings, lines and the title clear
    p.title = QString::fromLatin1(def.title);
    p.positions = def.positions;
    p.width = def.width;
    p.top = def.top;
    p.left = def.left;
    for (const HelpEntry& e : def.entries) {
        // An entry numbered outside the panel's fixed arrays is dropped without a message, so a
        // wrong number in a table shows up as a missing line.
        if (e.position < 1 || e.position > int(p.headings.size())) continue;
        QString line = QString::fromLatin1(e.line);
        // A QHash has no fixed order, so no value may itself contain a placeholder: whether it
        // were replaced would vary. A placeholder with no value given stays in the line.
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) line.replace(it.key(), it.value());
        p.headings[size_t(e.position - 1)] = QString::fromLatin1(e.heading);
        p.lines[size_t(e.position - 1)] = line;
    }
    // The session gets its own copy, so changing the returned panel leaves the kept one as it was.
    keptpanel() = p;
    return p;
}

QHash<QString, QString> companyValues()
{
    const Context& c = ctx();
    // For company "AB" and year 2024 the folder below ends in AB/2024/Dec/Update, with the
    // separators of the platform. The company code is trimmed first so that padding does not get
    // into the path.
    const QString year = QString::number(c.c2taxyear);
    const QString comp = c.c2comp.trimmed();
    return {{QStringLiteral("{year}"), year},
            {QStringLiteral("{comp}"), comp},
            {QStringLiteral("{decfolder}"),
             QDir::toNativeSeparators(filesFolder() + QLatin1Char('/') + comp + QLatin1Char('/') + year + QStringLiteral("/Dec/Update"))}};
}

} // namespace

// Returns a reference to the session's object, so its content changes under a holder when another
// panel is built; copy it to keep it.
HelpPanel& keptpanel() { return currentSession().kept<HelpPanel>(); }

HelpPanel j20financialpanel() { return build(kFinancial); }

void g30checks() { build(kChecks, companyValues()); }

// Builds afresh before reading, so it does not depend on which panel was built last.
HelpPanel j30checkbalpanel()
{
    g30checks();
    return keptpanel();
}

HelpPanel j35finalfdspanel() { return build(kFinalFds); }

HelpPanel j40yendreturnspanel() { return build(kReturns, companyValues()); }

HelpPanel j50loaninterestpanel(double rate)
{
    // Must come before the build, which reads periodsinyear from the Context.
    d11normal();
    // Format 'g' with 15 digits drops trailing zeros: 12.5 prints as 12.5 and 10 as 10.
    return build(kLoanInterest, {{QStringLiteral("{rate}"), QString::number(rate, 'g', 15)},
                                 {QStringLiteral("{periods}"), QString::number(ctx().periodsinyear)}});
}

rep::LayoutPtr yearendnoteslayout(const HelpPanel& content)
{
    using namespace rep;
    auto l = std::make_shared<Layout>(QStringLiteral("Year End Notes"));
    l->title = QStringLiteral("Year End Notes");
    // Room for both bands is made first, since addBand hands out references into this list and
    // growing it could move a band.
    l->bands.reserve(2);
    Band& t = l->addBand(QStringLiteral("Title"), BandKind::Title, 20);
    t.add(Element::label(QStringLiteral("qrltitle"), 0, 0, QStringLiteral("Year End Notes"), 300)).bold().size(12);
    const QStringList lines = content.text();
    // The band's height follows the text: 14 units for a line plus 4, so 21 lines need 298. The
    // lines are labels in a summary band because this layout has no data rows.
    Band& body = l->addBand(QStringLiteral("Notes"), BandKind::Summary, 14.0 * lines.size() + 4);
    for (int i = 0; i < lines.size(); ++i)
        body.add(Element::label(QStringLiteral("qrlline%1").arg(i), 0, 14.0 * i, lines[i], 520));
    return l;
}

} // namespace qv
