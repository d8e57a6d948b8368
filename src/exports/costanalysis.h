#pragma once
// The cost centre analysis: the current period's or a range of updated periods' pay totalled per
// cost centre (or per pay point) and code, posted into the work tables QVCOST (its work columns)
// and QVYTDCOST, and, for the ledger, turned into journal lines (QVJSAGE).
//
// One function, runCostAnalysis, does the whole run in one RunTransaction: this company's QVYTDCOST
// rows and QVCOST work columns and marks are cleared, the sources are summed with one grouped,
// bound SELECT each (no per-cell statements), the accumulators posted, the company's
// C2COSTACCUM/C2COSTMONTH set and, for a journal run, the standard ledger accounts written and
// QVJSAGE replaced. Nothing else is written: stored inputs and history are never rewritten; the
// present cost centre of an input, its "current" state (the employee has a month-to-date row), the
// actual cost centre and pay point of a history row and the US$ marker of a period are worked out
// in the statements. A failure rolls everything back and is reported once.
//
// Accumulators grow with the company: any number of cost centres and codes.
//
// Columns: "first" is the local currency (the US$ of a company paid in US$ only), "second" the
// US$ side of a two-currency company. QVYTDCOST's *MTD fields take the first column and *YTD the
// second, as the report heads them.
#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace qv {
class Database;
class Progress;
}

namespace qv::costs {

struct CostOptions {
    QString comp;
    bool current = true;             // "Current Month": the current period; else updated periods
    int year = 0;                    // tax year viewed (updated periods)
    int fromPeriod = 0, toPeriod = 0;
    int currentPeriod = 0;           // c2period (current run)
    QString payDate;                 // c2paydate dd/mm/yyyy (current run's month, the Pastel date)
    bool actual = false;             // "Current or Actual Cost Centre": "Actual"
    bool shortTime = false;          // "Print Short Time"
    bool aids = false;               // "Print AIDS Levy"
    bool separateMedAid = false;     // "Separate Medical Aids"
    bool byPayPoint = false;         // "Analyse by Pay Point": rows are pay points
    bool convertUsd = false;         // "Convert Amts to ZWG$" (journal amounts on both sides)
    QString fromCost, toCost;        // cost-centre range (text, both ends included; empty = open)
    QString fromPpt, toPpt;          // pay-point range (empty = all)
    int reportno = 2;
    QString currencyMode = QStringLiteral("N");   // p7flag122
    bool mixedCurrency = false;      // the viewed period mixes currencies
    QSet<int> usdPeriods;            // updated run: periods paid in US$ (their rows are the US$ side)
    QString c2f6 = QStringLiteral("N");
    QString country = QStringLiteral("Zim");
    QString companyNec;              // c2nec: first in the WCIF breakdown
    bool bonusProvision = false;     // p7flag53 "Y": a period's share of the salary as contribution 105
    QString payFrequency = QStringLiteral("M");   // c2paid: the periods of a year for the provision
    bool journal = false;            // the run writes the journal (QVJSAGE) too
    // Report 1 over updated periods: the first column holds the last period of the range (month to
    // date), the second the whole range (year to date), in place of the currency columns.
    bool splitCosts = false;         // p7flag43 "Y": the current period spread over each employee's
                                     // split rows (QVMCOST) by their share of his hours
    // A company paid in US$ only whose chosen periods' currency usage reads "N" (a303currentusd: a
    // period of the range kept in two currencies): the local pension, NSSA, NEC, medical-aid and union
    // deductions (90..94) count as the US$ ones (84, 81, 82, 83, 115).
    bool usdOnlyCodes = false;
    // Currency mode "C": an input of a code flagged "B" is split, p7nstamt per cent of it in US$ (second
    // column, to the cent) and the rest turned into local currency at the period's cross rate.
    // Currency mode "E": inputs of allowance types "C" and "L" take their local amount (E2RTGSAMT)
    // when the company splits them (q1flag34 not "N"), as those flagged "B" do.
    bool localForTypesCL = false;
    double usdPercent = 0;           // p7nstamt
    double crossRate = 0;            // the period's cross rate (local per US$)
    // Updated periods of tax year 2024 whose history carries no WCIF: per period its currency mode,
    // its cross rate and, for a period still kept in ZWL, the ZiG rate its local amounts are rescaled by.
    // The levies of a company with one industry council in use, worked out per row from its pay:
    bool mandev = false;             // p7flag37 "Y": Manpower Development, 1% (108; US$ 122)
    bool stds = false;               // p7flag57 "Y": Standards levy, 0.5% (109; US$ 123)
    bool stdsUsdApart = false;       // q1flag63 "Y": the US$ Standards levy apart (modes "E" and "C")
    std::map<int, QString> periodModes;
    std::map<int, double> periodRates;
    std::map<int, double> zwlPeriods;
};

struct Cells {
    long double a1 = 0, a2 = 0;      // allowance, first and second column
    long double d1 = 0, d2 = 0;      // deduction
    long double c1 = 0, c2 = 0;      // company contribution
    int acount = 0, dcount = 0, ccount = 0, bcount = 0;
    bool any() const { return a1 != 0 || a2 != 0 || d1 != 0 || d2 != 0 || c1 != 0 || c2 != 0; }
};

struct CostRow {
    QString cost;                    // as stored (six characters); "zzzzzz" for the total line
    QString desc, dept;
    std::map<int, Cells> codes;
    long double allow1 = 0, allow2 = 0;     // allowance totals (benefits apart)
    long double ben1 = 0, ben2 = 0;
    long double dedn1 = 0, dedn2 = 0;       // deductions but 102 (second: but 102 and 212)
    long double comp1 = 0, comp2 = 0;
    long double gross = 0, gross2 = 0, nettime = 0, stimehrs = 0, otimehrs = 0, leavevalue = 0;
    long double net = 0;                    // the stored net pay of the row's employees (journal)
    // The AIDS levy the pay run stored with its employees' PAYE (code 100, the US$ code 111), summed
    // over the row, with a mark that a stored figure was read; the split of the PAYE falls back on
    // 3/103 only where no levy is stored beside it (a row or total with some of its PAYE without a
    // stored levy is split whole).
    long double storedLevy1 = 0, storedLevy2 = 0;
    bool levy1Stored = false, levy2Stored = false;
    bool levy1Missing = false, levy2Missing = false;
    int employees = 0;
    bool hasData() const;
};

// One journal line as posted (before rows with the same account are gathered).
struct JournalLine {
    QString account;                 // 20 characters
    QString desc;                    // at most 20
    QChar letter;
    int code = 0;
    long double debit = 0, credit = 0;
};

struct JournalRow {
    QString cost, dept;
    std::vector<JournalLine> lines;
    long double debits = 0, credits = 0;   // A + G + B, D + T + P + C
};

// One industry council of the WCIF breakdown: the salary of its employees (their council as the
// period's record has it, the present one for history), counted once each.
struct WcifLine {
    QString code, name;
    double pcent = 0;                // N2WCIF
    long double salary = 0, usdSalary = 0, amount = 0;   // amount: base() x pcent / 100, in cents
    long double allowances = 0;      // allowances of type "P" of its employees (all under the first council for report 2)
    long double base() const { return salary + allowances; }
    int staff = 0;
};

struct CostResult {
    std::vector<WcifLine> wcif;      // the councils in use, the company's own first
    std::vector<CostRow> rows;       // rows 1..n (pay points when by pay point)
    CostRow total;                   // "zzzzzz"
    std::vector<JournalRow> journal; // one per row (journal runs)
    QStringList messages;            // e.g. an unknown cost centre booked on row 1
    int journalLines = 0;            // QVJSAGE rows written
};

inline const QString kTotalLine = QStringLiteral("zzzzzz");
inline const QString kAllDepartments = QStringLiteral("One Ac");

// The cost-centre code as stored: right-justified in six characters.
QString costKey(const QString& code);

// The run. Throws nothing: false with `error` (one message) when it failed, nothing kept.
bool runCostAnalysis(Database& db, const CostOptions& o, CostResult& out, QString* error = nullptr, Progress* progress = nullptr);

// The journal of a result, worked out in memory (no database but the account mappings): per row,
// A (mapped allowances) and G (the rest of the gross), D / T (every deduction with an amount),
// P (the stored net), C and B (company contributions of codes up to 100). Returns false with a
// message naming the cost centre and the difference when a row (or the total) does not balance
// to the cent.
struct AccountMap {
    // (letter, code) -> (account, description) under "One Ac"
    std::map<std::pair<QChar, int>, std::pair<QString, QString>> map;
};
AccountMap loadAccountMap(Database& db, const QString& comp);
bool buildJournal(const CostResult& r, const AccountMap& accounts, std::vector<JournalRow>& out, QString* error);

// The Pastel CSV text of this company's QVJSAGE rows (key order): the CR LF lines, Windows-1252.
// `withTotal`: the ninth (signed) field and the total line ("Convert Amts to ZWG$" "Yes").
QByteArray pastelCsv(Database& db, const QString& comp, const QString& payDate, bool withTotal);
// A number under the mask "###.##": no separators, at most two decimals, "0" for zero.
QString pastelAmount(double v);
// Writes the Pastel file in place of any older one, whole or not at all.
bool writePastelFile(Database& db, const QString& comp, const QString& payDate, bool withTotal, const QString& path,
                     QString* error);

// The code rows the analysis describes, made when missing (screen set-up): allowances 198 "Total
// Benefits" and 201 "Gross Pay + Benefits", company component 201 "Total Company Cost"; for a
// Zimbabwean company deductions 101 "PAYE Excl Aids" and 102 "Aids Levy" are written every time.
void ensureAnalysisCodes(Database& db, const QString& comp, const QString& country);

// "Reset Pay Points": copies the pay point and cost centre of each period's history row (QVTRAN)
// onto the employee's year-to-date allowance rows of that period, for the tax year and period range
// of the open company. A repair run: its question, the major-run lock, one transaction.
// Returns the repair's outcome as int (see repairs/repairrun.h: 0 done, 1 declined, 2 held, 4 failed).
int resetYtdPayPoints(int year, int fromPeriod, int toPeriod);
inline const QString kResetPayPointsQuestion = QStringLiteral("Are you sure you want to reset Pay Points in YTD Allow?");

} // namespace qv::costs
