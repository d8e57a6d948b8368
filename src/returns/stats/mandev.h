#pragma once
// The current period's manpower development ("Mandev") and standards levies: every current,
// present employee's gross pay, benefits and company contributions with the levies pay generation
// stored for him (QVMTD), by pay point; and its layouts "Current Mandev & Stds Levy" (one
// currency, both currencies, spreadsheet). Prints the stored levies, computes none; reads only.
#include "reports/engine/engineframe.h"
#include "reports/engine/reportlayout.h"

#include <QString>
#include <memory>
#include <vector>

namespace qv {
class Database;
}

namespace qv::stats {

struct MandevOptions {
    QString comp;
    int taxYear = 0, period = 0;   // the current period: only pay points with totals in it are listed
    QString pmasterFilter;         // condition on QVPMASTER (already quoted)
};

struct MandevLine {
    QString ppt, pptDesc, number, name, fullName, grade, cost;
    long double gross = 0, ben = 0, pensionc = 0, pension2c = 0, nssac = 0, medaidc = 0, func = 0;
    long double nstgr = 0, nstben = 0, usdnssac = 0, nstmedaidc = 0, penuc = 0;
    long double mandev = 0, stds = 0, usdmandev = 0, usdstds = 0;

    // The one-currency layout's medical aid and total (the US$ medical aid included).
    long double medicalAid() const { return medaidc + nstmedaidc; }
    long double oneCurrencyTotal() const { return gross + ben + pensionc + nssac + medicalAid() + pension2c; }
    // The two-currency and spreadsheet figures: the company portion holds every company
    // contribution the total holds, the funeral one among them.
    long double companyPortion() const { return pensionc + nssac + medaidc + pension2c + func; }
    long double localTotal() const { return gross + ben + companyPortion(); }
    long double usdPortion() const { return usdnssac + nstmedaidc + penuc; }
    long double usdTotal() const { return usdPortion() + nstgr + nstben; }
};

std::vector<MandevLine> mandevLines(Database& db, const MandevOptions& o);

struct MandevCaptions {
    QString company, date, range, updates, version, nssa = QStringLiteral("NSSA");
    bool newPagePerPayPoint = false;
};

inline const QString kMandevRate = QStringLiteral(
    "Manpower Development Fund (Mandev) is 1% of the total of Gross plus Benefits plus Company Contributions");
inline const QString kStdsRate = QStringLiteral("Standards Levy is 0.5% of the total of Gross plus Benefits ");

// QuickRep1 one currency, QuickRep3 both currencies, QuickRep2 the spreadsheet.
class Tqvqkmandevform : public LayoutForm {
public:
    Tqvqkmandevform();
    void build(const std::vector<MandevLine>& lines, const MandevCaptions& c);

private:
    std::unique_ptr<rep::MemoryRows> rows_;
};

} // namespace qv::stats
