#pragma once
// "Import YTD Totals" (Tqvinbfwd): the settings of the year-to-date import (input/ytdimport.h),
// the file chosen by a click in the folder's list of CSV files, and the run after the question. A
// committed run closes the screen; a refused file or a failed run is shown and the screen stays
// usable for the next file. Closing it, with or without a run, marks the pay not generated.
#include "common/text.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace qv {

class Tqvinbfwd : public QDialog {
    Q_OBJECT
public:
    explicit Tqvinbfwd(QWidget* parent = nullptr);

    void flbcurrentClick(int row);   // a click on a file of the list
    void btnreadClick();             // "Read Excel File (F9)": confirmimport
    void edtfolderClick();
    QString inputPath() const { return path_; }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;   // every closing, with or without a run: closeimporttables
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormActivate();
    void showdefaultfile();
    void fillFiles();
    void closeimporttables();
    void showprogressfields();   // the line posted last, into the run's boxes

    struct Shown {
        QString number, name;
        int read = 0;
    } last_;

    bool activated_ = false, chosen_ = false, closed_ = false;
    bool imported_ = false;   // an import was committed
    QString folder_, path_;

public:
    QLineEdit *edtcompany, *edtcompanyname, *edttaxyear, *edtupdates, *edtperiod, *edtpdaysleft;
    QLineEdit *edtlines, *edtfilename, *edtfolder;
    QComboBox *cmbppt, *cmbtran;
    QListWidget* flbcurrent;
    QLabel* lblmodified;
    QProgressBar* gaugeimport;   // shown during a run
    QWidget* pnlprogress;        // "Employee Number", "Name" and "Records Read", shown during a run
    QLineEdit *edtnumber, *edtname, *edtread;
    QPushButton *btnread, *btnexit;
    QToolButton* imgexit;
};

void installYtdImportScreen();

inline const QString kDoubleClickFile = QStringLiteral("Please Double Click on the Relevant File to be Imported");
// kHighlightValidFile and kFileDoesNotExist are the ones of common/text.h.

} // namespace qv
