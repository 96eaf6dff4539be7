#include "audio/qt_music_device.h"

#include <QCoreApplication>
#include <QThread>

namespace vok::audio {

namespace {

MusicPlayer* player_on_interface_thread() {
    auto* player = new MusicPlayer;
    if (QCoreApplication* app = QCoreApplication::instance()) player->moveToThread(app->thread());
    return player;
}

}  // namespace

QtMusicDevice::QtMusicDevice() : player_(player_on_interface_thread()) {}

QtMusicDevice::~QtMusicDevice() {
    if (!player_) return;
    if (player_->thread() == QThread::currentThread())
        delete player_.data();
    else
        player_->deleteLater();
}

void QtMusicDevice::send(const QString& command) {
    const std::optional<MciCommand> parsed = parse_mci_command(command);
    QCoreApplication* app = QCoreApplication::instance();
    if (!parsed || !app) return;
    // Posted to the application, which outlives the player, so the post never races with the
    // player going; the player itself is looked at only on the interface thread.
    QMetaObject::invokeMethod(
        app,
        [player = player_, command = *parsed] {
            if (player) player->carry_out(command);
        },
        Qt::QueuedConnection);
}

}  // namespace vok::audio
