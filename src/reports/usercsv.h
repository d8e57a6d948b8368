#pragma once
// "Preview User Defined CSV Files" (layout form Tqvexcsv): the comma-separated outputs of the user
// report runner over the work rows it marked (QVPMASTER P5FMEDAID "Y" of this company, pay point
// then number): the spreadsheet of a definition (QuickRep1: per column the amount P5AMTn, shown
// only when not 0, or the text P5FIELDn), the blank import file (QuickRep2: the column codes over
// the headings, the texts of the work rows) and the personnel extract of user report 33
// (QuickRep3). Every output is the CSV file vars().outfilepath; after it printmode is "E".
#include "reports/engineframe.h"

#include <QString>
#include <array>
#include <memory>

namespace qv {

struct UserCsvDef {
    int reportno = 0;                  // the definition's number (10 and 33 have layouts of their own)
    QString name;                      // the report name
    std::array<QString, 8> heads;      // column headings
    std::array<QString, 8> kinds;      // "A" an amount column, anything else a text column
    std::array<int, 8> codes{};        // column codes (the blank file's first title row)
};

class UserCsvForm : public LayoutForm {
public:
    UserCsvForm();
    void open();   // reads the marked work rows

private:
    std::unique_ptr<rep::MemoryRows> rows_;
};

// The preparer: sets the layouts up for the definition and ctx().printmode ("E" the definition's
// spreadsheet, "I" the blank import file; report 33 its extract) and writes the file. True when
// it was written.
bool prepusercsv(UserCsvForm& form, const UserCsvDef& def);
// The opener: creates the form, reads the rows and runs the preparer.
bool previewusercsv(const UserCsvDef& def);

} // namespace qv
