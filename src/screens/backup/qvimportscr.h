/*
 * Declares a dialog whose handlers are ordinary public methods, connected to the widgets in
 * buildForm. They fill the fields, pass the choices to the period-table routines and show
 * progress.
 */
#pragma once
// "Import Tables": one period's table files (or master-table files into pay point 50) read into the
// current company, and "Justify Columns" (backup/periodtables.h).
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace qv {

class DirectoryList;
class ScreenKeys;

class Tqvimport : public QDialog {
    Q_OBJECT
public:
    explicit Tqvimport(QWidget* parent = nullptr);

    void FormActivate();
    void directtoChange();
    void edtfromperiodClick();
    void edtscryearClick();
    void cmbytdChange();
    void cmbytdDblClick();
    void btnjustifycolumnsClick();
    void imgimportClick();
    void imgexitClick();
    // Shared by both long jobs; position counts towards total, and a total below 1 is treated as
    // 1.
    void ProgressBarEventHandler(int position, int total);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildForm();
    void fillFiles();

    // Turns true on the first show and is not reset, so FormActivate's defaults load once per
    // dialog object.
    bool activated_ = false;
    ScreenKeys* keys_ = nullptr;

public:
    QLineEdit *edtcompany, *edtcompanyname, *edtfromperiod, *edtscryear, *edtdirectto, *edtfolder;
    QComboBox* cmbytd;
    DirectoryList* directto;
    QListWidget* flbcurrent;
    QLabel* lbljustify;
    QProgressBar* gaugeImportProgress;
    QPushButton *btnjustifycolumns, *imgimport, *imgexit;
};

} // namespace qv
