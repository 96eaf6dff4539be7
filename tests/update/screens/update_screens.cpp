// Takes the update windows' pictures for docs/ as a user sees them: the real workbench on the
// screen named by DISPLAY (a virtual one, see scripts/screenshots), its updates pointed at a
// local HTTPS server whose certificate only they trust. It shows, one after the other, the
// "发现新版本" window of a check, the progress window of a download that stalls halfway, and
// the changelog window, and grabs the whole screen at each.
//
//     vok_update_screens OUTPUT_FOLDER
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "app/startup.h"
#include "app/vok_editor.h"
#include "support/https_server.h"
#include "support/signing.h"
#include "support/test_authority.h"
#include "ui/fonts.h"
#include "update/changelog_window.h"
#include "update/installer_download.h"
#include "update/progress_window.h"
#include "update/transport.h"
#include "update/update_available_window.h"
#include "update/updates.h"

namespace {

using vok::testing::Response;

constexpr int SETTLE_MS = 1500;  // a window is drawn and the welcome run is over
constexpr qint64 CHUNK = vok::update::InstallerDownload::CHUNK_BYTES;

const QByteArray NOTES =
    "新增：舞台上的按钮可以换成图片，支持常见的图片格式；\\n"
    "新增：/len/ 与 /str/ 命令族；\\n"
    "修复：运行时报错显示真实行号；\\n"
    "改进：更新前先核对安装程序的签名。";

bool grab(const QString& path) {
    const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

// One picture: once `ready` holds and the screen has settled, `act` takes it (and moves on to
// the next state); false when it failed.
struct Step {
    std::function<bool()> ready;
    std::function<bool()> act;
};

// Runs the steps in order, polling for each one's state; ends the event loop with 0 after the
// last, with 1 when a step fails or its state never comes.
void run_steps(std::shared_ptr<std::vector<Step>> steps, std::size_t at = 0, int tries = 100) {
    if (at == steps->size()) return QCoreApplication::exit(0);
    QTimer::singleShot(100, [steps, at, tries] {
        if (!(*steps)[at].ready()) {
            if (tries > 0) return run_steps(steps, at, tries - 1);
            std::printf("step %zu: the screen did not come as expected\n", at + 1);
            return QCoreApplication::exit(1);
        }
        QTimer::singleShot(SETTLE_MS, [steps, at] {
            if (!(*steps)[at].act()) return QCoreApplication::exit(1);
            run_steps(steps, at + 1);
        });
    });
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vok::app::load_chinese_translations();
    QApplication::setFont(vok::ui::ui_font(9));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
    QTemporaryDir temporary;  // where the stalled download writes
    qputenv("TMPDIR", temporary.path().toLocal8Bit());

    vok::testing::TestAuthority authority;
    if (!authority.valid()) return 1;
    vok::testing::HttpsServer server(authority);
    server.route("/version.json",
                 Response::ok(R"({"version": "1.2", "changelog": ")" + NOTES +
                              R"(", "setup_url": ")" + server.url("/setup.exe").toUtf8() + "\"}"));
    Response half = Response::ok(QByteArray(CHUNK, 'x'));
    half.claimed_length = 2 * CHUNK;
    server.route("/setup.exe", half);

    vok::app::VOKEditor window;
    vok::update::Updates& updates = *window.updates();
    updates.transport().trust_also({authority.certificate()});
    updates.set_settings(
        {server.url("/version.json"), vok::testing::SigningKeys::make().public_base64()});
    window.run();
    updates.automatic_check_timer()->stop();  // one offer on the picture, the one asked for

    auto offer = [&] { return window.findChild<vok::update::UpdateAvailableWindow*>(); };
    auto progress = [&] { return window.findChild<vok::update::ProgressWindow*>(); };
    auto changelog = [&] { return window.findChild<vok::update::ChangelogWindow*>(); };
    auto steps = std::make_shared<std::vector<Step>>(std::vector<Step>{
        {[] { return true; },  // the welcome run is over
         [&] {
             updates.check_for_update(true);
             return true;
         }},
        {[&] { return offer() != nullptr; },
         [&] {
             if (!grab(out + "/update-available.png")) return false;
             offer()->update_button()->click();
             return true;
         }},
        {[&] { return progress() && progress()->status()->text().endsWith("50%"); },
         [&] {
             if (!grab(out + "/update-progress.png")) return false;
             progress()->close();
             updates.show_changelog();
             return true;
         }},
        {[&] { return changelog() != nullptr; }, [&] { return grab(out + "/changelog.png"); }},
    });
    run_steps(steps);
    return QApplication::exec();
}
