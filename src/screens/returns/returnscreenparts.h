#pragma once
// Pieces the return screens share: their boxes, buttons and captioned rows, the pay-point and
// employee range boxes, the status and pay-point boxes, the number of pay updates of a tax year, a
// step whose failure is shown, and the output of a filled layout (preview, PDF file or spreadsheet
// file).
#include "db/dberror.h"
#include "platform/dialogs.h"
#include "reports/engine/reportlayout.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QGridLayout;
class QLabel;
class QTableWidget;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qv::retscr {

// Rows of a screen's form: a caption and one or two boxes per row.
class FormRows {
public:
    explicit FormRows(QWidget* owner);
    // A row; its caption is named `labelName` when one is given.
    QLabel* line(const QString& caption, QWidget* a, QWidget* b = nullptr, const char* labelName = nullptr);
    QGridLayout* grid;

private:
    QWidget* owner_;
    int row_ = 0;
};

// The heading of the fund-file screens, made in this order (the tab order), read-only, as the
// first rows of `rows`: the company, its status boxes and pay date, the year viewed with its
// period range, and the file's name and folder. Each box goes into the screen's own member.
struct FileHeading {
    QLineEdit **company, **companyName, **taxYear, **updates, **period, **daysLeft, **payDate;
    QLineEdit **year, **fromPeriod, **fromDate, **toPeriod, **toDate, **fileName, **folder;
};
void makeFileHeading(QWidget* screen, FormRows& rows, const FileHeading& into);

// The pay-point and employee range boxes, read-only, made in this order (the tab order):
// edtfromppt, edtfrompptdesc, edttoppt, edttopptdesc, edtfrommanno, edtfromname, edttomanno,
// edttoname. Each box goes into the screen's own member.
struct PayPointRange {
    QLineEdit **fromPpt, **fromPptDesc, **toPpt, **toPptDesc, **fromEmployee, **fromName, **toEmployee, **toName;
};
void makePayPointRange(QWidget* screen, const PayPointRange& into);

// Runs a step of a screen; a failure is shown as an error and gives false.
template <class F>
bool guarded(F&& work)
{
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        dialogs().error(failureCause(e));
        return false;
    }
}

// The pay-point range in its boxes: all pay points (the range prepared, `choose` false) or the
// range dialog's choice (`choose` true).
void showPayPoints(QLineEdit* from, QLineEdit* to, QLineEdit* fromDesc, QLineEdit* toDesc, bool choose);

// The period range boxes of a range return and the report engine's dialogs behind them.
struct RangeBoxes {
    QLineEdit* year = nullptr;
    QLineEdit *fromPeriod = nullptr, *toPeriod = nullptr, *fromDate = nullptr, *toDate = nullptr;
};
RangeBoxes rangeBoxes(QLineEdit* year, QLineEdit* from, QLineEdit* to, QLineEdit* fromDate, QLineEdit* toDate);
// Shows the context's range (fromperiod, toperiod and their pay days) in the boxes.
void showRange(const RangeBoxes& b);
// The year chooser: the report engine's "Pay Period Range" dialog choosing a tax year; the range
// becomes the periods updated in that year (1 to the last; 0 to 0 when none) and is shown. Returns
// false when nothing was chosen or the dialog is not available (said so).
bool chooseYear(const RangeBoxes& b);
// The "Pay Period Range" dialog for the "from" (`to` false) or the "to" end of the range shown,
// in the year shown; the chosen range is shown. False when nothing was chosen.
bool chooseRange(const RangeBoxes& b, bool to);

// The council grid (dbgnec): one row per council of QVNEC in code order, columns "NEC Code" and
// "Description"; a click on a cell of a row chooses that row's council (councilAt).
QTableWidget* councilGrid(QWidget* parent);
void loadCouncils(QTableWidget* grid);
QString councilAt(const QTableWidget* grid, int row);
// Puts the grid's cursor on a council's row (none when it is not listed).
void selectCouncil(QTableWidget* grid, const QString& code);

// The periods updated in a tax year of the company (the last updated period; 0 when none).
int updatesOfYear(const QString& comp, int year);

// Sends a filled layout out: printmode "P" previews `printed`, "S" sends it straight to the
// printer (the Print key), "F" writes it as the PDF file
// <pdffolder>/<baseName>.pdf, "E" writes `sheet` as <csvfolder>/<baseName>.<outfileext> (csv, or xls
// when p7flag109 is "Y"). A failure is shown; `file` gets the file written.
bool sendLayout(const QString& printmode, rep::Layout& printed, rep::Layout* sheet, const QString& baseName,
                QString* file = nullptr);

} // namespace qv::retscr
