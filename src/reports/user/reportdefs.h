#pragma once
// Report definitions: the company's numbered rows of QVREPORT (user reports, predefined reports
// and exports, spreadsheet input layouts, bank transfer layouts), found, listed and loaded into
// the one definition in hand, userreportdef(), through the data module's QVREPORT component.
//
// Report numbers: 1 to 20 input layouts, 21 to 100 user reports (10 is listed with them), 101 to
// 999 predefined reports and exports, above 1000 bank transfer layouts. The lists, the locate and
// the first row read only the current company's rows (c2comp).
#include <QString>
#include <array>

namespace qv {

// One column of a definition. A field type of 0 reads as blank; a calculated column's value is
// operand A signa operand B, then signb operand C, left to right (signs "+", "-" or "*").
struct ReportColumnDef {
    int fieldtype = 0;
    int code = 0;
    int width = 0;
    int operanda = 0, operandb = 0, operandc = 0;
    QString signa = QStringLiteral("+"), signb = QStringLiteral("+");
    QString headline1, headline2;   // the heading lines of a run
};

inline constexpr int kReportColumns = 15;

struct UserReportDef {
    int exportno = 0;           // R2REPNO
    QString repname;            // R2NAME
    QString reptype;            // R2MY
    QString includenames;       // R2RDNAMES
    std::array<ReportColumnDef, kReportColumns + 1> column{};   // columns 1 to 15
};

// What a prepared run reads (h05reportfields): the columns counted by kind.
struct ReportFieldCounts {
    int allowances = 0;       // allowance columns whose source table holds rows
    int deductions = 0;       // deduction columns with data, codes below 86
    int companyLow = 0;       // company columns, codes below 86
    int companyHigh = 0;      // company columns, codes above 85
    int master = 0;           // master-file columns
    int paydeductions = 0;    // deduction columns with data, codes from 86, pay generated
    int dates = 0;            // date columns
    int timeworked = 0;       // time-worked columns
    int totals = 0;           // pay-total columns to read
    int nothing = 0;          // pay-total and other columns with nothing to read
    bool operator==(const ReportFieldCounts&) const = default;
};

struct ReportDefVars {
    UserReportDef userreportdef;
    // Which numbers the lists show: "U" input layouts, "V" user reports, "P" predefined, "T"
    // transfer layouts, "M" (or any other letter) every row of the company.
    QString replistmode = QStringLiteral("V");
    // "Y" when a predefined export is one column for re-import; the loader sets "N" for a report
    // number in hand (ctx().reportno) below 100.
    QString singlecolumn = QStringLiteral("N");
    // "Y" when a predefined definition was written for the number in hand, "N" when it has none
    // (k07setupreports, reports/user/predefreports.h).
    QString predefbuilt = QStringLiteral("N");
    // The predefined number whose definition is held in hand, not written, for an operator with
    // enquiry access (0: none); the locate of that number finds it in hand.
    int predefheld = 0;
    // The allowance or deduction code of the specific-code reports (390, 395, 401), and which of
    // the two the menu asked for.
    int specificcode = 0;
    QString specifickind;
    ReportFieldCounts counts;   // of the run last prepared
};

ReportDefVars& reportdefvars();     // the current session's
inline UserReportDef& userreportdef() { return reportdefvars().userreportdef; }

// h09filterreports: the QVREPORT component filtered to the company's rows of the list replistmode.
void h09filterreports();
// h03firstreport: the list filter, reportno := 0, anyrows := "N"; the first row of the list, when
// there is one, becomes current and is loaded (anyrows "Y").
void h03firstreport();
// h04locatereport: foundflag := "N"; the company's row of exportno (within the component's filter)
// becomes current and is loaded, foundflag "Y". A number not on file leaves userreportdef as it was.
void h04locatereport();
// h04repnames: loads the component's current row into userreportdef (exportno too). Empty numbers
// read as 0, empty signs as "+"; widths 11 to 13 are 60 and 14, 15 have none.
void h04repnames();

// h05reportfields: prepares a run of the definition of exportno (located again, the one in hand
// kept when it is not on file): the counters cleared, includenames "N" above number 8 and "Y"
// otherwise unless "N", then each column with a field type (column 1 alone for the single-field
// and monthly types) gets its heading lines and is counted (h07whattype). The field catalogue
// (h12userfields) is built first by the caller.
void h05reportfields();
// h07whattype: column n's heading lines and its count.
void h07whattype(int n);
// h08anyallowdedn: whether the company's rows of the table an allowance (or, `deduction`, a
// deduction) column reads hold any row: the year-to-date table for report types "Y" and "P", the
// standing earnings or deductions otherwise.
bool h08anyallowdedn(bool deduction);

// h02anyreports: a company without any definition gets the sample layouts first
// (h163createlayouts); anyrows is "Y" when the company has a definition afterwards.
void h02anyreports();
// h163createlayouts: when the company has no definition at all, writes the sample input layouts
// 3 "Employee Takeon", 10 "New Employee Details", 11 "Basic Employee Details" and 12 "Standard
// TxtaCash" (type "M", columns 1 to 8), in one transaction; a company with any definition gets
// nothing, also when those numbers are missing; for an operator with enquiry access, nothing.
void h163createlayouts();
// h181createreport: writes the definition in hand (name, type "M", field types and codes of
// columns 1 to 8) under reportno, only when the company has no definition of that number.
void h181createreport();

} // namespace qv
