#pragma once

#include "core/Services.h"

namespace tarvio::ui {

/// The file dialogs on QFileDialog: the full path chosen, empty when cancelled.
class FileDialogService : public tarvio::FileDialogService {
public:
    QString openFile(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& caption, const QString& suggested, const QString& filter) override;
};

} // namespace tarvio::ui
