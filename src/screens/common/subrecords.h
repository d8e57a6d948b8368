#pragma once
// The jumps from the employee on an employee screen to that employee's other records (financial,
// monetary, leave, medical aid, photo, medical expenses, loans, personal details, year-to-date
// transactions) and the master-file take-on sheet, filled in or blank.
//
// Each opener remembers the current employee (j43remember: calledfrom "T", savedemp, savedppt),
// creates its screen through the screen registry, shows it modally and frees it; a screen that is
// not part of this build says so (kScreenNotBuilt). None restores the employee itself: the calling
// screen calls j44recall when the sub-screen has closed. The take-on sheets are previewed through
// the registry too, under their form names "Tqvexmaster" and "Tqvblankmaster".
#include <QString>

namespace qv {

class Table;

void j43remember();
// The remembered employee made current again (a80readmaster); QVCOMPANY reopened.
void j44recall();

void j01readfinancial();   // "Tqvfinancial", reportno 2
void j10readmoney();       // "Tqvwage"
void j20readleave();       // "Tqvlvecap"
void j30readmedical();     // "Tqvmedical"
void j33readphoto();       // "Tqvphoto"
void j35readmexexp();      // "Tqvmexp"
void j45simpleloan();      // "Tqvleasyloan"
void j50personal();        // "Tqvpersonal", maximised
void j53showtrans();       // "Tqvtran", maximised, the main menu hidden first
// The "Duplicate ID Number Check" report screen ("Tqvqgidno") with reportno 1, shown modally with
// the main menu hidden while it is shown (shown again afterwards when it was visible).
void d34createidnumber();

// The take-on sheet of the current employee: QVMASTER filtered to the employee (it stays so; the
// calling screen sets its own filter again), the company folders set, the file name
// "<company> Employee <number> - ddmmyy.<ext>" in vars().outfilename, and the preview.
void j60previewmaster();
// The same sent to the output of `printmode` ("P" preview, "F" a PDF file).
void j60previewmaster(const QString& printmode);
// The blank take-on sheet: employee "99999" located; previewed when it exists; QVMASTER filtered
// back to the current employees in every case. m1number stays "99999". The form asks for its own
// heading mode; the company's heading switch p7flag84 is left as it is.
void j64previewblank();

// The tables a master-file report reads: report 1 the current employees, any other report the
// archived employees with their PAYE records.
struct ReportTables {
    Table* readtable1 = nullptr;
    Table* readtable2 = nullptr;
    Table* reporttable = nullptr;
};
ReportTables n81definetables();

} // namespace qv
