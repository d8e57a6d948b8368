#pragma once
// The current allowances and deductions spreadsheets ("Current Allowances and Deductions") and
// the nominated codes they show ("Codes for Current Excel Spreadsheet").
//
// Codes: seven allowance and seven deduction codes on the company's parameter record (P7ALL1 ...
// P7DED7, 0 an unused slot); allowance slots 8 to 10 are always codes 124, 125 and 127. A code in
// two slots fills the first.
//
// The run: for every current employee (absent ones and 99999 left out) his current earnings and
// deductions are gathered into the slots, and the company's overtime codes give the overtime hours
// and amounts. In one qv::RunTransaction, before any file is written: the earlier report marks of
// the company's pay-master rows are cleared, the company's QVYTDTOTALS rows emptied, and each
// employee's pay-master row (marked "Y", with the overtime) and his two QVYTDTOTALS rows
// (sequence 1 allowances, 2 deductions) written. Then the files are written whole from the rows
// marked: "showall" and "showded", and "showusd" when the company pays in both currencies
// (P7FLAG122 "E"). A file that cannot be written is reported and the run ends there.
//
// The work rows end as if every mark had been cleared and the table emptied first, but a row is
// written only when it changes: a pay-master row the run marks again is not unmarked first (when
// fewer of the company's QVYTDTOTALS rows would stay than go, they are all deleted in one statement
// and inserted afresh). A changed row is deleted and inserted again whole (the pay-master row's other columns carried
// over as stored), so that it is stored in one piece with room for its next version rather than
// updated in pieces across pages; an employee's rows go in one statement. The files'
// rows are the run's own employees and figures, not read back from the rows just written (they are
// the rows marked); a database whose keys use another collation is written and read the plain way.
#include <QString>
#include <QStringList>

#include <array>

namespace qv {

class Progress;

struct ExcelCodes {
    std::array<int, 7> allow{}, dedn{};
};

ExcelCodes readExcelCodes();
void saveExcelCodes(const ExcelCodes& codes);   // one transaction; throws DbError
// The codes a slot may take.
bool excelAllowanceCode(int code);   // 1 to 91, 93, 121, 122, 123
bool excelDeductionCode(int code);   // 1 to 80

struct CurrentSheetsRun {
    bool ran = false;
    int employees = 0;
    QStringList files;   // written, in order
};

// The file name of a kind ("showall", "showded", "showusd"): company code, the kind, the date
// stamp of the pay date, ".csv".
QString currentSheetName(const QString& kind);

// `program` and `version` head the files. False when nothing was written (told).
bool runCurrentSheets(const QString& folder, const QString& program, const QString& version, CurrentSheetsRun& out,
                      Progress* progress = nullptr);

} // namespace qv
