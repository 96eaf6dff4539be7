#include "update/updates.h"

#include <QFile>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "ui/dialogs.h"
#include "update/changelog_window.h"
#include "update/installer_download.h"
#include "update/installer_file.h"
#include "update/installer_launch.h"
#include "update/installer_trust.h"
#include "update/messages.h"
#include "update/progress_window.h"
#include "update/transport.h"
#include "update/update_available_window.h"
#include "update/update_check.h"
#include "update/version.h"

namespace vok::update {

Updates::Updates(QWidget& window, UpdateSettings settings)
    : QObject(&window),
      window_(window),
      settings_(std::move(settings)),
      transport_(new Transport(this)),
      automatic_check_(new QTimer(this)) {
    automatic_check_->setSingleShot(true);
    automatic_check_->setInterval(AUTOMATIC_CHECK_DELAY_MS);
    connect(automatic_check_, &QTimer::timeout, this, [this] { check_for_update(false); });
    end_workbench_ = [this] { close_workbench(window_); };
}

Updates::~Updates() {
    for (const QString& file : unchecked_)
        QFile::remove(file);
}

void Updates::schedule_automatic_check() {
    automatic_check_->start();
}

void Updates::check_for_update(bool manual) {
    fetch_update_document(*transport_, settings_.update_url, this,
                          [this, manual](std::variant<UpdateDocument, QString> answer) {
                              show_check_result(manual, answer);
                              emit check_done();
                          });
}

void Updates::show_check_result(bool manual,
                                const std::variant<UpdateDocument, QString>& document_or_error) {
    if (auto* document = std::get_if<UpdateDocument>(&document_or_error)) {
        if (is_newer(document->compared_version(), running_version()))
            return _show_update_available(*document);
        if (manual)
            ui::dialogs().show_info(&window_, messages::CHECK_TITLE,
                                    messages::UP_TO_DATE.arg(running_version()));
        return;
    }
    if (manual)
        ui::dialogs().show_error(&window_, messages::CHECK_FAILED_TITLE,
                                 messages::CHECK_FAILED.arg(std::get<QString>(document_or_error)));
}

void Updates::_show_update_available(const UpdateDocument& document) {
    auto* offer = new UpdateAvailableWindow(document, &window_);
    connect(offer, &UpdateAvailableWindow::update_requested, this, &Updates::_start_update);
    offer->show();
}

void Updates::_start_update(const QString& setup_url) {
    auto fail = [this](const QString& text) {
        ui::dialogs().show_error(&window_, messages::FAILED_TITLE, text);
    };
    if (setup_url.isEmpty()) return fail(messages::NO_SETUP_URL);
    if (auto refusal = refused_address(setup_url, messages::SETUP_NOT_HTTPS))
        return fail(messages::DOWNLOAD_FAILED.arg(*refusal));
    if (auto untrusted = trust_unavailable(settings_)) return fail(*untrusted);
    auto created = create_installer_file();
    if (auto* error = std::get_if<QString>(&created))
        return fail(messages::DOWNLOAD_FAILED.arg(*error));
    _show_download_progress(std::move(std::get<std::unique_ptr<QFile>>(created)), QUrl(setup_url));
}

void Updates::_show_download_progress(std::unique_ptr<QFile> file, const QUrl& address) {
    auto* progress = new ProgressWindow(&window_);
    auto* download = new InstallerDownload(*transport_, address, std::move(file), this);
    // Shown while the window is open; dropped once it is closed.
    connect(download, &InstallerDownload::size_known, progress, &ProgressWindow::show_size_known);
    connect(download, &InstallerDownload::progressed, progress, &ProgressWindow::show_percent);
    connect(download, &InstallerDownload::completed, this,
            [this, download, address](const QString& path) {
                download->deleteLater();
                _launch_update(path, address);
            });
    connect(download, &InstallerDownload::failed, this,
            [this, download, progress = QPointer<ProgressWindow>(progress)](const QString& error) {
                download->deleteLater();
                if (progress) progress->close();
                ui::dialogs().show_error(&window_, messages::FAILED_TITLE,
                                         messages::DOWNLOAD_FAILED.arg(error));
            });
    progress->show();
}

void Updates::_launch_update(const QString& file, const QUrl& address) {
    unchecked_ << file;
    check_installer(file, address, settings_, *transport_, this,
                    [this, file](std::optional<QString> refusal) {
                        unchecked_.removeAll(file);
                        if (refusal) return refuse_installer(file, *refusal);
                        if (auto failure = launch_installer(file, _install_dir())) {
                            QFile::remove(file);
                            return ui::dialogs().show_error(&window_, messages::FAILED_TITLE,
                                                            messages::LAUNCH_FAILED.arg(*failure));
                        }
                        end_workbench_();
                    });
}

void Updates::refuse_installer(const QString& file, const QString& detail) {
    QFile::remove(file);
    ui::dialogs().show_error(&window_, messages::FAILED_TITLE, detail);
}

void Updates::show_changelog() {
    (new ChangelogWindow(&window_))->present();
}

}  // namespace vok::update
