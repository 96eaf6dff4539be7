// The Qt music device: how it reads the command strings, what its player does with them, that
// commands sent from a worker thread arrive in order, and that a sound really plays.
#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <thread>

#include "audio/mci_command.h"
#include "audio/music.h"
#include "audio/music_commands.h"
#include "audio/music_player.h"
#include "audio/qt_music_device.h"
#include "qt_suite.h"

using vok::MusicAction;
using vok::MusicCommand;
using vok::audio::MciCommand;
using vok::audio::MusicPlayer;
using vok::audio::QtMusicDevice;
using Kind = MciCommand::Kind;
using Parsed = std::optional<MciCommand>;

namespace {

void carry_out(MusicPlayer& player, const QStringList& commands) {
    for (const QString& text : commands) {
        const Parsed command = vok::audio::parse_mci_command(text);
        QVERIFY2(command, qPrintable(text));
        player.carry_out(*command);
    }
}

QString source_name(const MusicPlayer& player) {
    return player.media() ? player.media()->source().fileName() : QString();
}

// A sine tone made by sox; false when it could not be made.
bool make_tone(const QString& path, int seconds) {
    return QProcess::execute("sox", {"-q", "-n", "-r", "44100", "-c", "2", path, "synth",
                                     QString::number(seconds), "sine", "440"}) == 0;
}

}  // namespace

class QtMusic : public QObject {
    Q_OBJECT
  private slots:
    void commandsAreRead_data();
    void commandsAreRead();
    void everyStringSentIsUnderstood();
    void playerFollowsTheCommands_data();
    void playerFollowsTheCommands();
    void commandsFromAWorkerArriveInOrder();
    void soundPlaysPausesAndGivesWayToTheNext_data();
    void soundPlaysPausesAndGivesWayToTheNext();
};

void QtMusic::commandsAreRead_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Parsed>("command");
    QTest::newRow("close") << "close vok_mus" << Parsed(MciCommand{Kind::close, {}, 0});
    QTest::newRow("open") << R"(open "/歌 集/歌.mp3" alias vok_mus)"
                          << Parsed(MciCommand{Kind::open, "/歌 集/歌.mp3", 0});
    QTest::newRow("open with a quote inside")
        << R"(open "/a"b.mp3" alias vok_mus)" << Parsed(MciCommand{Kind::open, R"(/a"b.mp3)", 0});
    QTest::newRow("keywords in any case")
        << R"(OPEN "x.mp3" Alias VOK_MUS)" << Parsed(MciCommand{Kind::open, "x.mp3", 0});
    QTest::newRow("play") << "play vok_mus" << Parsed(MciCommand{Kind::play, {}, 0});
    QTest::newRow("pause") << "pause vok_mus" << Parsed(MciCommand{Kind::pause, {}, 0});
    QTest::newRow("volume") << "setaudio vok_mus volume to 1000"
                            << Parsed(MciCommand{Kind::volume, {}, 1000});
    QTest::newRow("speed") << "set vok_mus speed to 500"
                           << Parsed(MciCommand{Kind::speed, {}, 500});
    QTest::newRow("another alias") << R"(open "x.mp3" alias other)" << Parsed();
    QTest::newRow("play another") << "play other" << Parsed();
    QTest::newRow("unknown verb") << "resume vok_mus" << Parsed();
    QTest::newRow("empty") << "" << Parsed();
    QTest::newRow("open without a file") << R"(open "" alias vok_mus)" << Parsed();
    QTest::newRow("open unquoted") << "open x.mp3 alias vok_mus" << Parsed();
    QTest::newRow("negative volume") << "setaudio vok_mus volume to -5" << Parsed();
    QTest::newRow("fraction speed") << "set vok_mus speed to 1.5" << Parsed();
    QTest::newRow("speed past any number")
        << "set vok_mus speed to 99999999999999999999" << Parsed();
    QTest::newRow("speed without a number") << "set vok_mus speed to" << Parsed();
}

void QtMusic::commandsAreRead() {
    QFETCH(QString, text);
    QFETCH(Parsed, command);
    QCOMPARE(vok::audio::parse_mci_command(text), command);
}

void QtMusic::everyStringSentIsUnderstood() {
    const MusicCommand statements[] = {
        {MusicAction::play, "x.mp3", {}}, {MusicAction::volume, {}, 40},
        {MusicAction::volume, {}, {}},    {MusicAction::speed, {}, 1.5},
        {MusicAction::die, {}, {}},
    };
    for (const MusicCommand& statement : statements) {
        const QStringList sent = vok::audio::mci_commands(statement, R"(/某处/x "1".mp3)");
        QVERIFY(!sent.isEmpty());
        for (const QString& text : sent)
            QVERIFY2(vok::audio::parse_mci_command(text), qPrintable(text));
    }
}

void QtMusic::playerFollowsTheCommands_data() {
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("source");
    QTest::addColumn<float>("volume");
    QTest::addColumn<double>("rate");
    const QString a = R"(open "/music/a.mp3" alias vok_mus)";
    const QString b = R"(open "/music/b.mp3" alias vok_mus)";
    const QString close = "close vok_mus";
    QTest::newRow("open") << QStringList{a} << true << "a.mp3" << 1.0f << 1.0;
    QTest::newRow("volume") << QStringList{a, "setaudio vok_mus volume to 250"} << true << "a.mp3"
                            << 0.25f << 1.0;
    QTest::newRow("volume past the top")
        << QStringList{a, "setaudio vok_mus volume to 5000"} << true << "a.mp3" << 1.0f << 1.0;
    QTest::newRow("speed") << QStringList{a, "set vok_mus speed to 2000"} << true << "a.mp3" << 1.0f
                           << 2.0;
    QTest::newRow("speed 0 does nothing")
        << QStringList{a, "set vok_mus speed to 0"} << true << "a.mp3" << 1.0f << 1.0;
    QTest::newRow("settings with nothing open do nothing")
        << QStringList{"setaudio vok_mus volume to 100", "set vok_mus speed to 500", a} << true
        << "a.mp3" << 1.0f << 1.0;
    QTest::newRow("a new open starts afresh")
        << QStringList{a, "setaudio vok_mus volume to 100", "set vok_mus speed to 500", close, b}
        << true << "b.mp3" << 1.0f << 1.0;
    QTest::newRow("open while open fails") << QStringList{a, b} << true << "a.mp3" << 1.0f << 1.0;
    QTest::newRow("close") << QStringList{a, close} << false << "" << 1.0f << 1.0;
    QTest::newRow("close with nothing open")
        << QStringList{close, close} << false << "" << 1.0f << 1.0;
    QTest::newRow("pause and play with nothing open")
        << QStringList{"pause vok_mus", "play vok_mus"} << false << "" << 1.0f << 1.0;
}

void QtMusic::playerFollowsTheCommands() {
    QFETCH(QStringList, commands);
    QFETCH(bool, open);
    QFETCH(QString, source);
    QFETCH(float, volume);
    QFETCH(double, rate);
    MusicPlayer player;
    carry_out(player, commands);
    QCOMPARE(player.is_open(), open);
    QCOMPARE(source_name(player), source);
    const bool ever_opened = commands.join(' ').contains("open");
    // The media framework starts with the first open, not before.
    QCOMPARE(player.media() != nullptr, ever_opened);
    if (!ever_opened) return;
    QCOMPARE(player.output()->volume(), volume);
    QCOMPARE(player.media()->playbackRate(), rate);
    if (!open) QCOMPARE(player.media()->playbackState(), QMediaPlayer::StoppedState);
}

void QtMusic::commandsFromAWorkerArriveInOrder() {
    QtMusicDevice device;
    std::thread worker([&device] {
        device.send(R"(open "/music/a.mp3" alias vok_mus)");
        // Each setting overrides the one before; only the last one may stay.
        for (int volume = 0; volume <= 500; volume += 10)
            device.send(QStringLiteral("setaudio vok_mus volume to %1").arg(volume));
        device.send("set vok_mus speed to 1500");
        device.send("not a command");
    });
    worker.join();
    QTRY_VERIFY(device.player()->is_open());
    QTRY_COMPARE(device.player()->media()->playbackRate(), 1.5);
    QCOMPARE(device.player()->output()->volume(), 0.5f);
    QCOMPARE(source_name(*device.player()), QStringLiteral("a.mp3"));
}

void QtMusic::soundPlaysPausesAndGivesWayToTheNext_data() {
    QTest::addColumn<QString>("suffix");
    QTest::newRow("wav") << "wav";
    QTest::newRow("mp3") << "mp3";
}

void QtMusic::soundPlaysPausesAndGivesWayToTheNext() {
    QFETCH(QString, suffix);
    if (QMediaDevices::audioOutputs().isEmpty())
        QSKIP("No audio server answers: nothing to play to (scripts/start-audio starts one)");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = "first." + suffix;
    const QString second = "second." + suffix;
    QVERIFY2(make_tone(dir.filePath(first), 3) && make_tone(dir.filePath(second), 3),
             "sox could not make the test's sound (scripts/install-deps installs it)");

    auto owned = std::make_unique<QtMusicDevice>();
    const QtMusicDevice& device = *owned;
    vok::audio::Music music(std::move(owned), dir.path());
    const auto playing = [&device](const QString& name) {
        const MusicPlayer* player = device.player();
        return player->media() && source_name(*player) == name &&
               player->media()->playbackState() == QMediaPlayer::PlayingState &&
               player->media()->position() > 0;
    };

    QCOMPARE(music.play_music({MusicAction::play, first.toStdString(), {}}, dir.path()),
             std::nullopt);
    QTRY_VERIFY_WITH_TIMEOUT(playing(first), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(device.player()->media()->position() > 300, 5000);

    (void)music.play_music({MusicAction::die, {}, {}}, dir.path());
    QTRY_COMPARE(device.player()->media()->playbackState(), QMediaPlayer::PausedState);

    QCOMPARE(music.play_music({MusicAction::play, second.toStdString(), {}}, dir.path()),
             std::nullopt);
    QTRY_VERIFY_WITH_TIMEOUT(playing(second), 5000);
    QVERIFY(device.player()->media()->position() < 3000);
}

VOK_QT_TEST(QtMusic)
#include "qt_music_device_test.moc"
