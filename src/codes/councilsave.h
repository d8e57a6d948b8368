#pragma once
// Saving and deleting an industry council (QVNEC). The table has no company column: its rows are
// shared by every company of the database, so a council named by any company's employees, pay
// points or company row is in use.
#include <QString>

namespace qv {

// One council as the screen keeps it. The fields without a control on the screen (the minimum
// NEC and NSSA, the NEC and union cost-of-living deduction codes, the union basis and percentage,
// the NEC-rates switch while its box is hidden) carry the stored values through a save.
struct CouncilValues {
    QString code;                  // stored form, blanks removed, up to 3 characters
    QString name, phone, cell;
    double wcif = 0, fixedamt = 0, epcent = 0, cpcent = 0, maxsal = 0, maxnec = 0, maxusdnec = 0, maxallows = 0;
    QString fflag = QStringLiteral("P");       // "C" by company, "Y" by grade, "P" percentage
    QString allcompany = QStringLiteral("N"), dedsal = QStringLiteral("N"), hardship = QStringLiteral("N");
    QString cola = QStringLiteral("N");
    int colallow = 0, colanec = 0, colaunion = 0;
    QString nstflag = QStringLiteral("N");     // "N" ZWG, "Y" US$, "B" both; an empty flag reads "N"
    QString usenecrates = QStringLiteral("N");
    QString useminwage = QStringLiteral("Y");   // "Y" minimum wage, "N" basic, "G" gross
    double unionpcent = 0, minnec = 0, minnssa = 0;
};

// The stored council of `code` (the table's row as it is), or false when there is none.
bool readCouncil(const QString& code, CouncilValues& out);

// The checks of a save: "" when it may go on, else the message.
QString councilSaveRefusal(const CouncilValues& council);

// Writes the council (edited or inserted; `mustBeNew` refuses a code another station took) and
// marks the period's pay not generated (p7flag87 "N"), inside the caller's transaction.
void writeCouncil(const CouncilValues& council, bool mustBeNew);

// The refusal of a council's delete while employees (M1NEC), pay points (P1NEC) or companies
// (C2NEC) name it, else "".
QString councilInUse(const QString& code);

} // namespace qv
