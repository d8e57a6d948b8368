#pragma once
// The list of ZIMRA's PAYE figures (QVZIMRATAX) per employee: one month, or the sums of the months
// from January up to a last month, for the pay-master rows a filter chooses, by pay point and
// number; and its layouts: "Zimra PAYE Amounts" (one month), "YTD Zimra PAYE Figures" (all
// months) and the spreadsheet "Zimra PAYE figures". Reads only; writes nothing.
#include "reports/engine/engineframe.h"
#include "reports/engine/reportlayout.h"

#include <QString>
#include <memory>
#include <vector>

namespace qv {
class Database;
}

namespace qv::zimra {

struct ZimraPayeListOptions {
    QString comp;
    int year = 0;
    int month = 1;            // one month; with allMonths the last month summed
    bool allMonths = false;
    QString pmasterFilter;    // condition on QVPMASTER and its pay point (QVPPT), already quoted
};

struct ZimraPayeLine {
    QString ppt, pptDesc, number, name, first, tin, idno;
    bool figures = false;     // a row of ZIMRA's for the month (months)
    long double usd = 0, uaids = 0, zwg = 0, zaids = 0;
};

std::vector<ZimraPayeLine> zimraPayeLines(Database& db, const ZimraPayeListOptions& options);

struct ZimraPayeCaptions {
    QString company, payDate, period, updates, version, yearCaption;   // "Printed for Year 2025 and Month 3 March"
    bool newPagePerPayPoint = false;
};

// QuickRep1 one month, QuickRep2 (the form's fifth report) all months, QuickRep3 the spreadsheet.
class Tqvqkzimrapayeform : public LayoutForm {
public:
    Tqvqkzimrapayeform();
    void build(const std::vector<ZimraPayeLine>& lines, const ZimraPayeCaptions& captions);
    rep::LayoutPtr QuickRep5, QuickRep6;

private:
    std::unique_ptr<rep::MemoryRows> rows_;
};

// "Current PAYE Report": the current period's PAYE working rows (QVPAYE of the company's tax year
// and period) of the current employees (QVMASTER m1current "Y"), one line per pay-master row by
// pay point and number; an employee without a working row prints without amounts.
struct CurrentPayeLine {
    QString ppt, number, name, idno, start;
    bool figures = false;
    bool monthOne = false;    // M1OTHERJOB "Y"
    long double gross = 0, taxable = 0, pension = 0, ytdPaye = 0, payeLeft = 0;   // P2REGGROSS .. P2PAYELEFT
};
std::vector<CurrentPayeLine> currentPayeLines(Database& db, const QString& comp, int taxYear, int period);

class Tqvqkcfpayeform : public LayoutForm {
public:
    Tqvqkcfpayeform();
    void build(const std::vector<CurrentPayeLine>& lines, const ZimraPayeCaptions& captions);

private:
    std::unique_ptr<rep::MemoryRows> rows_;
};

} // namespace qv::zimra
