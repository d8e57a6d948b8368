#pragma once
// The lists staff sign for their pay on pay day, and the labels and envelope names of the pay
// packets, for the current pay period ("Labels and Signature Lists", Tqvqcurrentpmenu). The mode
// (the menu item's report number) chooses the list:
//    1  "Detailed Signature Report" (landscape or portrait), by pay point
//    2  pay labels, two across on a 215.9 x 304.8 mm sheet
//    3  "Net Salary Signature Report"
//    5  "Dual Currency Signature Report" with the bank details
//    6  envelope names, one 105.8 x 42.3 mm page each
//   11  "Signature Listing by Pay Point"
// The run is a function of the options, so the month-end set runs it with no window. In modes 1, 3
// and 11, with "Just Negative" or a two-currency company (P7FLAG122 "E" or "C"), an employee pass
// first marks the work rows (reports/engine/workrowframe.h) from each employee's month-to-date figures;
// the list then prints the pay-master rows its filter selects, read only.
#include "platform/progress.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/workrowframe.h"

#include <QString>

namespace qv {

struct SignatureOptions {
    int mode = 1;
    FrameOptions ranges;                                  // pay points, employees within one pay point
    QString paymethod = QStringLiteral("A");              // the payment-method code ("A" all)
    QString paymethodtext = QStringLiteral("All");        // its box text, for the caption
    QString usdpaymethod = QStringLiteral("C");           // the US$ payment-method code (mode 3, two currencies)
    QString negall = QStringLiteral("Include");           // "Include", "Exclude", "Just Negative"
    QString early = QStringLiteral("Staff Not Paid Yet"); // "Staff Not Paid Yet", "Print Early Paid Only", "Already Paid Early"
    bool grade = false;        // cmbgrade "Yes": mode 1 cost-centre order, mode 2 grade and cost-centre lines, others the grade column
    bool first = true;         // mode 2: the first name
    QString space = QStringLiteral("Medium");             // "Small", "Medium", "Large"
    bool landscape = true;     // mode 1: the wide landscape layout
    bool newpage = true;       // a new page per pay point
};

// The layout forms, created for one run from its options and freed after its output.
class SignatureForm : public LayoutForm {
public:
    using LayoutForm::LayoutForm;
    // The rows every report object of the form prints (owned by the form).
    void attach(std::unique_ptr<rep::RowSource> rows);
};
// QuickRep1 "Net Salary Signature Report"; QuickRep2 the detailed report, landscape; QuickRep3 the
// detailed report by cost centre; QuickRep4 the detailed report, portrait.
class Tqvqcsignnetp : public SignatureForm {
public:
    explicit Tqvqcsignnetp(const SignatureOptions& o);
};
// QuickRep1 "Dual Currency Signature Report".
class Tqvqcsignboth : public SignatureForm {
public:
    explicit Tqvqcsignboth(const SignatureOptions& o);
};
// QuickRep1 "Signature Listing by Pay Point".
class Tqvqdsign : public SignatureForm {
public:
    explicit Tqvqdsign(const SignatureOptions& o);
};
// QuickRep1 the pay labels (two across), QuickRep2 the envelope names (one per page).
class Tqvqbblabel : public SignatureForm {
public:
    Tqvqbblabel();
    void open(const SignatureOptions& o, std::unique_ptr<rep::MemoryRows> rows);
};

// The employee pass of the options runs (see above).
bool signatureNeedsPass(const SignatureOptions& o);
// The pay-master filter of the list (the Part's filtertext), without ranges and company.
QString signatureFilterText(const SignatureOptions& o);
// The employees the list of the options prints, "ppt/number", in print order (after the pass, if
// any, has run).
QStringList signatureEmployees(const SignatureOptions& o);

// The run (a10preview): the pass when needed, then the list of the mode to ctx().printmode ("P"
// preview, "F" the PDF file of vars().outfilename in the PDF folder). False when nothing went out
// (a failed pass is reported; an unknown mode prints nothing).
bool signaturePreview(const SignatureOptions& o, FrameCounts& counts, Progress* progress = nullptr);

// The screen's caption and the file title of a mode.
QString signatureCaption(int mode);
QString signatureFileTitle(int mode, bool grade);

inline const QString kExcludesNegative = QStringLiteral("Excludes Staff with Negative Pay");
inline const QString kJustNegative = QStringLiteral("Just Staff with Negative Pay");

} // namespace qv
