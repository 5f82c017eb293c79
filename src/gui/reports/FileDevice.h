#pragma once

#include "reports/ReportFile.h"

#include <QIODevice>

namespace vardo::gui {

// A write-only QIODevice over an export file, so that Qt's writers (PDF, pictures) write beside the name
// and the file is renamed into place only when it is whole.
class FileDevice : public QIODevice {
public:
    explicit FileDevice(ReportFile& file) : file_(file) { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        return file_.write(std::string_view(data, static_cast<std::size_t>(size))) ? size : -1;
    }

private:
    ReportFile& file_;
};

} // namespace vardo::gui
