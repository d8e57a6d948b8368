#pragma once
// "Preview User Defined CSV Files" (layout form Tqvexcsv): the comma-separated outputs of the user
// report runner over the work rows it marked (QVPMASTER P5FMEDAID "Y" of this company, pay point
// then number): the spreadsheet of a definition (QuickRep1: per column the amount P5AMTn, shown
// only when not 0, or the text P5FIELDn, columns 1 to 15, then the company's count and sums), the
// blank import file (QuickRep2: the column codes over
// the headings, the texts of the work rows) and the personnel extract of user report 33
// (QuickRep3). Every output is the CSV file vars().outfilepath; after it printmode is "E".
#include "reports/engine/engineframe.h"

#include <QString>
#include <array>
#include <memory>

namespace qv {

// The definition's columns 1 to 15 (the spreadsheet has them all; the blank import file the first
// eight, the texts the work rows keep).
constexpr int kUserCsvColumns = 15;
struct UserCsvDef {
    int reportno = 0;                                // the definition's number (10 and 33 have layouts of their own)
    QString name;                                    // the report name
    std::array<QString, kUserCsvColumns> heads;      // column headings
    std::array<QString, kUserCsvColumns> kinds;      // "A" an amount column, anything else a text column
    std::array<int, kUserCsvColumns> codes{};        // column codes (the blank file's first title row)
    // A text column beyond the eighth has no work-row text: the spreadsheet reads its field from
    // the employee's own table (QVMASTER, QVDATES or QVPERSONAL; a field of the catalogue).
    std::array<QString, kUserCsvColumns> sources;
};

class UserCsvForm : public LayoutForm {
public:
    UserCsvForm();
    void open(const UserCsvDef& def = {});   // reads the marked work rows
    // Rows of userCsvFields() made elsewhere instead (a direct run's employees).
    void openRows(std::unique_ptr<rep::MemoryRows> rows);

private:
    std::unique_ptr<rep::MemoryRows> rows_;
};

// The preparer: sets the layouts up for the definition and ctx().printmode ("E" the definition's
// spreadsheet, "I" the blank import file; report 33 its extract) and writes the file. True when
// it was written.
bool prepusercsv(UserCsvForm& form, const UserCsvDef& def);
// The opener: creates the form, reads the rows and runs the preparer.
bool previewusercsv(const UserCsvDef& def);
// The same over rows of userCsvFields() made by the caller.
bool previewusercsv(const UserCsvDef& def, std::unique_ptr<rep::MemoryRows> rows);
// The fields of a row of the layouts: the work row's, the pay point's description, the extract's
// master-file and date fields, and x9..x15 (the texts of columns 9 to 15).
QStringList userCsvFields();

} // namespace qv
