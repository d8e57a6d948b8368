#pragma once
// "Master File Reports" (Tqvqpmoney): the listings of the employee master file, one option at a
// time, narrowed by a selection, the staff scope, the options' own choices and the pay-point and
// employee ranges; the run and the layouts are reports/masterfilereports.h. The buttons of the
// option whose layout is not built yet (26, the anniversaries) is disabled; 5 and
// 11 are hidden. The option in force at start is 4 ("Dates Report") with "All Staff".
//
// Keys: F5 preview, F10 PDF, F8 the spreadsheet (each after its question), F1 shows or hides the
// range and folder boxes, Enter the next control, Esc leaves.
#include "screens/reports/reportframescr.h"

#include <map>

class QGroupBox;
class QRadioButton;

namespace qv {

struct MasterFileRequest;

class Tqvqpmoney : public ReportFrameScreen {
    Q_OBJECT
public:
    explicit Tqvqpmoney(QWidget* parent = nullptr);

    void optionClick(int option);
    void cmbselectChange();
    void cmballChange();
    void cmbflagChange();
    void btnoptionsClick();
    // The request the boxes describe.
    MasterFileRequest request() const;
    int option() const { return option_; }

    QString question(const QString& printmode) const override;

protected:
    QString fileTitle() const override;
    void buildFileName() override;
    bool runReport() override;
    void activateOptions() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void arrangePanel();
    QString scopeLetter() const;

    int option_ = 4;
    bool optionsShown_ = true;
    std::map<int, QRadioButton*> buttons_;
    QGroupBox* rdgsetup = nullptr;
    QComboBox *cmbselect, *cmball, *cmbflag, *cmbmonth, *cmbetype, *cmbpmethod, *cmbnstpmethod, *cmbsex, *cmbsalary, *cmblastpd, *cmbnet;
    QLineEdit *edtfrom, *edtto, *edtscryear;
    QComboBox* absentBox;   // "Print Absent"
    QComboBox* cmbskilled;
    QLabel* lblskilled;
    QLabel *lblchoice, *lblpmethod, *lblnstpmethod, *lblsalary, *lblselect, *lblabsent;
    QPushButton* btnoptions;
};

void installMasterFileScreen();   // registers Tqvqpmoney

} // namespace qv
