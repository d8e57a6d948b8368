#pragma once
// "Backup Database": a verified zip backup of the company's database into a folder the operator
// picks (never the working folder), the files of that folder, the sizes of the backup files there,
// and new sub-folders; with the cloud beta joined, the upload of a listed file to the cloud service
// on a worker thread (one at a time; closing the screen cancels it and waits for the chunk under
// way). The menu opens it with the company's connections closed.
#include <QDialog>
#include <memory>

class QLabel;
class QProgressBar;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace qv {

class DirectoryList;
class DriveBox;
class ScreenKeys;
class TProgressTHread;

class Tqvbacke : public QDialog {
public:
    explicit Tqvbacke(QWidget* parent = nullptr);
    ~Tqvbacke() override;

    void FormActivate();
    void directtooldDblClick();
    // The zip backup, from the button and from F9 alike (both check the folder first).
    void btnzipClick();
    void btnsizeClick();
    void btncreateExit();
    void edtnewfolderExit();
    void edtfileEnter();
    void edtfileClick();
    void edtfileExit();
    void btnexitClick() { reject(); }
    // The zip routine of the screen: a24newzip, then the screen closes when a backup was made.
    bool a24newzip();
    // a41FillListView
    void a41FillListView(const QString& folder);
    // The cloud upload of the selected row, its Cancel, and the worker's progress.
    void btnUploadClick();
    void btnCancelUploadClick();
    void ProgressBarEventHandler(int position, const QString& message, int total);
    bool uploadRunning() const;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void setBusy(bool busy);
    void hideNewFolder();
    void showUploadDisplay(bool show);
    void endUpload();
    QString zipNameIn(const QString& folder) const;

    QLineEdit *edtcompany, *edtcompanyname, *edtdirectto, *edtfile, *edtfilename, *edtnewfolder;
    QLabel *lblversion, *Label7, *lblwait;
    DriveBox* drvto;
    DirectoryList* directto;
    QTreeWidget* ListView1;
    QPushButton *btnzip, *btnsize, *btncreate, *btnexit;
    QToolButton *imgexit, *btnUpload;
    QProgressBar* gaugeUploadProgress;
    QLabel *UploadLabel, *CloudFileName, *showCloudFileName, *CloudBackupSize, *showCloudBackupSize, *CloudSavePath,
        *showCloudSavePath;
    QPushButton* btnCancelUpload;
    std::unique_ptr<TProgressTHread> upload_;
    ScreenKeys* keys;
    bool activated_ = false;
    QString prefixOnEntry_;
};

} // namespace qv
