#pragma once
// The NEC returns by grade: the employees' NEC dues added up per grade and written, one row per
// company and grade, into the work table QVNECENG, which the layouts print.
//
// - current period (engineering, transport, mining): the month-to-date rows (QVMTD) of the current
//   employees without absentees; mining also counts the employees by sex and carries the US$ dues,
//   and counts rows and grades whose only dues are US$ ones;
// - a range of periods (clothing): the transaction rows (QVTRAN) of the chosen periods, every
//   employee of the company's own council, each employee counted once per grade.
//
// The grades come from the company's grade list (at most 100; more stop the run with a message);
// an employee whose grade is not in the list gets a line of that grade of its own, so no amount is
// ever added to another grade's line. A run empties this company's QVNECENG rows and writes its
// own in one transaction; other companies' rows are left alone.
#include "reports/engine/engineframe.h"

#include <QString>
#include <memory>
#include <vector>

namespace qv {
class Database;
class Progress;
}

namespace qv::nec {

// A council code as the returns compare it: blanks removed, then blanks put in front to 3 places.
QString councilKey(const QString& code);

constexpr int kMaxGrades = 100;

struct GradeLine {
    QString grade;
    long double salary = 0, nece = 0, necc = 0, unionDues = 0, usdNece = 0, usdNecc = 0;
    int count = 0, male = 0, other = 0;
};

struct GradeRunResult {
    bool ok = false;
    QString failure;
    int read = 0;                    // employees read
    int taken = 0;                   // employees that passed the council choice
    std::vector<GradeLine> lines;    // the QVNECENG rows written, in grade order
};

struct CurrentGradeOptions {
    QString comp;
    int year = 0;
    int leaverDay = 0;               // day-of-year of the last updated period's end: leavers up to it are out
    QString council;                 // "Specific NEC": the council; empty for every council
    bool mining = false;
};
GradeRunResult runCurrentGrades(Database& db, const CurrentGradeOptions& options, Progress* progress = nullptr);

struct ClothingOptions {
    QString comp;
    int year = 0, fromPeriod = 1, toPeriod = 1;
    QString companyCouncil;          // c2nec
};
GradeRunResult runClothingGrades(Database& db, const ClothingOptions& options, Progress* progress = nullptr);

// True when the current period's control totals hold deduction 92 ("NEC") or 82 ("US$ NEC").
bool necDeductionsInPeriod(Database& db, const QString& comp, int year, int period);

// The QVNECENG rows of the company as the layouts print them.
std::vector<GradeLine> readNecEngRows(Database& db, const QString& comp);

struct NecCaptions {
    QString company, version, period, range, updates, year, email;
    QString necNumber, address1, address2, address3, phone, cell;
    QString councilAddress1, councilAddress2;   // the council's postal address (QVNEC)
};

// Engineering (QuickRep1) and transport (QuickRep2) returns.
class Tqvqgengnecform : public LayoutForm {
public:
    Tqvqgengnecform();
    void build(const std::vector<GradeLine>& rows, const NecCaptions& c);

private:
    std::unique_ptr<rep::MemoryRows> rows1_, rows2_;
};

// The mining return (QuickRep2); the currency mode p7flag122 chooses its columns and captions.
class Tqvqgminenecform : public LayoutForm {
public:
    Tqvqgminenecform();
    void build(const std::vector<GradeLine>& rows, const NecCaptions& c, const QString& currencyMode);

private:
    std::unique_ptr<rep::MemoryRows> rows_;
};

// The clothing industry return (QuickRep1).
class Tqvqgnecclothform : public LayoutForm {
public:
    Tqvqgnecclothform();
    void build(const std::vector<GradeLine>& rows, const NecCaptions& c);

private:
    std::unique_ptr<rep::MemoryRows> rows_;
};

} // namespace qv::nec
