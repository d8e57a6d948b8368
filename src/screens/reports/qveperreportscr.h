#pragma once
// The Common Reports screen: the one parameter screen of the numbered common reports. The menu
// item sets the report number and scope; the screen shows the report's name, the period and
// pay-point ranges, the output file name and folders and the option boxes of the report, keeps
// the request in step with them, and starts the run (reports/commonrun.h) in the chosen output
// mode.
#include "reports/commonrun.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class Tqveperreport : public QDialog {
    Q_OBJECT
public:
    explicit Tqveperreport(QWidget* parent = nullptr);

    // The run in the current output mode (the month-end set calls it directly).
    bool b00stdpreview();

    void imgpreviewClick();
    void imgpdfClick();
    void btncorrectClick();   // report 52 "Sum up Control Totals": the stored totals corrected
    void btnexitClick();
    void btnoptionsClick();
    void cmbreportChange();

    // The code and range boxes: the specific box opens the council or medical-aid grid, the code
    // panel shows the code of a code report with the grid to pick it from, the staff and range
    // boxes decide which period boxes are shown and which periods the run covers.
    void cmbnecChange();
    void cmbnecDblClick();
    void cmballChange();
    void cmballDblClick();
    void cmbrangeChange();
    void cmbrangeDblClick();
    void dbgmedaidCellClick(int row);
    void dbgnecCellClick(int row);
    void codeGridCellClick(QTableWidget* grid, int row);
    void edtcodeClick();
    void edtfromperiodClick();
    void edttoperiodClick();
    void edtfrompptClick();
    void edttopptClick();

    QLineEdit *edtcompany, *edtcompanyname, *edttaxyear, *edtperiod, *edtpaydate, *edtrepno, *edtrepname;
    QLineEdit *edtscryear, *edtfromperiod, *edttoperiod, *edtfromppt, *edttoppt, *edtfilename, *edtfolder, *edtpfolder;
    QLineEdit *edtcode, *edtdesc, *edtfromdate, *edttodate;
    QLabel *lblfromperiod, *lbltoperiod, *lblyear;
    QTableWidget *dbgnec, *dbgmedaid, *dbgallow, *dbgdedn, *dbgytdallow, *dbgytddedn, *dbgacontrol, *dbgdcontrol;
    QComboBox* cmbreport;
    QLabel *lblpast, *lblwait, *lblallded;
    QToolButton *imgpreview, *imgpdf, *imgexit;
    QPushButton *btnoptions, *btncorrect;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void namesetup();          // report name, list, options, code panel, file name
    void optionsetup();        // the option boxes by the option rules
    void filename();           // the output file name from the request and the boxes
    CommonRunBoxes boxes() const;
    bool confirmAndRun(const QString& printmode, const QString& question);
    void specificpanel();
    void codepanel();
    void periodboxes();
    void rangerules();
    void necchoice();
    void medaidchoice();
    void pickperiodrange();
    void pickpptrange();
    void showrange();
    void fillCodeGrid(QTableWidget* grid);
    QString boxText(const char* name) const;
    static int findRow(const QTableWidget* g, const QString& code);

    QComboBox* box(const QString& name) const;
    bool optionsshown_ = true;
    bool runbusy_ = false;
    bool filling_ = false;
    QString chosennec_, chosenmedaid_;   // the council and society of the specific box
};

} // namespace qv
