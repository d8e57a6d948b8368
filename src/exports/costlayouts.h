#pragma once
// The layouts of the cost centre analysis, filled from the work tables the analysis posted
// (QVCOST, QVYTDCOST) and from the journal (QVJSAGE):
//
//   Tqvaccum   QuickRep1  "Cost Centre Analysis", one currency (MTD columns)
//              QuickRep2  the same in both currencies (ZWG and US$ columns)
//              QuickRep3  by pay point
//   Tqvecost   QuickRep2  "Cost Centre Excel File", the spreadsheet (twelve columns)
//   Tqvjournal QuickRep1  "Salaries Journal", the printed journal
//
// The layouts only read.
#include "exports/costanalysis.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportlayout.h"

#include <QString>
#include <memory>

namespace qv {
class Database;
}

namespace qv::costs {

struct CostCaptions {
    QString company, version, program = QStringLiteral("Toskane");
    QString yearCaption;         // qrlyear
    QString dateCaption;         // qrldate / qrlrange
    QString fromCaption;         // qrlfrom
    QString updates;             // "Pay Updates ..."
    QString shortTimeHead;       // qrlhead
    QString crossRate;           // "US$ Rate ..." ("" hides it)
    QString currency = QStringLiteral("ZWG");   // qrlytda: "US$" for a company paid in US$ only
    bool current = true;         // column captions "MTD", else "YTD"
    QString first = QStringLiteral("ZWG"), second = QStringLiteral("US$");   // the two-column layouts' captions
    QString overtimeUnit = QStringLiteral("Hours"), shortTimeUnit = QStringLiteral("Hours"), timeCaption = QStringLiteral("Hours Worked");
    bool newPage = true;         // "New Page for each Cost Centre"
    int costCentres = 0;         // "Cost Centres Printed"
    std::vector<WcifLine> wcif;  // the WCIF breakdown under the analysis (none: the block is left out)
};

// The analysis report: the rows of QVCOST marked printed (or the pay points of the pay-point run)
// with their QVYTDCOST code rows.
class Tqvaccumform : public LayoutForm {
public:
    Tqvaccumform();
    void build(Database& db, const QString& comp, bool byPayPoint, const CostCaptions& c);
    int lineCount() const;

private:
    std::unique_ptr<rep::MemoryRows> rows_;
};

// The spreadsheet: two title lines, then a line per QVYTDCOST row of each printed cost centre.
class Tqvecostform : public LayoutForm {
public:
    Tqvecostform();
    void build(Database& db, const QString& comp, const CostCaptions& c, const QString& runOn);

private:
    std::unique_ptr<rep::MemoryRows> rows_;
};

// The printed journal over QVJSAGE.
class Tqvjournalform : public LayoutForm {
public:
    Tqvjournalform();
    void build(Database& db, const QString& comp, const CostCaptions& c, const QString& runOn);

private:
    std::unique_ptr<rep::MemoryRows> rows_;
};

} // namespace qv::costs
