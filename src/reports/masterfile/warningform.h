#pragma once
// "Code of Conduct - Warning Form": one letter-size page for one employee's disciplinary warning,
// numbered items 1 to 13 with the employer's, the employee's and the warning's particulars and the
// signature lines. For the reserved number 99999 the form prints blank: every employee and warning
// field switched off, the captions and dotted lines complete.
#include "reports/engine/engineframe.h"

#include <QString>
#include <memory>

namespace qv {

class Tqvqfwarning : public LayoutForm {
public:
    Tqvqfwarning();
};

struct WarningFormForms {
    std::unique_ptr<Tqvqfwarning> qvqfwarning;
};
WarningFormForms& warningforms();
Tqvqfwarning& createqvqfwarning();

// What the screen hands the form: the warning shown and the three texts it works out.
struct WarningFormText {
    QString date, author;
    QString cell;                 // the parts joined by " - "
    QString offence1, offence2;   // the description's characters 1-150 and 151-250
    QString action;
};

// The form of employee `number` (this company's; "99999" the blank form) to the output of
// ctx().printmode. False when the employee is not on file (nothing is printed) or the output failed.
bool printWarningForm(const QString& number, const WarningFormText& text);

} // namespace qv
