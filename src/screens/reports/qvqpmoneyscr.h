#pragma once
#include <array>
// "Master File Reports" (Tqvqpmoney): the listings of the employee master file, one option at a
// time, narrowed by a selection, the staff scope, the options' own choices and the pay-point and
// employee ranges; the run and the layouts are reports/masterfile/masterfilereports.h. Options 5 and 11 are
// hidden. The option in force at start is 4 ("Dates Report") with "All Staff".
//
// "New Employees" shows the period boxes (a click opens the period-range dialog); the year box of
// "Terminated Employees" of a year opens it on the year. The choice boxes step to their next item
// on a double click and turn a text not in their list into their default when they lose the
// focus; the "To" and year boxes take digits only ("Non Numeric Field"); leaving a number box keeps
// from not above to. The sort box offers the company's print orders by pay point and keeps the
// chosen one as its print order; the payment-method box opens on the company's default method and
// comes up on "All" with the options that show it.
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
    ~Tqvqpmoney() override;

    void optionClick(int option);
    void cmbselectChange();
    void cmballChange();
    void cmbflagChange();
    void btnoptionsClick();
    void edtscryearClick();
    void periodBoxClick(bool from);
    void edtfromExit();
    void edttoExit();
    // The sort box: the print orders by pay point; the chosen one orders the listed work rows and
    // its letter is kept as the company's print order (q1flag16).
    void cmbsortChange();
    void cmbsortDblClick();
    // A double click on a choice box: its next item (the month box back to "All" after "Dec").
    void boxDblClick(QComboBox* box);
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
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void arrangePanel();
    QString scopeLetter() const;
    // The period range of the viewed year: its last pay update (period 1 dated today when none).
    void refreshRange();
    void showPeriods();
    // A choice box's text made one of its items (else its default), then its handler.
    void settleBox(QComboBox* box);
    void boxChanged(QComboBox* box);
    // The print orders back in the shared order list (another box may have used it since).
    void printOrders();

    int option_ = 4;
    bool optionsShown_ = true;
    std::map<int, QRadioButton*> buttons_;
    QGroupBox* rdgsetup = nullptr;
    QComboBox *cmbselect, *cmball, *cmbflag, *cmbmonth, *cmbetype, *cmbpmethod, *cmbnstpmethod, *cmbsex, *cmbsalary, *cmblastpd, *cmbnet;
    QLineEdit *edtfrom = nullptr, *edtto = nullptr, *edtscryear = nullptr;
    QComboBox* absentBox;   // "Print Absent"
    QComboBox* cmbskilled;
    QLabel* lblskilled;
    QLabel *lblchoice, *lblpmethod, *lblnstpmethod, *lblsalary, *lblselect, *lblabsent;
    QPushButton* btnoptions;
    QLineEdit *edtfromperiod = nullptr, *edttoperiod = nullptr, *edtfromdate = nullptr, *edttodate = nullptr;
    QLabel *lblfromperiod = nullptr, *lbltoperiod = nullptr, *lblsort = nullptr;
    QComboBox* cmbsort = nullptr;
    // Never shown: the order the alphabetic master file's heading names, set to the order its rows
    // are read in when it runs.
    QComboBox* cmborder = nullptr;
    QLabel* lblorder = nullptr;
    struct Choice {
        QStringList items;
        QString fallback;
    };
    std::map<QComboBox*, Choice> choices_;
    QString nameText_ = QStringLiteral("All Staff");   // the file name's last word: the selection, or the month chosen after it

    // The shared list and sort settings, the pay-master index and the employee's US$ payment
    // method as the screen found them: the screen's boxes use them and they are given back when
    // it closes, so the next screen starts from its own.
    struct KeptSortState {
        QString listtype, sortcode, sorttablename, pmethodall, payMasterIndex, m1nstpmethod;
        std::array<QString, 101> choicelist{}, indexlist{};
        int choiceno = 0, listcount = 0, choicecount = 0;
    } kept_;
};

void installMasterFileScreen();   // registers Tqvqpmoney

} // namespace qv
