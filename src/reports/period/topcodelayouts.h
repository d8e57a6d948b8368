#pragma once
// The layouts of the most-used codes of the Common Reports: report 11 (allowances) and report 12
// (deductions), a column per code of the run's list (coderecords.h topcodes()).
//
//   Tqvqjdedns "Top 10 Allowances or Deductions" (preview and PDF): per pay point, a line per
//     selected employee (number, surname, first name, up to eleven code columns headed by the code
//     and its name, the employee's total), pay-point totals, company totals.
//   Tqvqfdedns "Days Worked" (spreadsheet): a title line, a heading line (Pay Point, Desc, Number,
//     Name and a column per listed code headed by the code and its name), a line per employee and
//     the company totals.
//
// Both print the pay-master rows the run marked, the amount of the list's k-th code read from the
// column the row writer put it in (topCodeColumn).
#include "reports/engine/engineframe.h"

#include <memory>

namespace qv {

// The pay-master column of place k (1-based) of the code list: 1 p6btotal1, 2 p6btotal2,
// 3 p6total1, 4 p6total2, 5 onward p5amt1 onward; "" beyond what a row holds.
QString topCodeColumn(int k);
// The places a pay-master row holds: the four totals and the twenty amount columns.
constexpr int kTopCodeColumns = 24;
// The printed layout's columns.
constexpr int kTopTenColumns = 11;

class Tqvqjdedns : public LayoutForm {
public:
    Tqvqjdedns();
    void open();
    int rowCount() const;
};

class Tqvqfdedns : public LayoutForm {
public:
    explicit Tqvqfdedns(int columns);
    void open();
    int rowCount() const;

private:
    int columns_;
};

struct TopCodeForms {
    std::unique_ptr<Tqvqjdedns> qvqjdedns;
    std::unique_ptr<Tqvqfdedns> qvqfdedns;
};
TopCodeForms& topcodeforms();

// The overtime line of report 11 under "Print Qty when Rate": "Quantity printed for Overtime" when
// the company's overtime-print setting is "Y", else "Value printed for Overtime". The columns hold
// the amounts the run worked out, and no stored setting says otherwise (the payslips keep none), so
// the report is given "" and reads "Value printed for Overtime".
QString overtimePrintCaption(const QString& setting);
// The titles of the two layouts by report and scope.
QString topTenTitle(int reportno, const QString& callmode);
QString topCodeSheetTitle(int reportno, const QString& callmode);

// preptopten / prepstddednsexcel: the captions from the run's code list, the rows read, the
// output by ctx().printmode. True when the report went out.
bool preptopten();
bool prepstddednsexcel();
// The openers of reports 11 and 12: printdedns (preview, PDF) and exceldedns (spreadsheet).
bool printdedns();
bool exceldedns();

struct CommonRunBoxes;
// The Common Reports run's check of reports 11 and 12 before the run: the codes of the run;
// without one there is nothing to print (false, the message shown).
bool topCodesCheck(const CommonRunBoxes&);

} // namespace qv
