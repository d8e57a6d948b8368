#pragma once
// The contract-of-employment letters of the contract letter screen, one letter-size page for one
// employee of QVMASTER: the catering-industry contract (mode 1, `Tqvqfcontract`), and on
// `Tqvqfixedcontract` the fixed-time or casual farm contract (mode 2, QuickRep2), the permanent
// farm worker contract (mode 3, QuickRep3) and the formal contract letter with numbered
// undertakings (mode 4, QuickRep4). For the reserved number 99999 each prints blank: the cells of
// the employee's particulars switched off, the captions and dotted lines complete.
#include "reports/engine/engineframe.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace qv {

class Tqvqfcontract : public LayoutForm {
public:
    Tqvqfcontract();
    QStringList employeeCells;   // the cells switched off for 99999
};

class Tqvqfixedcontract : public LayoutForm {
public:
    Tqvqfixedcontract();
    QStringList employeeCells2, employeeCells3, employeeCells4;
};

// The textile-industry contract (its form's caption reads "Catering Industry Contract Letter").
class Tqvqfcontextile : public LayoutForm {
public:
    Tqvqfcontextile();
    QStringList employeeCells;   // number, salary, grade, surname, married, end date, clause 1's start
};

struct ContractForms {
    std::unique_ptr<Tqvqfcontract> qvqfcontract;
    std::unique_ptr<Tqvqfixedcontract> qvqfixedcontract;
    std::unique_ptr<Tqvqfcontextile> qvqfcontextile;
};
ContractForms& contractforms();

// The letter of `mode` for employee `number` (this company's) to the output of ctx().printmode;
// `casual` is the farm contract's casual flag ("Y" casual). The request prints with heading mode
// "X"; the company's stored heading switch p7flag84 is left as it is. False when the employee is
// not on file or the output failed.
bool printContractLetter(int mode, const QString& number, const QString& casual);

// The textile-industry contract of employee `number` ("99999" blank), previewed (printmode "P").
bool printTextileLetter(const QString& number);

// The undertakings of the formal contract letter, in order.
const QStringList& formalUndertakings();

} // namespace qv
