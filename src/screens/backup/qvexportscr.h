#pragma once
// "Export": the period tables of the current company for one pay period or a range of a tax year,
// written as one file per table and period into the chosen folder (backup/periodtables.h).
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qv {

class DirectoryList;
class ScreenKeys;

class Tqvexport : public QDialog {
    Q_OBJECT
public:
    explicit Tqvexport(QWidget* parent = nullptr);

    void FormActivate();
    void directtoDblClick();
    void flbcurrentClick();
    void edtfromperiodClick();
    void edttoperiodClick();
    void edtscryearClick();
    void cmbslowChange();
    void cmbslowDblClick();
    void btncreateClick();
    void edtnewfolderExit();
    void imgexportClick();
    void imgexitClick();

    QStringList lastWritten() const { return lastWritten_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildForm();
    void showRange();
    void proposeName();
    void fillFiles();

    bool activated_ = false;
    QStringList lastWritten_;
    ScreenKeys* keys_ = nullptr;

public:
    QLineEdit *edtcompany, *edtcompanyname, *edtfromperiod, *edtfromdate, *edttoperiod, *edttodate, *edtscryear;
    QLineEdit *edtdirectto, *edtfilename, *edtnewfolder, *edtmodified;
    QLabel *lbltoperiod;
    QComboBox* cmbslow;
    DirectoryList* directto;
    QListWidget* flbcurrent;
    QPushButton *btncreate, *imgexport, *imgexit;
};

} // namespace qv
