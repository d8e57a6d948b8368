#pragma once
// "Excel Transactions for given Employee" (form Tqvqftran): the spreadsheet of one employee's pay
// history of the viewed tax year that the transaction enquiries write. Four reports: the first
// for a one-currency period (QVTRAN), the second from the older history QVXTRAN (archived
// employees), the third with separate ZWG and US$ figures for a two-currency period, the fourth
// with the converted figures and their US$ equivalents. Each ends with a "Totals" line.
#include "reports/engine/engineframe.h"
#include "reports/ytd/tranrows.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace qv {

// The switches the caller sets before the spreadsheet is written.
struct ExcelTransVars {
    // "Y" while the employees worked through are archived ones: the second report, from QVXTRAN.
    QString archived = QStringLiteral("N");
    // Amounts shown converted: in a two-currency period the fourth report instead of the third.
    bool converted = false;
    // Set by the two-currency enquiry while it writes: its rows as it shows them (worked out in
    // memory, reports/ytd/nsttranwork.h), which the first, third and fourth reports read instead of
    // the stored rows. Empty: every report reads the stored rows.
    std::function<std::unique_ptr<rep::MemoryRows>(const QStringList& fields)> workrows;
};
ExcelTransVars& exceltransvars();   // the current session's

class ExcelTransForm : public LayoutForm {
public:
    ExcelTransForm();
    // Reads the rows of every report for the selection and puts the employee in the title.
    void open(const TranSelection& s, const QString& first, const QString& surname);

private:
    std::unique_ptr<rep::MemoryRows> rows1_, rows2_, rows3_, rows4_;
};

// Writes the spreadsheet of employee ctx().m1number (his names as loaded in the context), year
// ctx().viewyear (one semester when the year has two and one is chosen) to vars().outfilepath:
// output mode "E", the report chosen by the archived switch, the period's currency mode
// (ctx().periodmode: "A" or "N" is one currency) and the converted switch, headed and written
// by n114pdatehds. True when the file was written (a failure has been shown).
bool prepexceltrans();

} // namespace qv
