#pragma once
// The layouts of the chosen allowance (report 5) and the chosen deduction (report 6) of the
// Common Reports, over the current period or a range of periods:
//   Tqvqjcearn    "Specific Current Allowance"     report 5, scope "C"
//   Tqvqjytdallow "Specific Allowance by Period"   report 5, other scopes
//   Tqvqjcdedn    "Current Specific Deduction"     report 6, scope "C"
//   Tqvqjytddedn  "Specific Deduction by Period"   report 6, other scopes
// Each prints, per pay point, a line per employee the run selected (number, surname, first name,
// the quantity where the code carries one, the amount), pay-point totals with the count and the
// company totals; the spreadsheet (QuickRep2) a line per employee under its heading line. The
// amounts are those the run's record routines stored in the pay-master row (oneCodeColumns), so
// the report shows exactly what the run worked out, also before pay is generated.
#include "reports/engine/engineframe.h"

#include <memory>

namespace qv {

// The pay-master columns of the amount and the quantity ("" none) for report 5 or 6 and scope.
struct OneCodeColumns {
    QString amount, quantity;
};
OneCodeColumns oneCodeColumns(int reportno, const QString& callmode);
// The layout's title.
QString oneCodeTitle(int reportno, const QString& callmode);
// Whether the quantity column is shown: report 5 with a code whose rate is not 0 or whose type
// is "C" or "L".
bool oneCodeShowsQuantity(int reportno, const QString& type, double rate);
// The quantity mask: three decimals for codes 7 and 8 and types "C" and "L".
QString oneCodeQuantityMask(int code, const QString& type);

class OneCodeForm : public LayoutForm {
public:
    explicit OneCodeForm(const QString& className);
    // The rows of the employees the run selected; `code` is the chosen code as stored.
    void open(const OneCodeColumns& cols, int code);
    int rowCount() const;
};

struct OneCodeForms {
    std::unique_ptr<OneCodeForm> form;
};
OneCodeForms& onecodeforms();

// Report 5's local and US$ amount columns instead of the one amount: a company paying in two
// currencies (mode "E" with the US$ salary switch q1flag25, or the percentage split "C") and a
// cash-in-lieu code (type "C") split by q1flag34 or another code (type "O") kept in both ("B").
bool oneCodeInBothCurrencies(const QString& mode, const QString& type, const QString& money);
// The company's long-service allowance (p7longaward under the switch p7flag12): its worked and
// start dates, salary, rate and years of service are printed.
bool oneCodeIsLongService(int code);

// The preparer of the four layouts (prepcurrallow, prepytdallow, and their deduction kin):
// captions from the chosen code, the quantity column and mask, the rows read, the output by
// ctx().printmode. True when the report went out.
bool preponecode();
// The openers.
bool printcurrallow();
bool printytdallow();
bool printcurrdedn();
bool printytddedn();

} // namespace qv
