#pragma once
// What a run wrote and where. A report or payslip written to a file says so once, naming the
// file: "PDF file written: " or "Spreadsheet file written: " and its path. A run that writes files
// as one of its steps (the control totals of a pay generation, a payslip a file) holds the notices
// with an OutputNoticeHold: the files are then collected for the run to name in its own closing
// message, and nothing is said for them where they are written. A failed write says only its
// failure; nothing after it says the file was made.
#include <QString>
#include <QStringList>

namespace qv {

QString writtenNotice(const QString& path, bool sheet);
// Says the file was written, or hands it to the innermost hold.
void reportFileWritten(const QString& path, bool sheet);

class OutputNoticeHold {
public:
    OutputNoticeHold();
    ~OutputNoticeHold();
    OutputNoticeHold(const OutputNoticeHold&) = delete;
    OutputNoticeHold& operator=(const OutputNoticeHold&) = delete;
    // The files written while this hold was the innermost one, in the order written.
    const QStringList& files() const { return files_; }
    void collect(const QString& path) { files_ << path; }

private:
    OutputNoticeHold* outer_ = nullptr;
    QStringList files_;
};

} // namespace qv
