// Music statements: the command strings they send, where a play looks for its file, and what
// the user reads when it is nowhere.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>
#include <thread>

#include "audio/music.h"
#include "audio/music_commands.h"
#include "audio/music_files.h"
#include "qt_suite.h"
#include "recording_device.h"

using vok::MusicAction;
using vok::MusicCommand;
using vok::audio::Music;
using vok::testing::RecordingDevice;
using Value = std::optional<double>;

namespace {

MusicCommand command(MusicAction action, Value value = {}, std::string file = {}) {
    return MusicCommand{action, std::move(file), value};
}

MusicCommand play(const QString& file) {
    return command(MusicAction::play, {}, file.toStdString());
}

QStringList play_strings(const QString& path) {
    return {"close vok_mus", "open \"" + QDir::toNativeSeparators(path) + "\" alias vok_mus",
            "play vok_mus"};
}

void make_file(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ID3");
}

}  // namespace

class MusicStatements : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void commandStrings_data();
    void commandStrings();
    void fileSearch_data();
    void fileSearch();
    void missingFileSendsNothingAndSaysSo();
    void secondPlayClosesTheFirst();
    void eachStatementsCommandsGoOutTogether();

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString working_folder_;
};

void MusicStatements::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    working_folder_ = QDir::currentPath();
    for (const char* folder : {"program", "app", "work"})
        QVERIFY(QDir(dir_->path()).mkdir(folder));
    QVERIFY(QDir::setCurrent(dir_->filePath("work")));
}

void MusicStatements::cleanup() {
    QDir::setCurrent(working_folder_);
    dir_.reset();
}

void MusicStatements::commandStrings_data() {
    QTest::addColumn<MusicCommand>("statement");
    QTest::addColumn<QStringList>("sent");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("volume 150") << command(MusicAction::volume, 150)
                                << QStringList{"setaudio vok_mus volume to 1000"};
    QTest::newRow("volume 0") << command(MusicAction::volume, 0)
                              << QStringList{"setaudio vok_mus volume to 0"};
    QTest::newRow("volume 37") << command(MusicAction::volume, 37)
                               << QStringList{"setaudio vok_mus volume to 370"};
    QTest::newRow("volume absent")
        << command(MusicAction::volume) << QStringList{"setaudio vok_mus volume to 1000"};
    QTest::newRow("volume whole part")
        << command(MusicAction::volume, 7.9) << QStringList{"setaudio vok_mus volume to 70"};
    QTest::newRow("volume below 0")
        << command(MusicAction::volume, -3) << QStringList{"setaudio vok_mus volume to 0"};
    QTest::newRow("volume not a number")
        << command(MusicAction::volume, nan) << QStringList{"setaudio vok_mus volume to 1000"};
    QTest::newRow("speed 0.5") << command(MusicAction::speed, 0.5)
                               << QStringList{"set vok_mus speed to 500"};
    QTest::newRow("speed 0") << command(MusicAction::speed, 0) << QStringList{};
    QTest::newRow("speed below 0") << command(MusicAction::speed, -2) << QStringList{};
    QTest::newRow("speed absent") << command(MusicAction::speed)
                                  << QStringList{"set vok_mus speed to 1000"};
    QTest::newRow("speed 2") << command(MusicAction::speed, 2)
                             << QStringList{"set vok_mus speed to 2000"};
    QTest::newRow("speed whole part")
        << command(MusicAction::speed, 1.2345) << QStringList{"set vok_mus speed to 1234"};
    QTest::newRow("speed tiny") << command(MusicAction::speed, 0.0004)
                                << QStringList{"set vok_mus speed to 0"};
    QTest::newRow("speed endless") << command(MusicAction::speed, inf) << QStringList{};
    QTest::newRow("speed far beyond") << command(MusicAction::speed, 1e15)
                                      << QStringList{"set vok_mus speed to 1000000000000000000"};
    QTest::newRow("die") << command(MusicAction::die) << QStringList{"pause vok_mus"};
}

void MusicStatements::commandStrings() {
    QFETCH(MusicCommand, statement);
    QFETCH(QStringList, sent);
    QCOMPARE(vok::audio::mci_commands(statement), sent);
    // Through the entry point, the same strings reach the device.
    auto device = std::make_unique<RecordingDevice>();
    RecordingDevice& recorded = *device;
    Music music(std::move(device), dir_->filePath("app"));
    QCOMPARE(music.play_music(statement, dir_->filePath("program")), std::nullopt);
    QCOMPARE(recorded.sent(), sent);
}

void MusicStatements::fileSearch_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("holders");  // the folders that hold the file
    QTest::addColumn<bool>("program_saved");   // a program file is open
    QTest::addColumn<QString>("found");        // relative to the test's folder
    const QString song = QStringLiteral("歌.mp3");
    QTest::newRow("program folder before the working folder")
        << song << QStringList{"program", "work"} << true << "program/歌.mp3";
    QTest::newRow("program folder before the workbench's")
        << song << QStringList{"program", "app"} << true << "program/歌.mp3";
    QTest::newRow("the workbench's folder before the working folder")
        << song << QStringList{"app", "work"} << true << "app/歌.mp3";
    QTest::newRow("the name as written last")
        << song << QStringList{"work"} << true << "work/歌.mp3";
    QTest::newRow("no program file: the working folder first")
        << song << QStringList{"app", "work"} << false << "work/歌.mp3";
    QTest::newRow("no program file: then the workbench's")
        << song << QStringList{"app"} << false << "app/歌.mp3";
    QTest::newRow("a folder below the program's")
        << "music/a b.mp3" << QStringList{"program"} << true << "program/music/a b.mp3";
    QTest::newRow("a name that climbs out")
        << "../app/x.mp3" << QStringList{"app"} << true << "app/x.mp3";
}

void MusicStatements::fileSearch() {
    QFETCH(QString, file);
    QFETCH(QStringList, holders);
    QFETCH(bool, program_saved);
    QFETCH(QString, found);
    const QDir root(dir_->path());
    for (const QString& holder : holders)
        make_file(root.filePath(holder + "/" + file));
    const QString program = program_saved ? root.filePath("program") : QString();
    const QString expected = QFileInfo(root.filePath(found)).absoluteFilePath();

    QCOMPARE(vok::audio::find_music_file(file, program, root.filePath("app")),
             QDir::toNativeSeparators(expected));
    auto device = std::make_unique<RecordingDevice>();
    RecordingDevice& recorded = *device;
    Music music(std::move(device), root.filePath("app"));
    QCOMPARE(music.play_music(play(file), program), std::nullopt);
    QCOMPARE(recorded.sent(), play_strings(expected));
}

void MusicStatements::missingFileSendsNothingAndSaysSo() {
    auto device = std::make_unique<RecordingDevice>();
    RecordingDevice& recorded = *device;
    Music music(std::move(device), dir_->filePath("app"));
    const QString program = dir_->filePath("program");
    make_file(dir_->filePath("app/playing.mp3"));
    QCOMPARE(music.play_music(play("playing.mp3"), program), std::nullopt);
    const QStringList playing = recorded.sent();

    QCOMPARE(music.play_music(play("没有.mp3"), program),
             QStringLiteral("🔊 找不到音乐文件: 没有.mp3（放在 .okv 同目录或 VOK 目录）"));
    // A folder of that name is no music file.
    QVERIFY(QDir(program).mkdir("folder.mp3"));
    QCOMPARE(music.play_music(play("folder.mp3"), program),
             QStringLiteral("🔊 找不到音乐文件: folder.mp3（放在 .okv 同目录或 VOK 目录）"));
    // No close went out: the music that plays goes on.
    QCOMPARE(recorded.sent(), playing);
    // A play without a file name does nothing at all.
    QCOMPARE(music.play_music(play(""), program), std::nullopt);
    QCOMPARE(recorded.sent(), playing);
}

void MusicStatements::secondPlayClosesTheFirst() {
    make_file(dir_->filePath("program/一.mp3"));
    make_file(dir_->filePath("program/二.mp3"));
    auto device = std::make_unique<RecordingDevice>();
    RecordingDevice& recorded = *device;
    Music music(std::move(device), dir_->filePath("app"));
    const QString program = dir_->filePath("program");
    QCOMPARE(music.play_music(play("一.mp3"), program), std::nullopt);
    QCOMPARE(music.play_music(play("二.mp3"), program), std::nullopt);
    QCOMPARE(recorded.sent(), play_strings(dir_->filePath("program/一.mp3")) +
                                  play_strings(dir_->filePath("program/二.mp3")));
}

void MusicStatements::eachStatementsCommandsGoOutTogether() {
    make_file(dir_->filePath("program/a.mp3"));
    make_file(dir_->filePath("program/b.mp3"));
    auto device = std::make_unique<RecordingDevice>();
    RecordingDevice& recorded = *device;
    Music music(std::move(device), dir_->filePath("app"));
    const QString program = dir_->filePath("program");
    constexpr int PLAYS = 200;
    auto player = [&](const QString& file) {
        for (int i = 0; i < PLAYS; ++i)
            (void)music.play_music(play(file), program);
    };
    std::thread first(player, QStringLiteral("a.mp3"));
    std::thread second(player, QStringLiteral("b.mp3"));
    first.join();
    second.join();
    const QStringList sent = recorded.sent();
    QCOMPARE(sent.size(), 2 * PLAYS * 3);
    const QStringList a = play_strings(dir_->filePath("program/a.mp3"));
    const QStringList b = play_strings(dir_->filePath("program/b.mp3"));
    for (qsizetype i = 0; i < sent.size(); i += 3) {
        const QStringList three = sent.mid(i, 3);
        QVERIFY2(three == a || three == b, qPrintable(three.join(" / ")));
    }
}

VOK_QT_TEST(MusicStatements)
#include "music_test.moc"
