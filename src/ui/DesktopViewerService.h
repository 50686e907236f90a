#pragma once

#include "core/Services.h"

namespace tarvio::ui {

/// Opens a finished file: the given program with the file as its one argument
/// (started directly, never through a shell), or the desktop's default viewer.
/// A configured program that does not start (a path of another machine) falls
/// back to the default viewer, so the user still sees the file.
class DesktopViewerService : public ViewerService {
public:
    bool open(const QString& file, const QString& program) override;
};

} // namespace tarvio::ui
