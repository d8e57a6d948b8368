#pragma once
// The cash note and coin analysis: each selected employee's net pay of the current period broken
// into notes (common/notebreakdown.h, the same breakdown the pay run's coinage uses), stored in
// his QVCOIN row, and printed per employee within pay point with pay-point and company totals
// ("Coinage By Employee within Pay Point", Tqvqcoinprint) or written as a spreadsheet file
// ("Coinage By Employee", Tqvqcoinexcel).
//
// The analysis is one RunTransaction: every QVCOIN row it writes is kept, or (a row the database
// refuses) none is, and the run stops with nothing printed. Employees it does not select keep
// their QVCOIN rows; other companies' rows are never touched.
#include "reports/engine/engineframe.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace qv {

struct CashAnalysisOptions {
    QString early = QStringLiteral("N");   // early-pay choice: "Y" already paid early, "E" early paid only, "N" not paid yet
    bool allStaff = true;                  // "All Staff Including Non Cash" (two-currency modes)
    bool usd = true;                       // the currency analysed in modes "E" and "C": US$, else ZWG
};

// One analysed employee.
struct CashRow {
    QString ppt, pptdesc, number, name;
    std::array<int, 8> count{};            // notes $100 .. $1 at index 1 .. 7
    std::array<double, 8> amount{};
    double loose = 0;
    double total() const;                  // the notes and the loose change: the amount analysed
};

// Is the employee analysed? `mode` is the currency mode P7FLAG122; `status` his early-pay status
// (M1STATUS), `pmethod` / `nstpmethod` his payment methods, `net` / `nstnet` his local and US$
// net pay of the period.
bool cashEmployeeSelected(const QString& mode, const CashAnalysisOptions& o, const QString& status, const QString& pmethod,
                          const QString& nstpmethod, double net, double nstnet);
// The amount analysed: the local net in modes "A" and "N" and when ZWG is chosen, else the US$ net.
double cashAmountOf(const QString& mode, const CashAnalysisOptions& o, double net, double nstnet);

struct CashAnalysis {
    bool stopped = false;                  // the pay points could not be loaded (the reason was shown)
    int read = 0;                          // employees read
    std::vector<CashRow> rows;             // the analysed employees by pay point, then number
};
// Analyses the current employees of the period and writes the QVCOIN rows of those selected, in
// one transaction with the run's marks: every employee read has his pay-master row (QVPMASTER,
// under his pay point; made when missing) marked P5FMEDAID "Y" when selected, else "N", and the
// company's pay-point rows (QVPPT) get the run's totals: P1PRINT "Y" and P1COUNT1 the employees
// analysed for a pay point with any, "N" and 0 for the others. A row that cannot be written
// throws DbError ("Qvcoin Posting Error Employee Number " or "Posting Error Employee ", with the
// number and the database's reason) and nothing of the run is kept. With enquiry access the run is
// rolled back once its rows are in hand: the coinage the pay run stored, the marks and the totals
// stand.
CashAnalysis analyseCash(const CashAnalysisOptions& o);

// The output file title: "Cash by Employee", then in modes "C" and "E" the currency, then " All"
// when all staff are taken (the company code and date stamp are added by the file name).
QString cashFileTitle(const QString& mode, const CashAnalysisOptions& o);
// The file name without its folder: "<code> <title>-<ddmmyy>.<ext>".
QString cashFileName(const QString& mode, const CashAnalysisOptions& o, const QString& ext);

// ---- the layout forms ----
class Tqvqcoinprint : public LayoutForm {
public:
    Tqvqcoinprint();
    void open(const std::vector<CashRow>& rows);
};
class Tqvqcoinexcel : public LayoutForm {
public:
    Tqvqcoinexcel();
    void open(const std::vector<CashRow>& rows);
};
struct CoinForms {
    std::unique_ptr<Tqvqcoinprint> qvqcoinprint;
    std::unique_ptr<Tqvqcoinexcel> qvqcoinexcel;
};
CoinForms& coinforms();

// Sends the analysed rows to ctx().printmode's output ("P" preview, "F" PDF file, else the
// spreadsheet file at vars().outfilepath), headed with `earlyCaption`. True when it went out.
bool printCashAnalysis(const std::vector<CashRow>& rows, const QString& earlyCaption);

} // namespace qv
