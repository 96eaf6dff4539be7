// The workbench's updates: the version check (by itself a while after start, or when asked),
// the "发现新版本" window, the verified download and launch of the installer, and the changelog
// window. Everything runs on the interface thread without waiting: the network is Qt's
// asynchronous one, and only the signature check, which reads the whole installer, runs on a
// worker. Checks are independent of each other; two may run, and two windows may be open, at
// once. The windows are children of the main window, modal over it.
//
// The path: check -> "发现新版本" -> "立即更新" -> progress window -> download -> signature
// check -> launch -> the workbench ends. A failure of an automatic check shows nothing; every
// other failure shows its box and leaves the workbench as it was, and no installer that failed
// its check is started or kept.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <variant>

#include "update/settings.h"
#include "update/update_document.h"

class QFile;
class QTimer;
class QUrl;
class QWidget;

namespace vok::update {

class ProgressWindow;
class Transport;

class Updates : public QObject {
    Q_OBJECT
  public:
    static constexpr int AUTOMATIC_CHECK_DELAY_MS = 5000;

    // Updates for the workbench shown by `window`, with the built-in settings and the
    // environment's overrides.
    explicit Updates(QWidget& window, UpdateSettings settings = settings_from_environment());
    ~Updates() override;

    // Asks the endpoint for the newest version; returns at once. A manual check says when
    // there is nothing new or the check failed; the automatic one keeps quiet then.
    void check_for_update(bool manual = false);
    // The automatic check, AUTOMATIC_CHECK_DELAY_MS from now.
    void schedule_automatic_check();
    void show_changelog();

    // The "发现新版本" window for `document`.
    void _show_update_available(const UpdateDocument& document);
    // Downloads the installer at `setup_url` with a progress window, then checks and starts it.
    void _start_update(const QString& setup_url);

    QTimer* automatic_check_timer() const { return automatic_check_; }
    Transport& transport() const { return *transport_; }
    const UpdateSettings& settings() const { return settings_; }
    void set_settings(UpdateSettings settings) { settings_ = std::move(settings); }
    // What ends the workbench once the installer runs; by default the window closes and the
    // event loop ends with status 0.
    void set_end_workbench(std::function<void()> end) { end_workbench_ = std::move(end); }

  signals:
    // A check's answer has been shown, or, for an automatic check with nothing new, not.
    void check_done();

  private:
    void show_check_result(bool manual,
                           const std::variant<UpdateDocument, QString>& document_or_error);
    void _show_download_progress(std::unique_ptr<QFile> file, const QUrl& address);
    void _launch_update(const QString& file, const QUrl& address);
    void refuse_installer(const QString& file, const QString& detail);

    QWidget& window_;
    UpdateSettings settings_;
    Transport* transport_;
    QTimer* automatic_check_;
    std::function<void()> end_workbench_;
    // Downloaded installers still being checked; removed should the workbench close first.
    QStringList unchecked_;
};

}  // namespace vok::update
