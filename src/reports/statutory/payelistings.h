#pragma once
// The PAYE listings of report 1 of the Common Reports, per pay point, one line per employee the
// run selected, with pay-point and company totals:
//   Tqvqdstd   "Current PAYE Report"  the current period, from each employee's month-to-date
//              record: PAYE, the AIDS levy it holds, PAYE less the levy, net salary and gross for
//              tax (gross + benefits - non-taxable);
//   Tqvqdypaye "YTD PAYE Report"      a range of periods of the viewed year, from the employee's
//              history rows summed: the PAYE adjustment (US$ or ZWG by the period's mode), PAYE,
//              PAYE plus the adjustment, AIDS, PAYE less AIDS, net salary; for a range of one
//              period the company's reconciliation from its company-total row.
//   Tqvqdynstpaye "YTD US$ PAYE Report" a two-currency range (without the menu's both-currencies
//              switch): the history's overall PAYE, its ZIG part, the US$ portion and the salaries.
// A current period or range paid in two currencies side by side goes to the both-currencies
// layout of payeworkrows.h.
// The employees and pay points are those the run left in the data module's pay-master and
// pay-point views; their figures are read with one grouped statement per table (this company,
// bound values), never one per employee. The layouts are tables of columns (column head, field,
// amount or text, summed) walked by one builder into the printed report (QuickRep1) and the
// spreadsheets (QuickRep2, and the compact QuickRep3 of the current report).
#include "reports/engine/engineframe.h"

#include <QHash>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace qv {

class Table;

// A pay-master row the Common Reports run left for its layout: the columns the layouts print
// (p5ppt, p5number, p5name, p5firstname, p5fmedaid, p6print, p6total1-2, p6btotal1-2, p5amt1-13,
// p5field1-5). `text` is trimmed; a column outside that list reads empty or 0.
class RunRow {
public:
    static const QStringList& columns();
    // `at` maps each of columns() to its place in `values` (-1: not read); without it `values`
    // holds every column in the order of columns().
    explicit RunRow(QVariantList values, std::shared_ptr<const std::vector<int>> at = nullptr)
        : values_(std::move(values)), at_(std::move(at)) {}
    QString text(const char* column) const;
    double amount(const char* column) const;
    // The employee's number as stored (reportshared::numberKey): the key of his figures, where
    // text("p5number") would make "9" and "    9" one employee.
    QString numberKey() const;

private:
    int place(const char* column) const;
    QVariantList values_;
    std::shared_ptr<const std::vector<int>> at_;
};

// The rows the Common Reports run left for its layout, in pay-point order: for each pay point of
// the data module's pay-point view (this company's), each pay-master row of the view linked to it
// (the run's filter on the pay-master view; the "99999" row left out), in employee order. The
// pay-master rows are read with one bound statement of the columns above, not through the view's
// cursor (which would fetch every column of every row), from the driver's buffers. A layout that prints only some of them names those in
// `only` (p5ppt and p5number are always read); the rest then read empty or 0.
void walkRunRows(const std::function<void(Table& ppt, const RunRow& pm)>& each, const QStringList& only = {});

// The master fields the PAYE listings print beside each line (grade, identity number, TIN, each
// without blanks at either end), by employee number: the Common Reports walk of report 1 holds
// them as it reads each employee's master row (the grade as the walk's repair leaves it stored),
// so that the layout does not read every master row of the company again. They count only once
// the run has committed (`kept`); the layout takes them once, and an employee it does not find
// among them has the masters read as ever.
struct PayeMasterFields {
    bool kept = false;
    QString comp;
    QHash<QString, std::array<QString, 3>> rows;
};
PayeMasterFields& payemasterfields();

inline const QString kCurrentPayeTitle = QStringLiteral("Current PAYE Report");
inline const QString kYtdPayeTitle = QStringLiteral("YTD PAYE Report");
inline const QString kYtdUsdPayeTitle = QStringLiteral("YTD US$ PAYE Report");

// The company reconciliation of a one-period YTD PAYE report (all 0 when the period has no
// company-total row): gross plus benefits, total PAYE, the AIDS levy it holds (as the run stored
// it, c7aidsamt; a row from before the file kept it, a341aidspart) and PAYE less AIDS, converted when the report's currency is not the period's (US$ chosen for a ZWG
// period: divided by the period's rate; ZWG chosen for a US$ period: multiplied by it).
struct PayeReconciliation {
    bool found = false;
    long double gross = 0, paye = 0, aids = 0, payeexcl = 0;
    int payers = 0, staff = 0;
};
PayeReconciliation payeReconciliation(int year, int period, const QString& currencychoice, const QString& periodcurrency,
                                      long double rate);

// Current: Tqvqdstd; Ytd: Tqvqdypaye; Usd: Tqvqdynstpaye "YTD US$ PAYE Report", a two-currency
// range's history summed (overall PAYE, its ZIG part and US$ portion, the ZIG and US$ salaries).
enum class PayeKind { Current, Ytd, Usd };

class PayeForm : public LayoutForm {
public:
    explicit PayeForm(PayeKind kind);
    // Reads the lines: the pay points and pay-master rows of the run, each employee's figures.
    void open();
    int rowCount() const;
    PayeKind kind() const { return kind_; }

private:
    PayeKind kind_;
};

struct PayeForms {
    std::unique_ptr<PayeForm> form;
    // "Y" when report 1 was opened by one of its menu items: a two-currency range then prints both
    // currencies side by side, otherwise the YTD US$ layout.
    QString bothpaye = QStringLiteral("Y");
};
PayeForms& payeforms();

// The preparers: captions and column switches by the company and the screen's options, the rows,
// the output by ctx().printmode (n114pdatehds). True when the report went out.
bool prepcurrentpaye();
bool prepytdpaye();
bool prepytdusdpaye();
// The opener of report 1 (choosepaye): the current or the range layout; with two currencies side
// by side (combinedcurr "Y") the both-currencies layout (payeworkrows.h prepytdpayeboth), or for a
// range without bothpaye the YTD US$ layout.
bool choosepaye();

// The Common Reports run's period rule of reports 1 and 11: gross, PAYE, AIDS levy and the
// salaries of a period with PAYE (or of every period with "Print Staff with No PAYE").
void payerule();

} // namespace qv
