#pragma once

#include "core/Services.h"

namespace tarvio::ui {

/// Ends the program through the event loop. The request is marked first: code
/// that runs before the loop starts sees services::exitRequested() and returns.
class QtExitService : public ExitService {
public:
    void exitProgram(int code) override;
};

} // namespace tarvio::ui
