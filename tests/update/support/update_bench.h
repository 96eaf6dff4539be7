// What an update test works against: a main window with the workbench's updates, a test HTTPS
// server whose certificate only these updates trust, dialogs that are answered and recorded,
// and an end of the workbench that is only counted.
#pragma once

#include <QWidget>
#include <chrono>

#include "support/https_server.h"
#include "support/test_authority.h"
#include "ui/fake_dialogs.h"
#include "update/progress_window.h"
#include "update/transport.h"
#include "update/update_available_window.h"
#include "update/updates.h"

namespace vok::testing {

struct UpdateBench {
    explicit UpdateBench(const TestAuthority& authority, const QString& public_key = {})
        : server(authority),
          updates(new update::Updates(window, {server.url("/version.json"), public_key})) {
        updates->transport().trust_also({authority.certificate()});
        updates->transport().set_time_outs(std::chrono::seconds(5), std::chrono::seconds(5));
        updates->set_end_workbench([this] { ++ended; });
    }

    update::UpdateAvailableWindow* offer() const {
        return window.findChild<update::UpdateAvailableWindow*>();
    }
    update::ProgressWindow* progress() const { return window.findChild<update::ProgressWindow*>(); }

    HttpsServer server;
    FakeDialogs dialogs;
    QWidget window;
    update::Updates* updates;  // the window's
    int ended = 0;
};

}  // namespace vok::testing
